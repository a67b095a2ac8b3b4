/*
 * Builds the header part of a document form row by row and keeps it in step with the stored row
 * through the form's field bindings. DocumentHeader holds the company, contact and currency boxes
 * and the rules that run when they are left; DocumentHeaderForm adds the number, date and status
 * rows and does the checking and saving. Small event filters turn focus changes and F7 into calls
 * to those rules. A kind's form adds its rows first, then calls startValues, which also records
 * the row being edited. On save the boxes are checked and gathered by headerValues, then go to
 * saveNew or saveEdit, whose writes are committed as one. Pickers exchange their choice with the
 * form through the shared m fields.
 */
#include "common/documentheader.h"

#include "common/datebox.h"
#include "common/documentrules.h"
#include "common/globals.h"
#include "common/handover.h"
#include "common/periods.h"
#include "common/picturebutton.h"
#include "common/takeremaining.h"
#include "common/text.h"
#include "platform/services.h"
#include "store/keepplace.h"
#include "store/registry.h"

#include <QComboBox>
#include <QEvent>
#include <QFocusEvent>
#include <QFont>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QToolButton>

namespace {

// Serves both as the length a code box accepts and as the width of the lookup key, so a typed code
// cannot outgrow its key.
constexpr int companyCodeWidth = 8;
const QString Problem = QStringLiteral("Problem");

// Tells and nothing more: the caller still has to return false and put the focus where it belongs.
void refuse(const QString& text) { platform::tell(Problem, text, platform::Icon::Exclamation); }

// Qt runs an event filter before the watched object gets the event, so the step sees and can
// change the text before the box does its own focus-out work.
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
        // The base class answers false, which lets the box receive the event as well; answering
        // true would leave it drawing a cursor after the focus had gone.
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> step_;
};

class CalendarKey : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::KeyPress) {
            const auto* key = static_cast<QKeyEvent*>(event);
            // The modifiers are compared as a whole, so Shift+F7 goes on to the box as an ordinary
            // key. The result of pressFirstCalendar becomes the filter's answer: true ends the key
            // press here, false hands it on.
            if (key->key() == Qt::Key_F7 && key->modifiers() == Qt::NoModifier)
                return pressFirstCalendar(static_cast<QWidget*>(watched));
        }
        return QObject::eventFilter(watched, event);
    }
};

// The boxes' values with some fields of another row over them, as a row to fill the boxes from.
class Overlaid : public store::Row {
public:
    // Named fields replace the boxes' values and the rest stay. With boxes CUSTOMER "A" and WELL
    // "1", a row holding CUSTOMER "B" and WELL "2", and fields {CUSTOMER}, the result reads
    // CUSTOMER "B" and WELL "1".
    Overlaid(store::Values values, const store::Row& row, const QStringList& fields) : values_(std::move(values))
    {
        for (const QString& field : fields)
            values_.insert(field, row.value(field));
    }
    store::Value value(const QString& field) const override { return values_.value(field); }
    // This row is put together in memory and stands at no record of a table.
    std::int64_t recno() const override { return 0; }

private:
    store::Values values_;
};

}  // namespace

// The box is the filter's parent and deletes it. A box may be given several steps; Qt runs the
// filter installed last first, so a later step must not count on an earlier one having run.
void whenLeft(QWidget* box, std::function<void()> step)
{
    box->installEventFilter(new LeaveFilter(box, std::move(step)));
}

void calendarOnF7(QWidget* box) { box->installEventFilter(new CalendarKey(box)); }

// Blanks are trimmed from both ends before padding, so " ACME" and "ACME" give the same key,
// "ACME" and four blanks. An empty entry is still a key of blanks, which is why callers trim the
// result before testing for empty.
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
        // A fixed number, as shown when editing, is passed by without being checked or rewritten.
        if (!isReadOnly() && isEnabled())
            tidy();
    });
}

bool DocumentNumberBox::tidy()
{
    // No value means the entry was refused; an empty string is a valid answer meaning no number.
    // "42" comes back as "00000042". The save methods call this too, because a save can start
    // without the focus having left the box.
    const std::optional<QString> number = documentNumberEntry(text());
    if (!number) {
        refuse("The " + label_ + " may only hold digits");
        setFocus();
        selectAll();
        return false;
    }
    setText(*number);
    return true;
}

