#include "reference/contacts.h"

#include "platform/services.h"
#include "reference/codebox.h"
#include "common/text.h"
#include "common/handover.h"
#include "reference/history.h"
#include "store/keepplace.h"
#include "store/registry.h"
#include "store/transaction.h"

#include <QPlainTextEdit>

namespace {

const QString Contacts = QStringLiteral("TVKCONT");
const QString Work = QStringLiteral("TMPCONT");

store::Table& opened(const QString& alias) { return store::tables().get(alias); }

}  // namespace

const CompanyTables& companyTables(CompanyKind kind)
{
    static const CompanyTables customers{"TVKCUST", "TVKCUST1", "CUSTNAME", "Customer Name", "CU", &ProgramVariables::CLIENT};
    static const CompanyTables suppliers{"TVKSUPP", "TVKSUPP1", "SUPPNAME", "Supplier Name", "SU", &ProgramVariables::SUPPLIER};
    return kind == CompanyKind::Customer ? customers : suppliers;
}

QString paddedCode(const QString& code) { return fieldKey(code, 8); }

void makeTMPCONT(CompanyKind kind, const QString& company)
{
    makeHistoryTable(Contacts, Work, {"CTYPE", "REFNO", "CODE"});
    if (nothingChosen(company))
        return;
    store::Table work = store::Table::open(m.TEMPDIR, Work, store::Access::Exclusive);
    work.setOrder(Work);
    store::Table contacts = store::Table::open(m.DATALOCATION, Contacts);
    refillContacts(work, contacts, companyTables(kind).contactType, company);
}

void refillContacts(store::Table& work, store::Table& contacts, const QString& type, const QString& company)
{
    work.zap();
    const QString key = type + paddedCode(company);
    {
        store::KeepPlace place(contacts);
        contacts.setOrder("TVKCONT1");
        store::Transaction transaction(work);
        if (contacts.seek(key))
            contacts.scan([&](const store::Row& row) {
                if (row.text("CTYPE") + row.text("REFNO") != key)
                    return false;
                work.append(contacts.scatter());
                return true;
            });
        transaction.commit();
    }
    work.top();
}

QString formCaption(CompanyKind kind, bool adding, const QString& what)
{
    return QString(adding ? "Adding " : "Editting ") + (kind == CompanyKind::Customer ? "Customer " : "Supplier ") +
           what;
}

ContactForm::ContactForm(CompanyKind kind, bool adding, QWidget* parent)
    : EditForm(QString(adding ? "ADD" : "EDIT") + (kind == CompanyKind::Customer ? "CUSTCONT" : "SUPPCONT"),
               formCaption(kind, adding, "Contact Details"), formCaption(kind, adding, "Contact Details"), adding ? "\\<Save & Stop" : "\\<Save Changes", parent),
      kind_(kind), adding_(adding), address_(new QPlainTextEdit(this))
{
    const CompanyTables& tables = companyTables(kind);
    QLineEdit* companyCode = addFixed("NameRef", "Ref. Code");
    QLineEdit* companyName = addFixed(tables.nameField, tables.nameLabel);
    code_ = addText("Code", "Contact Code", 8, true);
    if (!adding) {
        code_->setReadOnly(true);
        code_->setFocusPolicy(Qt::NoFocus);
    }
    name_ = addText("Contact", "Contact Name", 30, true);
    telephone_ = addText("TelNo", "Tel No.", 30, true);
    email_ = addText("EMail", "EMail", 50);
    mobile_ = addText("MobNo", "Mob No.", 30, true);
    for (QLineEdit* box : {code_, name_, telephone_, email_, mobile_})
        selectOnEntry(box);
    address_->setObjectName("Address");
    address_->setTabChangesFocus(true);
    addRow("Address", address_);
    if (adding) {
        QPushButton* more = addButton("CONTINUE", "Save & \\<Continue Adding", [this] {
            if (save()) {
                code_->setFocus();
                code_->selectAll();
            }
        });
        setTabOrder(address_, more);
        setTabOrder(more, saveButton());
    } else {
        setTabOrder(address_, saveButton());
    }

    const store::Table& company = opened(tables.table);
    companyCode->setText(shown(company.text("CODE")));
    companyName->setText(shown(company.text(tables.nameField)));
    // A new contact starts as a copy of the current one; with none every box is blank.
    const store::Table& work = opened(Work);
    code_->setText(shown(work.text("CODE")));
    name_->setText(shown(work.text("CONTACT")));
    telephone_->setText(shown(work.text("TELNO")));
    email_->setText(shown(work.text("EMAIL")));
    mobile_->setText(shown(work.text("MOBNO")));
    address_->setPlainText(work.text("ADDRESS"));
    (adding ? code_ : name_)->setFocus();
}

