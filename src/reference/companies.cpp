/*
 * Shows the customers or suppliers in a grid, with the current company's addresses, account
 * reference and contacts below it, and as a picker hands the choice back through m.
 * CompanyListTables opens or borrows the tables before the form is built. Moving to a company
 * makes refreshCompany() fill the boxes from its row, while refillWork() copies its contacts from
 * TVKCONT into TMPCONT, which the contacts grid shows. Contact changes therefore have to reach
 * TVKCONT, or the next refill loses them. The child forms learn the company from m.NAMEREF, which
 * is set before they open.
 */
#include "reference/companies.h"
#include "common/opentables.h"

#include "attachments/attachments.h"
#include "common/handover.h"
#include "common/text.h"
#include "platform/services.h"
#include "reference/codebox.h"
#include "store/keepplace.h"
#include "store/registry.h"

#include <QFocusEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QVBoxLayout>

namespace {

const QString Contacts = QStringLiteral("TVKCONT");
const QString Work = QStringLiteral("TMPCONT");

// What the two lists differ in beyond their tables.
struct ListDifferences {
    QString form;
    QString caption;
    QString referenceHeader;
    QString attachmentKind;
    QString accounts;  // the accounting package's accounts: TVKSALES, TVKPURCH
    QString accountName;  // CUSNAME, SUPNAME
    QString selectCompany;
};

// Both sets are static, so the reference returned stays valid after the call.
const ListDifferences& differences(CompanyKind kind)
{
    static const ListDifferences customers{"CUSTOMERS", "Customers", "Sage Ref.",      "CUS",
                                           "TVKSALES",  "CUSNAME",   "Select Customer"};
    static const ListDifferences suppliers{"SUPPLIERS", "Suppliers", "Sage Ref",       "SUP",
                                           "TVKPURCH",  "SUPNAME",   "Select Supplier"};
    return kind == CompanyKind::Customer ? customers : suppliers;
}

QList<GridColumn> companyColumns(CompanyKind kind)
{
    const CompanyTables& tables = companyTables(kind);
    return {
        {"CODE", "Ref.", 80},
        {tables.nameField, tables.nameLabel, 230},
        {"SELF", "Self", 45, true, {}, Qt::AlignCenter},
        {"SAGEREF", differences(kind).referenceHeader, 80, true, {}, Qt::AlignLeft | Qt::AlignVCenter, {}, true},
    };
}

QPlainTextEdit* addressBox(const QString& name, QWidget* parent)
{
    auto* box = new QPlainTextEdit(parent);
    box->setObjectName(name);
    box->setReadOnly(true);
    box->setTabChangesFocus(true);
    box->setMaximumHeight(box->fontMetrics().height() * 6);
    return box;
}

// A label above its box.
QWidget* labelled(const QString& label, QWidget* box, QWidget* parent)
{
    auto* part = new QWidget(parent);
    auto* layout = new QVBoxLayout(part);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* caption = new QLabel(accessKeys(label), part);
    // The buddy makes the label's access key move the focus to the box.
    caption->setBuddy(box);
    layout->addWidget(caption);
    layout->addWidget(box);
    // The stretch takes the spare height, so a low box stays right under its label beside taller
    // neighbours.
    layout->addStretch();
    return part;
}

}  // namespace

CompanyListTables::CompanyListTables(CompanyKind kind)
{
    // Borrows the table if the caller has it open, and opens it otherwise. The KeepPlace is made
    // before setOrder(), so it keeps the caller's state and not the list's.
    auto use = [this](const QString& name, const QString& order) {
        if (store::Table* callers = store::tables().find(name))
            callers_.push_back(std::make_unique<store::KeepPlace>(*callers));
        else
            openedHere_.openTables({name}, m.DATALOCATION);
        store::tables().get(name).setOrder(order);
    };
    use(Contacts, "TVKCONT1");
    use(differences(kind).accounts, "SAGEREF");
    use("TVKATTS", "TVKATTS1");
    // The work table is this list's own, whoever left one open.
    store::tables().close(Work);
    makeTMPCONT();
    store::tables().open(m.TEMPDIR, Work, {}, store::Access::Exclusive).setOrder(Work);
    const CompanyTables& tables = companyTables(kind);
    use(tables.table, tables.tag);
    companies_ = &opened(tables.table);
}

