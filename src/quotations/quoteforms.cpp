#include "quotations/quoteforms.h"

#include "common/datebox.h"
#include "common/documentrules.h"
#include "common/globals.h"
#include "common/handover.h"
#include "common/numbering.h"
#include "common/text.h"
#include "platform/services.h"
#include "quotations/quotations.h"
#include "quotations/selquotation.h"
#include "reference/companies.h"
#include "reference/contacts.h"
#include "store/keepplace.h"
#include "store/registry.h"
#include "store/transaction.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QStyle>
#include <QToolButton>

namespace quotations {

namespace {

store::Table& quotes() { return store::tables().get("TVKQUOT"); }

QDate today() { return platform::services().clock->today(); }

const QString Renumbered = "Sorry - someone else has already raised a Quotation with that number\r\n\r\n"
                           "This one will be given the next available number";

QString caption(QuoteFormKind kind)
{
    switch (kind) {
    case QuoteFormKind::Add:
        return "Add Quotation";
    case QuoteFormKind::Edit:
        return "Edit Quotation";
    case QuoteFormKind::Copy:
        return "Copy Quotation";
    }
    return {};
}

QString formName(QuoteFormKind kind)
{
    return kind == QuoteFormKind::Add ? "ADDQUOTE" : kind == QuoteFormKind::Edit ? "EDITQUOTE" : "COPYQUOTE";
}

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

CompanyPickers quotationPickers()
{
    return {
        [](QWidget* form) { CUSTOMERS(form).exec(); },
        [](QWidget* form) {
            makeTMPCONT(CompanyKind::Customer, m.CLIENT);
            CUSTCONTACTS(form).exec();
        },
    };
}

QuoteForm::QuoteForm(QuoteFormKind kind, QWidget* parent)
    : EditForm(kind == QuoteFormKind::Edit ? FormMode::Editing : FormMode::Adding, formName(kind), caption(kind),
               caption(kind), "\\<Save", parent),
      kind_(kind)
{
    const bool copying = kind == QuoteFormKind::Copy;
    header_ = new DocumentHeader(this, quotationPickers(),
                                 copying ? CustomerRule::FirstCurrency : CustomerRule::CurrencyAndAddress,
                                 copying ? ContactRule::ContactAddress : ContactRule::KeepAddress);
    if (copying) {
        auto* row = new QWidget(this);
        auto* layout = new QHBoxLayout(row);
        layout->setContentsMargins(0, 0, 0, 0);
        code_ = new DocumentNumberBox("Code", "Copy From", row);
        auto* search = new QToolButton(row);
        search->setObjectName("Quotes");
        search->setToolTip("Select Quotation");
        search->setIcon(style()->standardIcon(QStyle::SP_FileDialogContentsView));
        connect(search, &QToolButton::clicked, this, [this] { pickSource(); });
        layout->addWidget(code_);
        layout->addWidget(search);
        layout->addStretch();
        addRow("Copy From", row);
        whenLeft(code_, [this] { copyFromLeft(); });
    } else {
        code_ = header_->addNumber("Code", "Quote No.");
    }
    header_->addCompanyBoxes();
    bind("WELL", addText("WELL", "Well No.", 30));
    bind("CFIELD", addText("CFIELD", "Field/Region", 30));
    dateRaised_ = header_->addDate("DateRaised", "Date Raised", "SCalendar");
    bind("DATERAISED", dateRaised_);
    QLineEdit* raisedBy = addText("RAISEDBY", "Raised By", 10, true);
    selectOnEntry(raisedBy);
    raisedBy->installEventFilter(this);
    bind("RAISEDBY", raisedBy, {.upperCase = true});
    validDays_ = addMasked("ValidDays", "Valid (days)", "\\d{0,3}");
    selectOnEntry(validDays_, true);
    bind("VALIDDAYS", validDays_, {.decimals = 0});
    validTo_ = header_->addDate("ValidTo", "Valid To", copying ? "Command1" : "VCalendar");
    bind("VALIDTO", validTo_);
    status_ = new QComboBox(this);
    status_->setObjectName("Status");
    for (const QuoteStatus& status : quoteStatuses())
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
    if (!copying) {
        hideTotals_ = new QCheckBox("Hide Total Price", this);
        hideTotals_->setObjectName("HideTotals");
        addRow("", hideTotals_);
        bind("HIDETOTALS", hideTotals_);
    }

    store::Table& table = quotes();
    if (kind == QuoteFormKind::Edit) {
        code_->setEnabled(false);
        fill(table);
        code_->setText(withoutTrailingBlanks(table.text("CODE")));
        record_ = table.eof() ? 0 : table.recno();
        opened_ = table.scatter();
    } else {
        const int days = copying ? 90 : 30;
        code_->setText(copying ? (table.eof() ? QString() : table.text("CODE")) : GETNEXTQUOTE());
        dateRaised_->setDate(today());
        raisedBy->setText(withoutTrailingBlanks(m.USERNAME));
        validDays_->setText(QString::number(days));
        validTo_->setDate(today().addDays(days));
        status_->setCurrentIndex(0);
    }
    if (!copying) {
        whenLeft(dateRaised_, [this] { datesLeft(); });
        whenLeft(validDays_, [this] { datesLeft(); });
    }
    header_->customer()->setFocus();
}

bool QuoteForm::eventFilter(QObject* watched, QEvent* event)
{
    // F7 in Raised By opens the Date Raised calendar, as it does in the date boxes.
    if (event->type() == QEvent::KeyPress && watched->objectName() == "RAISEDBY") {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_F7 && key->modifiers() == Qt::NoModifier)
            return pressFirstCalendar(static_cast<QWidget*>(watched));
    }
    return EditForm::eventFilter(watched, event);
}

void QuoteForm::datesLeft()
{
    const QDate raised = dateRaised_->date();
    validTo_->setDate(raised.isNull() ? QDate() : raised.addDays(validDays_->text().toInt()));
}

void QuoteForm::copyFromLeft()
{
    if (!code_->tidy())
        return;
    store::Table& table = quotes();
    table.setOrder("TVKQUOT1");
    // An empty box names no quotation: the boxes are emptied from the blank row at end of file.
    if (code_->text().isEmpty() || !table.seek(code_->text())) {
        table.bottom();
        table.skip();
    }
    QLineEdit* raisedBy = findChild<QLineEdit*>("RAISEDBY");
    const QString keptRaisedBy = raisedBy->text();
    fill(table);
    raisedBy->setText(keptRaisedBy);
    validTo_->setDate(today().addDays(validDays_->text().toInt()));
    header_->customer()->setFocus();
}

void QuoteForm::pickSource()
{
    SELQUOTATION picker(code_->text().isEmpty() ? NothingChosenMarker : code_->text(), this);
    picker.exec();
    if (picker.chosen().isEmpty())
        return;
    code_->setText(picker.chosen());
    code_->setFocus();
}

bool QuoteForm::checked()
{
    const QString what = kind_ == QuoteFormKind::Edit ? "for the Quotation" : "for the new Quotation";
    if (kind_ != QuoteFormKind::Copy
        && !required(code_, kind_ == QuoteFormKind::Edit ? "You Must Complete the 'CODE' " + what
                                                         : "You Must Complete the 'Quote No.' " + what))
        return false;
    if (!required(header_->customer(), "You Must Complete the 'Customer' " + what)
        || !required(header_->contact(), "You Must Complete the 'Contact' " + what)
        || !required(custRef_, "You Must Complete the 'Customer Ref.' " + what))
        return false;
    if (header_->currency().trimmed().isEmpty()) {
        platform::tell("Problem", "You Must Complete the 'Currency' " + what, platform::Icon::Exclamation);
        header_->currencyBox()->setFocus();
        return false;
    }
    return true;
}

store::Values QuoteForm::headerValues() const
{
    store::Values row = values();
    row.insert("RATE", header_->rate(dateRaised_->date()));
    return row;
}

bool QuoteForm::save()
{
    if (kind_ != QuoteFormKind::Edit && !code_->tidy())
        return false;
    switch (kind_) {
    case QuoteFormKind::Add:
        return checked() && saveNew();
    case QuoteFormKind::Edit:
        return checked() && saveEdit();
    case QuoteFormKind::Copy:
        return saveCopy();
    }
    return false;
}

bool QuoteForm::saveNew()
{
    const std::optional<NumberedDocument> saved =
        appendNumberedDocument(quotes(), "TVKQUOT1", code_->text(), headerValues());
    if (!saved) {
        platform::tell("Problem", "No more Quotation numbers are left - nothing was saved",
                       platform::Icon::Exclamation);
        return false;
    }
    if (saved->renumbered)
        platform::tell("Problem", Renumbered, platform::Icon::Exclamation);
    code_->setText(saved->number);
    number_ = saved->number;
    return true;
}

bool QuoteForm::saveEdit()
{
    store::Table& table = quotes();
    const GuardedWrite written = gatherIfUnchanged(table, record_, opened_, headerValues());
    if (written != GuardedWrite::Written) {
        platform::tell("Problem",
                       written == GuardedWrite::Deleted
                           ? "This Quotation has been deleted at another workstation - nothing was saved"
                           : "This Quotation has been changed at another workstation - nothing was saved",
                       platform::Icon::Exclamation);
        return false;
    }
    number_ = table.text("CODE");
    return true;
}

bool QuoteForm::saveCopy()
{
    const QString source = code_->text();
    code_->setText(GETNEXTQUOTE());
    if (!checked()) {
        code_->setText(source);
        header_->telNo()->setFocus();
        return false;
    }
    store::Table& table = quotes();
    store::Table& lines = store::tables().get("TVKQSDT");
    store::Values header = headerValues();
    header.insert("HIDETOTALS", false);
    std::optional<NumberedDocument> saved;
    {
        // Headers before lines, the order every document's writes take, so two never wait on each other.
        store::Transaction headerWrite(table);
        store::Transaction linesWrite(lines);
        saved = appendNumberedDocument(table, "TVKQUOT1", code_->text(), header);
        if (!saved) {
            code_->setText(source);
            platform::tell("Problem", "No more Quotation numbers are left - nothing was saved",
                           platform::Icon::Exclamation);
            return false;
        }
        QList<store::Values> items;
        lines.setOrder("TVKQSDT1");
        if (!source.isEmpty() && lines.seek(source))
            lines.scan([&](const store::Row& row) {
                if (row.text("QUOTENO") != source)
                    return false;
                items << lines.scatter();
                return true;
            });
        for (store::Values item : std::as_const(items)) {
            item.insert("QUOTENO", saved->number);
            item.insert("CURRENCY", header.value("CURRENCY"));
            item.insert("RATE", header.value("RATE"));
            lines.append(item);
        }
        // The header first: a failure between the two leaves a quotation without items, never
        // items under a number no quotation has.
        headerWrite.commit();
        linesWrite.commit();
    }
    if (saved->renumbered)
        platform::tell("Problem", Renumbered, platform::Icon::Exclamation);
    code_->setText(saved->number);
    number_ = saved->number;
    return true;
}

}  // namespace quotations