// The form is the parent and so deletes this object. The tables are opened here because the box
// builders and the rules reach them by name through opened().
DocumentHeader::DocumentHeader(EditForm* form, CompanySide side, CompanyPickers pickers, CustomerRule customerRule,
                               ContactRule contactRule)
    : QObject(form), form_(form), side_(side), pickers_(std::move(pickers)), customerRule_(customerRule),
      contactRule_(contactRule)
{
    openedHere_.openTables(
        {fields().table, QStringLiteral("TVKCONT"), QStringLiteral("TVKCURR"), QStringLiteral("TVKRATES")},
        m.DATALOCATION);
}

DocumentNumberBox* DocumentHeader::addNumber(const QString& name, const QString& label)
{
    auto* box = new DocumentNumberBox(name, label, form_);
    form_->addRow(label, box);
    return box;
}

// Until this has run the box pointers are null, and without `phones` three of them stay null, so
// users of the accessors must test them. The rows appear in the order they are added here.
void DocumentHeader::addCompanyBoxes(bool phones)
{
    // Makes one code box with its search button in a row of its own. `pick` is the member run by
    // the button, so both rows share this code and differ in their names and picker.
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
    // One label gives three names: "Customer" is the box's object name and the row's caption, and
    // "Customers" names the search button.
    company_ = codeRow(fields().label, fields().label, fields().label + "s", &DocumentHeader::pickCompany);
    contact_ = codeRow(QStringLiteral("Contact"), QStringLiteral("Contact"), QStringLiteral("Contacts"),
                       &DocumentHeader::pickContact);
    whenLeft(company_, [this] { companyLeft(); });
    whenLeft(contact_, [this] { contactLeft(); });
    if (phones) {
        telNo_ = form_->addText(QStringLiteral("TelNo"), QStringLiteral("Tel No."), 30, true);
        mobNo_ = form_->addText(QStringLiteral("MobNo"), QStringLiteral("Mob No."), 30, true);
        email_ = form_->addText(QStringLiteral("EMail"), QStringLiteral("EMail"), 50);
        for (QLineEdit* box : {telNo_, mobNo_, email_})
            selectOnEntry(box);
    }
    address_ = new QPlainTextEdit(form_);
    address_->setObjectName(QStringLiteral("Address"));
    address_->setTabChangesFocus(true);
    address_->setMaximumHeight(address_->fontMetrics().lineSpacing() * 5 + 12);
    form_->addRow(QStringLiteral("Address"), address_);

    // Binding is what makes a box take part in fill() and values(); a box left unbound would be
    // shown but neither loaded nor saved.
    form_->bind(fields().field, company_, {.upperCase = true});
    form_->bind(QStringLiteral("CONTACT"), contact_, {.upperCase = true});
    if (phones) {
        form_->bind(QStringLiteral("TELNO"), telNo_, {.upperCase = true});
        form_->bind(QStringLiteral("MOBNO"), mobNo_, {.upperCase = true});
        form_->bind(QStringLiteral("EMAIL"), email_);
    }
    form_->bind(QStringLiteral("ADDRESS"), address_, LineBreaks::CarriageReturns);
}

// Each item shows trimmed text but carries the CODE as read from the table. setCurrency searches
// this data with a key padded to 3 characters, so trimming the data would make shorter codes
// impossible to find.
QComboBox* DocumentHeader::addCurrency(const QString& label)
{
    currency_ = new QComboBox(form_);
    currency_->setObjectName(QStringLiteral("Currency"));
    store::Table& currencies = opened("TVKCURR");
    {
        // The inner block limits the change of order and row to this scan; the table has its
        // former place back before the rest of the method runs.
        store::KeepPlace place(currencies);
        currencies.setOrder(QStringLiteral("TVKCURR1"));
        currencies.forEach([&](const store::Row& row) {
            currency_->addItem(withoutTrailingBlanks(row.text("CODE")) + "  "
                                   + withoutTrailingBlanks(row.text("DESCRIP")),
                               row.text("CODE"));
            return true;
        });
    }
    // Qt selects the first item by itself when an empty drop-down is filled. Without this reset a
    // new document would start with a currency nobody chose.
    currency_->setCurrentIndex(-1);
    form_->addRow(label, currency_);
    // A pair of functions is bound because the stored value is the item's data, not the text
    // shown.
    form_->bind(
        QStringLiteral("CURRENCY"), [this](const store::Row& row) { setCurrency(row.text("CURRENCY")); },
        [this]() -> store::Value { return currency(); });
    return currency_;
}

