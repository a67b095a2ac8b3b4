// The customer and supplier lists in list and picker modes, and the company add and edit forms.

#include "companies_fixture.h"

#include "common/handover.h"
#include "reference/codebox.h"
#include "reference/companies.h"
#include "support/modal_driver.h"
#include "support/widgets.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

using companiestest::CompaniesTest;
using companiestest::Pictures;

namespace {

// Rows count from 0 in the order the grid displays, not by record number. Changing the current
// index is what makes the list follow with its contacts, boxes and buttons.
void select(Grid* grid, int row) { grid->setCurrentIndex(grid->gridModel()->index(row, 0)); }

using support::cell;

// Asks isHidden() because it reports the button's own state. isVisible() would be false for every
// button until the form itself is shown, and several tests look before show().
bool shownOn(QWidget* form, const QString& button) { return !support::child<QPushButton>(form, button)->isHidden(); }

// Replaces the whole text in one step, line breaks included, so nothing is left over from an
// earlier address.
void typeAddress(QWidget* form, const QString& name, const QString& text)
{
    support::child<QPlainTextEdit>(form, name)->setPlainText(text);
}

// Three customers and two suppliers with contacts, laid so that a wrong order or a wrong kind
// shows up in the results. ABC has contacts of both types, AB001 and B1 have none, and records are
// appended out of code order.
class CompanyListTest : public CompaniesTest {
protected:
    void SetUp() override
    {
        // The base step must come first. It also empties m.CLIENT and m.SUPPLIER, so a list built
        // with no further preparation opens in list mode and not as a picker.
        CompaniesTest::SetUp();
        // Appended as B1, AB001, ABC, while code order is AB001, ABC, B1. A list in record order
        // would therefore fail, and B1 is known to be record 1.
        for (const char* code : {"B1", "AB001", "ABC"})
            addCompany("TVKCUST", code, QString("Name of ") + code);
        // ZED goes in before AMY so that contacts listed in record order can be told from contacts
        // listed by code.
        addContact("CU", "ABC", "ZED", "ZED SMITH");
        addContact("CU", "ABC", "AMY", "AMY JONES");
        addContact("SU", "ABC", "SAM");  // a supplier's contact under the same code
        addCompany("TVKSUPP", "S1", "First Supplier");
        addCompany("TVKSUPP", "S2", "Second Supplier");
        addContact("SU", "S2", "PAT", "PAT LEE");
    }
    // Queues the replies ahead of the action that raises the messages. Call it after a Yes or No
    // that is due earlier, since the answers are meant in the order they were queued.
    void answerOk(int times)
    {
        for (int i = 0; i < times; ++i)
            world.messages.answer(platform::Answer::Ok);
    }
    // Gives the whole log since the test began, as "title: text". Tests with a loop note the size
    // beforehand and cut the list with mid() to see only their own messages.
    QStringList messages() const
    {
        QStringList shown;
        for (const platform::Message& message : world.messages.shown())
            shown << message.title + ": " + message.text;
        return shown;
    }
    // Works on a table opened for itself, so it can also stand in for another workstation deleting
    // a company while a list or form is open. A failed ASSERT leaves only this helper, and the
    // calling test runs on.
    void removeCompany(const QString& table, const QString& code)
    {
        store::Table companies = open(table);
        // The code order is named after its table, as in TVKCUST1 or TVKSUPP1. The seek for a code
        // on the next line depends on it.
        companies.setOrder(table + "1");
        ASSERT_TRUE(companies.seek(code));
        companies.remove();
    }
    // The company codes of the table in code order.
    QStringList codes(const QString& table) const
    {
        // Codes are trimmed, so tests compare with "ABC" and not with the eight-character field.
        QStringList found;
        store::Table companies = open(table);
        companies.setOrder(table + "1");
        companies.forEach([&](const store::Row& row) {
            found << row.text("CODE").trimmed();
            return true;
        });
        return found;
    }
};

// Covers opening without a code handed in: no Select buttons, the first company current, and the
// contact grid following the company grid.
TEST_F(CompanyListTest, ListModeShowsCompaniesInCodeOrderWithTheCurrentCompanysContacts)
{
    CUSTOMERS list;
    EXPECT_EQ(list.windowTitle(), "Customers");
    EXPECT_FALSE(list.pickerMode());
    EXPECT_FALSE(shownOn(&list, "SelectCompany"));
    EXPECT_FALSE(shownOn(&list, "SelectContact"));
    Grid* companies = list.grid();
    ASSERT_EQ(companies->gridModel()->rowCount(), 3);
    EXPECT_EQ(cell(companies, 0, 0), "AB001");  // byte order: digits before letters
    // Column 3 holds SAGEREF. Later tests read and write the reference through this column number.
    EXPECT_EQ(companies->gridModel()->headerData(3, Qt::Horizontal, Qt::DisplayRole), "Sage Ref.");
    // The list opens on AB001, which has no contacts, so an empty grid is right here.
    EXPECT_EQ(list.contacts()->gridModel()->rowCount(), 0);

    select(companies, 1);  // ABC: its two customer contacts, lowest code first, not the supplier's
    ASSERT_EQ(list.contacts()->gridModel()->rowCount(), 2);
    EXPECT_EQ(cell(list.contacts(), 0, 0), "AMY");
    EXPECT_EQ(cell(list.contacts(), 1, 1), "ZED SMITH");
    EXPECT_EQ(support::child<QPlainTextEdit>(&list, "InvAddress")->toPlainText(), "1 High Street");
    support::grabPng(&list, Pictures, "CUSTOMERS");

    // In list mode a double-click chooses nothing and the list stays open.
    list.show();
    // The signals are emitted directly, so the check does not depend on where the cells lie on the
    // screen.
    emit companies->doubleClicked(companies->gridModel()->index(1, 0));
    emit list.contacts()->doubleClicked(list.contacts()->gridModel()->index(0, 0));
    EXPECT_TRUE(list.isVisible());
    // Still the empty string from SetUp. A picker that was left without a choice would have put
    // eight blanks here.
    EXPECT_EQ(m.CLIENT, "");
}

// The list must fill TMPCONT for its own current company, whatever state the table is in
// beforehand.
TEST_F(CompanyListTest, TheListBuildsItsOwnWorkTable)
{
    // No TMPCONT left by a caller, then one left holding another company's contact.
    for (bool leftBefore : {false, true}) {
        // The pass without a table comes first, before the test itself has made one.
        SCOPED_TRACE(leftBefore ? "stale TMPCONT" : "no TMPCONT");
        if (leftBefore) {
            // The work table is made for supplier S2 and then given a row of type CU. That row has
            // the right type for a customer list, so only a full rebuild gets rid of it.
            makeTMPCONT(CompanyKind::Supplier, "S2");
            store::Table::open(m.TEMPDIR, "TMPCONT").append({{"CTYPE", "CU"}, {"CODE", "OLD"}});
        }
        CUSTOMERS list;
        select(list.grid(), 1);
        QStringList work;
        // Reads the program-wide TMPCONT that the list has open, not a second copy of it.
        store::tables().get("TMPCONT").forEach([&](const store::Row& row) {
            work << row.text("CTYPE") + row.text("REFNO").trimmed() + "/" + row.text("CODE").trimmed();
            return true;
        });
        // ABC is row 1. Its customer contacts remain, lowest code first, and OLD, S2's contacts
        // and the supplier contact SAM are all absent.
        EXPECT_EQ(work, (QStringList{"CUABC/AMY", "CUABC/ZED"}));
    }
}

// The mode depends on what is handed in: a code, known or not, or the marker opens a picker, while
// an empty or blank value opens a plain list. Choosing a customer alone empties m.CONTACT, but
// choosing a supplier alone leaves it.
TEST_F(CompanyListTest, PickerHandsBackWhatWasChosen)
{
    // Eight blanks fill the width of a company code. This is how a picker hands back "nothing
    // chosen".
    const QString blanks(8, u' ');
    const struct {
        const char* name;
        CompanyKind kind;
        QString handedIn;
        const char* action;  // "Quit", "SelectCompany", "SelectContact", or a double-click on a grid
        QString client;  // m.CLIENT or m.SUPPLIER afterwards
        QString contact;  // m.CONTACT afterwards; "AS WAS" stays as handed in
        bool picker;
    } cases[] = {
        {"marker, quit", CompanyKind::Customer, NothingChosenMarker, "Quit", blanks, "AS WAS", true},
        {"unknown code, quit", CompanyKind::Customer, "NOSUCH", "Quit", blanks, "AS WAS", true},
        {"known code, quit", CompanyKind::Customer, "ABC     ", "Quit", "ABC     ", "AS WAS", true},
        {"customer alone empties the contact", CompanyKind::Customer, "ABC", "SelectCompany", "ABC     ", "", true},
        {"double-click on a name", CompanyKind::Customer, "ABC", "Grid1", "ABC     ", "", true},
        {"customer with a contact", CompanyKind::Customer, "ABC", "SelectContact", "ABC     ", "AMY     ", true},
        {"double-click on a contact", CompanyKind::Customer, "ABC", "Grid2", "ABC     ", "AMY     ", true},
        {"supplier alone keeps the contact", CompanyKind::Supplier, "S2", "SelectCompany", "S2      ", "AS WAS", true},
        {"supplier with a contact", CompanyKind::Supplier, "S2", "SelectContact", "S2      ", "PAT     ", true},
        {"blanks open a plain list", CompanyKind::Customer, blanks, "SelectCompany", blanks, "AS WAS", false},
        {"empty opens a plain list", CompanyKind::Supplier, "", "Quit", "", "AS WAS", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A reference, so that the assignment below reaches the program-wide variable and the
        // later check reads what the list put there.
        QString& handOver = c.kind == CompanyKind::Customer ? m.CLIENT : m.SUPPLIER;
        // Must be set before the list is built, because picker mode is already settled when the
        // constructor returns.
        handOver = c.handedIn;
        // A recognisable value, so that "left alone" and "emptied" can be told apart afterwards.
        m.CONTACT = "CALLERS";
        std::unique_ptr<CompanyList> list;
        if (c.kind == CompanyKind::Customer)
            list = std::make_unique<CUSTOMERS>();
        else
            list = std::make_unique<SUPPLIERS>();
        EXPECT_EQ(list->pickerMode(), c.picker);
        EXPECT_EQ(shownOn(list.get(), "SelectCompany"), c.picker);
        EXPECT_EQ(shownOn(list.get(), "SelectContact"), c.picker);
        // The marker is replaced by blanks during construction, before any button is pressed. Only
        // m.CLIENT is looked at because the marker case is a customer.
        if (c.handedIn == NothingChosenMarker) {
            EXPECT_EQ(list->table().text("CODE"), "AB001   ");  // the first company
            EXPECT_EQ(m.CLIENT, blanks);  // at once
            support::grabPng(list.get(), Pictures, "CUSTOMERS-picker");
        }
        list->show();
        const QString action = c.action;
        // Column 1 is the name. The click lands there to show that a company can be chosen from a
        // column other than its code. The contact double-click uses the contact already current,
        // which is AMY, the lowest code.
        if (action == "Grid1")
            emit list->grid()->doubleClicked(list->grid()->currentIndex().siblingAtColumn(1));
        else if (action == "Grid2")
            emit list->contacts()->doubleClicked(list->contacts()->currentIndex());
        else
            support::clickButton(list.get(), action);
        // A picker closes on each of these actions. A plain list closes on Quit but stays open
        // when SelectCompany is pressed, although that button is hidden.
        EXPECT_EQ(list->isVisible(), !c.picker && action != "Quit");
        // QDialog starts with the result Rejected, so a plain list that is still open gives the
        // same value as one closed by Quit.
        EXPECT_EQ(list->result(), action == "Quit" || !c.picker ? QDialog::Rejected : QDialog::Accepted);
        EXPECT_EQ(handOver, c.client);
        EXPECT_EQ(m.CONTACT, QString(c.contact) == "AS WAS" ? "CALLERS" : c.contact);
        // nothingChosen() has to treat the empty string and eight blanks alike, and report false
        // for a code such as "ABC     ".
        EXPECT_EQ(nothingChosen(handOver), c.client.trimmed().isEmpty());
    }
}

// A caller may be in the middle of reading the same tables, so opening and closing a picker must
// not disturb its order, its record or the set of open tables.
TEST_F(CompanyListTest, APickerLeavesTheCallersTablesOpenWhereTheyWere)
{
    // A reference to the shared table, not a copy: whatever the picker does to its order or
    // position would be seen through it.
    store::Table& customers = store::tables().open(folder(), "TVKCUST");  // record order, as a caller might
    customers.go(1);  // B1
    store::tables().open(folder(), "TVKCONT");
    m.CLIENT = "ABC";
    {
        // The inner block destroys the list before the checks, since the caller's state is looked
        // at once the picker is gone.
        CUSTOMERS list;
        EXPECT_EQ(list.table().text("CODE"), "ABC     ");
        support::clickButton(&list, "SelectContact");
    }
    EXPECT_EQ(m.CONTACT, "AMY     ");
    // Just the two tables opened above. TMPCONT and anything else the picker opened must be closed
    // again.
    EXPECT_EQ(store::tables().aliases(), (QStringList{"TVKCONT", "TVKCUST"}));
    // An empty order name means record order, which is how the table was opened.
    EXPECT_EQ(customers.order(), "");
    EXPECT_EQ(customers.recno(), 1);
}

// The button follows the contact grid: it is off while no contact is current and comes on when a
// company with contacts is reached.
TEST_F(CompanyListTest, SelectContactIsEnabledOnlyOnAContact)
{
    // A known code makes the list a picker that starts on that company.
    m.CLIENT = "AB001";
    CUSTOMERS list;
    auto* selectContact = support::child<QPushButton>(&list, "SelectContact");
    EXPECT_FALSE(selectContact->isEnabled());  // AB001 has no contacts
    select(list.grid(), 1);
    EXPECT_TRUE(selectContact->isEnabled());
    // The first contact becomes current by itself, so SelectContact has something to hand back
    // without a click in the contact grid.
    EXPECT_EQ(list.contacts()->currentIndex().row(), 0);
}

// The company code must begin with the typed text, not the other way round: "ab" finds AB001, but
// "abcd" does not find ABC.
TEST_F(CompanyListTest, FindMakesTheFirstCompanyBeginningWithTheTextCurrent)
{
    const struct {
        const char* typed;
        const char* current;
    } cases[] = {
        {"ab", "AB001"},  // AB001 before ABC: digits before letters
        {"abc", "ABC"},  {"b", "B1"}, {"", "AB001"},  // an empty box finds the first company
        {"zz", "ABC"},  // nothing matches: the company that was current stays
        {"abcd", "ABC"},
    };
    CUSTOMERS list;
    select(list.grid(), 1);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        // Each case starts on ABC again. The two that match nothing expect ABC to stay, which
        // would prove nothing if the previous case had moved the list.
        select(list.grid(), 1);
        support::typeInto(&list, "FindComp", c.typed);
        // The box turns the text into capitals as it is typed, so "ab" is already "AB" when Find
        // is pressed.
        EXPECT_EQ(support::child<QLineEdit>(&list, "FindComp")->text(), QString(c.typed).toUpper());
        support::clickButton(&list, "Find");
        EXPECT_EQ(list.table().text("CODE").trimmed(), c.current);
        // The table's record and the highlighted row must agree. rowOf() turns the record number
        // into a grid row, as the two orders differ.
        EXPECT_EQ(list.grid()->currentIndex().row(), list.grid()->gridModel()->rowOf(list.table().recno()));
        // The current company's contacts are the ones listed, and its actions are offered.
        EXPECT_EQ(list.contacts()->gridModel()->rowCount(), QString(c.current) == "ABC" ? 2 : 0);
        EXPECT_TRUE(support::child<QPushButton>(&list, "AddContact")->isEnabled());
    }
}

// With no company current the buttons are off, and the methods behind them must also do nothing
// when called directly.
TEST_F(CompanyListTest, ActionsNeedingACompanyAreRefusedWithoutOne)
{
    m.SUPPLIER = "";
    // Both suppliers go before the list is built, so it opens on an empty table. S2's contact PAT
    // is still stored but has no company to be listed under.
    removeCompany("TVKSUPP", "S1");
    removeCompany("TVKSUPP", "S2");
    SUPPLIERS list;
    EXPECT_TRUE(list.table().eof());
    for (const char* name : {"AddContact", "EditContact", "DeleteContact", "Delete", "Attachments"})
        EXPECT_FALSE(support::child<QPushButton>(&list, name)->isEnabled()) << name;
    EXPECT_FALSE(support::child<CodeBox>(&list, "SageRef")->isEnabled());
    // Called directly because a disabled button would not pass on a click. No answer has been
    // queued, so none of the three may ask a question.
    list.deleteContact();
    list.deleteCompany();
    list.referenceLeft();
    EXPECT_TRUE(world.messages.shown().empty());
}

// The cases share one list and their deletions add up. B1 at row 2 goes first, leaving AB001 and
// ABC. Then AB001 at row 0 goes, leaving ABC, which had been refused earlier because of its
// contacts.
TEST_F(CompanyListTest, DeleteIsRefusedWhileContactsExist)
{
    const struct {
        const char* name;
        int row;
        platform::Answer answer;
        const char* message;
        QStringList left;
        const char* current;
    } cases[] = {
        {"answered No", 0, platform::Answer::No, nullptr, {"AB001", "ABC", "B1"}, "AB001"},
        {"with contacts",
         1,
         platform::Answer::Yes,
         "Problem: Unable to delete because Contacts exist",
         {"AB001", "ABC", "B1"},
         "ABC"},
        {"the last: the one before becomes current", 2, platform::Answer::Yes, nullptr, {"AB001", "ABC"}, "ABC"},
        {"the first: the new first becomes current", 0, platform::Answer::Yes, nullptr, {"ABC"}, "ABC"},
    };
    CUSTOMERS list;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The log runs on through all the cases, so its size marks where this one begins.
        const std::size_t before = world.messages.shown().size();
        select(list.grid(), c.row);
        // The reply to the question is queued first and the OK for the refusal after it, in the
        // order the two boxes appear.
        world.messages.answer(c.answer);
        if (c.message)
            answerOk(1);
        support::clickButton(&list, "Delete");
        const QStringList asked = messages().mid(int(before));
        // An ASSERT, since at(0) below must not be reached with an empty list.
        ASSERT_GE(asked.size(), 1);
        EXPECT_EQ(asked.at(0), "Delete: Delete Company");
        EXPECT_EQ(world.messages.shown().at(before).buttons, platform::Buttons::YesNo);
        // When there was just the question, the missing second message counts as empty. A case
        // that expects no refusal therefore fails if one appears.
        EXPECT_EQ(asked.size() > 1 ? asked.at(1) : QString(), c.message ? c.message : "");
        EXPECT_EQ(codes("TVKCUST"), c.left);
        EXPECT_EQ(list.table().text("CODE").trimmed(), c.current);
        EXPECT_EQ(list.grid()->gridModel()->rowCount(), c.left.size());
    }
    // The only company left goes too, once its contacts have gone.
    for (int i = 0; i < 2; ++i) {
        // ABC is still current, and the two passes delete its customer contacts AMY and ZED.
        world.messages.answer(platform::Answer::Yes);
        support::clickButton(&list, "DeleteContact");
    }
    // SAM is a supplier contact under the same code ABC and survives. The deletion below also
    // succeeds in spite of him, so the test for existing contacts goes by type as well as by code.
    EXPECT_EQ(contactKeys(), (QStringList{"SU/ABC/SAM", "SU/S2/PAT"}));
    world.messages.answer(platform::Answer::Yes);
    support::clickButton(&list, "Delete");
    EXPECT_EQ(list.grid()->gridModel()->rowCount(), 0);
    EXPECT_EQ(list.contacts()->gridModel()->rowCount(), 0);
}

