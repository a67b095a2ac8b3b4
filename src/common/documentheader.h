#pragma once
// The header form of every document (DocumentHeaderForm) and the company boxes it is built on
// (DocumentHeader). A kind's header form adds the rows it has in the order it shows them, names
// the boxes that must be filled in the order they are checked, and keeps only what it adds:
//
//     class ADDQUOTE : public DocumentHeaderForm {
//         ADDQUOTE(QWidget* parent) : DocumentHeaderForm(quotationHeader("ADDQUOTE", ...), FormMode::Adding, parent)
//         {
//             require(addNumberBox(), "Quote No.");
//             addCompanyBoxes();  // Customer (or Supplier), Contact, Tel No., Mob No., EMail, Address
//             ...
//             require(header().company(), "Customer");
//         }
//     };
//
// The block gives the number box (digits only, zero-padded to 8 on leaving, "Problem" otherwise),
// the company and contact boxes with their search buttons and rules, WELL, CFIELD, Date Raised,
// Raised By (F7 opens the form's first calendar), Status, the customer's reference, the currency
// with the rate from GETCURRRATE, the memos; the checks ("You Must Complete the 'Customer' for the
// new Quotation"); the new document's save under a free number in one transaction (the "Sorry -
// someone else has already raised a Quotation with that number" message when it moved), and the
// edit's save by record number, refused when the row was changed or deleted meanwhile. The
// company pickers lie above common: the kind's folder hands them in (reference::companyPickers).

#include "common/documentkind.h"
#include "common/editform.h"
#include "common/opentables.h"
#include "store/decimal.h"

#include <QDate>
#include <QLineEdit>
#include <QObject>
#include <QString>

#include <cstdint>
#include <functional>

class DateBox;
class QComboBox;
class QPlainTextEdit;
class QToolButton;

// Runs `step` each time the focus leaves `box` within its form (not when another window or a
// drop-down list takes it).
void whenLeft(QWidget* box, std::function<void()> step);

// F7 (without Shift, Ctrl or Alt) in the box presses the form's first calendar button, as it does
// in the date boxes.
void calendarOnF7(QWidget* box);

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

// The pickers the company and contact search buttons open, each on m.CLIENT (or m.SUPPLIER) and
// m.CONTACT as the company list and the contact picker take them (the company table placed on
// the company for the contact picker).
struct CompanyPickers {
    std::function<void(QWidget* form)> companies;
    std::function<void(QWidget* form)> contacts;
};

// What leaving the company box does.
enum class CustomerRule {
    // The company's currency (the first currency when it has none or is not on file) and, into
    // an empty address box, its invoice address.
    CurrencyAndAddress,
    // The first currency, whatever the company (the copy forms).
    FirstCurrency,
    // The company's currency (the first currency when it has none or is not on file); the address
    // is left as it is.
    CompanyCurrency,
};

// What leaving the contact box does with the address (the telephone numbers and e-mail always
// come from the contact).
enum class ContactRule {
    // The contact's address when it has one, else the company's invoice address into an empty box.
    KeepAddress,
    // The contact's address when it has one, else the company's delivery address into an empty box.
    KeepAddressElseDelivery,
    // The contact's address, an empty one too (the copy forms).
    ContactAddress,
    // The address is left as it is.
    PhonesOnly,
};

class DocumentHeader : public QObject {
public:
    DocumentHeader(EditForm* form, CompanySide side, CompanyPickers pickers,
                   CustomerRule customerRule = CustomerRule::CurrencyAndAddress,
                   ContactRule contactRule = ContactRule::KeepAddress);

    DocumentNumberBox* addNumber(const QString& name, const QString& label);
    // Customer (with Customers) or Supplier (with Suppliers), Contact (with Contacts), Tel No.,
    // Mob No., EMail and Address, bound to CUSTOMER or SUPPLIER, CONTACT, TELNO, MOBNO, EMAIL and
    // ADDRESS; without the telephone numbers and e-mail for a document that keeps none (an invoice).
    void addCompanyBoxes(bool phones = true);
    // The currency drop-down of every TVKCURR row in code order, bound to CURRENCY.
    QComboBox* addCurrency(const QString& label = QStringLiteral("Currency"));
    // A date box with its calendar button named `calendarName`.
    DateBox* addDate(const QString& name, const QString& label, const QString& calendarName);

