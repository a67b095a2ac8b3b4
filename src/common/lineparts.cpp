/*
 * Implements the parts a LineForm is put together from, each acting through the hooks the form
 * calls. A part creates its boxes in build(), which has to run before its other hooks because they
 * use those boxes directly. Bound boxes reach the row through the form's values(), and complete()
 * adds or reshapes what they do not give. Parts find one another through form.part(): the other
 * charges take the pricing part's rate, and the hire dates supply its total. The link part also
 * writes outside the line, moving a counter on the served line within the same write.
 */
#include "common/lineparts.h"

#include "common/assetchoice.h"
#include "common/datebox.h"
#include "common/dates.h"
#include "common/documentheader.h"
#include "common/documentrules.h"
#include "common/globals.h"
#include "common/handover.h"
#include "common/opentables.h"
#include "common/params.h"
#include "common/picturebutton.h"
#include "common/text.h"
#include "platform/services.h"
#include "store/keepplace.h"
#include "store/registry.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

const QString Problem = QStringLiteral("Problem");

void refuse(const QString& text) { platform::tell(Problem, text, platform::Icon::Exclamation); }

QString memoText(const store::Row& row, const QString& field)
{
    return withLineFeeds(withoutTrailingBlanks(row.text(field)));
}

QWidget* besideEachOther(QWidget* parent, const QList<QWidget*>& widgets)
{
    auto* row = new QWidget(parent);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    for (QWidget* widget : widgets)
        layout->addWidget(widget);
    layout->addStretch();
    return row;
}

template <class Part, class... Args>
LinePartMaker maker(Args... args)
{
    // The arguments are captured by value, so the maker can outlive its set-up and be called again
    // for another form, with a new part each time.
    return [=] { return std::make_unique<Part>(args...); };
}

class DeliveryPart : public LinePart {
public:
    explicit DeliveryPart(QString newLine) : LinePart(LineSlot::AfterQuantity), newLine_(std::move(newLine)) {}
    void build(LineForm& form) override
    {
        delivery_ = form.addText("Delivery", "Delivery", 15, true);
        selectOnEntry(delivery_, true);
        delivery_->setMaximumWidth(delivery_->fontMetrics().horizontalAdvance(QString(15, u'M')) + 16);
        form.bind("DELIVERY", delivery_, {.upperCase = true});
    }
    // The opening text comes from the kind, not from the document's header.
    void start(LineForm&, const store::Table&) override { delivery_->setText(newLine_); }

private:
    QString newLine_;
    QLineEdit* delivery_ = nullptr;
};

class RequiredByPart : public LinePart {
public:
    RequiredByPart() : LinePart(LineSlot::AfterDescription) {}
    void build(LineForm& form) override
    {
        requiredBy_ = form.addDate("Datereqd", "Required By");
        // The date box brings a calendar button named SCalendar; the new name tells it apart from
        // the button of another date on the form.
        if (auto* calendar = requiredBy_->parentWidget()->findChild<QToolButton*>(QStringLiteral("SCalendar")))
            calendar->setObjectName("RCalendar");
        form.bind("DATEREQD", requiredBy_);
    }
    // A new line is required when its document is.
    void start(LineForm&, const store::Table& header) override { requiredBy_->setDate(header.date("DATEREQD")); }

private:
    DateBox* requiredBy_ = nullptr;
};

// Guards a line whose quantity other documents have partly used up. It has no boxes: it keeps the
// counters out of the edit and refuses a quantity below any of them.
class CountedLinePart : public LinePart {
public:
    explicit CountedLinePart(QStringList counters) : LinePart(LineSlot::AfterComment), counters_(std::move(counters)) {}
    void build(LineForm&) override {}
    QStringList keptAsStored() const override { return counters_; }
    QString refusal(LineForm& form, const store::Row& stored) override
    {
        const store::Decimal quantity = LineForm::number(form.quantity());
        for (const QString& counter : counters_) {
            const store::Decimal done = stored.number(counter);
            // With 5.00 already counted, a quantity of 4 is refused and 5 is accepted. The counter
            // is read from the row inside the write, so movements made since the form opened are
            // included.
            if (quantity < done) {
                form.quantity()->setFocus();
                return "The Quantity cannot be less than the " + done.toString(2) + " already " + counter.toLower()
                       + " - nothing was saved";
            }
        }
        return {};
    }

private:
    QStringList counters_;
};

}  // namespace

