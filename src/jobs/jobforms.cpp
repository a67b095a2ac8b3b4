#include "jobs/jobforms.h"

#include "jobs/copyquote.h"
#include "quotations/selquotation.h"
#include "store/keepplace.h"

#include "common/datebox.h"
#include "common/documentrules.h"
#include "common/forms.h"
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
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QStyle>
#include <QToolButton>

namespace jobs {

namespace {

store::Table& jobTable() { return store::tables().get("TVKJOBS"); }

QString caption(JobFormKind kind)
{
    switch (kind) {
    case JobFormKind::Add:
        return "Add Job / Work Order";
    case JobFormKind::Edit:
        return "Edit Job / Work Order";
    case JobFormKind::Copy:
        return "Copy Quotation to New Job";
    }
    return {};
}

QString formName(JobFormKind kind)
{
    return kind == JobFormKind::Add ? "ADDJOB" : kind == JobFormKind::Edit ? "EDITJOB" : "COPYQUOTETOJOB";
}

const QString Renumbered = "Sorry - someone else has already raised a Job/Work Order with that number\r\n\r\n"
                           "This one will be given the next available number";

constexpr int maxItemNumber = 999;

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
    : EditForm(kind == JobFormKind::Edit ? FormMode::Editing : FormMode::Adding, formName(kind), caption(kind),
               caption(kind), "\\<Save", parent),
      kind_(kind)
{
    const bool copying = kind == JobFormKind::Copy;
    header_ = new DocumentHeader(this, jobPickers());
    if (copying) {
        auto* row = new QWidget(this);
        auto* layout = new QHBoxLayout(row);
        layout->setContentsMargins(0, 0, 0, 0);
        code_ = new DocumentNumberBox("Code", "Copy From", row);
        auto* search = new QToolButton(row);
        search->setObjectName("Quotations");
        search->setToolTip("Select Quotation");
        search->setIcon(style()->standardIcon(QStyle::SP_FileDialogContentsView));
        connect(search, &QToolButton::clicked, this, [this] { pickSource(); });
        layout->addWidget(code_);
        layout->addWidget(search);
        layout->addStretch();
        addRow("Copy From", row);
        whenLeft(code_, [this] { copyFromLeft(); });
    } else {
        code_ = header_->addNumber("Code", "Job No.");
    }
    header_->addCompanyBoxes();
    if (copying)
        forceCapitals(header_->email());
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
        code_->setText(copying ? QString() : GETNEXTJOB());
        quoteNo_->setEnabled(!copying);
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
    if (kind_ != JobFormKind::Copy && !required(code_, "You Must Complete the 'Job No.' " + what))
        return false;
    if (!required(header_->customer(), "You Must Complete the 'Customer' " + what)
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
    if (kind_ != JobFormKind::Edit && !code_->tidy())
        return false;
    if (kind_ == JobFormKind::Copy)
        return saveCopy();
    if (!quoteNo_->tidy())
        return false;
    return checked() && (kind_ == JobFormKind::Add ? saveNew() : saveEdit());
}

void JobForm::copyFromLeft()
{
    if (!code_->tidy())
        return;
    store::Table& quotes = store::tables().get("TVKQUOT");
    store::KeepPlace place(quotes);
    quotes.setOrder("TVKQUOT1");
    const bool found = !code_->text().isEmpty() && quotes.seek(code_->text());
    // The quotation's boxes; all emptied when it names none.
    for (const char* field : {"CUSTOMER", "CONTACT", "TELNO", "MOBNO", "EMAIL", "WELL", "CFIELD", "CUSTREF"}) {
        const QString name = field;
        QLineEdit* box = name == "CUSTOMER"  ? header_->customer()
                         : name == "CONTACT" ? header_->contact()
                         : name == "TELNO"   ? header_->telNo()
                         : name == "MOBNO"   ? header_->mobNo()
                         : name == "EMAIL"   ? header_->email()
                         : name == "CUSTREF" ? custRef_
                                             : findChild<QLineEdit*>(name);
        box->setText(found ? withoutTrailingBlanks(quotes.text(name)) : QString());
    }
    header_->address()->setPlainText(found ? withLineFeeds(withoutTrailingBlanks(quotes.text("ADDRESS"))) : QString());
    for (const char* field : {"COMMENTS", "OUTCOME"})
        findChild<QPlainTextEdit*>(QString(field).at(0) + QString(field).mid(1).toLower())
            ->setPlainText(found ? withLineFeeds(withoutTrailingBlanks(quotes.text(field))) : QString());
    dateRaised_->setDate(found ? quotes.date("DATERAISED") : QDate());
    findChild<DateBox*>("Datereqd")->setDate(QDate());
    header_->setCurrency(found ? quotes.text("CURRENCY") : QString());
    quoteNo_->setText(found ? code_->text() : QString());
    header_->customer()->setFocus();
}

void JobForm::pickSource()
{
    quotations::SELQUOTATION picker(code_->text().isEmpty() ? NothingChosenMarker : code_->text(), this);
    picker.exec();
    if (picker.chosen().isEmpty())
        return;
    code_->setText(picker.chosen());
    code_->setFocus();
}

bool JobForm::saveCopy()
{
    const QString source = code_->text();
    if (!checked())
        return false;
    store::Values header = headerValues();
    header.insert("QUOTENO", source);
    const std::optional<NumberedDocument> saved = appendNumberedDocument(jobTable(), "TVKJOBS1", GETNEXTJOB(), header);
    if (!saved) {
        problem("No more Job/Work Order numbers are left - nothing was saved");
        return false;
    }
    if (saved->renumbered)
        problem(Renumbered);
    number_ = saved->number;
    // The header stands whatever the offers bring: each offer's lines go in by themselves.
    if (!source.isEmpty())
        for (const QString type : {QStringLiteral("ASA"), QStringLiteral("BRE")})
            copyItems(source, type);
    return true;
}

void JobForm::copyItems(const QString& source, const QString& itemType)
{
    QList<store::Values> taken;
    {
        SELQUOTEITEMS offer(source, itemType, this);
        if (!offer.hasRow())
            return;
        offer.exec();
        taken = offer.taken();
    }
    if (taken.isEmpty())
        return;
    if (taken.size() > maxItemNumber) {
        problem("More than 999 items cannot be taken - no " + QString(itemType == "ASA" ? "sale" : "rental")
                + " line was written");
        return;
    }
    const store::Table& job = jobTable();
    store::Table& lines = store::tables().get("TVKJSDT");
    store::Transaction write(lines);
    int itemNo = 0;
    for (store::Values line : std::as_const(taken)) {
        line.insert("JOBNO", number_);
        line.insert("ITEMNO", QString::number(++itemNo).rightJustified(itemNumberWidth, u'0'));
        line.insert("CURRENCY", job.text("CURRENCY"));
        line.insert("RATE", job.number("RATE"));
        line.insert("DATEREQD", job.date("DATEREQD"));
        lines.append(line);
    }
    write.commit();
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
    const GuardedWrite written = gatherIfUnchanged(table, record_, opened_, headerValues());
    if (written != GuardedWrite::Written) {
        problem(written == GuardedWrite::Deleted
                    ? "This Job/Work Order has been deleted at another workstation - nothing was saved"
                    : "This Job/Work Order has been changed at another workstation - nothing was saved");
        return false;
    }
    number_ = table.text("CODE");
    return true;
}

}  // namespace jobs