// Leaving the box stores what it holds, in capitals, whether or not there is such an account. The
// account's name is copied only when the company's own name is empty.
TEST_F(CompanyListTest, ReferenceBoxFillsOnlyAnEmptyNameFromTheAccounts)
{
    // ACC01 exists in both account tables under different names, which shows whether a list looks
    // in the table of its own kind.
    open("TVKSALES").append({{"SAGEREF", "ACC01"}, {"CUSNAME", "ACCOUNT ONE LTD"}});
    open("TVKSALES").append({{"SAGEREF", "ACC02"}, {"CUSNAME", "ACCOUNT TWO LTD"}});
    open("TVKPURCH").append({{"SAGEREF", "ACC01"}, {"SUPNAME", "SUPPLIER ACCOUNT"}});
    const struct {
        const char* name;
        CompanyKind kind;
        const char* nameBefore;
        const char* typed;
        const char* nameAfter;
        const char* reference;
    } cases[] = {
        {"empty name filled", CompanyKind::Customer, "", "acc01", "ACCOUNT ONE LTD", "ACC01"},
        {"a name is kept", CompanyKind::Customer, "OURS", "ACC02", "OURS", "ACC02"},
        {"unknown reference stored all the same", CompanyKind::Customer, "", "NOPE", "", "NOPE"},
        {"an empty box empties the reference", CompanyKind::Customer, "", "", "", ""},
        {"suppliers from their own accounts", CompanyKind::Supplier, "", "ACC01", "SUPPLIER ACCOUNT", "ACC01"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString table = c.kind == CompanyKind::Customer ? "TVKCUST" : "TVKSUPP";
        const QString nameField = c.kind == CompanyKind::Customer ? "CUSTNAME" : "SUPPNAME";
        std::unique_ptr<CompanyList> list;
        if (c.kind == CompanyKind::Customer)
            list = std::make_unique<CUSTOMERS>();
        else
            list = std::make_unique<SUPPLIERS>();
        // Written to the list's current record, which is AB001 or S1. The customer cases reuse
        // AB001, so the name and reference have to be put back on each pass.
        list->table().put(nameField, c.nameBefore);
        list->table().put("SAGEREF", "OLD");
        // The values were put straight into the table, so the boxes need this call to show them.
        list->refreshCompany();
        auto* box = support::child<CodeBox>(list.get(), "SageRef");
        EXPECT_EQ(box->code(), "OLD");
        // Two accounts in TVKSALES and one in TVKPURCH: each kind offers its own.
        EXPECT_EQ(box->count(), c.kind == CompanyKind::Customer ? 2 : 1);
        box->lineEdit()->clear();
        // For an empty string the first character is the terminator, so nothing is typed and the
        // box stays cleared.
        if (*c.typed)
            QTest::keyClicks(box->lineEdit(), c.typed);
        // Called directly, which spares these cases a visible, active window. The real change of
        // focus has its own test.
        list->referenceLeft();
        EXPECT_EQ(list->table().text(nameField).trimmed(), c.nameAfter);
        EXPECT_EQ(list->table().text("SAGEREF").trimmed(), c.reference);
        // The grid row must show the new reference as well. The list opened on row 0, and the
        // reference is in column 3.
        EXPECT_EQ(cell(list->grid(), 0, 3), c.reference);
    }
}

// Checks that a real change of focus has the same effect as calling referenceLeft().
TEST_F(CompanyListTest, MovingTheFocusOutOfTheReferenceBoxStoresIt)
{
    open("TVKSALES").append({{"SAGEREF", "ACC01"}, {"CUSNAME", "ACCOUNT ONE LTD"}});
    CUSTOMERS list;
    // SetUp gave AB001 a name, and a name already there would be kept, so it is emptied first.
    list.table().put("CUSTNAME", "");
    list.show();
    // Qt delivers focus changes only within an active window. Without this and the wait below, the
    // box might not notice being left.
    QApplication::setActiveWindow(&list);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&list));
    auto* box = support::child<CodeBox>(&list, "SageRef");
    box->setFocus(Qt::TabFocusReason);
    // ACC01 is the only account, so it is entry 0. The choice alone is not the end of it: the
    // focus moves on before the table is checked.
    box->setCurrentIndex(0);  // chosen from the drop-down list
    support::child<QLineEdit>(&list, "FindComp")->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(list.table().text("SAGEREF"), "ACC01   ");
    EXPECT_EQ(list.table().text("CUSTNAME").trimmed(), "ACCOUNT ONE LTD");
}