// Pricing

void PricingPart::build(LineForm& form)
{
    unitCost_ = form.addMoney("UnitCost", setup_.unitCaption, setup_.negative);
    form.bind("UNITCOST", unitCost_, {.decimals = 2});
    fixedPrice_ = new QCheckBox("'Total Price' Basis", &form);
    fixedPrice_->setObjectName("FixedPrice");
    form.addRow("", fixedPrice_);
    form.bind("FIXEDPRICE", fixedPrice_);
    // Changing the basis alters the total without any box being left, so it has to recalculate by
    // itself.
    QObject::connect(fixedPrice_, &QCheckBox::toggled, &form, [&form] { form.recalculate(); });
    // Not bound to a field: recalculate() fills it for display, and complete() writes TOTALCOST.
    // The currency cost below is display only.
    totalCost_ = form.addFixed("TotalCost", "Total Cost");
    currency_ = form.addFixed("Currency", "Currency");
    form.bind("CURRENCY", currency_);
    rate_ = form.addFixed("Rate", "Rate");
    form.bind("RATE", rate_, {.decimals = 3});
    currencyCost_ = form.addFixed("CurrCost", "Currency Cost");
    for (QLineEdit* box : {totalCost_, currency_, rate_, currencyCost_})
        box->setMaximumWidth(unitCost_->maximumWidth());
    for (QLineEdit* box : {totalCost_, rate_, currencyCost_})
        box->setAlignment(Qt::AlignRight);
    whenLeft(unitCost_, [&form] { form.recalculate(); });
}

// Currency and rate are copied from the document, so a new line starts on its header's terms.
void PricingPart::start(LineForm&, const store::Table& header)
{
    unitCost_->setText("0.00");
    currency_->setText(withoutTrailingBlanks(header.text("CURRENCY")));
    rate_->setText(header.number("RATE").toString(3));
}

// A kind without a price field keeps the cost already typed. Otherwise a product not in the
// catalogue sets it to 0.00, so the previous product's price does not stay behind.
void PricingPart::productChosen(LineForm&, const store::Row* product)
{
    if (setup_.priceField.isEmpty())
        return;
    unitCost_->setText(product ? product->number(setup_.priceField).toString(2) : "0.00");
}

store::Decimal PricingPart::unitCost() const { return LineForm::number(unitCost_); }
store::Decimal PricingPart::rate() const { return LineForm::number(rate_); }
bool PricingPart::totalPrice() const { return fixedPrice_->isChecked(); }

// A rule set by another part takes the place of the usual sum of unit cost, quantity and basis. No
// value means there is no total that can be stored.
std::optional<store::Decimal> PricingPart::total(const LineForm& form) const
{
    if (rule_)
        return rule_();
    return lineTotal(unitCost(), LineForm::number(form.quantity()), totalPrice());
}

// Without a total both boxes are emptied, so an earlier figure does not stand beside the new
// entries.
void PricingPart::recalculate(LineForm& form)
{
    const std::optional<store::Decimal> lineTotal = total(form);
    totalCost_->setText(lineTotal ? lineTotal->toString(2) : QString());
    currencyCost_->setText(lineTotal ? currencyAmount(*lineTotal, rate()).toString(2) : QString());
}

bool PricingPart::check(LineForm& form)
{
    // Another rule's part says what it refuses.
    if (rule_ || total(form))
        return true;
    refuse("The Total Cost would be above 999999999.99 - nothing was saved");
    unitCost_->setFocus();
    return false;
}

