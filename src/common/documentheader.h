#pragma once
// The boxes every document's header form has, with their rules: the number box (digits only,
// zero-padded to 8 on leaving), the customer box with its search button and the customer rule,
// the contact box with its search button and the contact rule, telephone, mobile, e-mail and
// address, the currency drop-down with the rate from GETCURRRATE, and the dates. The pickers lie
// above common, so the document's folder hands them in.
//
//     DocumentHeader header(this, pickers, CustomerRule::CurrencyAndAddress);
//     header.addNumber("Code", "Quote No.");
//     header.addCompanyBoxes();
//     header.addCurrency();
//     ...  header.rate(dateRaised->date())

#include "common/opentables.h"
#include "store/decimal.h"

#include <QDate>
#include <QLineEdit>
#include <QObject>
#include <QString>

#include <functional>

class DateBox;
class EditForm;
class QComboBox;
class QPlainTextEdit;
class QToolButton;

// Runs `step` each time the focus leaves `box` within its form (not when another window or a
// drop-down list takes it).
void whenLeft(QWidget* box, std::function<void()> step);

// A document-number box: digits only; leaving it writes the number with leading zeros to 8, and
// zeros only make it empty. Anything else is refused with a "Problem" message and the box keeps
// the focus.
class DocumentNumberBox : public QLineEdit {
public:
    DocumentNumberBox(const QString& name, const QString& label, QWidget* parent);

    // What leaving the box does; false, with the message shown, when the entry is refused.
    bool tidy();

private:
    QString label_;
};

// The pickers the customer and contact search buttons open, each on m.CLIENT and m.CONTACT as the
// customer list and the contact picker take them (TVKCUST placed on the customer for the
// contact picker).
struct CompanyPickers {
    std::function<void(QWidget* form)> customers;
    std::function<void(QWidget* form)> contacts;
};

// What leaving the customer box does.
enum class CustomerRule {
    // The customer's currency (the first currency when it has none or is not on file) and, into
    // an empty address box, its invoice address.
    CurrencyAndAddress,
    // The first currency, whatever the customer (the copy forms).
    FirstCurrency,
};

// What leaving the contact box does with the address.
enum class ContactRule {
    // The contact's address when it has one, else the customer's invoice address into an empty box.
    KeepAddress,
    // The contact's address, an empty one too (the copy forms).
    ContactAddress,
};

class DocumentHeader : public QObject {
public:
    DocumentHeader(EditForm* form, CompanyPickers pickers, CustomerRule customerRule = CustomerRule::CurrencyAndAddress,
                   ContactRule contactRule = ContactRule::KeepAddress);

    DocumentNumberBox* addNumber(const QString& name, const QString& label);
    // Customer (with Customers), Contact (with Contacts), Tel No., Mob No., EMail and Address,
    // bound to CUSTOMER, CONTACT, TELNO, MOBNO, EMAIL and ADDRESS.
    void addCompanyBoxes();
    // The currency drop-down of every TVKCURR row in code order, bound to CURRENCY.
    QComboBox* addCurrency(const QString& label = QStringLiteral("Currency"));
    // A date box with its calendar button named `calendarName`.
    DateBox* addDate(const QString& name, const QString& label, const QString& calendarName);

    QLineEdit* customer() const { return customer_; }
    QLineEdit* contact() const { return contact_; }
    QLineEdit* telNo() const { return telNo_; }
    QLineEdit* mobNo() const { return mobNo_; }
    QLineEdit* email() const { return email_; }
    QPlainTextEdit* address() const { return address_; }
    QComboBox* currencyBox() const { return currency_; }

    QString currency() const;
    void setCurrency(const QString& code);
    // The CODE of the first currency in stored order; empty without currencies.
    QString firstCurrency() const;
    // GETCURRRATE of the chosen currency on the date.
    store::Decimal rate(const QDate& date) const;

    // The rules run on leaving the boxes.
    void customerLeft();
    void contactLeft();
    // The search buttons.
    void pickCustomer();
    void pickContact();

private:
    EditForm* form_;
    CompanyPickers pickers_;
    CustomerRule customerRule_;
    ContactRule contactRule_;
    TablesOpenedHere openedHere_;
    QLineEdit* customer_ = nullptr;
    QLineEdit* contact_ = nullptr;
    QLineEdit* telNo_ = nullptr;
    QLineEdit* mobNo_ = nullptr;
    QLineEdit* email_ = nullptr;
    QPlainTextEdit* address_ = nullptr;
    QComboBox* currency_ = nullptr;
};

// A code as a key of 8 characters: left-aligned, blank-padded.
QString companyCode(const QString& typed);