// The counterpart of the box: the same reference typed into the grid is stored in capitals, but
// the name stays empty although the account has one.
TEST_F(CompanyListTest, AReferenceTypedInTheGridNeverFillsTheName)
{
    open("TVKSALES").append({{"SAGEREF", "ACC01"}, {"CUSNAME", "ACCOUNT ONE LTD"}});
    CUSTOMERS list;
    list.table().put("CUSTNAME", "");
    GridModel* model = list.grid()->gridModel();
    ASSERT_TRUE(model->setData(model->index(0, 3), "acc01", Qt::EditRole));
    // Column 2 is the SELF tick box, so it is set through the check state and not as text.
    ASSERT_TRUE(model->setData(model->index(0, 2), Qt::Checked, Qt::CheckStateRole));
    // Opened afresh to look at what was stored, independently of the list's own table.
    store::Table customers = open("TVKCUST");
    customers.setOrder("TVKCUST1");
    ASSERT_TRUE(customers.seek("AB001"));
    EXPECT_EQ(customers.text("SAGEREF"), "ACC01   ");
    EXPECT_TRUE(customers.logical("SELF"));
    EXPECT_EQ(customers.text("CUSTNAME").trimmed(), "");
    // The box beside the grid must follow an edit made in the grid.
    EXPECT_EQ(support::child<CodeBox>(&list, "SageRef")->code(), "ACC01");
}