void PricingPart::complete(const LineForm& form, store::Values& row) const
{
    // In a save, check() has run before this, here or in the part that set the rule, and has
    // refused a line without a total; the zero is a fallback.
    row.insert("TOTALCOST", total(form).value_or(store::Decimal()));
}

LinePartMaker pricingPart(PricingSetup setup) { return maker<PricingPart>(setup); }
LinePartMaker deliveryPart(const QString& newLine) { return maker<DeliveryPart>(newLine); }
LinePartMaker requiredByPart() { return maker<RequiredByPart>(); }
LinePartMaker countedLinePart(const QStringList& counters) { return maker<CountedLinePart>(counters); }

// Other charges and hire notes

void OtherChargesPart::build(LineForm& form)
{
    mobCost_ = form.addMoney("MobCost", "Other Charges", negative_);
    form.bind("MOBCOST", mobCost_, {.decimals = 2});
    currencyMobCost_ = form.addFixed("CurrMobCost", "Currency Cost");
    currencyMobCost_->setMaximumWidth(mobCost_->maximumWidth());
    currencyMobCost_->setAlignment(Qt::AlignRight);
    whenLeft(mobCost_, [&form] { form.recalculate(); });
}

void OtherChargesPart::start(LineForm&, const store::Table&) { mobCost_->setText("0.00"); }

// An unknown product clears the charge just as it clears the unit cost.
void OtherChargesPart::productChosen(LineForm&, const store::Row* product)
{
    mobCost_->setText(product ? product->number("MOBCOST").toString(2) : "0.00");
}

store::Decimal OtherChargesPart::otherCharges() const { return LineForm::number(mobCost_); }

void OtherChargesPart::recalculate(LineForm& form)
{
    const PricingPart* pricing = form.part<PricingPart>();
    // A form without a pricing part has no rate box, so a rate of 1 stands in.
    const store::Decimal rate = pricing ? pricing->rate() : store::Decimal(1);
    currencyMobCost_->setText(currencyAmount(otherCharges(), rate).toString(2));
}

LinePartMaker otherChargesPart(bool negative) { return maker<OtherChargesPart>(negative); }

// The two buttons stand above the notes they add to. The rent notes need no pointer kept, since
// the binding alone fills and reads them.
void HireNotesPart::build(LineForm& form)
{
    auto* perDay = formButton(&form, "PerDay", "'\\<Per Day'", [this] { addNote(PerDayNote); });
    auto* firstDay = formButton(&form, "FirstDay", "'\\<First Day'", [this] { addNote(FirstDayNote); });
    mobNotes_ = form.addMemo("MobNotes", "Details of Other Charges", "MOBNOTES", "Details of Other Charges",
                             besideEachOther(&form, {perDay, firstDay}));
    form.addMemo("RentNotes", "Rent Notes", "RENTNOTES", "Rent Notes");
}

// Replaces the details of the other charges only; rent notes already typed stay.
void HireNotesPart::productChosen(LineForm&, const store::Row* product)
{
    mobNotes_->setPlainText(product ? memoText(*product, "MOBNOTES") : QString());
}

// The boxes set no limit on length, so the text is cut to the field's width here, on its way into
// the row.
void HireNotesPart::complete(const LineForm&, store::Values& row) const
{
    for (const QString& notes : {QStringLiteral("MOBNOTES"), QStringLiteral("RENTNOTES")})
        if (row.contains(notes))
            row.insert(notes, cutToWidth(row.value(notes).text(), notesWidth));
}

// The note goes in front of the existing text on a line of its own, so of two buttons pressed in
// turn the later one's note stands first.
void HireNotesPart::addNote(const QString& note) { mobNotes_->setPlainText(note + u'\n' + mobNotes_->toPlainText()); }

LinePartMaker hireNotesPart() { return maker<HireNotesPart>(); }

// The link to the served lines