DateBox* DocumentHeader::addDate(const QString& name, const QString& label, const QString& calendarName)
{
    DateBox* box = form_->addDate(name, label);
    // The new name tells apart the calendar buttons of a form with several dates. The search
    // starts at the date box's own parent, and a row without such a button is left as it is.
    if (auto* calendar = box->parentWidget()->findChild<QToolButton*>(QStringLiteral("SCalendar")))
        calendar->setObjectName(calendarName);
    return box;
}

QString DocumentHeader::currency() const
{
    return currency_ && currency_->currentIndex() >= 0 ? currency_->currentData().toString() : QString();
}

// A blank code clears the choice, and so does a code not in the list, since findData answers -1
// for it. "AB" is sought as "AB" and one blank. Without a currency box the call does nothing.
void DocumentHeader::setCurrency(const QString& code)
{
    if (currency_)
        currency_->setCurrentIndex(code.trimmed().isEmpty() ? -1 : currency_->findData(fieldKey(code, 3)));
}

// The drop-down is filled in TVKCURR1 order but this reads the table in stored order, so the
// answer need not be the item at the top of the list.
QString DocumentHeader::firstCurrency() const
{
    store::Table& currencies = opened("TVKCURR");
    store::KeepPlace place(currencies);
    currencies.setOrder(QString());
    currencies.top();
    return currencies.eof() ? QString() : currencies.text("CODE");
}

store::Decimal DocumentHeader::rate(const QDate& date) const { return GETCURRRATE(fieldKey(currency(), 3), date); }

// pickCompany calls this directly as well, because setting the text from code does not count as
// leaving the box. A blank code ends it early and keeps the currency and address already shown.
void DocumentHeader::companyLeft()
{
    const QString code = companyCode(company_->text());
    company_->setText(withoutTrailingBlanks(code));
    if (code.trimmed().isEmpty())
        return;
    // This rule does not look the company up, so it gives the same currency for a code that is not
    // on file.
    if (customerRule_ == CustomerRule::FirstCurrency) {
        setCurrency(firstCurrency());
        return;
    }
    store::Table& companies = opened(fields().table);
    store::KeepPlace place(companies);
    companies.setOrder(fields().tag);
    // An unknown company is accepted without a message: it gets the first currency and the address
    // box is not touched.
    if (!companies.seek(code)) {
        setCurrency(firstCurrency());
        return;
    }
    const QString own = companies.text("CURRENCY");
    setCurrency(own.trimmed().isEmpty() ? firstCurrency() : own);
    // Only an empty box is filled, which protects a typed address. It also means that changing to
    // a second company keeps the address the first one brought in.
    if (customerRule_ == CustomerRule::CurrencyAndAddress && address_->toPlainText().isEmpty())
        address_->setPlainText(withLineFeeds(companies.text("INVADDRESS")));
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
    // The key is the contact type, the 8-character company code and the 8-character contact code,
    // in that order, so the same contact code under another company does not match. Both codes
    // must be padded or the parts would shift. A contact not found changes nothing but the tidied
    // code.
    if (!contacts.seek(fields().contactType + companyCode(company_->text()) + code))
        return;
    const QString address = contacts.text("ADDRESS");
    // A contact's own address replaces whatever is in the box, typed text included, while the
    // company's address is a fallback for an empty box. ContactAddress is tested before the blank
    // check, so under it a blank address clears the box.
    if (contactRule_ == ContactRule::PhonesOnly) {
        // the address stays
    } else if (contactRule_ == ContactRule::ContactAddress || !address.trimmed().isEmpty()) {
        address_->setPlainText(withLineFeeds(address));
    } else if (address_->toPlainText().isEmpty()) {
        store::Table& companies = opened(fields().table);
        store::KeepPlace companyPlace(companies);
        companies.setOrder(fields().tag);
        if (companies.seek(companyCode(company_->text())))
            address_->setPlainText(withLineFeeds(
                companies.text(contactRule_ == ContactRule::KeepAddressElseDelivery ? "DELADDRESS" : "INVADDRESS")));
    }
    // The three boxes are created together, so testing one covers them all. Blank values in the
    // contact's row overwrite what was shown.
    if (telNo_) {
        telNo_->setText(withoutTrailingBlanks(contacts.text("TELNO")));
        mobNo_->setText(withoutTrailingBlanks(contacts.text("MOBNO")));
        email_->setText(withoutTrailingBlanks(contacts.text("EMAIL")));
    }
}