bool ContactForm::save()
{
    if (code_->text().trimmed().isEmpty()) {
        platform::tell("Error", "Contact Ref. Must Be Entered");
        if (adding_)
            code_->setFocus();
        return false;
    }
    const CompanyTables& tables = companyTables(kind_);
    const QString type = tables.contactType;
    const QString company = opened(tables.table).text("CODE");
    store::Values boxes{{"CONTACT", name_->text().toUpper()},
                        {"TELNO", telephone_->text().toUpper()},
                        {"EMAIL", email_->text()},
                        {"MOBNO", mobile_->text().toUpper()},
                        {"ADDRESS", address_->toPlainText()}};
    store::Table& contacts = opened(Contacts);
    store::Values saved;
    {
        store::KeepPlace place(contacts);
        contacts.setOrder("TVKCONT1");
        // The key test and the write run whole against other workstations.
        store::Transaction transaction(contacts);
        const bool found = contacts.seek(type + paddedCode(company) + paddedCode(code_->text().toUpper()));
        if (found != adding_) {
            if (adding_) {
                boxes.insert("CTYPE", type);
                boxes.insert("REFNO", company);
                boxes.insert("CODE", code_->text().toUpper());
                contacts.append(boxes);
            } else {
                contacts.gather(boxes);
            }
            saved = contacts.scatter();
            transaction.commit();
        }
    }
    if (saved.isEmpty()) {
        platform::tell("Error", adding_ ? "Contact Ref. Already Exists" : "Contact Ref. has been deleted");
        return false;
    }
    store::Table& work = opened(Work);
    if (adding_)
        work.append(saved);
    else
        work.gather(saved);
    if (parentWidget())
        if (auto* contactGrid = parentWidget()->findChild<Grid*>("Grid2"))
            contactGrid->refresh();
    return true;
}

PickerTables::PickerTables()
    : work_(&store::tables().open(m.TEMPDIR, Work, {}, store::Access::Exclusive))
{
    work_->setOrder(Work);
    if (store::Table* callers = store::tables().find(Contacts))
        callersContacts_ = std::make_unique<store::KeepPlace>(*callers);
    else
        contactsOpenedHere_.openTables({Contacts}, m.DATALOCATION);
    opened(Contacts).setOrder("TVKCONT1");
}

PickerTables::~PickerTables()
{
    callersContacts_.reset();
    contactsOpenedHere_.closeTables();
    store::tables().close(Work);
}

ContactPicker::ContactPicker(CompanyKind kind, QWidget* parent)
    : ListForm(kind == CompanyKind::Customer ? "CUSTCONTACTS" : "SUPPCONTACTS",
               kind == CompanyKind::Customer ? "Customer Contacts" : "Supplier Contacts",
               kind == CompanyKind::Customer ? "Customer Contacts" : "Supplier Contacts", work(),
               {{"CODE", "Code", 80}, {"CONTACT", "Contact", 240}}, parent),
      kind_(kind)
{
    addButton("Select", "Select", [this] { select(); });
    addButton("AddContact", "\\<Add", [this] { addContact(); });
    addButton("EditContact", "\\<Edit", [this] { editContact(); });
    addButton("DeleteContact", "\\<Delete ", [this] { deleteContact(); });
    connect(grid(), &QAbstractItemView::doubleClicked, this, [this] { select(); });

    const CompanyTables& tables = companyTables(kind);
    const QString contact = m.CONTACT;
    if (nothingChosen(contact) || !work().seek(tables.contactType + paddedCode(m.*tables.handOver) + paddedCode(contact)))
        work().top();
    for (const char* name : {"AddContact", "EditContact"})
        findChild<QPushButton*>(name)->setEnabled(hasCompany());
    redraw();
}

ContactPicker::~ContactPicker() = default;

bool ContactPicker::hasCompany() const { return !opened(companyTables(kind_).table).eof(); }

void ContactPicker::select()
{
    const QString code = work().text("CODE");
    if (nothingChosen(code))
        return;
    m.CONTACT = code;
    accept();
}

void ContactPicker::addContact()
{
    if (!hasCompany())
        return;
    m.NAMEREF = opened(companyTables(kind_).table).text("CODE");
    openChild([this] {
        if (kind_ == CompanyKind::Customer)
            ADDCUSTCONT(this).exec();
        else
            ADDSUPPCONT(this).exec();
    });
}

void ContactPicker::editContact()
{
    if (!hasCompany())
        return;
    m.NAMEREF = opened(companyTables(kind_).table).text("CODE");
    openChild([this] {
        if (kind_ == CompanyKind::Customer)
            EDITCUSTCONT(this).exec();
        else
            EDITSUPPCONT(this).exec();
    });
}

void ContactPicker::deleteContact()
{
    if (platform::askYesNo("Delete", "Delete Contact", platform::Icon::Exclamation) && !work().eof()) {
        const CompanyTables& tables = companyTables(kind_);
        store::Table& contacts = opened(Contacts);
        if (contacts.seek(tables.contactType + paddedCode(opened(tables.table).text("CODE")) + work().text("CODE")))
            contacts.remove();
        removeKeepingNeighbour(work());
    }
    redraw();
}
