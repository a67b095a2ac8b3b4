#include "jobs/jobforms.h"

#include "common/datebox.h"
#include "common/documentrules.h"
#include "common/globals.h"
#include "common/handover.h"
#include "common/numbering.h"
#include "common/text.h"
#include "platform/services.h"
#include "reference/companies.h"
#include "reference/contacts.h"
#include "store/registry.h"
#include "store/transaction.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QPlainTextEdit>

namespace jobs {

namespace {

store::Table& jobTable() { return store::tables().get("TVKJOBS"); }

const QString Renumbered = "Sorry - someone else has already raised a Job/Work Order with that number\r\n\r\n"
                           "This one will be given the next available number";

void problem(const QString& text) { platform::tell("Problem", text, platform::Icon::Exclamation); }

QPlainTextEdit* memoBox(EditForm* form, const QString& name, const QString& label)
{
    auto* box = new QPlainTextEdit(form);
    box->setObjectName(name);
    box->setTabChangesFocus(true);
    box->setMaximumHeight(box->fontMetrics().lineSpacing() * 4 + 12);
    form->addRow(label, box);
    form->bind(name.toUpper(), box, LineBreaks::CarriageReturns);
    return box;
}

}  // namespace

const QList<JobStatus>& jobStatuses()
{
    static const QList<JobStatus> statuses = {{"INIT", "Initiated"}, {"DELI", "Delivered"}, {"CANC", "Cancelled"}};
    return statuses;
}

CompanyPickers jobPickers()
{
    return {
        [](QWidget* form) { CUSTOMERS(form).exec(); },
        [](QWidget* form) {
            makeTMPCONT(CompanyKind::Customer, m.CLIENT);
            CUSTCONTACTS(form).exec();
        },
    };
}

JobForm::JobForm(JobFormKind kind, QWidget* parent)
    : EditForm(kind == JobFormKind::Edit ? FormMode::Editing : FormMode::Adding,
               kind == JobFormKind::Add ? "ADDJOB" : "EDITJOB",
               kind == JobFormKind::Add ? "Add Job / Work Order" : "Edit Job / Work Order",
               kind == JobFormKind::Add ? "Add Job / Work Order" : "Edit Job / Work Order", "\\<Save", parent),
      kind_(kind)
{
    header_ = new DocumentHeader(this, jobPickers());
    code_ = header_->addNumber("Code", "Job No.");
    header_->addCompanyBoxes();
    bind("WELL", addText("WELL", "Well No.", 30));
    bind("CFIELD", addText("CFIELD", "Field/Region", 30));
    dateRaised_ = header_->addDate("DateRaised", "Date Raised", "SCalendar");
    bind("DATERAISED", dateRaised_);
    QLineEdit* raisedBy = addText("RAISEDBY", "Raised By", 10, true);
    selectOnEntry(raisedBy);
    raisedBy->installEventFilter(this);
    bind("RAISEDBY", raisedBy, {.upperCase = true});
    DateBox* required = header_->addDate("Datereqd", "Required By", "RCalendar");
    bind("DATEREQD", required);
    // Padded like every number box, so the job finds its quotation.
    quoteNo_ = header_->addNumber("QuoteNo", "Quote No.");
    quoteNo_->installEventFilter(this);
    bind("QUOTENO", quoteNo_);
    status_ = new QComboBox(this);
    status_->setObjectName("Status");
    for (const JobStatus& status : jobStatuses())
        status_->addItem(status.name, status.code);
    addRow("Status", status_);
    bind(
        "STATUS", [this](const store::Row& row) { status_->setCurrentIndex(status_->findData(row.text("STATUS"))); },
        [this]() -> store::Value {
            return status_->currentIndex() < 0 ? QString() : status_->currentData().toString();
        });
    custRef_ = addText("CustRef", "Cust. ref.", 30);
    bind("CUSTREF", custRef_);
    header_->addCurrency();
    memoBox(this, "Comments", "Comments");
    memoBox(this, "Outcome", "Outcome");

    store::Table& table = jobTable();
    if (kind == JobFormKind::Edit) {
        code_->setEnabled(false);
        fill(table);
        code_->setText(withoutTrailingBlanks(table.text("CODE")));
        quoteNo_->setText(withoutTrailingBlanks(table.text("QUOTENO")));
        record_ = table.eof() ? 0 : table.recno();
        opened_ = table.scatter();
    } else {
        code_->setText(GETNEXTJOB());
        dateRaised_->setDate(platform::services().clock->today());
        raisedBy->setText(withoutTrailingBlanks(m.USERNAME));
        status_->setCurrentIndex(0);
    }
    header_->customer()->setFocus();
}

bool JobForm::eventFilter(QObject* watched, QEvent* event)
{
    // F7 in Raised By and Quote No. opens the Date Raised calendar, as it does in the date boxes.
    if (event->type() == QEvent::KeyPress && (watched == quoteNo_ || watched->objectName() == "RAISEDBY")) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_F7 && key->modifiers() == Qt::NoModifier)
            return pressFirstCalendar(static_cast<QWidget*>(watched));
    }
    return EditForm::eventFilter(watched, event);
}

bool JobForm::checked()
{
    const QString what = kind_ == JobFormKind::Edit ? "for the Job/Work Order" : "for the new Job/Work Order";
    if (!required(code_, "You Must Complete the 'Job No.' " + what)
        || !required(header_->customer(), "You Must Complete the 'Customer' " + what)
        || !required(header_->contact(), "You Must Complete the 'Contact' " + what)
        || !required(custRef_, "You Must Complete the 'Customer Ref.' " + what))
        return false;
    if (header_->currency().trimmed().isEmpty()) {
        problem("You Must Complete the 'Currency' " + what);
        header_->currencyBox()->setFocus();
        return false;
    }
    return true;
}

store::Values JobForm::headerValues() const
{
    store::Values row = values();
    row.insert("RATE", header_->rate(dateRaised_->date()));
    return row;
}

bool JobForm::save()
{
    if (kind_ == JobFormKind::Add && !code_->tidy())
        return false;
    if (!quoteNo_->tidy())
        return false;
    return checked() && (kind_ == JobFormKind::Add ? saveNew() : saveEdit());
}

bool JobForm::saveNew()
{
    const std::optional<NumberedDocument> saved =
        appendNumberedDocument(jobTable(), "TVKJOBS1", code_->text(), headerValues());
    if (!saved) {
        problem("No more Job/Work Order numbers are left - nothing was saved");
        return false;
    }
    if (saved->renumbered)
        problem(Renumbered);
    code_->setText(saved->number);
    number_ = saved->number;
    return true;
}

bool JobForm::saveEdit()
{
    store::Table& table = jobTable();
    QString refusal;
    {
        store::Transaction transaction(table);
        if (record_ < 1 || record_ > table.recordCount()) {
            refusal = "This Job/Work Order has been deleted at another workstation - nothing was saved";
        } else {
            table.go(record_);
            if (table.isDeleted() || table.text("CODE") != opened_.value("CODE").text())
                refusal = "This Job/Work Order has been deleted at another workstation - nothing was saved";
            else if (table.scatter() != opened_)
                refusal = "This Job/Work Order has been changed at another workstation - nothing was saved";
        }
        if (refusal.isEmpty()) {
            table.gather(headerValues());
            transaction.commit();
        }
    }
    if (!refusal.isEmpty()) {
        problem(refusal);
        return false;
    }
    number_ = table.text("CODE");
    return true;
}

}  // namespace jobs