// `handOver` refers to the m field for this side's company, so what the picker writes there is
// read back below. It goes in as the marker when the box is empty; if it still says nothing was
// chosen afterwards, the boxes stay as they were.
void DocumentHeader::pickCompany()
{
    QString& handOver = m.*fields().handOver;
    const QString company = company_->text().trimmed();
    handOver = company.isEmpty() ? NothingChosenMarker : company;
    m.CONTACT = contact_->text().trimmed();
    if (pickers_.companies)
        pickers_.companies(form_);
    if (nothingChosen(handOver))
        return;
    // The company goes in before the contact because contactLeft builds its key from the company
    // box. Running companyLeft first also lets the contact's address, where the rule takes it,
    // replace the one the company supplied.
    company_->setText(withoutTrailingBlanks(handOver));
    companyLeft();
    if (!nothingChosen(m.CONTACT)) {
        contact_->setText(withoutTrailingBlanks(m.CONTACT));
        contactLeft();
        contact_->setFocus();
    } else {
        company_->setFocus();
    }
}

void DocumentHeader::pickContact()
{
    const QString company = company_->text().trimmed();
    // A contact is looked up under a company, so without one the company picker opens instead;
    // that path can bring back a contact too.
    if (company.isEmpty()) {
        pickCompany();
        return;
    }
    m.*fields().handOver = companyCode(company);
    m.CONTACT = contact_->text().trimmed();
    // No KeepPlace here: the contact picker needs the company table standing on this company when
    // it opens. The table's earlier order and row are therefore not restored.
    store::Table& companies = opened(fields().table);
    companies.setOrder(fields().tag);
    companies.seek(companyCode(company));
    if (pickers_.contacts)
        pickers_.contacts(form_);
    if (nothingChosen(m.CONTACT))
        return;
    contact_->setText(withoutTrailingBlanks(m.CONTACT));
    contactLeft();
    contact_->setFocus();
}

// The base class is initialised before kind_, so the captions are read from `kind` before it is
// moved. From then on kind_ must be used, as the body does.
DocumentHeaderForm::DocumentHeaderForm(HeaderKind kind, FormMode mode, QWidget* parent)
    : EditForm(mode, kind.form, kind.caption, kind.caption, kind.saveCaption, parent), kind_(std::move(kind))
{
    header_ = new DocumentHeader(this, document().side, kind_.pickers, kind_.customerRule, kind_.contactRule);
}

// The number is shown but not bound, so it is not among values(); save() passes it to saveNew
// separately.
DocumentNumberBox* DocumentHeaderForm::addNumberBox()
{
    numberBox_ = header_->addNumber(QStringLiteral("Code"), document().numberLabel);
    return numberBox_;
}

// Uses the same numberBox_ as addNumberBox, so a form should have one or the other: a second call
// would take over what startValues and save work on.
DocumentNumberBox* DocumentHeaderForm::addCopyFrom(const QString& searchName, std::function<void()> pick,
                                                   const QString& sourceWord)
{
    auto* row = new QWidget(this);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    numberBox_ = new DocumentNumberBox(QStringLiteral("Code"), QStringLiteral("Copy From"), row);
    QToolButton* search =
        searchButton(row, searchName, "Select " + (sourceWord.isEmpty() ? document().word : sourceWord));
    connect(search, &QToolButton::clicked, this, std::move(pick));
    layout->addWidget(numberBox_);
    layout->addWidget(search);
    layout->addStretch();
    addRow(QStringLiteral("Copy From"), row);
    return numberBox_;
}

void DocumentHeaderForm::addCompanyBoxes(bool phones) { header_->addCompanyBoxes(phones); }