// The asterisk depends on type and code together. ABC has an attachment as a supplier, so customer
// ABC in row 1 is not marked.
TEST_F(CompanyListTest, AttachmentsButtonMarksACompanyWithAttachments)
{
    open("TVKATTS").append({{"ATTTYPE", "CUS"}, {"REFNO", "AB001"}, {"ATTNO", "00000001"}});
    open("TVKATTS").append({{"ATTTYPE", "SUP"}, {"REFNO", "ABC"}, {"ATTNO", "00000001"}});  // a supplier's
    const struct {
        int row;
        const char* caption;
    } cases[] = {{0, "Attachments *"}, {1, "Attachments"}, {2, "Attachments"}};
    CUSTOMERS list;
    auto* button = support::child<QPushButton>(&list, "Attachments");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.row);
        select(list.grid(), c.row);
        EXPECT_EQ(button->text(), c.caption);
    }
    // The last attachment deleted in the attachment list: the mark goes once the list is back.
    select(list.grid(), 0);
    // The form runs modally inside the click below, so what is to be done with it must be set up
    // beforehand.
    support::ModalDriver driver;
    driver.expect<QDialog>("ATTACHMENTS", [&](QDialog* form) {
        store::Table attachments = open("TVKATTS");
        // No order is set, so the top is the first record appended, AB001's only attachment.
        attachments.top();
        attachments.remove();
        form->reject();
    });
    support::clickButton(&list, "Attachments");
    EXPECT_EQ(button->text(), "Attachments");
    // The attachment list's work table must not be left open once control is back.
    EXPECT_FALSE(store::tables().find("TMPATTS"));
}

