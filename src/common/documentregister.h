#pragma once
// The register of a document kind (quotations, jobs, despatch notes, returns, invoices, purchase
// orders, receipts): the header grid over the open header table in number order, one or two grids
// of the current document's lines below it (each of one item type, refilled from the data table
// whenever the current document moves), and the buttons every register has: First, Last and the
// quick find by number, Delete with its refusals, Renumber All Items, the item deletes and moves,
// Find, Attachments and printing. A kind is data:
//
//     RegisterKind kind{.document = quotationDocument(), .form = "QUOTATIONS", .caption = "Quotations",
//                       .grids = {{SaleItems, "Grid2", "Sales Items", saleColumns()}, ...}, ...};
//     class QUOTATIONS : public DocumentRegister { ... DocumentRegister(quotationRegister(), parent) ... };
//
// The same block shows the documents of one job or one order (documentList): the header grid
// is then over a work table its opener filled, without the number finder, and the data table
// stands on the document of the grid's current row.
//
// The register keeps its current document by key: a child form (openDocumentForm) may move the
// header table as it likes; afterwards the register stands on the number the form handed back,
// else on the document it stood on.

#include "common/documentkind.h"
#include "common/listform.h"
#include "common/opentables.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class QLineEdit;
class NumberFinder;
namespace report {
struct Document;
}

// Rows of another table that stop a document being deleted: those whose `tag` key begins with
// the document's number (and `keyPrefix` before it).
struct DocumentDependent {
    QString table;
    QString tag;
    QString exist;  // "Unable to delete - " + exist + " Exist"
    QString keyPrefix = {};
};

// One grid of the current document's lines: those of one item type, in the work table the kind
// names for that type.
struct ItemGrid {
    QString type;  // "ASA"
    QString name;  // Grid2
    QString label;  // Sales Items
    QList<GridColumn> columns;
    // Asked before a line's delete, with its item number: "Delete Sale Item No. " by default.
    QString deleteQuestion = {};
};

// What the register says, where kinds differ.
struct RegisterTexts {
    QString deleteQuestion = {};  // "Delete Quotation No. " (the kind's word) by default
    QString linesExist = QStringLiteral("Unable to delete - Sales/Rental Items Exist");
    QString renumberQuestion = QStringLiteral("Renumber all Sales and Rental Items");
};

struct RegisterKind {
    DocumentKind document;
    QString form;  // QUOTATIONS
    QString caption;  // Quotations
    QList<GridColumn> headerColumns;
    QList<ItemGrid> grids;  // one or two
    // First, the quick find and Last; without names the register has no number finder.
    QString first = {};  // FirstQuote
    QString quickFind = {};  // QuickQuote
    QString last = {};  // LastQuote
    // Item cells whose double-click switches the row between two lines high and most of the grid.
    QStringList longTextFields = {};
    // Tested after the lines, in this order, before a delete.
    QList<DocumentDependent> dependents = {};
    // What else stops a document's delete ("" when nothing), by its number: asked after the
    // dependents, before the question and again inside the delete's write.
    std::function<QString(const QString& number)> deleteRefusal = {};
    // Further data tables the child forms use, opened with the register unless open already.
    QStringList tables = {};
    // Further work tables of the register's own.
    QStringList workTables = {};
    RegisterTexts texts = {};
    // The attachment list of a record (attachments lie above common).
    std::function<void(const QString& kind, const QString& key)> showAttachments = {};
    // The lines the document's lines serve: deleting a line lowers the counter there by the
    // line's stored quantity, in the delete's own write.
    std::optional<LineLink> link = {};
    // What stops an item's delete ("" when nothing), read with the line table on the item's row:
    // asked before the question and again inside the delete's write.
    std::function<QString(const store::Row& line)> itemDeleteRefusal = {};
    // Whatever else a line's delete changes (assets un-seeded), inside the same write; the tables
    // it writes are taken after the line table's and the served lines'.
    QStringList itemDeleteWrites = {};
    std::function<void(const store::Row& line)> itemDeleteStep = {};
    // What a line's delete moves on its document (an invoice's stored totals), by the document's
    // number, once the line is gone and inside the same write, the header table taken first.
    std::function<void(const QString& number)> linesChanged = {};
    // What stops Renumber All Items for a document ("" when nothing): the button is enabled only
    // while it is empty, and it is asked again inside the renumber's write.
    std::function<QString(const QString& number)> renumberRefusal = {};
    // The documents of one job or one order: the work table (structure of the header table, tag
    // of its own name on CODE) that the header grid shows.
    QString documentList = {};
};

