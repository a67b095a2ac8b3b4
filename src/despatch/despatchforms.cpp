/*
 * Builds the form that creates or edits a despatch note's header out of the rows the shared header
 * form offers; the mode chooses the captions, the contact rule and whether a job can still be
 * picked. When the note is saved, headerValues adds the job's currency and rate to what the boxes
 * hold. An edited note then takes the plain header save, while a new one goes through the
 * take-remaining path with the rule from despatchkind.
 */
#include "despatch/despatchforms.h"

#include "common/documentrules.h"
#include "common/handover.h"
#include "common/opentables.h"
#include "common/picturebutton.h"
#include "common/takeremaining.h"
#include "common/text.h"
#include "despatch/despatchkind.h"
#include "jobs/seljob.h"
#include "platform/services.h"
#include "reference/companypickers.h"
#include "store/keepplace.h"

#include <QCheckBox>
#include <QToolButton>

namespace despatch {

namespace {

// What the job gives a new note's boxes; Comments only when the job is typed or chosen.
const QStringList JobFields = {"CUSTOMER", "CONTACT", "TELNO",   "MOBNO",  "EMAIL",
                               "WELL",     "CFIELD",  "ADDRESS", "CUSTREF"};

HeaderKind headerKind(FormMode mode)
{
    const bool adding = mode == FormMode::Adding;
    return {
        .document = despatchDocument(),
        .form = adding ? "CREATEDESPATCH" : "EDITDESPATCH",
        .caption = adding ? "Create Despatch" : "Edit Despatch",
        .pickers = companyPickers(CompanySide::Customer),
        .contactRule = adding ? ContactRule::KeepAddressElseDelivery : ContactRule::PhonesOnly,
        .saveCaption = adding ? "\\<Save" : "Save \\<Changes",
    };
}

// A customer of blanks alone is passed on as an empty string, so a box holding only spaces does
// not count as a customer to pick jobs by.
QString pickJob(const QString& current, const QString& customer, QWidget* form)
{
    jobs::SELJOB picker(current, customer.trimmed().isEmpty() ? QString() : customer, form);
    picker.exec();
    return picker.chosen();
}

// A box shown in bold that the user cannot change.
QLineEdit* fixed(QLineEdit* box)
{
    box->setEnabled(false);
    QFont font = box->font();
    font.setBold(true);
    box->setFont(font);
    return box;
}

}  // namespace

DespatchForm::DespatchForm(FormMode mode, const QString& jobNo, QWidget* parent)
    : DocumentHeaderForm(headerKind(mode), mode, parent)
{
    const bool adding = mode == FormMode::Adding;
    if (adding)
        addRaisedFor({.field = "JOBNO",
                      .label = "Job No.",
                      .searchName = "Jobs",
                      .table = "TVKJOBS",
                      .tag = "TVKJOBS1",
                      .fills = JobFields + QStringList{"COMMENTS"},
                      .pick = &pickJob},
                     jobNo);
    else
        fixed(addFixed("Code", "Desp. No."))->setText(withoutTrailingBlanks(opened(document().headers).text("CODE")));
    addCompanyBoxes();
    addWellAndField();
    addDateRaised();
    addRaisedBy();
    if (!adding) {
        bind("JOBNO", fixed(addFixed("JobNo", "Job No.")));
        // The note keeps its customer.
        fixed(header().company());
        // Disabling the box alone would leave this button working, and the customer could still be
        // changed through it.
        if (auto* customers = findChild<QToolButton*>("Customers"))
            customers->setEnabled(false);
    }
    addReference();
    addMemo("Comments", "Comments");
    auto* freeCirculation = new QCheckBox("Goods in Free Circulation", this);
    freeCirculation->setObjectName("FreeCirc");
    addRow("", freeCirculation);
    bind("FREECIRC", freeCirculation);
    require(header().company(), "Customer");
    require(header().contact(), "Contact");
    // Called once the boxes are bound; the free circulation tick and the given job's values are
    // set after it, so they stand over whatever it put in the boxes.
    startValues();
    if (adding) {
        freeCirculation->setChecked(true);
        if (!jobNo.trimmed().isEmpty())
            fillFromRaisedFor(JobFields);
        else
            raisedForBox()->setFocus();
    }
}

store::Values DespatchForm::headerValues() const
{
    store::Values row = DocumentHeaderForm::headerValues();
    // The job's currency and rate at every save; none without a job.
    store::Table& jobs = opened("TVKJOBS");
    // The lookup changes the order and current row of TVKJOBS, a table other forms stand on, so
    // its place is kept while this function runs.
    store::KeepPlace place(jobs);
    jobs.setOrder("TVKJOBS1");
    const QString jobNo = row.value("JOBNO").text();
    if (jobNo.trimmed().isEmpty() || !jobs.seek(fieldKey(jobNo, documentNumberWidth))) {
        // Stepping past the last row puts TVKJOBS at end of file, so the CURRENCY and RATE read
        // below belong to no job. Without this, a note with a blank job number would take them
        // from whichever job happened to be current.
        jobs.bottom();
        jobs.skip();
    }
    row.insert("CURRENCY", jobs.value("CURRENCY"));
    row.insert("RATE", jobs.value("RATE"));
    return row;
}

bool DespatchForm::save()
{
    if (!adding())
        return DocumentHeaderForm::save();
    return saveNewTakingRemaining(despatchTakeRemaining(), "Do you want take all the remaining items from Job No. ");
}

}  // namespace despatch