DocumentNumberBox* DocumentHeaderForm::addRaisedFor(RaisedFor raisedFor, const QString& given)
{
    // Stored before anything else because the rows below and the button's handler, which runs much
    // later, read it from the member.
    raisedFor_ = std::move(raisedFor);
    raisedForTable_.openTables({raisedFor_.table}, m.DATALOCATION);
    auto* row = new QWidget(this);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    raisedForBox_ = new DocumentNumberBox(QStringLiteral("Code"), raisedFor_.label, row);
    QToolButton* search = searchButton(row, raisedFor_.searchName);
    connect(search, &QToolButton::clicked, this, [this] {
        // A fixed number cannot be replaced through the picker, and a kind without a picker has a
        // button that does nothing.
        if (!raisedFor_.pick || !raisedForBox_->isEnabled())
            return;
        const QString current = raisedForBox_->text().trimmed();
        const QString chosen =
            raisedFor_.pick(current.isEmpty() ? NothingChosenMarker : current,
                            header_->company() ? companyCode(header_->company()->text()) : QString(), this);
        if (chosen.trimmed().isEmpty())
            return;
        // Setting the text fills no other boxes. The focus is put here so that leaving the box
        // runs raisedForLeft, the same path as for a typed number.
        raisedForBox_->setText(withoutTrailingBlanks(chosen));
        raisedForBox_->setFocus();
    });
    layout->addWidget(raisedForBox_);
    layout->addWidget(search);
    layout->addStretch();
    addRow(raisedFor_.label, row);
    bind(raisedFor_.field, raisedForBox_);
    // A given number gets no leaving step, so nothing is filled from it here. fillFromRaisedFor
    // has no test for a disabled box and can be called for it.
    if (!given.trimmed().isEmpty()) {
        raisedForBox_->setText(withoutTrailingBlanks(given));
        raisedForBox_->setEnabled(false);
        QFont bold = raisedForBox_->font();
        bold.setBold(true);
        raisedForBox_->setFont(bold);
        search->hide();
    } else {
        // Installed after the box's own tidying step, so it runs before it; raisedForLeft
        // therefore reads and pads the number itself.
        whenLeft(raisedForBox_, [this] { raisedForLeft(); });
    }
    return raisedForBox_;
}

void DocumentHeaderForm::raisedForLeft()
{
    if (!raisedForBox_ || !raisedForBox_->isEnabled())
        return;
    // A refused entry is the box's own step to tell.
    const std::optional<QString> number = documentNumberEntry(raisedForBox_->text());
    if (!number || number->isEmpty())
        return;
    raisedForBox_->setText(*number);
    fillFromRaisedFor(raisedFor_.fills);
    if (header_->company())
        header_->company()->setFocus();
}

// An empty number is not looked up and counts as not found. In that case the table is moved past
// its last row, so the named fields are emptied rather than left with the values of an earlier
// document.
void DocumentHeaderForm::fillFromRaisedFor(const QStringList& fields)
{
    store::Table& documents = opened(raisedFor_.table);
    store::KeepPlace place(documents);
    documents.setOrder(raisedFor_.tag);
    // No such document: its fields read blank at end of file.
    const bool found = !raisedForBox_->text().isEmpty() && documents.seek(raisedForBox_->text());
    if (!found) {
        documents.bottom();
        documents.skip();
    }
    fillFrom(documents, fields);
    // The row passed on is the table itself at its current place, which is given up when this
    // method returns. The callback must copy what it wants to keep.
    if (raisedFor_.filled)
        raisedFor_.filled(found ? &documents : nullptr);
}

void DocumentHeaderForm::addWellAndField()
{
    bind(QStringLiteral("WELL"), addText(QStringLiteral("WELL"), QStringLiteral("Well No."), 30));
    bind(QStringLiteral("CFIELD"), addText(QStringLiteral("CFIELD"), QStringLiteral("Field/Region"), 30));
}

DateBox* DocumentHeaderForm::addDateRaised()
{
    dateRaised_ = addDate(QStringLiteral("DATERAISED"), QStringLiteral("DateRaised"), QStringLiteral("Date Raised"),
                          QStringLiteral("SCalendar"));
    return dateRaised_;
}

QLineEdit* DocumentHeaderForm::addRaisedBy()
{
    raisedBy_ = addText(QStringLiteral("RAISEDBY"), QStringLiteral("Raised By"), 10, true);
    selectOnEntry(raisedBy_);
    calendarOnF7(raisedBy_);
    bind(QStringLiteral("RAISEDBY"), raisedBy_, {.upperCase = true});
    return raisedBy_;
}