// Opens the kind's tables that are not open yet and the work tables for the register's own use;
// closes those again when the register goes.
class DocumentRegisterTables {
protected:
    explicit DocumentRegisterTables(const RegisterKind& kind);
    ~DocumentRegisterTables();
    // The table the header grid shows: the data table, or the list of one job's documents.
    store::Table& shown() const { return *shown_; }

private:
    TablesOpenedHere openedHere_;
    QStringList work_;
    store::Table* shown_;
};

class DocumentRegister : private DocumentRegisterTables, public ListForm {
public:
    DocumentRegister(RegisterKind kind, QWidget* parent = nullptr);

    const RegisterKind& kind() const { return kind_; }
    const DocumentKind& document() const { return kind_.document; }
    bool hasDocument() const { return hasRow(); }
    // The current document's number (8 characters); blank when there is none.
    QString currentNumber() const;
    // Makes the document with that number current; false, staying put, when there is none.
    bool goTo(const QString& number);
    // The data table of the headers, on the current document (at end of file without one).
    store::Table& headers() const;

    LineGrid* items(const QString& itemType) const;
    LineGrid* saleLines() const { return items(SaleItems); }
    LineGrid* rentalLines() const { return items(RentalItems); }
    QLineEdit* quickFindBox() const;
    QPushButton* attachmentsButton() const { return attachments_; }
    QPushButton* renumberButton() const { return renumber_; }

    // Opens a header form: `open` runs it and answers the number it saved, or "" after Quit.
    // The register then stands on that number, or on the document it stood on before.
    void openDocumentForm(const std::function<QString()>& open);
    // Opens a header form built on the register (ADDQUOTE, EDITJOB, ...): the register then stands
    // on the number the form saved, which is answered; "" after Quit.
    template <class HeaderForm>
    QString openHeaderForm()
    {
        QString saved;
        openDocumentForm([&] {
            HeaderForm form(this);
            form.exec();
            saved = form.number();
            return saved;
        });
        return !saved.isEmpty() && hasDocument() && currentNumber() == saved ? saved : QString();
    }
    // Add as quotations and jobs have it: the question titled "Copy Existing" opens the copy form on
    // Yes and the add form on No, which goes straight on to the new document's first sale line.
    template <class CopyForm, class AddForm, class FirstLineForm>
    void addDocument(const QString& copyQuestion)
    {
        if (askToCopy(copyQuestion))
            openHeaderForm<CopyForm>();
        else if (!openHeaderForm<AddForm>().isEmpty())
            openLineForm<FirstLineForm>(SaleItems);
    }
    // Opens a finder: `open` answers the number chosen ("" when none); a document gone before the
    // choice is said to be gone and the register stays where it was.
    void findDocument(const std::function<QString()>& open);
    // Opens a line form over its grid: each line it saves shows there at once.
    void openLineForm(const QString& itemType, Form& form);
    template <class LineFormClass>
    void openLineForm(const QString& itemType)
    {
        LineFormClass form(this);
        openLineForm(itemType, form);
    }

    // The actions of the standard buttons.
    void deleteDocument();
    void deleteItem(const QString& itemType);
    void moveItem(const QString& itemType, bool up);
    void renumberItems();
    void quickFind(const QString& typed);
    void showAttachments();
    // The print routine: "PREVIEW", "ACROBAT" or "PRINTER" on the current document.
    void print(const QString& mode);

