/*
 * Keeps contacts in two tables: TVKCONT holds those of all companies, and TMPCONT is a work copy
 * of one company's, which the picker lists. makeTMPCONT must run before a picker is constructed,
 * since PickerTables opens the work table without filling it. Saving and deleting change TVKCONT
 * first and then repeat the change in TMPCONT, so the list need not be rebuilt. The company itself
 * comes from the current row of the caller's company table, which must stay put while picker and
 * forms are open.
 */
#include "reference/contacts.h"
#include "common/opentables.h"

#include "common/handover.h"
#include "common/text.h"
#include "platform/services.h"
#include "reference/codebox.h"
#include "reference/history.h"
#include "store/keepplace.h"
#include "store/registry.h"
#include "store/transaction.h"

#include <QPlainTextEdit>

namespace {

const QString Contacts = QStringLiteral("TVKCONT");
const QString Work = QStringLiteral("TMPCONT");

}  // namespace

// Both sets are built once, on first use, and last as long as the program, so callers may keep the
// reference. The last member is a pointer to a member, read as m.*handOver.
const CompanyTables& companyTables(CompanyKind kind)
{
    static const CompanyTables customers{"TVKCUST",       "TVKCUST1", "CUSTNAME",
                                         "Customer Name", "CU",       &ProgramVariables::CLIENT};
    static const CompanyTables suppliers{"TVKSUPP",       "TVKSUPP1", "SUPPNAME",
                                         "Supplier Name", "SU",       &ProgramVariables::SUPPLIER};
    return kind == CompanyKind::Customer ? customers : suppliers;
}

// "AB" becomes "AB" and six blanks. Keys are columns joined end to end, so an unpadded code would
// shift whatever follows it.
QString paddedCode(const QString& code) { return fieldKey(code, 8); }

void makeTMPCONT(CompanyKind kind, const QString& company)
{
    // Made before the company is looked at, so that a picker opened without one still finds a
    // table, an empty one.
    makeHistoryTable(Contacts, Work, {"CTYPE", "REFNO", "CODE"});
    if (nothingChosen(company))
        return;
    // These handles are local and go when the function returns, which leaves TMPCONT free for the
    // picker's own exclusive open.
    store::Table work = store::Table::open(m.TEMPDIR, Work, store::Access::Exclusive);
    work.setOrder(Work);
    store::Table contacts = store::Table::open(m.DATALOCATION, Contacts);
    refillContacts(work, contacts, companyTables(kind).contactType, company);
}

void refillContacts(store::Table& work, store::Table& contacts, const QString& type, const QString& company)
{
    work.zap();
    // The leading part of the contact key: type "CU" and company "SMITH" give "CUSMITH" and three
    // blanks, ten characters. Seeking it finds the company's first contact.
    const QString key = type + paddedCode(company);
    {
        // Holds the caller's place in the contacts table, since the order change and the scan
        // below move it.
        store::KeepPlace place(contacts);
        contacts.setOrder("TVKCONT1");
        store::Transaction transaction(work);
        if (contacts.seek(key))
            contacts.scan([&](const store::Row& row) {
                // The columns are compared at full width, trailing blanks included, which is why
                // the key is padded. The first other company ends the scan.
                if (row.text("CTYPE") + row.text("REFNO") != key)
                    return false;
                work.append(contacts.scatter());
                return true;
            });
        transaction.commit();
    }
    // Appending leaves the table on the last row added, so it is moved to the first in code order.
    work.top();
}

QString formCaption(CompanyKind kind, bool adding, const QString& what)
{
    return QString(adding ? "Adding " : "Editting ") + (kind == CompanyKind::Customer ? "Customer " : "Supplier ")
           + what;
}

ContactForm::ContactForm(CompanyKind kind, bool adding, QWidget* parent)
    : EditForm(adding ? FormMode::Adding : FormMode::Editing,
               QString(adding ? "ADD" : "EDIT") + (kind == CompanyKind::Customer ? "CUSTCONT" : "SUPPCONT"),
               formCaption(kind, adding, "Contact Details"), formCaption(kind, adding, "Contact Details"),
               adding ? "\\<Save & Stop" : "\\<Save Changes", parent),
      kind_(kind)
{
    const CompanyTables& tables = companyTables(kind);
    QLineEdit* companyCode = addFixed("NameRef", "Ref. Code");
    QLineEdit* companyName = addFixed(tables.nameField, tables.nameLabel);
    code_ = addText("Code", "Contact Code", 8, true);
    // The code identifies the row being edited, so it is shown but cannot be typed in or reached
    // with Tab.
    if (!adding) {
        code_->setReadOnly(true);
        code_->setFocusPolicy(Qt::NoFocus);
    }
    bind("CODE", code_, {.upperCase = true});
    bind("CONTACT", addText("Contact", "Contact Name", 30, true), {.upperCase = true});
    bind("TELNO", addText("TelNo", "Tel No.", 30, true), {.upperCase = true});
    bind("EMAIL", addText("EMail", "EMail", 50));
    bind("MOBNO", addText("MobNo", "Mob No.", 30, true), {.upperCase = true});
    for (QLineEdit* box : findChildren<QLineEdit*>())
        if (!box->isReadOnly())
            selectOnEntry(box);
    auto* address = new QPlainTextEdit(this);
    address->setObjectName("Address");
    address->setTabChangesFocus(true);
    addRow("Address", address);
    bind("ADDRESS", address);
    if (adding)
        placeBeforeSave(addSaveAndContinue());

    // The company shown is the row its table stands on, the same row the save takes the company
    // code from.
    const store::Table& company = opened(tables.table);
    companyCode->setText(withoutTrailingBlanks(company.text("CODE")));
    companyName->setText(withoutTrailingBlanks(company.text(tables.nameField)));
    // A new contact starts as a copy of the current one; with none every box is blank.
    fill(opened(Work));
    (adding ? code_ : findChild<QLineEdit*>("Contact"))->setFocus();
}

