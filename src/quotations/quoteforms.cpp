/*
 * Builds the quotation header form in its three kinds, adding, editing and copying, from one
 * constructor that lays out the boxes, binds them to fields and sets the starting values. Leaving
 * a box drives the rest: a new or edited quotation works out Valid To from its date raised, while
 * a copy refills itself from the quotation typed or picked as its source. Saving a new or edited
 * quotation is left to the base form. A copy first trades the source number in its number box for
 * a fresh one, then writes the header and the source's items under it.
 */
#include "quotations/quoteforms.h"

#include "common/datebox.h"
#include "common/handover.h"
#include "common/opentables.h"
#include "platform/services.h"
#include "quotations/quotations.h"
#include "quotations/selquotation.h"
#include "reference/companypickers.h"
#include "store/keepplace.h"

#include <QCheckBox>
#include <QComboBox>

namespace quotations {

namespace {

QDate today() { return platform::services().clock->today(); }

// Called while the base class is being constructed, before kind_ is set, so it works from its
// argument alone.
HeaderKind headerKind(QuoteFormKind kind)
{
    const bool copying = kind == QuoteFormKind::Copy;
    const DocumentKind document = quotationDocument();
    return {
        .document = document,
        .form = kind == QuoteFormKind::Add    ? "ADDQUOTE"
                : kind == QuoteFormKind::Edit ? "EDITQUOTE"
                                              : "COPYQUOTE",
        .caption = kind == QuoteFormKind::Add    ? "Add Quotation"
                   : kind == QuoteFormKind::Edit ? "Edit Quotation"
                                                 : "Copy Quotation",
        .pickers = companyPickers(document.side),
        .customerRule = copying ? CustomerRule::FirstCurrency : CustomerRule::CurrencyAndAddress,
        .contactRule = copying ? ContactRule::ContactAddress : ContactRule::KeepAddress,
    };
}

}  // namespace

QuoteForm::QuoteForm(QuoteFormKind kind, QWidget* parent)
    : DocumentHeaderForm(headerKind(kind), kind == QuoteFormKind::Edit ? FormMode::Editing : FormMode::Adding, parent),
      kind_(kind)
{
    const bool copying = kind == QuoteFormKind::Copy;
    // In a copy the number box holds the source's number until the save, and leaving it reloads
    // the other boxes.
    if (copying)
        whenLeft(addCopyFrom("Quotes", [this] { pickSource(); }), [this] { copyFromLeft(); });
    else
        require(addNumberBox(), kind == QuoteFormKind::Edit ? "CODE" : "Quote No.");
    addCompanyBoxes();
    addWellAndField();
    addDateRaised();
    addRaisedBy();
    // At most three digits or nothing, so toInt() on this box gives 0 to 999, with 0 for an empty
    // box.
    validDays_ = addMasked("ValidDays", "Valid (days)", "\\d{0,3}");
    selectOnEntry(validDays_, true);
    bind("VALIDDAYS", validDays_, {.decimals = 0});
    validTo_ = addDate("VALIDTO", "ValidTo", "Valid To", copying ? "Command1" : "VCalendar");
    addStatus(quoteStatuses());
    QLineEdit* reference = addReference();
    QComboBox* currency = addCurrency();
    addMemo("Comments", "Comments");
    addMemo("Outcome", "Outcome");
    // A copy has no such box; saveCopy() writes HIDETOTALS as false itself.
    if (!copying) {
        auto* hideTotals = new QCheckBox("Hide Total Price", this);
        hideTotals->setObjectName("HideTotals");
        addRow("", hideTotals);
        bind("HIDETOTALS", hideTotals);
    }
    require(header().company(), "Customer");
    require(header().contact(), "Contact");
    require(reference, "Customer Ref.");
    require(currency, "Currency");

    startValues();
    // Set after startValues() so that these defaults stand: raised on 1 March with 30 days, a new
    // quotation is valid to 31 March. An edited quotation keeps its own validity.
    if (kind != QuoteFormKind::Edit) {
        const int days = copying ? 90 : 30;
        validDays_->setText(QString::number(days));
        validTo_->setDate(today().addDays(days));
    }
    if (copying) {
        const store::Table& quotes = opened(document().headers);
        numberBox()->setText(quotes.eof() ? QString() : quotes.text("CODE"));
    } else {
        whenLeft(dateRaised(), [this] { datesLeft(); });
        whenLeft(validDays_, [this] { datesLeft(); });
    }
}

// Counts from the date raised, not from today: 10 January and 30 days give 9 February. No date
// raised empties Valid To, and no days give the date raised itself.
void QuoteForm::datesLeft()
{
    const QDate raised = dateRaised()->date();
    validTo_->setDate(raised.isNull() ? QDate() : raised.addDays(validDays_->text().toInt()));
}

void QuoteForm::copyFromLeft()
{
    if (!numberBox()->tidy())
        return;
    store::Table& quotes = opened(document().headers);
    quotes.setOrder(document().headerTag);
    // An empty box names no quotation: the boxes are emptied from the blank row at end of file.
    if (numberBox()->text().isEmpty() || !quotes.seek(numberBox()->text())) {
        // One step past the last row is end of file. A number that is not found takes this path
        // too, so no box keeps values from an earlier source.
        quotes.bottom();
        quotes.skip();
    }
    // fill() would put the source's name in Raised By, so the one already there is carried across
    // it. Valid To is set afterwards because it counts from today, whatever date the source held.
    const QString keptRaisedBy = raisedBy()->text();
    fill(quotes);
    raisedBy()->setText(keptRaisedBy);
    validTo_->setDate(today().addDays(validDays_->text().toInt()));
    header().company()->setFocus();
}

void QuoteForm::pickSource()
{
    SELQUOTATION picker(numberBox()->text().isEmpty() ? NothingChosenMarker : numberBox()->text(), this);
    picker.exec();
    if (picker.chosen().isEmpty())
        return;
    // Only the number is set here; the focus goes to the box so that leaving it runs
    // copyFromLeft(), which loads the quotation. After Quit the box stays as it was.
    numberBox()->setText(picker.chosen());
    numberBox()->setFocus();
}

bool QuoteForm::save()
{
    if (kind_ != QuoteFormKind::Copy)
        return DocumentHeaderForm::save();
    return numberBox()->tidy() && saveCopy();
}

bool QuoteForm::saveCopy()
{
    // The box must carry the new number while the form is checked and saved, so the source's
    // number is kept aside, to find the items and to put back if either step fails.
    const QString source = numberBox()->text();
    numberBox()->setText(document().nextNumber());
    if (!checked()) {
        numberBox()->setText(source);
        header().telNo()->setFocus();
        return false;
    }
    store::Values copy = headerValues();
    copy.insert("HIDETOTALS", false);
    const DocumentKind& kind = document();
    const bool saved = saveNew(numberBox()->text(), copy, {kind.lines}, [&](const QString& number) {
        store::Table& lines = opened(kind.lines);
        // The items are gathered first and appended afterwards, because appending to the table
        // being scanned could disturb the walk. The scan stops at the first row of another
        // quotation, which relies on lineTag keeping one quotation's items together.
        QList<store::Values> items;
        lines.setOrder(kind.lineTag);
        if (!source.isEmpty() && lines.seek(source))
            lines.scan([&](const store::Row& row) {
                if (row.text(kind.documentField) != source)
                    return false;
                items << lines.scatter();
                return true;
            });
        for (store::Values item : std::as_const(items)) {
            item.insert(kind.documentField, number);
            // The items follow the currency and rate on the form, which may differ from the
            // source's.
            item.insert("CURRENCY", copy.value("CURRENCY"));
            item.insert("RATE", copy.value("RATE"));
            lines.append(item);
        }
    });
    // With the source's number back in the box, another try copies the same items.
    if (!saved)
        numberBox()->setText(source);
    return saved;
}

}  // namespace quotations
