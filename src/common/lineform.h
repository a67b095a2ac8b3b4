#pragma once
// The add and edit form of one line of a document (quotation, job, despatch and return note,
// invoice, purchase order, goods receipt): a core every line has, and the parts a kind adds.
//
// The core: the header's number, company and contact (read-only), the item number, the product
// with its picker and the catalogue look-up, the quantity, the description and the comment (each
// with a spell-check button), the saves and the guarded edit. A new line goes in under a free
// item number in one transaction; an edit goes by record number and is refused when the row was
// changed or deleted at another workstation meanwhile. Every written row is copied whole into the
// register's work table of its type.
//
// A part (lineparts.h) is a small object with its boxes, bindings and rules: pricing, delivery or
// required-by, other charges, hire notes, the job-line or order-line link with its counter, serial
// numbers with the asset buttons, VAT band, hire dates. Parts are laid out in the slot they name,
// in the order the kind lists them, and a part writes what it moves in other files inside the
// line's own write:
//
//     LineKind kind{.document = quotationDocument(), .itemType = RentalItems, .form = "ADDQUOTERENTITEM", ...,
//                   .parts = {deliveryPart("12 Weeks"), pricingPart({...}), otherChargesPart(), hireNotesPart()}};
//     LineForm form(kind, FormMode::Adding, register);
//
// The form works on the document that is current in its header table and, when editing, on the
// current row of the line work table.

#include "common/documentkind.h"
#include "common/editform.h"
#include "store/decimal.h"
#include "store/value.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class QPlainTextEdit;
class LineForm;

// Where a part's boxes stand among the core's.
enum class LineSlot { BeforeItemNumber, AfterItemNumber, AfterQuantity, AfterDescription, AfterComment };

// When leaving the product box refills the description (and what the parts take): on every leave,
// on an edit form only when the code differs from the line's stored one, or only when the code
// differs from the one the form last filled the line from (opening, a served line or the
// catalogue), so passing through the box keeps the prices a served line gave.
enum class ProductRefill { Always, WhenChanged, WhenChangedHere };

class LinePart {
public:
    explicit LinePart(LineSlot slot) : slot_(slot) {}
    virtual ~LinePart() = default;
    LineSlot slot() const { return slot_; }

    // Adds the part's boxes to the form and binds them.
    virtual void build(LineForm& form) = 0;
    // Once every part is built: what the part takes from the others.
    virtual void joined(LineForm&) {}
    // A new line's starting values, from the document's header (its blank row without one).
    virtual void start(LineForm&, const store::Table&) {}
    // The product box was left with a code: the catalogue's row, or none.
    virtual void productChosen(LineForm&, const store::Row*) {}
    // A served line (a job line) was taken into the boxes: what the part starts again from the
    // document's header.
    virtual void servedLineTaken(LineForm&, const store::Table&) {}
    // What the part shows from the boxes, worked out again.
    virtual void recalculate(LineForm&) {}
    // Before a save: false refuses it, the part having said why and placed the focus.
    virtual bool check(LineForm&) { return true; }
    // What the written row holds beyond the bound boxes.
    virtual void complete(const LineForm&, store::Values&) const {}
    // Fields other documents move on this line: an edit neither compares nor writes them.
    virtual QStringList keptAsStored() const { return {}; }
    // Inside an edit's write, on the row as stored now: why it is refused ("" when it is not; the
    // part places the focus).
    virtual QString refusal(LineForm&, const store::Row&) { return {}; }
    // Tables the part writes inside the line's write, taken after the line table's; and those
    // taken before it (the document's header table, as the order of every write has it).
    virtual QList<store::Table*> writes(const LineForm&) const { return {}; }
    virtual QList<store::Table*> writesFirst(const LineForm&) const { return {}; }
    // Inside the line's write, once it is written: `before` is the row as stored before an edit,
    // empty when adding.
    virtual void written(LineForm&, const store::Row&, const store::Values&) {}
    // After Save & Continue, before the next line is typed.
    virtual void next(LineForm&) {}
    // The box the form opens on, when the part has one (adding).
    virtual QWidget* opening(LineForm&) { return nullptr; }

private:
    LineSlot slot_;
};

using LinePartMaker = std::function<std::unique_ptr<LinePart>()>;