bool ContactForm::save()
{
    if (code_->text().trimmed().isEmpty()) {
        platform::tell("Error", "Contact Ref. Must Be Entered");
        if (adding())
            code_->setFocus();
        return false;
    }
    const CompanyTables& tables = companyTables(kind_);
    const QString type = tables.contactType;
    const QString company = opened(tables.table).text("CODE");
    const QString code = code_->text().toUpper();
    store::Table& contacts = opened(Contacts);
    // Declared outside the block so that the written values outlive the place keeper, which ends
    // before TMPCONT is touched.
    std::optional<store::Values> saved;
    {
        store::KeepPlace place(contacts);
        contacts.setOrder("TVKCONT1");
        // The full key has 18 characters: two for the type, eight for the company and eight for
        // the contact. The type and company have no bound boxes, so they are supplied here with
        // the upper-cased code.
        saved = keyedWrite({contacts,
                            type + paddedCode(company) + paddedCode(code),
                            values({"CODE"}),
                            {{"CTYPE", type}, {"REFNO", company}, {"CODE", code}}},
                           {"Contact Ref. Already Exists", "Contact Ref. has been deleted"});
    }
    // Nothing was written, so TMPCONT is left alone and still matches TVKCONT.
    if (!saved)
        return false;
    store::Table& work = opened(Work);
    // An edit overwrites the current work row, so TMPCONT must still stand on the contact the form
    // was filled from.
    if (adding())
        work.append(*saved);
    else
        work.gather(*saved);
    return true;
}

// As the picker's first base class this is constructed before ListForm, so work() can already be
// passed to the ListForm constructor.
PickerTables::PickerTables() : work_(&store::tables().open(m.TEMPDIR, Work, {}, store::Access::Exclusive))
{
    work_->setOrder(Work);
    // A caller's open TVKCONT is shared and its place remembered; otherwise the table is opened
    // here and closed again by the destructor.
    if (store::Table* callers = store::tables().find(Contacts))
        callersContacts_ = std::make_unique<store::KeepPlace>(*callers);
    else
        contactsOpenedHere_.openTables({Contacts}, m.DATALOCATION);
    opened(Contacts).setOrder("TVKCONT1");
}

PickerTables::~PickerTables()
{
    // The place keeper refers to an open table, so it is released before any table is closed. Left
    // to itself it would go only after this body.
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
    addPicker({.select = [this] { return select(); }});
    QPushButton* add = addButton("AddContact", "\\<Add", [this] { addContact(); });
    QPushButton* edit = addButton("EditContact", "\\<Edit", [this] { editContact(); });
    addButton("DeleteContact", "\\<Delete ", [this] { deleteContact(); });

    const CompanyTables& tables = companyTables(kind);
    const QString contact = m.CONTACT;
    // Starts on the contact the caller handed over. With none chosen, or one this company does not
    // have, it starts on the first row.
    if (nothingChosen(contact)
        || !work().seek(tables.contactType + paddedCode(m.*tables.handOver) + paddedCode(contact)))
        work().top();
    add->setEnabled(hasCompany());
    edit->setEnabled(hasCompany());
    redraw();
}

ContactPicker::~ContactPicker() = default;

bool ContactPicker::hasCompany() const { return !opened(companyTables(kind_).table).eof(); }

bool ContactPicker::select()
{
    const QString code = work().text("CODE");
    // With a blank code nothing is selected and m.CONTACT keeps the caller's value.
    if (nothingChosen(code))
        return false;
    m.CONTACT = code;
    return true;
}

void ContactPicker::addContact()
{
    if (!hasCompany())
        return;
    m.NAMEREF = opened(companyTables(kind_).table).text("CODE");
    openChild<ContactForm>(kind_, true);
}

void ContactPicker::editContact()
{
    if (!hasCompany())
        return;
    m.NAMEREF = opened(companyTables(kind_).table).text("CODE");
    openChild<ContactForm>(kind_, false);
}

void ContactPicker::deleteContact()
{
    if (platform::askYesNo("Delete", "Delete Contact", platform::Icon::Exclamation) && !work().eof()) {
        const CompanyTables& tables = companyTables(kind_);
        store::Table& contacts = opened(Contacts);
        // The work row's code is a full-width column and needs no padding. The seek relies on the
        // order set by PickerTables. The work row is removed even if TVKCONT no longer has the
        // contact.
        if (contacts.seek(tables.contactType + paddedCode(opened(tables.table).text("CODE")) + work().text("CODE")))
            contacts.remove();
        removeKeepingNeighbour(work());
    }
    redraw();
}
