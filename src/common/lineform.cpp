/*
 * Builds, fills and saves the form for one document line from a core of boxes and the parts its
 * kind lists. The constructor makes the parts, lays them out slot by slot, lets them join, then
 * fills the boxes with starting values or from the work table's row. Leaving the product box or
 * the quantity updates the form and passes the event on to the parts. Saving asks the parts for
 * objections, writes the line and what the parts move inside one WriteTogether, and copies the row
 * to the work table after the commit. The header table has to stand on the line's document
 * meanwhile.
 */
#include "common/lineform.h"

#include "common/documentheader.h"
#include "common/documentrules.h"
#include "common/globals.h"
#include "common/opentables.h"
#include "common/picturebutton.h"
#include "common/text.h"
#include "platform/services.h"
#include "store/keepplace.h"
#include "store/registry.h"

#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QToolButton>
#include <QVBoxLayout>

#include <tuple>

namespace {

const QString Problem = QStringLiteral("Problem");
constexpr int productCodeWidth = 30;

void refuse(const QString& text) { platform::tell(Problem, text, platform::Icon::Exclamation); }

QWidget* besideEachOther(QWidget* parent, const QList<QWidget*>& widgets)
{
    auto* row = new QWidget(parent);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    for (QWidget* widget : widgets)
        layout->addWidget(widget);
    // The stretch takes up the spare width, so the widgets stay together at the left.
    layout->addStretch();
    return row;
}

}  // namespace

void spellCheckBox(QPlainTextEdit* box, const QString& label)
{
    if (box->isReadOnly() || !box->isEnabled())
        return;
    m.CCAPTION = "Checking Spelling in '" + label + "'";
    const QString text = box->toPlainText();
    const platform::SpellResult checked = platform::services().spell->check(text, m.CCAPTION);
    // Setting the text drops the box's undo history and moves the cursor, so an unchanged or
    // abandoned check leaves the box alone.
    if (checked.endedNormally && checked.text != text)
        box->setPlainText(checked.text);
    box->setFocus(Qt::OtherFocusReason);
}

// Any item type other than RentalItems is named and captioned as a sale.
LineKind namedLineKind(const DocumentKind& document, const QString& itemType, FormMode mode, const QString& stem)
{
    const bool adding = mode == FormMode::Adding;
    const bool rental = itemType == RentalItems;
    return {
        .document = document,
        .itemType = itemType,
        .form = (adding ? "ADD" : "EDIT") + stem + (rental ? "RENTITEM" : "SALEITEM"),
        .caption = (adding ? "Add " : "Edit ") + document.word + (rental ? " Rent Item" : " Sale Item"),
    };
}

