#include "common/documentheader.h"

#include "common/datebox.h"
#include "common/documentrules.h"
#include "common/editform.h"
#include "common/globals.h"
#include "common/handover.h"
#include "common/periods.h"
#include "common/text.h"
#include "platform/services.h"
#include "store/keepplace.h"
#include "store/registry.h"

#include <QComboBox>
#include <QEvent>
#include <QFocusEvent>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QStyle>
#include <QToolButton>

namespace {

constexpr int companyCodeWidth = 8;

class LeaveFilter : public QObject {
public:
    LeaveFilter(QObject* parent, std::function<void()> step) : QObject(parent), step_(std::move(step)) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::FocusOut) {
            const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
            // A box hidden with its form is not left by the user; a form being destroyed takes
            // the focus from its boxes after they and the form have already gone.
            const auto* box = qobject_cast<QWidget*>(watched);
            if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason && box && box->isVisible())
                step_();
        }
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> step_;
};

store::Table& opened(const char* name) { return store::tables().get(QString::fromLatin1(name)); }

QToolButton* searchButton(QWidget* parent, const QString& name)
{
    auto* button = new QToolButton(parent);
    button->setObjectName(name);
    button->setToolTip(QStringLiteral("Search"));
    button->setIcon(parent->style()->standardIcon(QStyle::SP_FileDialogContentsView));
    return button;
}

}  // namespace

void whenLeft(QWidget* box, std::function<void()> step)
{
    box->installEventFilter(new LeaveFilter(box, std::move(step)));
}

QString companyCode(const QString& typed) { return fieldKey(typed.trimmed(), companyCodeWidth); }

DocumentNumberBox::DocumentNumberBox(const QString& name, const QString& label, QWidget* parent)
    : QLineEdit(parent), label_(label)
{
    setObjectName(name);
    setMaxLength(documentNumberWidth);
    setMaximumWidth(fontMetrics().horizontalAdvance(QStringLiteral("000000000")) + 16);
    forceCapitals(this);
    selectOnEntry(this);
    whenLeft(this, [this] {
        if (!isReadOnly() && isEnabled())
            tidy();
    });
}

bool DocumentNumberBox::tidy()
{
    const std::optional<QString> number = documentNumberEntry(text());
    if (!number) {
        platform::tell(QStringLiteral("Problem"), "The " + label_ + " may only hold digits",
                       platform::Icon::Exclamation);
        setFocus();
        selectAll();
        return false;
    }
    setText(*number);
    return true;
}

DocumentHeader::DocumentHeader(EditForm* form, CompanyPickers pickers, CustomerRule customerRule,
                               ContactRule contactRule)
    : QObject(form), form_(form), pickers_(std::move(pickers)), customerRule_(customerRule), contactRule_(contactRule)
{
    openedHere_.openTables(
        {QStringLiteral("TVKCUST"), QStringLiteral("TVKCONT"), QStringLiteral("TVKCURR"), QStringLiteral("TVKRATES")},
        m.DATALOCATION);
}

DocumentNumberBox* DocumentHeader::addNumber(const QString& name, const QString& label)
{
    auto* box = new DocumentNumberBox(name, label, form_);
    form_->addRow(label, box);
    return box;
}

void DocumentHeader::addCompanyBoxes()
{
    auto codeRow = [this](const QString& name, const QString& label, const QString& button,
                          void (DocumentHeader::*pick)()) {
        auto* row = new QWidget(form_);
        auto* layout = new QHBoxLayout(row);
        layout->setContentsMargins(0, 0, 0, 0);
        auto* box = new QLineEdit(row);
        box->setObjectName(name);
        box->setMaxLength(companyCodeWidth);
        box->setMaximumWidth(box->fontMetrics().horizontalAdvance(QStringLiteral("MMMMMMMMM")) + 16);
        forceCapitals(box);
        selectOnEntry(box);
        QToolButton* search = searchButton(row, button);
        connect(search, &QToolButton::clicked, this, pick);
        layout->addWidget(box);
        layout->addWidget(search);
        layout->addStretch();
        form_->addRow(label, row);
        return box;
    };
    customer_ = codeRow(QStringLiteral("Customer"), QStringLiteral("Customer"), QStringLiteral("Customers"),
                        &DocumentHeader::pickCustomer);
    contact_ = codeRow(QStringLiteral("Contact"), QStringLiteral("Contact"), QStringLiteral("Contacts"),
                       &DocumentHeader::pickContact);
    whenLeft(customer_, [this] { customerLeft(); });
    whenLeft(contact_, [this] { contactLeft(); });
    telNo_ = form_->addText(QStringLiteral("TelNo"), QStringLiteral("Tel No."), 30, true);
    mobNo_ = form_->addText(QStringLiteral("MobNo"), QStringLiteral("Mob No."), 30, true);
    email_ = form_->addText(QStringLiteral("EMail"), QStringLiteral("EMail"), 50);
    for (QLineEdit* box : {telNo_, mobNo_, email_})
        selectOnEntry(box);
    address_ = new QPlainTextEdit(form_);
    address_->setObjectName(QStringLiteral("Address"));
    address_->setTabChangesFocus(true);
    address_->setMaximumHeight(address_->fontMetrics().lineSpacing() * 5 + 12);
    form_->addRow(QStringLiteral("Address"), address_);

    form_->bind(QStringLiteral("CUSTOMER"), customer_, {.upperCase = true});
    form_->bind(QStringLiteral("CONTACT"), contact_, {.upperCase = true});
    form_->bind(QStringLiteral("TELNO"), telNo_, {.upperCase = true});
    form_->bind(QStringLiteral("MOBNO"), mobNo_, {.upperCase = true});
    form_->bind(QStringLiteral("EMAIL"), email_);
    form_->bind(QStringLiteral("ADDRESS"), address_, LineBreaks::CarriageReturns);
}

