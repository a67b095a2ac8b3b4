/*
 * Builds the two header forms of a return note around one shared set of rows. Each constructor
 * adds its own top box first, the job or the number, then the common rows, then calls startValues,
 * and only after that fills, locks or focuses boxes. Saving a new note also passes on the rule for
 * taking the job's outstanding items.
 */
#include "despatch/returnheaders.h"

#include "despatch/returnrules.h"
#include "jobs/seljob.h"
#include "reference/companypickers.h"

#include <QFont>
#include <QPlainTextEdit>
#include <QToolButton>

namespace despatch {

namespace {

// What a job gives a new note; a job the list passes in keeps the note's comments empty.
const QStringList JobDetails = {"CUSTOMER", "CONTACT", "TELNO", "MOBNO", "EMAIL", "ADDRESS", "CUSTREF"};

HeaderKind headerKind(bool adding)
{
    const DocumentKind document = returnDocument();
    return {
        .document = document,
        .form = adding ? "CREATERENTALRETURN" : "EDITRENTALRETURN",
        .caption = adding ? "Create Rental Return" : "Edit Return",
        .pickers = companyPickers(document.side),
        .contactRule = ContactRule::KeepAddressElseDelivery,
    };
}

QString pickJob(const QString& current, const QString& customer, QWidget* form)
{
    // A customer of blanks alone is passed as an empty string, while a real one goes on untrimmed,
    // padding included.
    jobs::SELJOB picker(current, customer.trimmed().isEmpty() ? QString() : customer, form);
    picker.exec();
    return picker.chosen();
}

// The header's rows after the number, in the order the forms show them.
void addHeaderRows(DocumentHeaderForm& form)
{
    form.addCompanyBoxes();
    form.addDateRaised();
    form.addRaisedBy();
    form.addMemo("Comments", "Comments");
    form.addReference();
    form.require(form.header().company(), "Customer");
    form.require(form.header().contact(), "Contact");
}

}  // namespace

CREATERENTALRETURN::CREATERENTALRETURN(const QString& jobNo, QWidget* parent)
    : DocumentHeaderForm(headerKind(true), FormMode::Adding, parent)
{
    addRaisedFor({.field = "JOBNO",
                  .label = "Job No.",
                  .searchName = "Jobs",
                  .table = "TVKJOBS",
                  .tag = "TVKJOBS1",
                  .fills = JobDetails + QStringList{"COMMENTS"},
                  .pick = &pickJob},
                 jobNo);
    addHeaderRows(*this);
    startValues();
    // A given job is filled in only now that its boxes exist, and with the seven JobDetails alone,
    // not the COMMENTS listed in the fills above. Without a job the cursor waits in the job box.
    if (!jobNo.trimmed().isEmpty())
        fillFromRaisedFor(JobDetails);
    else
        raisedForBox()->setFocus();
}

bool CREATERENTALRETURN::save()
{
    return saveNewTakingRemaining(returnTakeRemaining(), "Do you want take all the remaining items from Job No. ");
}

EDITRENTALRETURN::EDITRENTALRETURN(QWidget* parent) : DocumentHeaderForm(headerKind(false), FormMode::Editing, parent)
{
    DocumentNumberBox* number = addNumberBox();
    QFont bold = number->font();
    bold.setBold(true);
    number->setFont(bold);
    addHeaderRows(*this);
    startValues();
    // The note keeps its customer and job.
    header().company()->setEnabled(false);
    if (auto* customers = findChild<QToolButton*>("Customers"))
        customers->setEnabled(false);
    // The memo is found by the name addHeaderRows gives it and used without a null check, so the
    // two names must stay alike.
    findChild<QPlainTextEdit*>("Comments")->setFocus();
}

}  // namespace despatch