// The base class is initialised before kind_, so it reads its captions from `kind` before the move
// empties it.
LineForm::LineForm(LineKind kind, FormMode mode, QWidget* parent)
    : EditForm(mode, kind.form, kind.caption, kind.caption,
               mode == FormMode::Adding ? kind.addSaveCaption : kind.saveCaption, parent),
      kind_(std::move(kind))
{
    // The kind holds makers rather than parts, so every form gets parts of its own.
    for (const LinePartMaker& make : std::as_const(kind_.parts))
        parts_.push_back(make());

    const store::Table& document = header();
    const CompanyFields& company = kind_.document.company();
    for (const auto& [name, label, field] :
         {std::tuple{kind_.numberBox, kind_.document.numberLabel, QStringLiteral("CODE")},
          std::tuple{company.label, company.label, company.field},
          std::tuple{QStringLiteral("Contact"), QStringLiteral("Contact"), QStringLiteral("CONTACT")}}) {
        QLineEdit* box = addFixed(name, label);
        box->setText(withoutTrailingBlanks(document.text(field)));
        box->setMaximumWidth(box->fontMetrics().horizontalAdvance(QStringLiteral("MMMMMMMMM")) + 16);
    }

    buildParts(LineSlot::BeforeItemNumber);
    // The number can be typed only on a new line: saveEdit uses it to recognise the stored row, so
    // an edit must not alter it.
    if (adding()) {
        itemNo_ = addText("ITEMNO", "Item No.", itemNumberWidth);
        selectOnEntry(itemNo_, true);
        whenLeft(itemNo_, [this] { itemNumberLeft(); });
    } else {
        itemNo_ = addFixed("ITEMNO", "Item No.");
    }
    buildParts(LineSlot::AfterItemNumber);

    product_ = new QLineEdit(this);
    product_->setObjectName("PRODUCTNO");
    product_->setMaxLength(productCodeWidth);
    product_->setMinimumWidth(product_->fontMetrics().horizontalAdvance(QString(productCodeWidth, u'M')) / 2);
    forceCapitals(product_);
    selectOnEntry(product_);
    QToolButton* products = searchButton(this, "Products", "Select Product");
    connect(products, &QToolButton::clicked, this, [this] { pickProduct(); });
    addRow("Product No.", besideEachOther(this, {product_, products}));
    bind("PRODUCTNO", product_, {.upperCase = true});
    whenLeft(product_, [this] { productLeft(); });

    // Up to four digits and two decimals, such as 1234.56, or -12.5 where the kind allows a
    // credit. The pattern also matches an empty box, which number() reads as 0.
    quantity_ =
        addMasked("Qty", "Quantity", kind_.negativeQuantity ? "-?\\d{0,4}(\\.\\d{0,2})?" : "\\d{0,4}(\\.\\d{0,2})?");
    selectOnEntry(quantity_, true);
    bind("QTY", quantity_, {.decimals = 2});
    // Has to follow the quantity box, whose width it borrows.
    itemNo_->setMaximumWidth(quantity_->maximumWidth());
    whenLeft(quantity_, [this] { recalculate(); });
    buildParts(LineSlot::AfterQuantity);
    description_ = addMemo("Descrip", "Description", "DESCRIP", "Description");
    buildParts(LineSlot::AfterDescription);
    addMemo("Comments", "Comment", "COMMENTS", "Comment");
    buildParts(LineSlot::AfterComment);
    // Joining waits until all five slots are built, because a part may reach into another: the
    // hire dates replace the pricing part's total rule here, ahead of the first recalculate.
    for (const auto& each : parts_)
        each->joined(*this);

    // The product box is the fallback; when several parts offer an opening box, the last one in
    // the kind's order wins.
    QWidget* opening = product_;
    if (adding()) {
        if (kind_.continues)
            placeBeforeSave(addSaveAndContinue("Save & \\<Continue Adding Items", "Continue", [this] {
                // Only the item number is renewed here. The other boxes keep what was saved unless
                // a part changes its own in next().
                itemNo_->setText(kind_.document.nextItemNumber(documentNo(), kind_.itemType));
                for (const auto& each : parts_)
                    each->next(*this);
            }));
        itemNo_->setText(document.eof() ? QString() : kind_.document.nextItemNumber(documentNo(), kind_.itemType));
        quantity_->setText("1.00");
        for (const auto& each : parts_) {
            each->start(*this, document);
            if (QWidget* box = each->opening(*this))
                opening = box;
        }
    } else {
        saveButton()->setObjectName(kind_.saveName);
        store::Table& work = opened(kind_.work());
        // With no current work row the boxes stay empty and record_ stays 0, which saveEdit
        // refuses.
        if (!work.eof()) {
            fill(work);
            // The item number is not a bound box, so fill() does not reach it, nor does values()
            // return it.
            itemNo_->setText(work.text("ITEMNO"));
            storedProduct_ = work.text("PRODUCTNO");
            // Starting with both codes equal keeps WhenChangedHere from refilling the line until
            // another code is entered.
            filledProduct_ = storedProduct_;
            store::Table& lines = opened(kind_.document.lines);
            store::KeepPlace place(lines);
            lines.setOrder(kind_.document.lineTag);
            // The key joins document number, item type and item number as the work row stores
            // them. The row found gives the record number and the contents that saveEdit later
            // compares with the table; when none is found, record_ stays 0 and the save is
            // refused.
            if (lines.seek(work.text(kind_.document.documentField) + kind_.itemType + work.text("ITEMNO"))) {
                record_ = lines.recno();
                opened_ = lines.scatter();
            }
        }
        // A name that matches no box leaves the opening on the product box.
        if (!kind_.editFocus.isEmpty())
            if (auto* box = findChild<QWidget*>(kind_.editFocus))
                opening = box;
    }
    recalculate();
    setEntryBox(opening);
    opening->setFocus();
}

LineForm::~LineForm() = default;

// The constructor has to call this once for each slot: a part whose slot was left out would have
// no boxes when its later hooks use them.
void LineForm::buildParts(LineSlot slot)
{
    for (const auto& each : parts_)
        if (each->slot() == slot)
            each->build(*this);
}

const store::Table& LineForm::header() const { return opened(kind_.document.headers); }

// Empty when the header table is at its end; save() refuses on that.
QString LineForm::documentNo() const
{
    const store::Table& document = header();
    return document.eof() ? QString() : document.text("CODE");
}

// Text that does not parse, an empty box included, counts as 0, so totals can be worked out while
// the user is still typing.
store::Decimal LineForm::number(const QLineEdit* box)
{
    return store::Decimal::parse(box->text()).value_or(store::Decimal());
}

