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
#include <QHBoxLayout>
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

// A box shown in bold that the user cannot reach or change.
void fix(QLineEdit* box)
{
    box->setReadOnly(true);
    box->setFocusPolicy(Qt::NoFocus);
    QFont font = box->font();
    font.setBold(true);
    box->setFont(font);
}

// The job's row, or the blank row at end of file when the number names none; the jobs table is
// left there, so callers keep its place.
const store::Table& jobRow(store::Table& jobs, const QString& jobNo)
{
    jobs.setOrder("TVKJOBS1");
    if (jobNo.trimmed().isEmpty() || !jobs.seek(fieldKey(jobNo, documentNumberWidth))) {
        jobs.bottom();
        jobs.skip();
    }
    return jobs;
}

}  // namespace

DespatchForm::DespatchForm(FormMode mode, const QString& jobNo, QWidget* parent)
    : DocumentHeaderForm(headerKind(mode), mode, parent)
{
    const bool adding = mode == FormMode::Adding;
    const bool forJob = adding && !jobNo.trimmed().isEmpty();
    if (!adding) {
        QLineEdit* number = addFixed("Code", "Desp. No.");
        number->setText(withoutTrailingBlanks(opened(document().headers).text("CODE")));
    }
    if (adding) {
        auto* row = new QWidget(this);
        auto* layout = new QHBoxLayout(row);
        layout->setContentsMargins(0, 0, 0, 0);
        jobNo_ = new DocumentNumberBox("JobNo", "Job No.", row);
        QToolButton* jobs = searchButton(row, "Jobs", "Select Job");
        connect(jobs, &QToolButton::clicked, this, [this] { pickJob(); });
        layout->addWidget(jobNo_);
        layout->addWidget(jobs);
        layout->addStretch();
        addRow("Job No.", row);
        bind("JOBNO", jobNo_);
        if (forJob) {
            fix(jobNo_);
            jobs->hide();
        } else {
            whenLeft(jobNo_, [this] { jobLeft(); });
        }
    }
    addCompanyBoxes();
    addWellAndField();
    addDateRaised();
    addRaisedBy();
    if (!adding) {
        QLineEdit* job = addFixed("JobNo", "Job No.");
        bind("JOBNO", job);
        fix(header().company());
        if (auto* customers = findChild<QToolButton*>("Customers"))
            customers->hide();
    }
    addReference();
    addMemo("Comments", "Comments");
    freeCirculation_ = new QCheckBox("Goods in Free Circulation", this);
    freeCirculation_->setObjectName("FreeCirc");
    addRow("", freeCirculation_);
    bind("FREECIRC", freeCirculation_);
    require(header().company(), "Customer");
    require(header().contact(), "Contact");
    startValues();
    if (adding) {
        freeCirculation_->setChecked(true);
        if (forJob) {
            store::Table& jobs = opened("TVKJOBS");
            store::KeepPlace place(jobs);
            fillFrom(jobRow(jobs, jobNo), JobFields);
            jobNo_->setText(fieldKey(jobNo, documentNumberWidth));
        }
    }
}

void DespatchForm::jobLeft()
{
    // Run before the box tidies itself: the number as it will stand; a refused entry is the box's.
    const std::optional<QString> number = documentNumberEntry(jobNo_->text());
    if (!number || number->isEmpty())
        return;
    store::Table& jobs = opened("TVKJOBS");
    store::KeepPlace place(jobs);
    fillFrom(jobRow(jobs, *number), JobFields + QStringList{"COMMENTS"});
    header().company()->setFocus();
}

void DespatchForm::pickJob()
{
    jobs::SELJOB picker(jobNo_->text().trimmed().isEmpty() ? NothingChosenMarker : jobNo_->text(),
                        companyCode(header().company()->text()).trimmed().isEmpty()
                            ? QString()
                            : companyCode(header().company()->text()),
                        this);
    picker.exec();
    if (picker.chosen().trimmed().isEmpty())
        return;
    jobNo_->setText(picker.chosen());
    jobNo_->setFocus();
}

store::Values DespatchForm::headerValues() const
{
    store::Values row = DocumentHeaderForm::headerValues();
    // The job's currency and rate at every save; none without a job.
    store::Table& jobs = opened("TVKJOBS");
    store::KeepPlace place(jobs);
    const store::Table& job = jobRow(jobs, row.value("JOBNO").text());
    row.insert("CURRENCY", job.value("CURRENCY"));
    row.insert("RATE", job.value("RATE"));
    return row;
}

bool DespatchForm::save()
{
    if (!adding())
        return DocumentHeaderForm::save();
    if (!jobNo_->isReadOnly() && !jobNo_->tidy())
        return false;
    if (!checked())
        return false;
    const QString jobNo = jobNo_->text();
    // Asked before the write, so the note and the lines it takes go in together or not at all.
    const bool take =
        platform::askYesNo("Take Remaining Items", "Do you want take all the remaining items from Job No. " + jobNo,
                           platform::Icon::Exclamation);
    const DocumentKind& kind = document();
    return saveNew(kind.nextNumber(), headerValues(), {kind.lines, despatchLink().table}, [&](const QString& number) {
        if (take)
            takeRemaining(despatchTakeRemaining(), kind, number, fieldKey(jobNo, documentNumberWidth));
    });
}

}  // namespace despatch