// The callers' places are put back first, while the tables are open. TMPCONT was opened outside
// openedHere_, so it has to be closed by name.
CompanyListTables::~CompanyListTables()
{
    callers_.clear();
    openedHere_.closeTables();
    store::tables().close(Work);
}

// CompanyListTables has to be the first base, because companies() is an argument of ListForm. The
// mode is read from the hand-over variable here, once: blanking that variable further down does
// not turn a picker into a plain list.
CompanyList::CompanyList(CompanyKind kind, QWidget* parent)
    : CompanyListTables(kind), ListForm(differences(kind).form, differences(kind).caption, differences(kind).caption,
                                        companies(), companyColumns(kind), parent),
      kind_(kind), picker_(!nothingChosen(m.*companyTables(kind).handOver))
{
    grid()->setObjectName("Grid1");
    addGridLabel("\\<Grid");

    auto* part = new QWidget(this);
    auto* body = new QVBoxLayout(part);
    body->setContentsMargins(0, 0, 0, 0);

    invoiceAddress_ = addressBox("InvAddress", part);
    deliveryAddress_ = addressBox("DelAddress", part);
    reference_ = new CodeBox("SageRef", 8, part);
    {
        // The block ends the KeepPlace as soon as the drop-down list is filled, which returns the
        // accounts table to its place.
        store::Table& accounts = opened(differences(kind).accounts);
        store::KeepPlace place(accounts);
        accounts.forEach([&](const store::Row& row) {
            reference_->addCode(withoutTrailingBlanks(row.text("SAGEREF")),
                                withoutTrailingBlanks(row.text(differences(kind).accountName)));
            return true;
        });
    }
    auto* addresses = new QHBoxLayout;
    addresses->addWidget(labelled("Invoice Address", invoiceAddress_, part), 2);
    addresses->addWidget(labelled("Delivery Address", deliveryAddress_, part), 2);
    addresses->addWidget(labelled("\\<Sage Ref:", reference_, part), 1);
    body->addLayout(addresses);

    addBelowGrid(part);
    contactLines_ = addLines("Grid2", "Contacts", opened(Work),
                             {{"CODE", "Code", 80},
                              {"CONTACT", "Contact Name", 200},
                              {"TELNO", "Telno", 120},
                              {"EMAIL", "Email", 200},
                              {"MOBNO", "Mobno", 120}},
                             [this] { refillWork(); });
    contacts_ = contactLines_->grid();
    needsRow(contactLines_->addButton(
        "AddContact", "\\<Add", [this] { addContact(); }, LinesAfter::Reread));
    needsRow(contactLines_->addButton(
        "EditContact", "\\<Edit", [this] { editContact(); }, LinesAfter::Reread));
    needsRow(contactLines_->addButton(
        "DeleteContact", "\\<Delete ", [this] { deleteContact(); }, LinesAfter::Reread));
    selectContact_ = formButton(this, "SelectContact", "Select Contact", [this] { selectContact(); });
    contactLines_->addToRow(selectContact_, true);

    auto* findPart = new QWidget(this);
    auto* findRow = new QHBoxLayout(findPart);
    findRow->setContentsMargins(0, 0, 0, 0);
    find_ = new QLineEdit(findPart);
    find_->setObjectName("FindComp");
    find_->setMaxLength(8);
    find_->setMaximumWidth(find_->fontMetrics().horizontalAdvance("MMMMMMMMMM") + 16);
    forceCapitals(find_);
    selectOnEntry(find_);
    findRow->addWidget(find_);
    findRow->addWidget(formButton(this, "Find", "\\<Find...", [this] { find(); }));
    findRow->addStretch();
    addBelowGrid(findPart);

    addButton("Add", "\\<Add", [this] { addCompany(); });
    addButton("Edit", "\\<Edit", [this] { editCompany(); });
    needsRow(addButton("Delete", "\\<Delete ", [this] { deleteCompany(); }));
    attachments_ = addButton("Attachments", "Attachments", [this] { showAttachments(); });
    needsRow(attachments_);
    needsRow(reference_);
    // Only a double click on column 0 or 1, the code or the name, chooses the company; columns 2
    // and 3 hold the Self flag and the reference.
    QPushButton* selectCompanyButton =
        addPicker({.name = "SelectCompany",
                   .caption = differences(kind).selectCompany,
                   .select = [this] { return selectCompany(); },
                   .doubleClickSelects = [](const QModelIndex& index) { return index.column() < 2; }});
    selectCompanyButton->setVisible(picker_);
    // Connected only now because refreshCompany() uses the address boxes, the reference box, the
    // attachments button and the contact button, which must all exist by then.
    onRowChanged([this] { refreshCompany(); });
    // The keyboard takes the boxes, then the buttons in the order the list gives them.
    setTabSequence({grid(), invoiceAddress_, deliveryAddress_, reference_, contacts_, find_,
                    findChild<QPushButton*>("Find"), findChild<QPushButton*>("Add"), findChild<QPushButton*>("Edit"),
                    findChild<QPushButton*>("Delete"), findChild<QPushButton*>("AddContact"),
                    findChild<QPushButton*>("EditContact"), findChild<QPushButton*>("DeleteContact"), attachments_,
                    selectCompanyButton, selectContact_});

    // The selection model belongs to the grid's present model. Qt makes a new one when a view is
    // given another model, and this connection would not follow.
    connect(contacts_->selectionModel(), &QItemSelectionModel::currentChanged, this, [this] { contactRowChanged(); });
    // Needs no test of the mode here, as selectContact() does nothing in a plain list.
    connect(contacts_, &QAbstractItemView::doubleClicked, this, [this] { selectContact(); });
    grid()->installEventFilter(this);
    contacts_->installEventFilter(this);
    reference_->installEventFilter(this);

    store::Table& list = table();
    // A reference, so the assignment below changes the variable in m itself. A code that is not in
    // the table is replaced by eight blanks, so that leaving without a choice does not hand the
    // unknown code back to the caller.
    QString& handOver = m.*companyTables(kind).handOver;
    if (!picker_) {
        list.top();
    } else if (!list.seek(paddedCode(handOver))) {
        list.top();
        handOver = QString(8, u' ');
    }
    find_->clear();
    redraw();
}