QPlainTextEdit* LineForm::addMemo(const QString& name, const QString& label, const QString& field,
                                  const QString& spellCaption, QWidget* above)
{
    auto* box = new QPlainTextEdit(this);
    box->setObjectName(name);
    box->setTabChangesFocus(true);
    box->setMaximumHeight(box->fontMetrics().lineSpacing() * 3 + 12);
    QToolButton* spell = pictureButton(this, "SpellCheck" + name, "Check Spelling", QStyle::SP_DialogApplyButton);
    // Without focus of its own the button is skipped by Tab, and a click on it leaves the focus in
    // the box.
    spell->setFocusPolicy(Qt::NoFocus);
    connect(spell, &QToolButton::clicked, this, [box, spellCaption] { spellCheckBox(box, spellCaption); });
    auto* row = new QWidget(this);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    if (above) {
        auto* column = new QVBoxLayout;
        column->addWidget(above);
        column->addWidget(box);
        layout->addLayout(column, 1);
    } else {
        layout->addWidget(box, 1);
    }
    layout->addWidget(spell, 0, Qt::AlignTop);
    addRow(label, row);
    // Fixed-width notes come padded: the box shows them without the blanks.
    bind(
        field,
        [box, field](const store::Row& row) {
            box->setPlainText(withLineFeeds(withoutTrailingBlanks(row.text(field))));
        },
        [box]() -> store::Value { return box->toPlainText().replace(u'\n', m.CRLF); });
    return box;
}

// Nine digits before the point match the largest total a line may have, 999999999.99.
QLineEdit* LineForm::addMoney(const QString& name, const QString& label, bool negative)
{
    QLineEdit* box = addMasked(name, label, negative ? "-?\\d{0,9}(\\.\\d{0,2})?" : "\\d{0,9}(\\.\\d{0,2})?");
    selectOnEntry(box, true);
    box->setAlignment(Qt::AlignRight);
    return box;
}

// An entry that is no item number empties the box, and save() then asks for one. On an edit the
// box is fixed and nothing is done.
void LineForm::itemNumberLeft()
{
    if (!adding())
        return;
    itemNo_->setText(itemNumberEntry(itemNo_->text()).value_or(QString()));
}

// Looks the code up in the catalogue and refills the line from it, unless the kind's refill rule
// says the line already belongs to this code. An empty box changes nothing.
void LineForm::productLeft()
{
    const QString code = product_->text().trimmed();
    if (code.isEmpty())
        return;
    // Applies to edits only, so a new line refills on every leave under this rule. Both codes are
    // trimmed and brought to one width, so the blanks of a stored code make no difference.
    if (kind_.refill == ProductRefill::WhenChanged && !adding()
        && fieldKey(code, productCodeWidth) == fieldKey(storedProduct_.trimmed(), productCodeWidth))
        return;
    if (kind_.refill == ProductRefill::WhenChangedHere
        && fieldKey(code, productCodeWidth) == fieldKey(filledProduct_.trimmed(), productCodeWidth))
        return;
    // Noted before the look-up, so an unknown code counts as filled too, and leaving the box with
    // it again does not clear a description typed since under WhenChangedHere.
    filledProduct_ = code;
    store::Table& products = opened("TVKPROD");
    store::KeepPlace place(products);
    products.setOrder("TVKPROD1");
    // Only a whole code finds its product: the text typed is no pattern.
    const bool found = products.seek(fieldKey(code, productCodeWidth));
    // A code not in the catalogue clears the description, and the parts are given null so that
    // they can reset their own boxes.
    description_->setPlainText(found ? withLineFeeds(withoutTrailingBlanks(products.text("DESCRIP"))) : QString());
    for (const auto& each : parts_)
        each->productChosen(*this, found ? &products : nullptr);
    // Comes last because the parts may just have changed the prices that the totals rest on.
    recalculate();
}

// The code is remembered as it came, blanks included; productLeft trims it before comparing.
void LineForm::takeProduct(const QString& code)
{
    product_->setText(withoutTrailingBlanks(code));
    filledProduct_ = code;
}

void LineForm::servedLineTaken()
{
    const store::Table& document = header();
    for (const auto& each : parts_)
        each->servedLineTaken(*this, document);
}

void LineForm::recalculate()
{
    for (const auto& each : parts_)
        each->recalculate(*this);
}

// The picker writes into the box itself. Nothing is refilled here: that is left to productLeft.
void LineForm::pickProduct()
{
    if (kind_.pickProduct)
        kind_.pickProduct(product_, this);
    product_->setText(withoutTrailingBlanks(product_->text()));
}