void LinkPart::build(LineForm& form)
{
    parent_ = form.addFixed(setup_.parentBox, setup_.parentLabel);
    parent_->setMaximumWidth(parent_->fontMetrics().horizontalAdvance(QStringLiteral("MMMMMMMMM")) + 16);
    form.bind(setup_.link.parentField, parent_);
    if (form.adding()) {
        item_ = new QLineEdit(&form);
        item_->setObjectName(setup_.itemBox);
        item_->setMaxLength(itemNumberWidth);
        selectOnEntry(item_, true);
        QToolButton* search = searchButton(&form, setup_.searchName);
        QObject::connect(search, &QToolButton::clicked, &form, [this, &form] { pickItem(form); });
        form.addRow(setup_.itemLabel, besideEachOther(&form, {item_, search}));
        whenLeft(item_, [this, &form] { itemLeft(form); });
    } else {
        item_ = form.addFixed(setup_.itemBox, setup_.itemLabel);
    }
    item_->setMaximumWidth(item_->fontMetrics().horizontalAdvance(QStringLiteral("00000")) + 16);
    form.bind(setup_.link.itemField, item_);
}

// The header and the line keep the parent's number under the same field name, so one setting
// serves for reading it here and for the binding.
void LinkPart::start(LineForm&, const store::Table& header)
{
    parent_->setText(withoutTrailingBlanks(header.text(setup_.link.parentField)));
}

QWidget* LinkPart::opening(LineForm&) { return item_; }

// The next line usually serves another item, so typing goes on in the item box.
void LinkPart::next(LineForm&) { item_->setFocus(); }

// Finds the served line by parent number, item type and item number and takes its product,
// description and quantity into the boxes. An empty item, an empty parent or a line not found
// leaves the boxes as they are.
void LinkPart::itemLeft(LineForm& form)
{
    if (!form.adding())
        return;
    item_->setText(itemNumberEntry(item_->text()).value_or(QString()));
    // A fixed type is for links whose served lines are all of one type, whatever this form's own
    // type is.
    const QString type = setup_.link.fixedType.isEmpty() ? form.kind().itemType : setup_.link.fixedType;
    const QString parent = fieldKey(parent_->text(), documentNumberWidth);
    if (item_->text().isEmpty() || parent.trimmed().isEmpty())
        return;
    store::Table& served = opened(setup_.link.table);
    store::KeepPlace place(served);
    served.setOrder(setup_.link.tag);
    if (!served.seek(parent + type + item_->text()))
        return;
    // Marks the code as already filled, so that passing through the product box does not bring the
    // catalogue's prices over the served line's under WhenChangedHere.
    form.takeProduct(served.text("PRODUCTNO"));
    form.description()->setPlainText(memoText(served, "DESCRIP"));
    store::Decimal quantity = served.number("QTY");
    // The set-up's own rule comes first. Failing that, the remainder is proposed if asked for and
    // a counter exists: 10 ordered with 4 counted gives 6.00. Otherwise the served line's whole
    // quantity stands.
    if (setup_.proposed)
        quantity = setup_.proposed(served);
    else if (setup_.proposeRemaining && !setup_.link.counter.isEmpty())
        quantity -= served.number(setup_.link.counter);
    form.quantity()->setText(quantity.toString(2));
    if (!setup_.fills.isEmpty()) {
        // The fields of the same names: the served line's values over the boxes'.
        store::Values boxes = form.values();
        // The served values are laid over a copy of all the boxes, because fill() sets every bound
        // box: one missing from the copy would lose its entry.
        for (const QString& field : setup_.fills)
            boxes.insert(field, served.value(field));
        // Presents the merged values as a row, which is what fill() takes. It holds a reference to
        // them, so it must not outlive `boxes`; 0 stands for no stored record.
        struct Filled : store::Row {
            const store::Values& values;
            explicit Filled(const store::Values& v) : values(v) {}
            store::Value value(const QString& field) const override { return values.value(field); }
            std::int64_t recno() const override { return 0; }
        } filled(boxes);
        form.fill(filled);
        // fill() has just written the product box again from the copy, so the served code is put
        // back and noted once more.
        form.takeProduct(served.text("PRODUCTNO"));
    }
    // Runs after the fills, so the parts have the last word on what they start again from the
    // header, and the totals then follow from the final boxes.
    form.servedLineTaken();
    form.recalculate();
}

