#pragma once
// The register of a document kind (quotations, jobs, despatch notes, returns, invoices, purchase
// orders, receipts): the header grid over the open header table in number order, the document's
// sale lines ("ASA") and rental lines ("BRE") in two grids below it, refilled from the data
// table whenever the current document moves, and the buttons every register has: First, Last and
// the quick find by number, Delete with its refusals, Renumber All Items, the item deletes and
// moves, Find and Attachments. A kind is data:
//
//     DocumentKind kind{.form = "QUOTATIONS", .caption = "Quotations", .headers = "TVKQUOT", ...};
//     class QUOTATIONS : public DocumentRegister { ... DocumentRegister(quotationKind(), parent) ... };
//
// The register keeps its current document by key: a child form (openDocumentForm) may move the
// header table as it likes; afterwards the register stands on the number the form handed back,
// else on the document it stood on.

#include "common/listform.h"
#include "common/opentables.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

class QLineEdit;
class NumberFinder;

// Rows of another table that stop a document being deleted: those whose `tag` key begins with
// the document's number (and `keyPrefix` before it).
struct DocumentDependent {
    QString table;
    QString tag;
    QString exist;  // "Unable to delete - " + exist + " Exist"
    QString keyPrefix = {};
};

struct DocumentKind {
    QString form;  // QUOTATIONS
    QString caption;  // Quotations
    QString word;  // Quotation: "Delete Quotation No. 00000012"
    QString headers;  // TVKQUOT
    QString headerTag;  // TVKQUOT1, on CODE
    QString lines;  // TVKQSDT
    QString lineTag;  // TVKQSDT1, on documentField + ITEMTYPE + ITEMNO
    QString documentField;  // QUOTENO
    QString saleWork;  // TMPQSDT
    QString rentalWork;  // TMPQRDT
    QStringList workTables;  // further work tables of the register's own (the finder's results)
    QString attachmentKind;  // QUO
    QString quickFind;  // QuickQuote
    QString first;  // FirstQuote
    QString last;  // LastQuote
    QList<GridColumn> headerColumns;
    QList<GridColumn> saleColumns;
    QList<GridColumn> rentalColumns;
    // Item cells whose double-click switches the row between two lines high and most of the grid.
    QStringList longTextFields;
    // Tested after the lines, in this order, before a delete.
    QList<DocumentDependent> dependents;
    // Further data tables the child forms use, opened with the register unless open already.
    QStringList tables;
    // The attachment list of a record (attachments lie above common).
    std::function<void(const QString& kind, const QString& key)> showAttachments;
    // What stops an item's delete ("" when nothing), read with the line table on the item's row:
    // asked before the question and again inside the delete's transaction.
    std::function<QString(const store::Row& line)> itemDeleteRefusal = {};
    // What stops Renumber All Items for a document ("" when nothing), asked inside its transaction.
    std::function<QString(const QString& number)> renumberRefusal = {};
};

inline const QString SaleItems = QStringLiteral("ASA");
inline const QString RentalItems = QStringLiteral("BRE");

// Opens the kind's tables that are not open yet and the work tables for the register's own use;
// closes those again when the register goes.
class DocumentRegisterTables {
protected:
    explicit DocumentRegisterTables(const DocumentKind& kind);
    ~DocumentRegisterTables();
    store::Table& headers() const { return *headers_; }

private:
    TablesOpenedHere openedHere_;
    QStringList work_;
    store::Table* headers_;
};

class DocumentRegister : private DocumentRegisterTables, public ListForm {
public:
    DocumentRegister(DocumentKind kind, QWidget* parent = nullptr);

    const DocumentKind& kind() const { return kind_; }
    bool hasDocument() const { return hasRow(); }
    // The current document's number (8 characters); blank when there is none.
    QString currentNumber() const;
    // Makes the document with that number current; false, staying put, when there is none.
    bool goTo(const QString& number);

    LineGrid* saleLines() const { return sale_; }
    LineGrid* rentalLines() const { return rental_; }
    QLineEdit* quickFindBox() const;
    QPushButton* attachmentsButton() const { return attachments_; }

    // Opens a header form: `open` runs it and answers the number it saved, or "" after Quit.
    // The register then stands on that number, or on the document it stood on before.
    void openDocumentForm(const std::function<QString()>& open);

    // The actions of the standard buttons.
    void deleteDocument();
    void deleteItem(const QString& itemType);
    void moveItem(const QString& itemType, bool up);
    void renumberItems();
    void quickFind(const QString& typed);
    void showAttachments();

    // The header bar's and the item rows' standard buttons, added by the kind's own form where
    // it wants them in its bar.
    QPushButton* addDeleteButton(const QString& name, const QString& caption);
    QPushButton* addRenumberButton(const QString& name = QStringLiteral("renumber"),
                                   const QString& caption = QStringLiteral("Renumber All Items"));
    QPushButton* addAttachmentsButton();
    // The preview, PDF and printer picture buttons: each runs `printProcess` with "PREVIEW",
    // "ACROBAT" or "PRINTER" on the current document and redraws the register on it. The PDF
    // button is hidden for the register's life when no PDF printer is set as it opens.
    void addPrintButtons(const QString& preview, const QString& pdf, const QString& print,
                         const std::function<void(const QString& mode)>& printProcess);
    // Delete and the two moves of one kind of item, in that item grid's row.
    void addItemButtons(const QString& itemType, const QString& deleteName, const QString& deleteCaption,
                        const QString& upName, const QString& downName);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void refillItems(const QString& itemType);
    store::Table& work(const QString& itemType) const;
    LineGrid* itemGrid(const QString& itemType) const { return itemType == SaleItems ? sale_ : rental_; }
    // What stops the current document's delete: "" when nothing.
    QString deleteRefusal() const;
    void updateAttachmentsCaption();

    DocumentKind kind_;
    LineGrid* sale_;
    LineGrid* rental_;
    NumberFinder* finder_;
    QPushButton* attachments_ = nullptr;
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