    // The header bar's standard buttons, added by the kind's own form where it wants them.
    QPushButton* addDeleteButton(const QString& name, const QString& caption);
    QPushButton* addRenumberButton(const QString& name = QStringLiteral("renumber"),
                                   const QString& caption = QStringLiteral("Renumber All Items"));
    QPushButton* addAttachmentsButton();
    QPushButton* addFindButton(const QString& name, const std::function<QString()>& open,
                               const QString& caption = QStringLiteral("Find..."));
    // The preview, PDF and printer picture buttons: each prints the current document through the
    // kind's layout with "PREVIEW", "ACROBAT" or "PRINTER" (`complete` adding what that layout
    // needs) and redraws the register on it. The PDF button is hidden for the register's life
    // when no PDF printer is set as it opens.
    void addPrintButtons(const QString& preview, const QString& pdf, const QString& print,
                         std::function<void(report::Document&)> complete = {});
    // An item grid's buttons: adding (needs a document), editing and deleting (need an item), and
    // the moves.
    QPushButton* addItemButton(const QString& itemType, const QString& name, const QString& caption,
                               std::function<void()> action, bool needsItem);
    // The standard three: "Add Sale Item", "Edit Sale Item" and "Delete Sale Item" (AddSale, EditSale,
    // DeleteSale), or the rental ones, the first two opening the kind's line forms.
    template <class AddForm, class EditForm>
    void addItemButtons(const QString& itemType)
    {
        const QString word = itemWord(itemType);
        addItemButton(
            itemType, "Add" + word, "Add " + word + " Item", [this, itemType] { openLineForm<AddForm>(itemType); },
            false);
        addItemButton(
            itemType, "Edit" + word, "Edit " + word + " Item", [this, itemType] { openLineForm<EditForm>(itemType); },
            true);
        addItemDeleteButton(itemType, "Delete" + word, "Delete " + word + " Item");
    }
    // The two with names and captions of the kind's own.
    template <class AddForm, class EditForm>
    void addItemFormButtons(const QString& itemType, const QString& addName, const QString& addCaption,
                            const QString& editName, const QString& editCaption)
    {
        addItemButton(
            itemType, addName, addCaption, [this, itemType] { openLineForm<AddForm>(itemType); }, false);
        addItemButton(
            itemType, editName, editCaption, [this, itemType] { openLineForm<EditForm>(itemType); }, true);
    }
    QPushButton* addItemDeleteButton(const QString& itemType, const QString& name, const QString& caption);
    void addItemMoveButtons(const QString& itemType, const QString& upName, const QString& downName);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    static QString itemWord(const QString& itemType);
    static bool askToCopy(const QString& question);
    bool listsOneParent() const { return !kind_.documentList.isEmpty(); }
    void refillItems(const QString& itemType);
    store::Table& work(const QString& itemType) const;
    const ItemGrid& itemGrid(const QString& itemType) const;
    // What stops the current document's delete: "" when nothing.
    QString deleteRefusal() const;
    QString itemDeleteRefusal(const store::Row& line) const;
    void followDocument();
    // Stands on `number` in the grid's table, bringing a list's row up to date from the data table.
    bool standOn(const QString& number);

    RegisterKind kind_;
    QList<LineGrid*> grids_;
    NumberFinder* finder_ = nullptr;
    QPushButton* attachments_ = nullptr;
    QPushButton* renumber_ = nullptr;
    std::function<void(report::Document&)> printComplete_;
};

// A document number box's text as a number of 8 digits: its leading number (a fraction rounded;
// 0 when it begins with no digit), zero-padded.
QString quickFindNumber(const QString& typed);

// First, the quick find by number and Last, beside each other, on a list form's table in number
// order: each change of the typed text makes the document of that number current when there is
// one (the list redrawn, the focus back in the box), and leaves the current one otherwise.
class NumberFinder : public QWidget {
public:
    NumberFinder(ListForm* form, const QString& first, const QString& box, const QString& last);
    QLineEdit* box() const { return box_; }
    // Answers whether a document of that number was found.
    bool find(const QString& typed);
    // The list shows the table's current document.
    void showCurrent();

private:
    ListForm* form_;
    QLineEdit* box_;
};