// Unlike the DocumentHeader method it calls, this one also binds the box, so the date is loaded
// and saved.
DateBox* DocumentHeaderForm::addDate(const QString& field, const QString& name, const QString& label,
                                     const QString& calendarName)
{
    DateBox* box = header_->addDate(name, label, calendarName);
    bind(field, box);
    return box;
}

QComboBox* DocumentHeaderForm::addStatus(const QList<CodeAndName>& statuses)
{
    auto* status = new QComboBox(this);
    status->setObjectName(QStringLiteral("Status"));
    for (const CodeAndName& each : statuses)
        status->addItem(each.name, each.code);
    addRow(QStringLiteral("Status"), status);
    // A stored code missing from the list shows no choice and is then read back as an empty
    // status.
    bind(
        QStringLiteral("STATUS"),
        [status](const store::Row& row) { status->setCurrentIndex(status->findData(row.text("STATUS"))); },
        [status]() -> store::Value {
            return status->currentIndex() < 0 ? QString() : status->currentData().toString();
        });
    if (adding())
        status->setCurrentIndex(0);
    return status;
}

QLineEdit* DocumentHeaderForm::addReference(const QString& field, const QString& name, const QString& label)
{
    QLineEdit* box = addText(name, label, 30);
    bind(field, box);
    return box;
}

QComboBox* DocumentHeaderForm::addCurrency() { return header_->addCurrency(); }

QPlainTextEdit* DocumentHeaderForm::addMemo(const QString& name, const QString& label)
{
    auto* box = new QPlainTextEdit(this);
    box->setObjectName(name);
    box->setTabChangesFocus(true);
    box->setMaximumHeight(box->fontMetrics().lineSpacing() * 4 + 12);
    addRow(label, box);
    bind(name.toUpper(), box, LineBreaks::CarriageReturns);
    return box;
}

// The pointer is kept, not owned. checked() tests line edits and drop-downs; a widget that is
// neither passes.
void DocumentHeaderForm::require(QWidget* box, const QString& label) { required_ << RequiredBox{box, label}; }

bool DocumentHeaderForm::checked()
{
    const QString what = (adding() ? "for the new " : "for the ") + document().word;
    for (const RequiredBox& each : std::as_const(required_)) {
        const QString message = "You Must Complete the '" + each.label + "' " + what;
        if (auto* line = qobject_cast<QLineEdit*>(each.box)) {
            if (!required(line, message))
                return false;
        } else if (auto* list = qobject_cast<QComboBox*>(each.box)) {
            // A code typed into a drop-down that takes one (a VAT band) fills it too.
            const bool typed = list->isEditable() && !list->currentText().trimmed().isEmpty();
            // A selected item whose code is blank counts as not filled, the same as no selection.
            if (!typed && (list->currentIndex() < 0 || list->currentData().toString().trimmed().isEmpty())) {
                refuse(message);
                list->setFocus();
                return false;
            }
        }
    }
    return true;
}

// All bound boxes are filled again, the unnamed ones with the value they just gave. A binding's
// reader and writer must therefore agree, or a box could change here without being named.
void DocumentHeaderForm::fillFrom(const store::Row& row, const QStringList& fields)
{
    fill(Overlaid(values(), row, fields));
}

// When editing, the header table must already stand on the wanted row: this fills the boxes from
// the current row and does not search for it.
void DocumentHeaderForm::startValues()
{
    store::Table& table = opened(document().headers);
    if (adding()) {
        if (numberBox_ && document().nextNumber)
            numberBox_->setText(document().nextNumber());
        if (dateRaised_)
            dateRaised_->setDate(platform::services().clock->today());
        if (raisedBy_)
            raisedBy_->setText(withoutTrailingBlanks(m.USERNAME));
    } else {
        fill(table);
        if (numberBox_) {
            numberBox_->setEnabled(false);
            numberBox_->setText(withoutTrailingBlanks(table.text("CODE")));
        }
        // The record number and the copy of the row are taken together while the table stands on
        // it. saveEdit hands both to gatherIfUnchanged, so altering either in between would spoil
        // the comparison; at end of file the number is 0.
        record_ = table.eof() ? 0 : table.recno();
        opened_ = table.scatter();
    }
    if (header_->company())
        header_->company()->setFocus();
}

