#pragma once
// The add and edit form of one sale or rental line of a document (quotation, job, despatch and
// return note, invoice, purchase order, goods receipt). A kind gives the document's differences as
// data; the block gives the boxes, the item-number rule, the product look-up, the totals rule, the
// cut of the 30-character notes, the spell check of descriptions and notes, and the saves:
//
//     LineKind kind{.form = "ADDQUOTESALEITEM", .caption = "Add Quotation Sale Item", ...};
//     LineForm form(kind, FormMode::Adding, register);
//
// The form works on the document that is current in its header table and, when editing, on the
// current row of the line work table. A new line goes in under a free item number in one
// transaction; an edit goes by record number and is refused when the row was changed or deleted
// at another workstation meanwhile. Every written row is copied whole into the work table.

#include "common/editform.h"
#include "store/decimal.h"
#include "store/value.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <optional>

class QCheckBox;
class QPlainTextEdit;

struct LineKind {
    QString form;  // ADDQUOTERENTITEM
    QString caption;  // Add Quotation Rent Item
    QString headers;  // TVKQUOT: its current row is the document
    QString numberLabel;  // Quote No.
    QString numberBox = QStringLiteral("QuoteNo");  // the read-only document-number box
    QString lines;  // TVKQSDT
    QString lineTag;  // TVKQSDT1, on documentField + ITEMTYPE + ITEMNO
    QString documentField;  // QUOTENO
    QString work;  // TMPQRDT: the register's rows of this item type
    QString itemType;  // "ASA" sale, "BRE" rental
    QString word;  // Quotation: "There is no current Quotation"
    QString unitCaption = QStringLiteral("Unit Cost");  // "Per Day" on rental lines
    QString priceField = QStringLiteral("SELLPRICE");  // the product's price the unit cost takes
    QString delivery = QStringLiteral("12 WEEKS");  // a new line's delivery
    // A Required By date (DATEREQD, a new line taking the header's) in place of the delivery.
    bool requiredBy = false;
    // Counters other documents keep on the line (DELIVERED, RETURNED, INVOICED): an edit keeps
    // them as stored, whatever they became meanwhile, and the quantity may not go below them.
    QStringList counters;
    QString saveCaption;  // the edit form's save button
    QString saveName = QStringLiteral("Save");
    // The next item number of the document and type; empty once none is left.
    std::function<QString(const QString& documentNo, const QString& itemType)> nextItemNumber;
    // The product picker: opens on the box's code and puts a chosen code into it (it lies above
    // common).
    std::function<void(QLineEdit* box, QWidget* form)> pickProduct;

    bool rental() const { return itemType == QStringLiteral("BRE"); }
};

inline constexpr int notesWidth = 30;

// What the note buttons put in front of the other charges' details.
inline const QString PerDayNote = QStringLiteral("'Per Day'");
inline const QString FirstDayNote = QStringLiteral("First Day");

class LineForm : public EditForm {
public:
    LineForm(LineKind kind, FormMode mode, QWidget* parent = nullptr);

    const LineKind& kind() const { return kind_; }

    // What leaving the boxes does.
    void itemNumberLeft();
    void productLeft();
    // Total, currency cost and the other charges' currency cost from the boxes.
    void recalculate();
    // The search button beside the product box.
    void pickProduct();
    // The note buttons: the note and a line break in front of the other charges' details.
    void addNote(const QString& note);

    // The line total of the boxes; nothing when it does not fit the total field.
    std::optional<store::Decimal> total() const;

protected:
    bool save() override;

private:
    QPlainTextEdit* memoBox(const QString& name, const QString& label, const QString& field,
                            const QString& spellCaption, QWidget* above = nullptr);
    QLineEdit* moneyBox(const QString& name, const QString& label, const QString& pattern);
    store::Decimal number(const QLineEdit* box) const;
    QString documentNo() const;
    // The row without the fields the form leaves to other documents.
    store::Values owned(store::Values row) const;
    // What refuses the boxes' quantity below a counter of the stored row; nothing when none does.
    std::optional<QString> counterAbove(const store::Row& stored) const;
    // The boxes' line, its notes cut to their width and its total computed.
    store::Values lineValues() const;
    bool saveNew();
    bool saveEdit();

    LineKind kind_;
    QLineEdit* itemNo_;
    QLineEdit* product_;
    QLineEdit* quantity_;
    QLineEdit* delivery_ = nullptr;
    QPlainTextEdit* description_;
    QLineEdit* unitCost_;
    QCheckBox* fixedPrice_;
    QLineEdit* totalCost_;
    QLineEdit* currency_;
    QLineEdit* rate_;
    QLineEdit* currencyCost_;
    QLineEdit* mobCost_ = nullptr;
    QLineEdit* currencyMobCost_ = nullptr;
    QPlainTextEdit* mobNotes_ = nullptr;
    QPlainTextEdit* rentNotes_ = nullptr;
    QString storedProduct_;  // the edited line's product code as it opened
    std::int64_t record_ = 0;  // the edited row, and what it held when the form opened
    store::Values opened_;
};

// The spell check of a box's text behind a spell-check button, captioned
// "Checking Spelling in '<label>'": a changed text goes back into the box.
void spellCheckBox(QPlainTextEdit* box, const QString& label);