    const CompanyFields& fields() const { return companyFields(side_); }
    QLineEdit* company() const { return company_; }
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
    void companyLeft();
    void contactLeft();
    // The search buttons.
    void pickCompany();
    void pickContact();

private:
    EditForm* form_;
    CompanySide side_;
    CompanyPickers pickers_;
    CustomerRule customerRule_;
    ContactRule contactRule_;
    TablesOpenedHere openedHere_;
    QLineEdit* company_ = nullptr;
    QLineEdit* contact_ = nullptr;
    QLineEdit* telNo_ = nullptr;
    QLineEdit* mobNo_ = nullptr;
    QLineEdit* email_ = nullptr;
    QPlainTextEdit* address_ = nullptr;
    QComboBox* currency_ = nullptr;
};

// A code as a key of 8 characters: left-aligned, blank-padded.
QString companyCode(const QString& typed);

// A drop-down of codes stored and names shown.
struct CodeAndName {
    QString code;
    QString name;
};

// The document a new one is raised for (a despatch or return note's job): its number box with a
// picker beside it, and the fields that document fills when its number is left.
struct RaisedFor {
    QString field;  // JOBNO
    QString label;  // Job No.
    QString searchName;  // Jobs
    QString table;  // TVKJOBS, on `tag` (CODE)
    QString tag;
    QStringList fills;  // CUSTOMER, CONTACT, ...: taken from it, emptied when no document has the number
    // The picker, opened on the box's number (or the nothing-chosen marker) and the company box's
    // code: answers the number chosen, "" for none (it lies above common).
    std::function<QString(const QString& current, const QString& company, QWidget* form)> pick;
    // What the kind's form takes beyond `fills` once they are filled: the document found, or none.
    std::function<void(const store::Row* document)> filled = {};
};

struct TakeRemaining;

// What a header form is: the kind it keeps, its name and caption, its company rules and pickers.
struct HeaderKind {
    DocumentKind document;
    QString form;  // ADDQUOTE
    QString caption;  // Add Quotation
    CompanyPickers pickers;
    CustomerRule customerRule = CustomerRule::CurrencyAndAddress;
    ContactRule contactRule = ContactRule::KeepAddress;
    QString saveCaption = QStringLiteral("\\<Save");
    // A new document that went under the next free number says so ("Sorry - someone else has
    // already raised ...").
    bool tellsRenumbering = true;
};

class DocumentHeaderForm : public EditForm {
public:
    // Editing works on the current row of the kind's header table.
    DocumentHeaderForm(HeaderKind kind, FormMode mode, QWidget* parent = nullptr);

    const HeaderKind& kind() const { return kind_; }
    const DocumentKind& document() const { return kind_.document; }
    DocumentHeader& header() const { return *header_; }
    // The saved document's number; "" after Quit or a refused save.
    QString number() const { return number_; }

