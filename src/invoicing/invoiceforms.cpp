/*
 * Builds the forms that add and edit an invoice, and saves what they hold. InvoiceForm carries
 * what both share: the VAT band box, the Part button and the check made before a save. ADDINVOICE
 * can take its fields from a job and saves header, taken lines and totals in one write;
 * EDITINVOICE works on the current row of TVKINV and carries a changed band to the lines and the
 * customer. In both, the constructor must set comments_ before the Part button can be pressed, and
 * the stored totals are worked out last.
 */
#include "invoicing/invoiceforms.h"

#include "common/datebox.h"
#include "common/documentrules.h"
#include "common/lineparts.h"
#include "common/opentables.h"
#include "common/params.h"
#include "common/text.h"
#include "invoicing/invoices.h"
#include "invoicing/invoicetake.h"
#include "jobs/seljob.h"
#include "platform/services.h"
#include "reference/companypickers.h"
#include "store/keepplace.h"

#include <QComboBox>
#include <QPlainTextEdit>

namespace invoicing {

namespace {

// What a job gives a new invoice.
const QStringList JobFields = {"CUSTOMER", "CONTACT", "ADDRESS", "COMMENTS", "CUSTREF", "CURRENCY", "RATE"};

void refuse(const QString& text) { platform::tell("Problem", text, platform::Icon::Exclamation); }

HeaderKind invoiceHeader(FormMode mode)
{
    const DocumentKind document = invoiceDocument();
    const bool adding = mode == FormMode::Adding;
    return {
        .document = document,
        .form = adding ? "ADDINVOICE" : "EDITINVOICE",
        .caption = adding ? "Add Invoice" : "Edit Invoice",
        .pickers = companyPickers(document.side),
    };
}

// A blank customer is passed as an empty string, so blanks alone are not handed over as a
// customer; any other is passed on untrimmed.
QString chooseJob(const QString& current, const QString& customer, QWidget* form)
{
    jobs::SELJOB picker(current, customer.trimmed().isEmpty() ? QString() : customer, form);
    picker.exec();
    return picker.chosen();
}

// Whether one of the job's sale lines is not yet invoiced in full.
bool saleLeftToInvoice(const QString& jobNo)
{
    store::Table& lines = opened("TVKJSDT");
    store::KeepPlace place(lines);
    lines.setOrder("TVKJSDT1");
    // The job number is padded to its full width before the item type is added, so the key lines
    // up with the fields it is compared with. The scan starts at the first sale line and ends at
    // the first row with another job or type.
    const QString key = fieldKey(jobNo, documentNumberWidth) + SaleItems;
    bool left = false;
    if (lines.seek(key))
        lines.scan([&](const store::Row& row) {
            if (row.text("JOBNO") + row.text("ITEMTYPE") != key)
                return false;
            // One unfinished line is enough, so the scan stops there: 3 invoiced of 5 ends it with
            // true, while 5 of 5 goes on to the next line.
            left = row.number("INVOICED") < row.number("QTY");
            return !left;
        });
    return left;
}

// The customer's VAT band: set to `band`, or only when it has none.
void setCustomerBand(const QString& customer, const QString& band, bool onlyWhenEmpty)
{
    store::Table& customers = opened("TVKCUST");
    store::KeepPlace place(customers);
    customers.setOrder("TVKCUST1");
    // The seek comes first, because the VAT text is read from the row it finds. An unknown
    // customer changes nothing. A new invoice only fills an empty band; an edited one overwrites
    // it.
    if (customers.seek(companyCode(customer)) && (!onlyWhenEmpty || customers.text("VAT").trimmed().isEmpty()))
        customers.put("VAT", band);
}

}  // namespace

InvoiceForm::InvoiceForm(FormMode mode, QWidget* parent) : DocumentHeaderForm(invoiceHeader(mode), mode, parent) {}

void InvoiceForm::addBandCommentsAndPart()
{
    vatBand_ = vatBandBox(this);
    addRow("VAT Band", vatBand_);
    bind(
        "VATBAND", [this](const store::Row& row) { showVatBand(vatBand_, row.text("VATBAND")); },
        [this]() -> store::Value { return vatBandIn(vatBand_); });
    // The handler reads comments_ when the button is pressed, so the derived constructor must have
    // set it by then. The mark goes on a line of its own above the existing text.
    placeBeforeSave(addButton("Part", "Part...", [this] {
        // Each press puts one more in front.
        comments_->setPlainText("[Part Invoiced]\n" + comments_->toPlainText());
    }));
}

// The general checks run first; an unknown band is then refused and the focus put in its box, so
// the user can correct it there.
bool InvoiceForm::bandChecked()
{
    if (!checked())
        return false;
    if (!knownVatBand(vatBandIn(vatBand_))) {
        refuse(unknownVatBand(vatBandIn(vatBand_)));
        vatBand_->setFocus();
        return false;
    }
    return true;
}

// VATRATE has no box on the form, so it is looked up from the chosen band each time the values are
// taken.
store::Values InvoiceForm::headerValues() const
{
    store::Values row = DocumentHeaderForm::headerValues();
    row.insert("VATRATE", GETPARAMCURR1BYREF("V", fieldKey(vatBandIn(vatBand_), 2), store::Decimal()));
    return row;
}

ADDINVOICE::ADDINVOICE(const QString& jobNo, QWidget* parent) : InvoiceForm(FormMode::Adding, parent)
{
    addRaisedFor({.field = "JOBNO",
                  .label = "Job No.",
                  .searchName = "Jobs",
                  .table = "TVKJOBS",
                  .tag = "TVKJOBS1",
                  .fills = JobFields,
                  .pick = &chooseJob,
                  .filled = [this](const store::Row* job) { jobFilled(job); }},
                 jobNo);
    addCompanyBoxes(false);
    addDateRaised();
    addRaisedBy();
    comments_ = addMemo("Comments", "Comments");
    addReference();
    type_ = new QComboBox(this);
    type_->setObjectName("InvType");
    type_->addItem("Sales", SaleItems);
    type_->addItem("Rental", RentalItems);
    addRow("Invoice Type", type_);
    // A type not in the list gives index -1, which shows no choice; reading the box back then
    // gives an empty text.
    bind(
        "INVTYPE", [this](const store::Row& row) { type_->setCurrentIndex(type_->findData(row.text("INVTYPE"))); },
        [this]() -> store::Value { return type_->currentIndex() < 0 ? QString() : type_->currentData().toString(); });
    currency_ = addFixed("Currency", "Currency");
    bind("CURRENCY", currency_);
    rate_ = addFixed("Rate", "Rate");
    bind("RATE", rate_, {.decimals = 3});
    addBandCommentsAndPart();
    require(header().company(), "Customer");
    require(header().contact(), "Contact");
    require(type_, "Invoice Type");
    require(vatBand_, "VAT Band");
    startValues();
    // These follow startValues(), so they are what a form without a job opens with: Sales, at a
    // rate of 1.000.
    type_->setCurrentIndex(0);
    rate_->setText("1.000");
    if (!jobNo.trimmed().isEmpty()) {
        // COMMENTS is among the job's fields, so the box is cleared again and the invoice starts
        // without the job's remarks.
        fillFromRaisedFor(JobFields);
        comments_->clear();
    }
}

// Runs when the job box has been filled, with null when there is no job, and sets what JobFields
// does not cover: the invoice type and the VAT band.
void ADDINVOICE::jobFilled(const store::Row* job)
{
    // No job: as an invoice without one.
    if (!job) {
        currency_->clear();
        rate_->setText("1.000");
    }
    const QString jobNo = raisedForBox()->text();
    // Sales is proposed only while the job has a sale line left to invoice; a job fully invoiced,
    // or no job at all, gives Rental.
    type_->setCurrentIndex(type_->findData(job && saleLeftToInvoice(jobNo) ? SaleItems : RentalItems));
    // Stays empty without a job or a known customer, so the band of a job chosen before does not
    // remain in the box.
    QString band;
    if (job) {
        store::Table& customers = opened("TVKCUST");
        store::KeepPlace place(customers);
        customers.setOrder("TVKCUST1");
        if (customers.seek(job->text("CUSTOMER")))
            band = customers.text("VAT");
    }
    showVatBand(vatBand_, band);
}

bool ADDINVOICE::save()
{
    DocumentNumberBox* job = raisedForBox();
    // Comes before the number is read below, so jobNo is built from the tidied text. A disabled
    // box is left as it is.
    if (job->isEnabled() && !job->tidy())
        return false;
    if (!bandChecked())
        return false;
    const QString jobNo = fieldKey(job->text(), documentNumberWidth);
    // Asked before saveNew(), so the write does not stand open while the user decides.
    const bool take = platform::askYesNo("Take Remaining Items",
                                         "Do you want take all the remaining items from Job No. " + job->text(),
                                         platform::Icon::Exclamation);
    const store::Values invoice = headerValues();
    try {
        // The header, the lines taken, every INVOICED they move and the stored totals: one write.
        return saveNew(document().nextNumber(), invoice, {"TVKINDT", "TVKJSDT", "TVKCUST"}, [&](const QString& number) {
            // The order matters: the lines are taken before the totals, which would otherwise miss
            // them.
            setCustomerBand(invoice.value("CUSTOMER").text(), invoice.value("VATBAND").text(), true);
            if (take)
                takeRemaining(invoiceTakeRemaining(invoice), document(), number, jobNo);
            storeInvoiceTotals(number);
        });
    } catch (const TakeRemainingRefused& refused) {
        refuse(refused.reason);
        return false;
    }
}

EDITINVOICE::EDITINVOICE(QWidget* parent) : InvoiceForm(FormMode::Editing, parent)
{
    const store::Table& invoice = opened("TVKINV");
    addNumberBox();
    QLineEdit* customer = addFixed("Customer", "Customer");
    bind("CUSTOMER", customer);
    QLineEdit* contact = addFixed("Contact", "Contact");
    bind("CONTACT", contact);
    addMemo("Address", "Address");
    addDateRaised();
    addRaisedBy();
    comments_ = addMemo("Comments", "Comments");
    addReference();
    bind("JOBNO", addFixed("JobNo", "Job No."));
    // Shown but not bound, so the type is for reading only and is not among the values saved. At
    // the end of the table there is no row to name a type from, and the box stays empty.
    addFixed("InvType", "Invoice Type")->setText(invoice.eof() ? QString() : invoiceTypeName(invoice.text("INVTYPE")));
    addBandCommentsAndPart();
    require(customer, "Customer");
    require(contact, "Contact");
    require(vatBand_, "VAT Band");
    // The band as stored when the form opened; save() compares with it to see whether the band has
    // changed and which lines had the old one.
    storedBand_ = invoice.text("VATBAND");
    startValues();
    setEntryBox(findChild<QWidget*>("Address"));
    findChild<QWidget*>("Address")->setFocus();
}

// Goes past InvoiceForm's version, which would look the rate up again: an edit of the comments
// alone would then change VATRATE if the band's rate had been altered since.
store::Values EDITINVOICE::headerValues() const
{
    // The rate follows the band only when the band changes.
    return DocumentHeaderForm::headerValues();
}

bool EDITINVOICE::save()
{
    if (!bandChecked())
        return false;
    // Padded to two characters, for the comparison with the stored band and for the rate lookup.
    const QString band = fieldKey(vatBandIn(vatBand_), 2);
    return saveEdit({"TVKINDT", "TVKCUST"}, [&] {
        store::Table& invoices = opened("TVKINV");
        const QString number = invoices.text("CODE");
        if (band != storedBand_) {
            const store::Decimal rate = GETPARAMCURR1BYREF("V", band, store::Decimal());
            invoices.put("VATRATE", rate);
            // The lines of the old band take the new one; a line of another band keeps its own.
            store::Table& lines = opened("TVKINDT");
            store::KeepPlace place(lines);
            lines.setOrder("TVKINDT1");
            // Records are noted during the scan and changed after it, so no line is written while
            // the scan is still walking the table. Going from band 1 to 2 with lines in bands 1, 1
            // and 3, the first two are noted and the third is left alone.
            QList<std::int64_t> records;
            if (lines.seek(number))
                lines.scan([&](const store::Row& row) {
                    // The first line of another invoice ends the scan.
                    if (row.text("INVOICENO") != number)
                        return false;
                    if (row.text("VATBAND") == storedBand_)
                        records << row.recno();
                    return true;
                });
            for (const std::int64_t record : std::as_const(records)) {
                lines.go(record);
                lines.put("VATBAND", band);
                lines.put("VATRATE", rate);
            }
            // Unlike a new invoice, a changed band replaces the one the customer already has.
            setCustomerBand(invoices.text("CUSTOMER"), band, false);
        }
        // Done on every save, changed band or not, and after the lines have their new rate.
        storeInvoiceTotals(number);
    });
}

}  // namespace invoicing