// Opens the picker on the current item, or with the marker when the box is empty. A blank answer
// changes nothing; a chosen item is handled just as if it had been typed and the box left.
void LinkPart::pickItem(LineForm& form)
{
    if (!setup_.pick)
        return;
    const QString type = setup_.link.fixedType.isEmpty() ? form.kind().itemType : setup_.link.fixedType;
    const QString chosen = setup_.pick(fieldKey(parent_->text(), documentNumberWidth), type,
                                       item_->text().isEmpty() ? NothingChosenMarker : item_->text(), &form);
    if (chosen.trimmed().isEmpty())
        return;
    item_->setText(chosen);
    itemLeft(form);
    item_->setFocus();
}

// A set-up without a `required` text makes the link optional, so the line can be saved with no
// item number.
bool LinkPart::check(LineForm& form)
{
    // Saved as leaving the box writes it, whether or not it was left.
    if (form.adding())
        item_->setText(itemNumberEntry(item_->text()).value_or(QString()));
    if (setup_.required.isEmpty())
        return true;
    return EditForm::required(item_, setup_.required);
}

// These tables have to be part of the line's write because written() moves the counter in them.
QList<store::Table*> LinkPart::writes(const LineForm& form) const
{
    return servedTables(&setup_.link, form.kind().itemType);
}

void LinkPart::written(LineForm&, const store::Row& line, const store::Values& before)
{
    // By the new quantity less the one stored, as read inside this write.
    const store::Decimal stored = before.isEmpty() ? store::Decimal() : before.value("QTY").number();
    // From 3 stored to 5 the counter moves by 2, from 3 to 1 by -2. A new line has an empty
    // `before` and counts in full.
    moveServedCounter(setup_.link, line, line.number("QTY") - stored);
}

LinePartMaker linkPart(LinkSetup setup) { return maker<LinkPart>(setup); }

// Serial numbers

void SerialNumbersPart::build(LineForm& form)
{
    serials_ = form.addMemo("SerialNos", "Serial No.s", "SERIALNOS", "Serial No.s");
    whenLeft(serials_, [this] { boxLeft(); });
    if (!setup_.assetButtons)
        return;
    const store::Table& header = form.header();
    // Worked out once while building, from the header's row at that moment.
    const QString caption =
        setup_.customerCaption ? setup_.customerCaption(header) : QStringLiteral("Select Assets from [Customer]");
    QPushButton* customer =
        formButton(&form, "SelectCustomerAssets", caption, [this, &form] { selectAssets(form, false); });
    QPushButton* own =
        formButton(&form, "SelectOwnAssets", "Select Own Assets ", [this, &form] { selectAssets(form, true); });
    form.addRow("", besideEachOther(&form, {customer, own}));
}

void SerialNumbersPart::boxLeft()
{
    const QString upper = serials_->toPlainText().toUpper();
    // The text is set only when capitals change something, since setting it moves the cursor and
    // drops the undo history.
    if (setup_.capitals && upper != serials_->toPlainText())
        serials_->setPlainText(upper);
}

// Builds the choice of assets for the product typed, then lets the picker return one serial
// number. A kind without its own customer rule uses the header's CUSTOMER field.
void SerialNumbersPart::selectAssets(LineForm& form, bool own)
{
    const store::Table& header = form.header();
    const QDate today = platform::services().clock->today();
    const QString product = form.product()->text();
    buildAssetChoice(
        own ? ownAssets(product, today)
            : customerAssets(product, setup_.customer ? setup_.customer(header) : header.text("CUSTOMER"), today));
    const QString serial = setup_.pickAsset ? setup_.pickAsset(&form) : QString();
    // Covers a cancelled picker as well as a kind without one, as both give an empty or blank
    // serial.
    if (nothingChosen(serial))
        return;
    // withSerial gets the text with m.CRLF between lines, as it is stored, and its result is
    // turned back for the box.
    const QString text = serials_->toPlainText().replace(u'\n', m.CRLF);
    serials_->setPlainText(withLineFeeds(withSerial(text, serial)));
}