// The rate has no box; it is worked out at each save from the currency and date then shown, so
// changing either changes the RATE stored. Without a date box an invalid date is passed to the
// rate lookup.
store::Values DocumentHeaderForm::headerValues() const
{
    store::Values row = values();
    if (header_->currencyBox())
        row.insert(QStringLiteral("RATE"), header_->rate(dateRaised_ ? dateRaised_->date() : QDate()));
    return row;
}

// The number is tidied before the checks, so an entry of zeros has become empty by the time a
// required number box is tested. When editing the number is fixed and this step is skipped.
bool DocumentHeaderForm::save()
{
    if (adding() && numberBox_ && !numberBox_->tidy())
        return false;
    if (!checked())
        return false;
    if (!adding())
        return saveEdit();
    const QString wanted = numberBox_ ? numberBox_->text() : document().nextNumber();
    return saveNew(wanted, headerValues());
}

// Returns true only after the commit, and number_ is set only then, so a refused save leaves it as
// it was. The tables taken are the header's first, then `alsoTables` in the order given.
bool DocumentHeaderForm::saveNew(const QString& wanted, const store::Values& row, const QStringList& alsoTables,
                                 const std::function<void(const QString& number)>& alsoWrite)
{
    store::Table& table = opened(document().headers);
    QList<store::Table*> written{&table};
    for (const QString& name : alsoTables)
        written << &opened(name);
    std::optional<NumberedDocument> saved;
    {
        // The header first: a failure between the two commits leaves a document without lines,
        // never lines under a number no document has.
        WriteTogether write(written);
        saved = appendNumberedDocument(table, document().headerTag, wanted, row);
        if (!saved) {
            refuse("No more " + document().word + " numbers are left - nothing was saved");
            return false;
        }
        // The number handed on is the one actually stored, not `wanted`. If 00000042 was taken and
        // 00000043 was used, lines written under `wanted` would join another document.
        if (alsoWrite)
            alsoWrite(saved->number);
        write.commit();
    }
    // Where the new header stands: the lines written under it may have moved nothing here.
    table.setOrder(document().headerTag);
    table.seek(saved->number);
    if (saved->renumbered && kind_.tellsRenumbering)
        refuse("Sorry - someone else has already raised " + document().withArticle()
               + " with that number\r\n\r\nThis one will be given the next available number");
    if (numberBox_)
        numberBox_->setText(saved->number);
    number_ = saved->number;
    return true;
}

// Answering No still saves the header, just without lines. The next number is fetched after the
// question, so the time the user takes to answer does not make it stale.
bool DocumentHeaderForm::saveNewTakingRemaining(const TakeRemaining& rule, const QString& asked)
{
    if (raisedForBox_ && raisedForBox_->isEnabled() && !raisedForBox_->tidy())
        return false;
    if (!checked())
        return false;
    const QString parent = raisedForBox_ ? fieldKey(raisedForBox_->text(), documentNumberWidth) : QString();
    const bool take =
        platform::askYesNo(QStringLiteral("Take Remaining Items"),
                           asked + (raisedForBox_ ? raisedForBox_->text() : QString()), platform::Icon::Exclamation);
    // The line table and the rule's link table are named here so that what takeRemaining writes is
    // committed with the header. The function captures by reference, which holds because saveNew
    // runs it before returning.
    return saveNew(document().nextNumber(), headerValues(), {document().lines, rule.link.table},
                   [&](const QString& number) {
                       if (take)
                           takeRemaining(rule, document(), number, parent);
                   });
}

// A row changed or deleted since startValues ends without commit, and `alsoWrite` is not run, so
// no lines are altered for a header that was refused.
bool DocumentHeaderForm::saveEdit(const QStringList& alsoTables, const std::function<void()>& alsoWrite)
{
    store::Table& table = opened(document().headers);
    QList<store::Table*> tables{&table};
    for (const QString& name : alsoTables)
        tables << &opened(name);
    GuardedWrite written;
    {
        WriteTogether write(tables);
        written = gatherIfUnchanged(table, record_, opened_, headerValues());
        if (written == GuardedWrite::Written) {
            if (alsoWrite)
                alsoWrite();
            write.commit();
        }
    }
    // The message waits until the block above has ended, so the write is not held open while the
    // user reads it.
    if (written != GuardedWrite::Written) {
        refuse("This " + document().word + " has been " + (written == GuardedWrite::Deleted ? "deleted" : "changed")
               + " at another workstation - nothing was saved");
        return false;
    }
    number_ = table.text("CODE");
    return true;
}
