/*
 * Builds the job header form for adding, editing and copying from a quotation, and saves what it
 * holds. When copying, the number box holds the quotation's number: leaving it fills the other
 * boxes from that quotation. Saving then draws a job number, writes the header, and offers the
 * quotation's items one type at a time to be written as job lines. The header is saved first
 * because the lines take their job number, currency, rate and required date from it.
 */
#include "jobs/jobforms.h"

#include "common/datebox.h"
#include "common/documentrules.h"
#include "common/handover.h"
#include "common/opentables.h"
#include "jobs/copyquote.h"
#include "jobs/jobs.h"
#include "platform/services.h"
#include "quotations/quotations.h"
#include "quotations/selquotation.h"
#include "reference/companypickers.h"
#include "store/keepplace.h"
#include "store/transaction.h"

#include <QComboBox>

namespace jobs {

namespace {

constexpr int maxItemNumber = 999;

void problem(const QString& text) { platform::tell("Problem", text, platform::Icon::Exclamation); }

HeaderKind headerKind(JobFormKind kind)
{
    const DocumentKind document = jobDocument();
    return {
        .document = document,
        .form = kind == JobFormKind::Add    ? "ADDJOB"
                : kind == JobFormKind::Edit ? "EDITJOB"
                                            : "COPYQUOTETOJOB",
        .caption = kind == JobFormKind::Add    ? "Add Job / Work Order"
                   : kind == JobFormKind::Edit ? "Edit Job / Work Order"
                                               : "Copy Quotation to New Job",
        .pickers = companyPickers(document.side),
    };
}

}  // namespace

JobForm::JobForm(JobFormKind kind, QWidget* parent)
    : DocumentHeaderForm(headerKind(kind), kind == JobFormKind::Edit ? FormMode::Editing : FormMode::Adding, parent),
      kind_(kind)
{
    const bool copying = kind == JobFormKind::Copy;
    // The Copy From box takes the place of the job number box, so numberBox() means the quotation
    // when copying and the job otherwise. It is not required: a job may be saved with no quotation
    // named.
    if (copying)
        whenLeft(addCopyFrom(
                     "Quotations", [this] { pickSource(); }, quotations::quotationDocument().word),
                 [this] { copyFromLeft(); });
    else
        require(addNumberBox(), "Job No.");
    addCompanyBoxes();
    if (copying)
        forceCapitals(header().email());
    addWellAndField();
    addDateRaised();
    addRaisedBy();
    addDate("DATEREQD", "Datereqd", "Required By", "RCalendar");
    // Padded like every number box, so the job finds its quotation.
    quoteNo_ = header().addNumber("QuoteNo", "Quote No.");
    calendarOnF7(quoteNo_);
    bind("QUOTENO", quoteNo_);
    addStatus(jobStatuses());
    QLineEdit* reference = addReference();
    QComboBox* currency = addCurrency();
    addMemo("Comments", "Comments");
    addMemo("Outcome", "Outcome");
    require(header().company(), "Customer");
    require(header().contact(), "Contact");
    require(reference, "Customer Ref.");
    require(currency, "Currency");

    startValues();
    if (copying) {
        // Has to follow startValues, so that the form opens with no quotation named whatever the
        // start values put there. The quotation number is then set only through the Copy From box.
        numberBox()->clear();
        quoteNo_->setEnabled(false);
    }
}

bool JobForm::save()
{
    // Copying never reaches the base class's save, because the number in the box is not the job's.
    // In the other modes the numbers are tidied first, and one that fails stops the save.
    if (kind_ == JobFormKind::Copy)
        return numberBox()->tidy() && saveCopy();
    if (adding() && !numberBox()->tidy())
        return false;
    return quoteNo_->tidy() && DocumentHeaderForm::save();
}

void JobForm::copyFromLeft()
{
    if (!numberBox()->tidy())
        return;
    const DocumentKind source = quotations::quotationDocument();
    store::Table& quotes = opened(source.headers);
    store::KeepPlace place(quotes);
    quotes.setOrder(source.headerTag);
    // The quotation's boxes; all emptied from the blank row at end of file when it names none.
    if (numberBox()->text().isEmpty() || !quotes.seek(numberBox()->text())) {
        // Skipping on from the last row reaches end of file, where fields read as blank. fillFrom
        // then clears what an earlier quotation had filled in, with no separate code for clearing.
        quotes.bottom();
        quotes.skip();
    }
    fillFrom(quotes, {"CUSTOMER", "CONTACT", "TELNO", "MOBNO", "EMAIL", "ADDRESS", "WELL", "CFIELD", "CUSTREF",
                      "COMMENTS", "OUTCOME", "DATERAISED", "CURRENCY"});
    // The required date belongs to the new job and is not among the copied fields, so a date left
    // from before is emptied too.
    findChild<DateBox*>("Datereqd")->setDate(QDate());
    // End of file here means that no quotation was found, so a mistyped number is not shown as the
    // job's quotation.
    quoteNo_->setText(quotes.eof() ? QString() : numberBox()->text());
    header().company()->setFocus();
}

void JobForm::pickSource()
{
    quotations::SELQUOTATION picker(numberBox()->text().isEmpty() ? NothingChosenMarker : numberBox()->text(), this);
    picker.exec();
    if (picker.chosen().isEmpty())
        return;
    numberBox()->setText(picker.chosen());
    // Only puts the number in the box; the other boxes are filled by copyFromLeft when the user
    // leaves it.
    numberBox()->setFocus();
}

bool JobForm::saveCopy()
{
    const QString source = numberBox()->text();
    if (!checked())
        return false;
    store::Values job = headerValues();
    // Replaces whatever the disabled quotation box gave, so the job refers to the same number its
    // items are copied from.
    job.insert("QUOTENO", source);
    // The next number is asked for only after the checks have passed, so a form that is turned
    // back does not draw one.
    if (!saveNew(document().nextNumber(), job))
        return false;
    // The header stands whatever the offers bring: each offer's lines go in by themselves.
    if (!source.isEmpty())
        for (const QString& type : document().itemTypes())
            copyItems(source, type);
    return true;
}

void JobForm::copyItems(const QString& source, const QString& itemType)
{
    QList<store::Values> taken;
    {
        // The inner block ends the offer before any line is written, which closes its work table.
        // The next item type opens a table of the same name, so two offers must not live at once.
        SELQUOTEITEMS offer(source, itemType, this);
        if (!offer.hasRow())
            return;
        offer.exec();
        taken = offer.taken();
    }
    if (taken.isEmpty())
        return;
    // Checked before the transaction begins, so a list that is too long writes no line of this
    // type, rather than its first 999.
    if (taken.size() > maxItemNumber) {
        problem("More than 999 items cannot be taken - no " + QString(itemType == SaleItems ? "sale" : "rental")
                + " line was written");
        return;
    }
    const store::Table& job = opened(document().headers);
    store::Table& lines = opened(document().lines);
    store::Transaction write(lines);
    int itemNo = 0;
    // Each line is a copy, changed before it is appended. Its offer number is replaced, because
    // declined items leave gaps: offer items 001 and 003 become job items 001 and 002.
    for (store::Values line : std::as_const(taken)) {
        line.insert(document().documentField, number());
        line.insert("ITEMNO", QString::number(++itemNo).rightJustified(itemNumberWidth, u'0'));
        line.insert("CURRENCY", job.text("CURRENCY"));
        line.insert("RATE", job.number("RATE"));
        line.insert("DATEREQD", job.date("DATEREQD"));
        lines.append(line);
    }
    write.commit();
}

}  // namespace jobs