CompanyList::~CompanyList() = default;

// Watches the focus without consuming it: the base class still decides what becomes of the event.
// Entering either grid brings what depends on its row up to date, and leaving the reference box
// stores the reference.
bool CompanyList::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut) {
        // Moving to another window or opening the drop-down list is not leaving the box.
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        const bool withinForm = reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason;
        if (withinForm && event->type() == QEvent::FocusIn && watched == grid())
            refreshCompany();
        else if (withinForm && event->type() == QEvent::FocusIn && watched == contacts_)
            contactRowChanged();
        else if (withinForm && event->type() == QEvent::FocusOut && watched == reference_)
            referenceLeft();
    }
    return ListForm::eventFilter(watched, event);
}

// Only displays: setCode() changes the box's text, and nothing is stored until referenceLeft()
// runs.
void CompanyList::refreshCompany()
{
    const store::Table& companies = table();
    const QString code = companies.text("CODE");
    invoiceAddress_->setPlainText(companies.text("INVADDRESS"));
    deliveryAddress_->setPlainText(companies.text("DELADDRESS"));
    reference_->setCode(withoutTrailingBlanks(companies.text("SAGEREF")));
    // hasCompany() comes first so that an empty list looks up no attachments.
    const bool attached = hasCompany() && attachments::hasAttachments(differences(kind_).attachmentKind, code);
    attachments_->setText(attached ? "Attachments *" : "Attachments");
    contactRowChanged();
}

// Without a company the work table is emptied, or the contacts of the company shown before would
// stay in the grid.
void CompanyList::refillWork()
{
    if (hasCompany())
        refillContacts(opened(Work), opened(Contacts), companyTables(kind_).contactType, table().text("CODE"));
    else
        opened(Work).zap();
}

// The button shows only in a picker and works only when the current contact row has a code.
void CompanyList::contactRowChanged()
{
    selectContact_->setVisible(picker_);
    selectContact_->setEnabled(picker_ && !nothingChosen(opened(Work).text("CODE")));
}

// Hands over the company alone, and changes nothing in a plain list. For a customer the contact is
// cleared, so that a contact of the customer chosen earlier is not left beside the new one.
bool CompanyList::selectCompany()
{
    if (!picker_)
        return false;
    m.*companyTables(kind_).handOver = table().text("CODE");
    // A supplier chosen alone leaves the caller's contact as it was.
    if (kind_ == CompanyKind::Customer)
        m.CONTACT = "";
    return true;
}

// Hands over the company and the contact together, for suppliers as well as customers, and closes
// the form itself.
void CompanyList::selectContact()
{
    const QString contact = opened(Work).text("CODE");
    if (!picker_ || nothingChosen(contact))
        return;
    m.*companyTables(kind_).handOver = table().text("CODE");
    m.CONTACT = contact;
    accept();
}