QComboBox* DocumentHeader::addCurrency(const QString& label)
{
    currency_ = new QComboBox(form_);
    currency_->setObjectName(QStringLiteral("Currency"));
    store::Table& currencies = opened("TVKCURR");
    {
        store::KeepPlace place(currencies);
        currencies.setOrder(QStringLiteral("TVKCURR1"));
        currencies.forEach([&](const store::Row& row) {
            currency_->addItem(withoutTrailingBlanks(row.text("CODE")) + "  "
                                   + withoutTrailingBlanks(row.text("DESCRIP")),
                               row.text("CODE"));
            return true;
        });
    }
    currency_->setCurrentIndex(-1);
    form_->addRow(label, currency_);
    form_->bind(
        QStringLiteral("CURRENCY"), [this](const store::Row& row) { setCurrency(row.text("CURRENCY")); },
        [this]() -> store::Value { return currency(); });
    return currency_;
}

DateBox* DocumentHeader::addDate(const QString& name, const QString& label, const QString& calendarName)
{
    DateBox* box = form_->addDate(name, label);
    if (auto* calendar = box->parentWidget()->findChild<QToolButton*>(QStringLiteral("SCalendar")))
        calendar->setObjectName(calendarName);
    return box;
}

QString DocumentHeader::currency() const
{
    return currency_ && currency_->currentIndex() >= 0 ? currency_->currentData().toString() : QString();
}

void DocumentHeader::setCurrency(const QString& code)
{
    if (currency_)
        currency_->setCurrentIndex(code.trimmed().isEmpty() ? -1 : currency_->findData(fieldKey(code, 3)));
}

QString DocumentHeader::firstCurrency() const
{
    store::Table& currencies = opened("TVKCURR");
    store::KeepPlace place(currencies);
    currencies.setOrder(QString());
    currencies.top();
    return currencies.eof() ? QString() : currencies.text("CODE");
}

store::Decimal DocumentHeader::rate(const QDate& date) const { return GETCURRRATE(fieldKey(currency(), 3), date); }

void DocumentHeader::customerLeft()
{
    const QString code = companyCode(customer_->text());
    customer_->setText(withoutTrailingBlanks(code));
    if (code.trimmed().isEmpty())
        return;
    if (customerRule_ == CustomerRule::FirstCurrency) {
        setCurrency(firstCurrency());
        return;
    }
    store::Table& customers = opened("TVKCUST");
    store::KeepPlace place(customers);
    customers.setOrder(QStringLiteral("TVKCUST1"));
    if (!customers.seek(code)) {
        setCurrency(firstCurrency());
        return;
    }
    const QString own = customers.text("CURRENCY");
    setCurrency(own.trimmed().isEmpty() ? firstCurrency() : own);
    if (address_->toPlainText().isEmpty())
        address_->setPlainText(withLineFeeds(customers.text("INVADDRESS")));
}

void DocumentHeader::contactLeft()
{
    const QString code = companyCode(contact_->text());
    contact_->setText(withoutTrailingBlanks(code));
    if (code.trimmed().isEmpty())
        return;
    store::Table& contacts = opened("TVKCONT");
    store::KeepPlace place(contacts);
    contacts.setOrder(QStringLiteral("TVKCONT1"));
    if (!contacts.seek("CU" + companyCode(customer_->text()) + code))
        return;
    const QString address = contacts.text("ADDRESS");
    if (contactRule_ == ContactRule::ContactAddress || !address.trimmed().isEmpty()) {
        address_->setPlainText(withLineFeeds(address));
    } else if (address_->toPlainText().isEmpty()) {
        store::Table& customers = opened("TVKCUST");
        store::KeepPlace customerPlace(customers);
        customers.setOrder(QStringLiteral("TVKCUST1"));
        if (customers.seek(companyCode(customer_->text())))
            address_->setPlainText(withLineFeeds(customers.text("INVADDRESS")));
    }
    telNo_->setText(withoutTrailingBlanks(contacts.text("TELNO")));
    mobNo_->setText(withoutTrailingBlanks(contacts.text("MOBNO")));
    email_->setText(withoutTrailingBlanks(contacts.text("EMAIL")));
}

void DocumentHeader::pickCustomer()
{
    const QString customer = customer_->text().trimmed();
    m.CLIENT = customer.isEmpty() ? NothingChosenMarker : customer;
    m.CONTACT = contact_->text().trimmed();
    if (pickers_.customers)
        pickers_.customers(form_);
    if (nothingChosen(m.CLIENT))
        return;
    customer_->setText(withoutTrailingBlanks(m.CLIENT));
    customerLeft();
    if (!nothingChosen(m.CONTACT)) {
        contact_->setText(withoutTrailingBlanks(m.CONTACT));
        contactLeft();
        contact_->setFocus();
    } else {
        customer_->setFocus();
    }
}

void DocumentHeader::pickContact()
{
    const QString customer = customer_->text().trimmed();
    if (customer.isEmpty()) {
        pickCustomer();
        return;
    }
    m.CLIENT = companyCode(customer);
    m.CONTACT = contact_->text().trimmed();
    store::Table& customers = opened("TVKCUST");
    customers.setOrder(QStringLiteral("TVKCUST1"));
    customers.seek(m.CLIENT);
    if (pickers_.contacts)
        pickers_.contacts(form_);
    if (nothingChosen(m.CONTACT))
        return;
    contact_->setText(withoutTrailingBlanks(m.CONTACT));
    contactLeft();
    contact_->setFocus();
}