void SerialNumbersPart::complete(const LineForm&, store::Values& row) const
{
    if (!row.contains("SERIALNOS"))
        return;
    // As leaving the box would have made it, when the save came first.
    QString text = row.value("SERIALNOS").text();
    if (setup_.capitals)
        text = text.toUpper();
    row.insert("SERIALNOS", setup_.padded ? paddedSerials(text) : text);
}

// Passes the box through complete(), so the next line starts from the serial numbers in the very
// form in which they were saved.
void SerialNumbersPart::next(LineForm& form)
{
    store::Values row{{"SERIALNOS", serials_->toPlainText().replace(u'\n', m.CRLF)}};
    complete(form, row);
    serials_->setPlainText(withLineFeeds(row.value("SERIALNOS").text()));
}

LinePartMaker serialNumbersPart(SerialSetup setup) { return maker<SerialNumbersPart>(setup); }

// VAT band

QComboBox* vatBandBox(QWidget* parent)
{
    auto* band = new QComboBox(parent);
    band->setObjectName("VatBand");
    band->setEditable(true);
    // Keeps a typed code from being added to the list when Enter is pressed.
    band->setInsertPolicy(QComboBox::NoInsert);
    if (QLineEdit* typed = band->lineEdit()) {
        typed->setMaxLength(2);
        forceCapitals(typed);
    }
    store::Table& parameters = opened("TVKPM");
    {
        store::KeepPlace place(parameters);
        parameters.setOrder("TVKPM");
        if (parameters.seek("V"))
            parameters.scan([&](const store::Row& row) {
                // The seek lands on the first row of designator V and the scan reads on from
                // there, so stopping at the first other designator relies on the tag keeping those
                // rows together.
                if (row.text("DESIGNATOR") != "V")
                    return false;
                band->addItem(withoutTrailingBlanks(row.text("CODE")) + "  "
                                  + withoutTrailingBlanks(row.text("DESCRIP")),
                              withoutTrailingBlanks(row.text("CODE")));
                return true;
            });
    }
    // The first entry added to an empty list becomes the current one; without this a new box would
    // show a band nobody chose.
    band->setCurrentIndex(-1);
    return band;
}

QString vatBandIn(const QComboBox* box)
{
    // Goes by the text shown, not by the current index, because typing into the box does not move
    // the index.
    const int index = box->findText(box->currentText());
    if (index >= 0)
        return box->itemData(index).toString();
    // A band typed by hand: its code, the description shown beside a listed one left out.
    return box->currentText().section(u' ', 0, 0).trimmed().toUpper();
}

// A band missing from the list is still shown by its code, so an older line does not lose it.
// Index -1 clears the text, which is why the code is set afterwards.
void showVatBand(QComboBox* box, const QString& band)
{
    const QString code = withoutTrailingBlanks(band);
    const int index = box->findData(code);
    box->setCurrentIndex(index);
    if (index < 0)
        box->setEditText(code);
}

bool knownVatBand(const QString& band)
{
    store::Table& parameters = opened("TVKPM");
    store::KeepPlace place(parameters);
    parameters.setOrder("TVKPM");
    // A blank band is turned away before the seek, which would otherwise look for V with an empty
    // code.
    return !band.trimmed().isEmpty() && parameters.seek("V" + fieldKey(band.trimmed(), 2));
}

QString unknownVatBand(const QString& band)
{
    return "The VAT Band '" + band.trimmed() + "' is not one of the VAT Rates - nothing was saved";
}

void VatBandPart::build(LineForm& form)
{
    band_ = vatBandBox(&form);
    form.addRow("VAT Band", band_);
    form.bind(
        "VATBAND", [this](const store::Row& row) { showVatBand(band_, row.text("VATBAND")); },
        [this]() -> store::Value { return band(); });
    // Picking a band changes the index without the box being left, so the parts are told here.
    QObject::connect(band_, &QComboBox::currentIndexChanged, &form, [&form] { form.recalculate(); });
}