// Used on both sides of saveEdit's comparison and on what gets written, so a counter moved by
// another document neither blocks an edit nor is set back by it.
store::Values LineForm::owned(store::Values row) const
{
    for (const auto& each : parts_)
        for (const QString& field : each->keptAsStored())
            row.remove(field);
    return row;
}

// The parts complete the row after the kept fields are taken out, so a field that complete()
// inserts is written even if a part lists it as kept.
store::Values LineForm::lineValues() const
{
    store::Values row = owned(values());
    for (const auto& each : parts_)
        each->complete(*this, row);
    return row;
}

// The order counts: what the parts want first, then the line table, then the other tables they
// write.
QList<store::Table*> LineForm::written() const
{
    QList<store::Table*> tables;
    for (const auto& each : parts_)
        tables << each->writesFirst(*this);
    tables << &opened(kind_.document.lines);
    for (const auto& each : parts_)
        tables << each->writes(*this);
    return tables;
}

// Checks run from the document to the item number to the parts, and the first refusal ends the
// save, so the user sees one message.
bool LineForm::save()
{
    if (documentNo().isEmpty()) {
        refuse("There is no current " + kind_.document.word + " - nothing was saved");
        return false;
    }
    // The save may come without the box having been left, so the number is put in its stored form
    // here as well.
    itemNumberLeft();
    // Tells an exhausted document from a number merely left out, which the next check asks for.
    if (adding() && itemNo_->text().isEmpty()
        && kind_.document.nextItemNumber(documentNo(), kind_.itemType).isEmpty()) {
        refuse("No more item numbers for this document");
        return false;
    }
    if (!required(itemNo_, "You must complete the Item No."))
        return false;
    for (const auto& each : parts_)
        if (!each->check(*this))
            return false;
    return adding() ? saveNew() : saveEdit();
}

bool LineForm::saveNew()
{
    store::Table& lines = opened(kind_.document.lines);
    store::Values row;
    {
        WriteTogether write(written());
        // The number actually taken may differ from the one typed, so it goes back into the box.
        // Without a free number the function returns before the commit.
        const std::optional<QString> taken =
            appendNumberedItem(lines, kind_.document.lineTag, kind_.document.documentField, documentNo(),
                               kind_.itemType, itemNo_->text(), lineValues());
        if (!taken) {
            refuse("No more item numbers for this document");
            return false;
        }
        itemNo_->setText(*taken);
        // The parts get an empty `before`, by which they know a new line. They and the scatter
        // below rely on the table standing on the row just appended.
        for (const auto& each : parts_)
            each->written(*this, lines, {});
        row = lines.scatter();
        write.commit();
    }
    // Done after the commit, so the register does not show a line that failed to be written.
    // Without an open work table there is nothing to update.
    if (store::Table* work = store::tables().find(kind_.work()))
        work->append(row);
    return true;
}

// Reads the row again inside the write, refuses if it is no longer the one the form opened on, and
// otherwise writes the boxes over it.
bool LineForm::saveEdit()
{
    store::Table& lines = opened(kind_.document.lines);
    QString problem;
    store::Values row;
    {
        WriteTogether write(written());
        const QString field = kind_.document.documentField;
        // The range is tested before go(), as the table may have fewer records than when the form
        // opened; 0 means the line was not found at opening.
        if (record_ < 1 || record_ > lines.recordCount()) {
            problem = "This item has been deleted at another workstation - nothing was saved";
        } else {
            lines.go(record_);
            // A record number alone does not prove identity, so the row must also be undeleted and
            // still carry the same document, item type and item number.
            if (lines.isDeleted() || lines.text(field) != opened_.value(field).text()
                || lines.text("ITEMTYPE") != kind_.itemType || lines.text("ITEMNO") != itemNo_->text())
                problem = "This item has been deleted at another workstation - nothing was saved";
            else if (owned(lines.scatter()) != owned(opened_))
                problem = "This item has been changed at another workstation - nothing was saved";
            for (const auto& each : parts_)
                if (problem.isEmpty())
                    problem = each->refusal(*this, lines);
        }
        if (problem.isEmpty()) {
            // Taken from the row as it stands now, so that parts moving a counter work from the
            // quantity really stored.
            const store::Values before = lines.scatter();
            lines.gather(lineValues());
            for (const auto& each : parts_)
                each->written(*this, lines, before);
            row = lines.scatter();
            write.commit();
        }
    }
    // The message waits until the write's block has closed, so the write is not held open while
    // the user reads it.
    if (!problem.isEmpty()) {
        refuse(problem);
        return false;
    }
    // Relies on the work table still standing on the row the form was opened from.
    if (store::Table* work = store::tables().find(kind_.work()); work && !work->eof())
        work->gather(row);
    return true;
}