struct LineKind {
    DocumentKind document;
    QString itemType;  // "ASA" sale, "BRE" rental
    QString form;  // ADDQUOTERENTITEM
    QString caption;  // Add Quotation Rent Item
    QString numberBox = QStringLiteral("QuoteNo");  // the read-only document-number box
    QString saveCaption = QStringLiteral("Save \\<Changes");  // the edit form's save button
    QString saveName = QStringLiteral("Save");
    QString addSaveCaption = QStringLiteral("Save & \\<Stop Adding Items");
    // "Save & Continue Adding Items" on the add form, the next line starting as a copy.
    bool continues = true;
    // The quantity may be below nothing (an invoice's credit).
    bool negativeQuantity = false;
    ProductRefill refill = ProductRefill::WhenChanged;
    // The box the edit form opens on; the product box when empty.
    QString editFocus = {};
    // The product picker: opens on the box's code and puts a chosen code into it (it lies above
    // common).
    std::function<void(QLineEdit* box, QWidget* form)> pickProduct = {};
    QList<LinePartMaker> parts = {};

    QString work() const { return document.item(itemType).work; }
};

// A line set-up named as most kinds name their four forms: ADD or EDIT, the kind's stem, SALEITEM or
// RENTITEM ("ADDQUOTERENTITEM"), captioned "Add Quotation Rent Item" from the kind's word.
LineKind namedLineKind(const DocumentKind& document, const QString& itemType, FormMode mode, const QString& stem);

class LineForm : public EditForm {
public:
    LineForm(LineKind kind, FormMode mode, QWidget* parent = nullptr);
    ~LineForm() override;

    const LineKind& kind() const { return kind_; }
    // The current document: the header table on its row.
    const store::Table& header() const;
    QString documentNo() const;

    QLineEdit* itemNumber() const { return itemNo_; }
    QLineEdit* product() const { return product_; }
    QLineEdit* quantity() const { return quantity_; }
    QPlainTextEdit* description() const { return description_; }
    // A box's number; 0 when it holds none.
    static store::Decimal number(const QLineEdit* box);

    template <class Part>
    Part* part() const
    {
        for (const auto& each : parts_)
            if (auto* found = dynamic_cast<Part*>(each.get()))
                return found;
        return nullptr;
    }

    // What leaving the boxes does.
    void itemNumberLeft();
    void productLeft();
    // A product code put in the box by a fill: leaving the box with it unchanged refills nothing
    // (ProductRefill::WhenChangedHere).
    void takeProduct(const QString& code);
    // A served line was taken into the boxes: the parts start again what it does not give.
    void servedLineTaken();
    // What the parts show from the boxes (totals, currency costs, day counts).
    void recalculate();
    // The search button beside the product box.
    void pickProduct();

    // A multi-line box bound to `field`, with its spell-check button (captioned "Checking
    // Spelling in '<spellCaption>'") and, above it, the widget given.
    QPlainTextEdit* addMemo(const QString& name, const QString& label, const QString& field,
                            const QString& spellCaption, QWidget* above = nullptr);
    // A money box: digits and two decimals (a minus sign too when `negative`), at the right.
    QLineEdit* addMoney(const QString& name, const QString& label, bool negative = false);

protected:
    bool save() override;

private:
    void buildParts(LineSlot slot);
    // The row without the fields the parts leave to other documents.
    store::Values owned(store::Values row) const;
    // The boxes' line as it is written.
    store::Values lineValues() const;
    QList<store::Table*> written() const;
    bool saveNew();
    bool saveEdit();

    LineKind kind_;
    std::vector<std::unique_ptr<LinePart>> parts_;
    QLineEdit* itemNo_ = nullptr;
    QLineEdit* product_ = nullptr;
    QLineEdit* quantity_ = nullptr;
    QPlainTextEdit* description_ = nullptr;
    QString storedProduct_;  // the edited line's product code as it opened
    QString filledProduct_;  // the code the line was last filled from
    std::int64_t record_ = 0;  // the edited row, and what it held when the form opened
    store::Values opened_;
};

// The four line forms of a kind as named classes (ADDQUOTESALEITEM ...), each made from the kind's
// line set-up for its item type and mode.
template <LineKind (*kindOf)(const QString& itemType, FormMode mode), bool rental, FormMode mode>
class LineFormOf : public LineForm {
public:
    explicit LineFormOf(QWidget* parent = nullptr)
        : LineForm(kindOf(rental ? RentalItems : SaleItems, mode), mode, parent)
    {
    }
};

// The spell check of a box's text behind a spell-check button, captioned
// "Checking Spelling in '<label>'": a changed text goes back into the box.
void spellCheckBox(QPlainTextEdit* box, const QString& label);