// Adds nothing of its own: it gives the form tests a suite name of their own on the same data.
class CompanyFormTest : public CompanyListTest {};

// The form stops at the first failing test: code entered, then address, then code not in use. The
// first case fails both of the first two and reports only the code.
TEST_F(CompanyFormTest, AddFormReportsTheFirstFailingTestInOrder)
{
    // AB001 is current; a deleted row holds OLD.
    addCompany("TVKCUST", "OLD");
    // Leaves OLD as a deleted row. Such a row does not count as a company, so its code may be used
    // again.
    removeCompany("TVKCUST", "OLD");
    const struct {
        const char* name;
        const char* code;
        const char* address;
        const char* message;  // nullptr: saved
        const char* focus;
    } cases[] = {
        {"blank code and no address", "   ", "", "Error: Company Ref. Must Be Entered", "NameRef"},
        {"only line breaks and blanks", "NEW", "\n \t\r\n", "Problem: You Must Complete the Accounts / H.O. Address",
         "InvAddress"},
        {"code of a company", "abc", "Here", "Error: Company Ref. Already Exists", nullptr},
        {"code held only by a deleted row", "OLD", "Here", nullptr, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new list on each pass, opening on AB001. That is why AB001 is expected again after a
        // refusal.
        CUSTOMERS list;
        const std::size_t before = world.messages.shown().size();
        if (c.message)
            answerOk(1);
        support::ModalDriver driver;
        // The lambda runs while addCompany() is waiting on the form, so its captured variables are
        // still alive.
        driver.expect<QDialog>("ADDCUSTOMER", [&](QDialog* form) {
            support::typeInto(form, "NameRef", c.code);
            typeAddress(form, "InvAddress", c.address);
            support::clickButton(form, "Save");
            EXPECT_EQ(form->isVisible(), c.message != nullptr);
            // The duplicate case names no focus because none is checked there.
            if (c.focus) {
                EXPECT_EQ(form->focusWidget() ? form->focusWidget()->objectName() : "", c.focus);
            }
            // A refused save leaves the form open. It has to be closed here or addCompany() would
            // not return.
            if (form->isVisible())
                form->reject();
        });
        list.addCompany();
        const QStringList shown = messages().mid(int(before));
        EXPECT_EQ(shown, c.message ? QStringList{c.message} : QStringList{});
        // The list stands on the company saved, or on the one current before.
        EXPECT_EQ(list.table().text("CODE").trimmed(), c.message ? "AB001" : c.code);
    }
    EXPECT_EQ(codes("TVKCUST"), (QStringList{"AB001", "ABC", "B1", "OLD"}));
    // Three from SetUp, the deleted OLD and the OLD just saved. The count includes deleted rows,
    // while codes() above skips them.
    EXPECT_EQ(open("TVKCUST").recordCount(), 5);  // the deleted OLD stays until the table is packed
}

// CONTINUE saves and leaves the form open with its values, so a second company needs only a new
// code. Each save puts the padded code into m.NAMEREF.
TEST_F(CompanyFormTest, SaveAndContinueKeepsTheValuesAndSetsNAMEREF)
{
    // The boxes are filled from these rows by DESIGNATOR: V for the VAT box and N for the nominal
    // boxes, which is why SaleNom counts 2 and not 3.
    open("TVKPM").append({{"DESIGNATOR", "V"}, {"CODE", "S"}, {"DESCRIP", "Standard"}});
    open("TVKPM").append({{"DESIGNATOR", "N"}, {"CODE", "01"}, {"DESCRIP", "Sales"}});
    open("TVKPM").append({{"DESIGNATOR", "N"}, {"CODE", "02"}, {"DESCRIP", "Rental"}});
    open("TVKCURR").append({{"CODE", "EUR"}, {"DESCRIP", "Euro"}});
    CUSTOMERS list;
    m.NAMEREF = "";
    // Two refusals are to come: CONTINUE pressed again and then Save, both with NEW1 already
    // stored.
    answerOk(2);
    support::ModalDriver driver;
    driver.expect<QDialog>("ADDCUSTOMER", [&](QDialog* form) {
        EXPECT_EQ(form->windowTitle(), "Adding Customer Details");
        for (const char* box : {"VAT", "SaleNom", "RentNom", "Currency"})
            EXPECT_EQ(support::child<CodeBox>(form, box)->code(), "") << box;  // nothing proposed
        EXPECT_EQ(support::child<CodeBox>(form, "SaleNom")->count(), 2);
        support::typeInto(form, "NameRef", "new1");
        support::typeInto(form, "CUSTNAME", "new company");
        typeAddress(form, "InvAddress", "Unit 4\nDock Road");
        // Has to follow the typing of the address, since it copies the text as it stands at that
        // moment. DELADDRESS is compared with it below.
        support::clickButton(form, "CopyAddress");
        support::child<CodeBox>(form, "VAT")->setCurrentIndex(0);
        support::child<CodeBox>(form, "SaleNom")->setCurrentIndex(0);
        // Entry 1 is nominal 02, while SaleNom took entry 0, so a mix-up of the two fields would
        // show.
        support::child<CodeBox>(form, "RentNom")->setCurrentIndex(1);
        QTest::keyClicks(support::child<CodeBox>(form, "Currency")->lineEdit(), "eur");
        support::grabPng(form, Pictures, "ADDCUSTOMER");
        support::clickButton(form, "CONTINUE");
        EXPECT_TRUE(form->isVisible());
        EXPECT_EQ(m.NAMEREF, "NEW1    ");
        EXPECT_EQ(support::child<QLineEdit>(form, "CUSTNAME")->text(), "NEW COMPANY");  // the boxes keep their values
        EXPECT_EQ(list.grid()->gridModel()->rowCount(), 4);  // the list shows it at once
        EXPECT_EQ(list.table().text("CODE"), "NEW1    ");
        support::clickButton(form, "CONTINUE");  // the same code again
        support::clickButton(form, "Save");
        EXPECT_TRUE(form->isVisible());
        // Only the code changes. The values checked for NEW2 at the end are the ones typed for
        // NEW1.
        support::typeInto(form, "NameRef", "new2");
        support::clickButton(form, "Save");
        EXPECT_FALSE(form->isVisible());
    });
    list.addCompany();
    EXPECT_EQ(messages(), (QStringList{"Error: Company Ref. Already Exists", "Error: Company Ref. Already Exists"}));
    EXPECT_EQ(m.NAMEREF, "NEW2    ");
    EXPECT_EQ(list.table().text("CODE"), "NEW2    ");
    store::Table customers = open("TVKCUST");
    customers.setOrder("TVKCUST1");
    for (const char* code : {"NEW1", "NEW2"}) {
        SCOPED_TRACE(code);
        ASSERT_TRUE(customers.seek(code));
        const store::Values row = customers.scatter();
        EXPECT_EQ(row["CUSTNAME"].text().trimmed(), "NEW COMPANY");
        EXPECT_EQ(row["INVADDRESS"].text(), "Unit 4\nDock Road");
        EXPECT_EQ(row["DELADDRESS"].text(), "Unit 4\nDock Road");
        // The field is two characters wide, so the code S comes back with a blank after it.
        EXPECT_EQ(row["VAT"].text(), "S ");
        EXPECT_EQ(row["SALENOM"].text(), "01");
        EXPECT_EQ(row["RENTNOM"].text(), "02");
        EXPECT_EQ(row["CURRENCY"].text(), "EUR");
        EXPECT_FALSE(row["SELF"].logical());
        EXPECT_EQ(row["SAGEREF"].text().trimmed(), "");
    }
}

// SetUp left m.NAMEREF empty, so the B1 found afterwards was put there by the form although
// nothing was saved.
TEST_F(CompanyFormTest, QuitAtOnceLeavesNAMEREFAndTheCurrentCompany)
{
    CUSTOMERS list;
    select(list.grid(), 2);
    support::ModalDriver driver;
    driver.expect<QDialog>("ADDCUSTOMER", [](QDialog* form) { support::clickButton(form, "Quit"); });
    list.addCompany();
    EXPECT_EQ(m.NAMEREF, "B1      ");
    EXPECT_EQ(list.table().text("CODE"), "B1      ");
}

// The row is looked for again on Save. If it has gone meanwhile, the form says so and stays open
// instead of writing.
TEST_F(CompanyFormTest, EditFormOverwritesTheRowOrSaysItWasDeleted)
{
    const struct {
        const char* name;
        bool deletedMeanwhile;
        const char* message;
    } cases[] = {
        {"saved", false, nullptr},
        {"deleted at another workstation", true, "Error: Company Ref. has been deleted"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        m.SUPPLIER = "";
        SUPPLIERS list;
        select(list.grid(), 1);
        // Both passes use the same record, and the first one renames it. The name is therefore put
        // back before the form is opened.
        list.table().put("SUPPNAME", "Second Supplier");
        list.table().put("SAGEREF", "KEEPME");
        const std::size_t before = world.messages.shown().size();
        if (c.message)
            answerOk(1);
        support::ModalDriver driver;
        driver.expect<QDialog>("EDITSUPPLIER", [&](QDialog* form) {
            EXPECT_EQ(form->windowTitle(), "Editting Supplier Details");
            EXPECT_FALSE(support::child<QLineEdit>(form, "NameRef")->isEnabled());
            EXPECT_EQ(support::child<QLineEdit>(form, "SUPPNAME")->text(), "Second Supplier");
            EXPECT_EQ(support::child<QPlainTextEdit>(form, "InvAddress")->toPlainText(), "1 High Street");
            support::grabPng(form, Pictures, "EDITSUPPLIER");
            support::typeInto(form, "SUPPNAME", "renamed");
            support::child<CodeBox>(form, "Nominal")->setCode("09");
            // Deleted while the form is open and before Save, through a separate table, as another
            // user would do it.
            if (c.deletedMeanwhile)
                removeCompany("TVKSUPP", "S2");
            support::clickButton(form, "Save");
            EXPECT_EQ(form->isVisible(), c.deletedMeanwhile);
            if (form->isVisible())
                form->reject();
        });
        // Emptied so that S2 can only have come from this edit.
        m.NAMEREF = "";
        list.editCompany();
        EXPECT_EQ(messages().mid(int(before)), c.message ? QStringList{c.message} : QStringList{});
        if (!c.deletedMeanwhile) {
            EXPECT_EQ(m.NAMEREF, "S2      ");
            EXPECT_EQ(list.table().text("SUPPNAME").trimmed(), "RENAMED");
            EXPECT_EQ(list.table().text("NOMINAL"), "09");
            EXPECT_EQ(list.table().text("SAGEREF").trimmed(), "KEEPME");  // not a field of the form
        }
    }
}

// With no company there is no code to save under, and the code box cannot be typed into in the
// edit form. Save is refused each time and no row is made.
TEST_F(CompanyFormTest, EditWithoutACurrentCompanyCanOnlyQuit)
{
    removeCompany("TVKSUPP", "S1");
    removeCompany("TVKSUPP", "S2");
    SUPPLIERS list;
    // One OK for each of the two presses of Save below.
    answerOk(2);
    support::ModalDriver driver;
    driver.expect<QDialog>("EDITSUPPLIER", [&](QDialog* form) {
        EXPECT_EQ(support::child<QLineEdit>(form, "NameRef")->text(), "");
        // An address is given so that the missing code is the only thing left to refuse.
        typeAddress(form, "InvAddress", "Somewhere");
        for (int press = 0; press < 2; ++press) {
            support::clickButton(form, "Save");
            EXPECT_TRUE(form->isVisible());
        }
        support::clickButton(form, "Quit");
    });
    list.editCompany();
    EXPECT_EQ(messages(), (QStringList{"Error: Company Ref. Must Be Entered", "Error: Company Ref. Must Be Entered"}));
    EXPECT_EQ(codes("TVKSUPP"), QStringList{});
}

}  // namespace