    // The rows a header form may have, each added where the kind shows it.
    // Code with the kind's number label: the next number when adding, fixed when editing.
    DocumentNumberBox* addNumberBox();
    // Code labelled "Copy From" with the search button `searchName` beside it (`pick` opens the
    // picker of the source: a document of the kind's word, or of `sourceWord`); the kind says what
    // leaving it does.
    DocumentNumberBox* addCopyFrom(const QString& searchName, std::function<void()> pick,
                                   const QString& sourceWord = {});
    void addCompanyBoxes(bool phones = true);
    // The number of the document a new one is raised for, bound to its field: leaving it tidies it
    // and, with a number, fills the boxes from that document, then the company box has the focus.
    // A number `given` is shown fixed and bold, without the picker.
    DocumentNumberBox* addRaisedFor(RaisedFor raisedFor, const QString& given = {});
    // What leaving that box does.
    void raisedForLeft();
    // The boxes bound to `fields` take the values of the raised-for document of the number shown
    // (emptied when there is none).
    void fillFromRaisedFor(const QStringList& fields);
    DocumentNumberBox* raisedForBox() const { return raisedForBox_; }
    // Well No. and Field/Region, bound to WELL and CFIELD.
    void addWellAndField();
    // Date Raised with its calendar SCalendar: today when adding.
    DateBox* addDateRaised();
    // Raised By: m.USERNAME when adding, 10 characters typed and 8 stored; F7 opens the calendar.
    QLineEdit* addRaisedBy();
    // A date bound to `field` with its calendar `calendarName`.
    DateBox* addDate(const QString& field, const QString& name, const QString& label, const QString& calendarName);
    // Status, bound to STATUS: the first when adding.
    QComboBox* addStatus(const QList<CodeAndName>& statuses);
    // Cust. ref., bound to CUSTREF (or another field, as a supplier's reference).
    QLineEdit* addReference(const QString& field = QStringLiteral("CUSTREF"),
                            const QString& name = QStringLiteral("CustRef"),
                            const QString& label = QStringLiteral("Cust. ref."));
    QComboBox* addCurrency();
    // A memo bound to the field of its name in capitals (Comments to COMMENTS).
    QPlainTextEdit* addMemo(const QString& name, const QString& label);

    // A box that must be filled, checked in the order required: "You Must Complete the '<label>'
    // for the new Quotation" when adding, "... for the Quotation" when editing.
    void require(QWidget* box, const QString& label);
    // The checks in order; false, the first failing one told and its box focused.
    bool checked();
    struct RequiredBox {
        QWidget* box;
        QString label;
    };
    const QList<RequiredBox>& requiredBoxes() const { return required_; }

    // The boxes bound to `fields` take their values from the row (a source document's); the
    // others keep theirs.
    void fillFrom(const store::Row& row, const QStringList& fields);

    // The boxes take their starting values, once the kind has added its rows: when adding, the next
    // number, today's date, the user's name and the first status; when editing, the stored row.
    // The company box takes the focus.
    void startValues();

    DocumentNumberBox* numberBox() const { return numberBox_; }
    DateBox* dateRaised() const { return dateRaised_; }
    QLineEdit* raisedBy() const { return raisedBy_; }

protected:
    // Tidies the number boxes, checks and saves: a new document under the number box's number
    // (or the kind's next number), an edit over the row it opened.
    bool save() override;
    // The header as written: the bound boxes and, with a currency, its rate on the date raised.
    virtual store::Values headerValues() const;
    // Appends a new document under `wanted` (a taken number gives the next free one, and says
    // so); `alsoWrite` runs inside the same write with `alsoTables` taken after the header table.
    bool saveNew(const QString& wanted, const store::Values& row, const QStringList& alsoTables = {},
                 const std::function<void(const QString& number)>& alsoWrite = {});
    // Writes the boxes over the row the form opened, unless it was changed or deleted meanwhile;
    // `alsoWrite` runs inside the same write, on the header's row, with `alsoTables` taken after
    // the header table.
    bool saveEdit(const QStringList& alsoTables = {}, const std::function<void()>& alsoWrite = {});
    // Checks and saves a new document under the kind's next number after asking `asked` followed
    // by the raised-for number ("Take Remaining Items"): on Yes, the lines take-remaining gives it
    // from that document go in the header's own write. Asked before anything is written, so the
    // header and its lines are stored together or not at all.
    bool saveNewTakingRemaining(const TakeRemaining& rule, const QString& asked);

private:
    HeaderKind kind_;
    DocumentHeader* header_;
    DocumentNumberBox* numberBox_ = nullptr;
    DocumentNumberBox* raisedForBox_ = nullptr;
    RaisedFor raisedFor_;
    TablesOpenedHere raisedForTable_;
    DateBox* dateRaised_ = nullptr;
    QLineEdit* raisedBy_ = nullptr;
    QList<RequiredBox> required_;
    QString number_;
    std::int64_t record_ = 0;  // the edited row, and what it held when the form opened
    store::Values opened_;
};