void CompanyList::find()
{
    const QString start = withoutTrailingBlanks(find_->text().toUpper());
    store::Table& companies = table();
    const std::int64_t current = companies.recno();
    // An empty box goes to the first company, which counts as found unless the list is empty.
    // Otherwise the text is sought without padding, as the start of a code, where the constructor
    // pads to seek a whole one.
    const bool found = start.isEmpty() ? (companies.top(), !companies.eof()) : companies.seek(start);
    if (!found) {
        // Nothing matches: the company that was current stays current.
        if (current <= companies.recordCount())
            companies.go(current);
        return;
    }
    redraw();
    // Returns to the box, so another code can be typed straight away.
    find_->setFocus();
}

// m.NAMEREF goes in as the current company's code and comes out as the code saved. The seek at the
// end therefore lands on the new company, or on the earlier one if nothing was saved. It depends
// on the code order, which is set again just before.
void CompanyList::addCompany()
{
    m.NAMEREF = table().text("CODE");
    CompanyForm form(kind_, true, this);
    openChild(form);
    table().setOrder(companyTables(kind_).tag);
    table().seek(paddedCode(m.NAMEREF));
    redraw();
}

void CompanyList::editCompany()
{
    m.NAMEREF = table().text("CODE");
    openChild<CompanyForm>(kind_, false);
}

// The contact key sought here stops after the company's code, so one contact with whatever code is
// enough to refuse the delete. The list is redrawn after a refusal too.
void CompanyList::deleteCompany()
{
    if (!hasCompany())
        return;
    if (platform::askYesNo("Delete", "Delete Company", platform::Icon::Exclamation)) {
        // Only contacts stand in the way: documents and attachments naming the company do not.
        if (opened(Contacts).seek(companyTables(kind_).contactType + table().text("CODE")))
            platform::tell("Problem", "Unable to delete because Contacts exist");
        else
            removeKeepingNeighbour(table());
        redraw();
    }
    grid()->setFocus();
}

void CompanyList::addContact()
{
    if (!hasCompany())
        return;
    m.NAMEREF = table().text("CODE");
    ContactForm form(kind_, true, this);
    // Lets the contacts grid follow a change while the form is still open, without waiting for it
    // to close.
    form.whenChanged([this] { contactLines_->reread(); });
    form.exec();
}

void CompanyList::editContact()
{
    if (!hasCompany())
        return;
    m.NAMEREF = table().text("CODE");
    ContactForm(kind_, false, this).exec();
}

void CompanyList::deleteContact()
{
    if (!hasCompany())
        return;
    store::Table& work = opened(Work);
    if (platform::askYesNo("Delete", "Delete Contact", platform::Icon::Exclamation) && !work.eof()) {
        store::Table& contacts = opened(Contacts);
        // The whole key, contact type, company code and contact code, reaches the one record in
        // TVKCONT. The row in TMPCONT goes as well, even if the seek finds nothing, so the grid
        // does not keep showing it.
        if (contacts.seek(companyTables(kind_).contactType + table().text("CODE") + work.text("CODE")))
            contacts.remove();
        removeKeepingNeighbour(work);
    }
}

void CompanyList::showAttachments()
{
    if (!hasCompany())
        return;
    openChild([this] { attachments::showAttachments(differences(kind_).attachmentKind, table().text("CODE")); });
}

// The reference is stored as it stands in the box, whether or not an account has it; the account
// only supplies a name. With a blank company name, a reference that matches an account brings in
// that account's name, while a name already entered is never replaced.
void CompanyList::referenceLeft()
{
    if (!hasCompany())
        return;
    store::Table& companies = table();
    const QString reference = reference_->code();
    companies.put("SAGEREF", reference);
    const QString nameField = companyTables(kind_).nameField;
    store::Table& accounts = opened(differences(kind_).accounts);
    {
        // The seek moves the accounts table, and the KeepPlace brings it back at the end of the
        // block.
        store::KeepPlace place(accounts);
        if (accounts.seek(paddedCode(reference)) && companies.text(nameField).trimmed().isEmpty())
            companies.put(nameField, accounts.text(differences(kind_).accountName));
    }
    // The reference and the name are both columns of the grid, which would otherwise go on showing
    // the old values.
    grid()->refresh();
}