QString VatBandPart::band() const { return vatBandIn(band_); }

void VatBandPart::start(LineForm&, const store::Table& header) { showVatBand(band_, header.text("VATBAND")); }

// An empty band passes when the set-up does not require one, but a band that is given must be
// listed in either case.
bool VatBandPart::check(LineForm&)
{
    if (band().isEmpty() && setup_.required.isEmpty())
        return true;
    if (band().isEmpty() || !knownVatBand(band())) {
        refuse(band().isEmpty() ? setup_.required : unknownVatBand(band()));
        band_->setFocus();
        return false;
    }
    return true;
}

// The rate is copied into the row, so a later change to the parameter leaves the saved line as it
// was.
void VatBandPart::complete(const LineForm&, store::Values& row) const
{
    row.insert("VATBAND", band());
    // The band's rate at the moment of saving.
    row.insert("VATRATE", GETPARAMCURR1BYREF("V", fieldKey(band(), 2), store::Decimal()));
}

LinePartMaker vatBandPart(VatSetup setup) { return maker<VatBandPart>(setup); }

// Hire dates

void HireDatesPart::build(LineForm& form)
{
    form_ = &form;
    start_ = form.addDate("StartDate", "Start Date");
    form.bind("STARTDT", start_);
    end_ = form.addDate("EndDate", "End Date");
    // Renamed so that SCalendar stays the name of the start date's button alone.
    if (auto* calendar = end_->parentWidget()->findChild<QToolButton*>(QStringLiteral("SCalendar")))
        calendar->setObjectName("ECalendar");
    form.bind("ENDDT", end_);
    days_ = new QLabel(&form);
    days_->setObjectName("DayCaption");
    form.addRow("", days_);
    for (DateBox* box : {start_, end_})
        whenLeft(box, [&form] { form.recalculate(); });
}

// Makes the pricing part show and save the period's charge in place of its own sum. From then on
// its check() leaves refusals to this part.
void HireDatesPart::joined(LineForm& form)
{
    if (PricingPart* pricing = form.part<PricingPart>())
        pricing->setTotalRule([this, &form] { return charge(form).total; });
}

// Both dates come from the clock; the header is not consulted.
void HireDatesPart::start(LineForm&, const store::Table&)
{
    const QDate today = platform::services().clock->today();
    start_->setDate(FIRST_DAY(today));
    end_->setDate(today);
}

// Collects the boxes of three parts for the kind's rule, counting a missing part as 0. It must ask
// the pricing part for its unit cost and not its total, since the total is worked out by calling
// this function.
PeriodCharge HireDatesPart::charge(const LineForm& form) const
{
    const PricingPart* pricing = form.part<PricingPart>();
    const OtherChargesPart* other = form.part<OtherChargesPart>();
    if (!charge_)
        return {};
    return charge_(pricing ? pricing->unitCost() : store::Decimal(), LineForm::number(form.quantity()),
                   other ? other->otherCharges() : store::Decimal(), start_->date(), end_->date(),
                   pricing && pricing->totalPrice());
}

// Sets the day caption only; the amount appears through the pricing part, which calls the rule set
// in joined().
void HireDatesPart::recalculate(LineForm& form) { days_->setText(charge(form).caption); }

// The rule's own reason is shown when it gives one; a charge without a reason and without a total
// is taken as too large. The focus goes to the start date in both cases.
bool HireDatesPart::check(LineForm& form)
{
    const PeriodCharge period = charge(form);
    if (period.refusal.isEmpty() && period.total)
        return true;
    refuse(period.refusal.isEmpty() ? QStringLiteral("The Total Cost would be above 999999999.99 - nothing was saved")
                                    : period.refusal);
    start_->setFocus();
    return false;
}

LinePartMaker hireDatesPart(PeriodChargeRule charge) { return maker<HireDatesPart>(charge); }
