// The contact add and edit forms, opened from the company lists and from the contact pickers, and
// the pickers' Select, Quit and Delete.

#include "companies_fixture.h"

#include "reference/companies.h"
#include "reference/contacts.h"
#include "support/modal_driver.h"
#include "support/widgets.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

using companiestest::CompaniesTest;
using companiestest::Pictures;

namespace {

using support::cell;

// An index for a row that the grid does not have is possible here: some cases use row 0 or 1 on an
// empty contact list.
void select(Grid* grid, int row) { grid->setCurrentIndex(grid->gridModel()->index(row, 0)); }

// Contacts whose keys come close to one another: the same company code as customer and supplier, a
// company code that begins with another one, and a deleted contact whose code is used again.
class ContactsTest : public CompaniesTest {
protected:
    void SetUp() override
    {
        CompaniesTest::SetUp();
        addCompany("TVKCUST", "AB", "AB Hire");
        addCompany("TVKCUST", "B2", "No Contacts Ltd");
        addCompany("TVKSUPP", "AB", "AB Supplies");
        addContact("CU", "AB", "AMY", "AMY JONES");
        addContact("CU", "AB", "ZED", "ZED SMITH");
        // B2X begins with B2. If the company code were compared without its padding, OTHER would
        // turn up among B2's contacts, which have to be empty.
        addContact("CU", "B2X", "OTHER");  // another company's contact
        addContact("SU", "AB", "SAM", "SAM SUPPLIER");
        addContact("CU", "AB", "OLD");
        // The row stays in the table marked as deleted, so tests can check that OLD is neither
        // listed nor counted as taken.
        deleteContact("CU", "AB", "OLD");
    }
    void deleteContact(const QString& type, const QString& company, const QString& code)
    {
        store::Table contacts = open("TVKCONT");
        contacts.setOrder("TVKCONT1");
        // The key is the type, then company and code at eight characters each: "CU" + "AB      " +
        // "OLD     ". Without the padding the contact code would run into the company's part of
        // the key.
        ASSERT_TRUE(contacts.seek(type + company.leftJustified(8) + code.leftJustified(8)));
        contacts.remove();
    }
    // What a document form does before it opens a contact picker.
    void prepareFor(CompanyKind kind, const QString& company, const QString& contact)
    {
        const QString table = kind == CompanyKind::Customer ? "TVKCUST" : "TVKSUPP";
        (kind == CompanyKind::Customer ? m.CLIENT : m.SUPPLIER) = company;
        m.CONTACT = contact;
        // Opens the shared table and leaves it standing on the company, which is where the picker
        // finds it. The seek may fail, and the NOSUCH case relies on that.
        store::Table& companies = store::tables().open(folder(), table);
        companies.setOrder(table + "1");
        companies.seek(company.leftJustified(8));
        // Fills the work table that the picker lists, so contacts a test adds must be stored
        // before this is called.
        makeTMPCONT(kind, company);
    }
    // The whole log since the test began. Loops take its size first and look only at what came
    // after.
    QStringList messages() const
    {
        QStringList shown;
        for (const platform::Message& message : world.messages.shown())
            shown << message.title + ": " + message.text;
        return shown;
    }
    // Gives empty values when there is no such contact, so a caller can test isEmpty(). The
    // company must be padded in the key, but the contact code may be short, as in "CUAB      SAM".
    store::Values storedContact(const QString& key) const
    {
        store::Table contacts = open("TVKCONT");
        contacts.setOrder("TVKCONT1");
        if (!contacts.seek(key))
            return {};
        return contacts.scatter();
    }
    // The contact codes the grid lists, and the one highlighted.
    static QString listed(Grid* grid)
    {
        QStringList codes;
        for (int row = 0; row < grid->gridModel()->rowCount(); ++row)
            codes << (row == grid->currentIndex().row() ? "[" + cell(grid, row, 0) + "]" : cell(grid, row, 0));
        return codes.join(' ');
    }
};

// One table drives both typing and checking. The e-mail is the only one of the five boxes that
// keeps its small letters.
TEST_F(ContactsTest, CodesAndNamesAreStoredInCapitalsAndTheEmailAsTyped)
{
    const struct {
        const char* box;
        const char* typed;
        const char* field;
        const char* stored;
    } boxes[] = {
        {"Code", "new", "CODE", "NEW     "},
        {"Contact", "john doe", "CONTACT", "JOHN DOE"},
        {"TelNo", "01234 ext a", "TELNO", "01234 EXT A"},
        {"EMail", "John.Doe@Example.com", "EMAIL", "John.Doe@Example.com"},
        {"MobNo", "07700 mob", "MOBNO", "07700 MOB"},
    };
    CUSTOMERS list;
    select(list.grid(), 1);  // B2, without contacts
    support::ModalDriver driver;
    driver.expect<QDialog>("ADDCUSTCONT", [&](QDialog* form) {
        EXPECT_EQ(form->windowTitle(), "Adding Customer Contact Details");
        EXPECT_EQ(support::child<QLineEdit>(form, "NameRef")->text(), "B2");
        EXPECT_EQ(support::child<QLineEdit>(form, "CUSTNAME")->text(), "No Contacts Ltd");
        for (const auto& b : boxes) {
            EXPECT_EQ(support::child<QLineEdit>(form, b.box)->text(), "") << b.box;  // no contact to copy
            support::typeInto(form, b.box, b.typed);
        }
        support::child<QPlainTextEdit>(form, "Address")->setPlainText("Site Office\nDock Road");
        support::grabPng(form, Pictures, "ADDCUSTCONT");
        support::clickButton(form, "Save");
    });
    support::clickButton(&list, "AddContact");
    // "CU", then B2 padded to eight characters, then the code typed as "new" and stored in
    // capitals.
    const store::Values row = storedContact("CUB2      NEW");
    ASSERT_FALSE(row.isEmpty());
    for (const auto& b : boxes)
        EXPECT_EQ(row[b.field].text().trimmed(), QString(b.stored).trimmed()) << b.field;
    EXPECT_EQ(row["ADDRESS"].text(), "Site Office\nDock Road");
    EXPECT_EQ(listed(list.contacts()), "[NEW]");  // the list's contact grid stands on the new contact
    // The work table behind the grid must stand on the new contact too, not just the grid's
    // highlight.
    EXPECT_EQ(store::tables().get("TMPCONT").text("EMAIL").trimmed(), "John.Doe@Example.com");
    EXPECT_TRUE(world.messages.shown().empty());
}

// The steps run in one open form and build on each other. "sam" is saved in step three, so
// pressing CONTINUE again in step four meets its own contact. A code is taken only within the same
// type and company, and not by a deleted row.
TEST_F(ContactsTest, AddFormStartsAsACopyAndTestsTheKey)
{
    const struct {
        const char* code;  // typed over the code box; nullptr leaves it
        const char* button;
        const char* message;  // nullptr: saved
    } steps[] = {
        {nullptr, "CONTINUE", "Error: Contact Ref. Already Exists"},  // the copy of AMY as it came
        {"", "CONTINUE", "Error: Contact Ref. Must Be Entered"},
        {"sam", "CONTINUE", nullptr},  // a supplier contact's code
        {nullptr, "CONTINUE", "Error: Contact Ref. Already Exists"},  // pressed twice
        {"other", "CONTINUE", nullptr},  // another company's contact's code
        {"old", "Save", nullptr},  // the code of a deleted contact
    };
    CUSTOMERS list;
    // The list opens on customer AB, whose first contact is AMY. The current contact is the one
    // the form copies.
    list.contacts()->setCurrentIndex(list.contacts()->gridModel()->index(0, 0));
    support::ModalDriver driver;
    driver.expect<QDialog>("ADDCUSTCONT", [&](QDialog* form) {
        EXPECT_EQ(support::child<QLineEdit>(form, "Code")->text(), "AMY");
        EXPECT_EQ(support::child<QLineEdit>(form, "Contact")->text(), "AMY JONES");
        for (const auto& s : steps) {
            SCOPED_TRACE(s.code ? s.code : "as it was");
            const std::size_t before = world.messages.shown().size();
            if (s.message)
                world.messages.answer(platform::Answer::Ok);
            // nullptr and "" differ: the first leaves the box as it is, the second empties it and
            // brings the "Must Be Entered" message.
            if (s.code)
                support::typeInto(form, "Code", s.code);
            support::clickButton(form, s.button);
            EXPECT_EQ(messages().mid(int(before)), s.message ? QStringList{s.message} : QStringList{});
            EXPECT_EQ(form->isVisible(), QString(s.button) == "CONTINUE");
            if (QString(s.button) == "CONTINUE") {
                // The code box gets the focus after a save as well as after a refusal, ready for
                // the next code.
                EXPECT_EQ(form->focusWidget()->objectName(), "Code");
                EXPECT_EQ(support::child<QLineEdit>(form, "Contact")->text(), "AMY JONES");  // the boxes stay
            }
        }
    });
    support::clickButton(&list, "AddContact");
    // AMY and ZED were there, and SAM, OTHER and OLD were added. B2X's contact and the supplier's
    // SAM are untouched.
    EXPECT_EQ(contactKeys(), (QStringList{"CU/AB/AMY", "CU/AB/OLD", "CU/AB/OTHER", "CU/AB/SAM", "CU/AB/ZED",
                                          "CU/B2X/OTHER", "SU/AB/SAM"}));
    // Only the code was retyped, so the new contact carries the name copied from AMY.
    EXPECT_EQ(storedContact("CUAB      SAM")["CONTACT"].text().trimmed(), "AMY JONES");
    EXPECT_EQ(listed(list.contacts()), "AMY [OLD] OTHER SAM ZED");
}

// Save writes only what the form shows, and only if the contact is still there. After a refusal
// the form stays open and a further Save gives the same message.
TEST_F(ContactsTest, EditFormWritesTheContactOrSaysWhyNot)
{
    const struct {
        const char* name;
        int company;  // row in the customer grid
        bool deletedMeanwhile;
        const char* message;  // nullptr: saved
    } cases[] = {
        {"saved", 0, false, nullptr},
        {"deleted at another workstation", 0, true, "Error: Contact Ref. has been deleted"},
        {"no contact to edit", 1, false, "Error: Contact Ref. Must Be Entered"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Stored anew on each pass. COMMENTS and FLAG are filled because the checks below expect
        // both to come through the edit unchanged.
        open("TVKCONT").append({{"CTYPE", "CU"},
                                {"REFNO", "AB"},
                                {"CODE", "EDIT"},
                                {"CONTACT", "BEFORE"},
                                {"COMMENTS", "kept"},
                                {"FLAG", true}});
        CUSTOMERS list;
        select(list.grid(), c.company);
        // For AB the grid holds AMY, EDIT, ZED. In the case with company row 1, B2, it is empty
        // and there is no contact to select.
        select(list.contacts(), 1);  // EDIT, after AMY
        const std::size_t before = world.messages.shown().size();
        if (c.message) {
            // Two replies, because Save is pressed twice when a refusal is expected.
            world.messages.answer(platform::Answer::Ok);
            world.messages.answer(platform::Answer::Ok);
        }
        support::ModalDriver driver;
        driver.expect<QDialog>("EDITCUSTCONT", [&](QDialog* form) {
            EXPECT_EQ(form->windowTitle(), "Editting Customer Contact Details");
            auto* code = support::child<QLineEdit>(form, "Code");
            EXPECT_TRUE(code->isReadOnly());
            EXPECT_EQ(code->text(), c.company == 0 ? "EDIT" : "");
            EXPECT_EQ(form->focusWidget()->objectName(), "Contact");
            if (c.company == 0 && !c.deletedMeanwhile)
                support::grabPng(form, Pictures, "EDITCUSTCONT");
            // Typed in all three cases, so a refused save has changes that it must not store.
            support::typeInto(form, "Contact", "after");
            support::typeInto(form, "EMail", "Mixed@Case.org");
            if (c.deletedMeanwhile)
                deleteContact("CU", "AB", "EDIT");
            support::clickButton(form, "Save");
            if (c.message) {
                EXPECT_TRUE(form->isVisible());
                support::clickButton(form, "Save");  // every further save gives the same answer
                EXPECT_TRUE(form->isVisible());
                support::clickButton(form, "Quit");
            }
        });
        support::clickButton(&list, "EditContact");
        EXPECT_EQ(messages().mid(int(before)), c.message ? (QStringList{c.message, c.message}) : QStringList{});
        if (!c.message) {
            // The key is unchanged by the edit, as the code box is read-only, so the contact is
            // found under its old code.
            const store::Values row = storedContact("CUAB      EDIT");
            EXPECT_EQ(row["CONTACT"].text().trimmed(), "AFTER");
            EXPECT_EQ(row["EMAIL"].text().trimmed(), "Mixed@Case.org");
            EXPECT_EQ(row["COMMENTS"].text(), "kept");
            EXPECT_TRUE(row["FLAG"].logical());
            EXPECT_EQ(cell(list.contacts(), 1, 1), "AFTER");
            EXPECT_EQ(listed(list.contacts()), "AMY [EDIT] ZED");
        }
        // Clears up for the next pass. Where the form's callback has already deleted EDIT, a
        // second deletion would fail in the helper's ASSERT.
        if (!c.deletedMeanwhile)
            deleteContact("CU", "AB", "EDIT");
    }
}

// The code handed in is matched with or without its padding. If it is empty, blank or unknown, the
// first contact is highlighted.
TEST_F(ContactsTest, PickerStartsOnTheContactHandedIn)
{
    const struct {
        const char* handedIn;
        const char* listed;
    } cases[] = {
        {"", "[AMY] ZED"},       {"ZED", "AMY [ZED]"},      {"ZED     ", "AMY [ZED]"},
        {"NOBODY", "[AMY] ZED"}, {"        ", "[AMY] ZED"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.handedIn);
        prepareFor(CompanyKind::Customer, "AB", c.handedIn);
        {
            // The block ends the picker's life before the checks on the tables, which must find
            // its two contact tables closed.
            CUSTCONTACTS picker;
            EXPECT_EQ(picker.windowTitle(), "Customer Contacts");
            EXPECT_EQ(listed(picker.grid()), c.listed);
            EXPECT_TRUE(support::child<QPushButton>(&picker, "AddContact")->isEnabled());
        }
        EXPECT_FALSE(store::tables().find("TMPCONT"));  // the picker closes what it opened
        EXPECT_FALSE(store::tables().find("TVKCONT"));
        // Also closes the company table that prepareFor() opened, so the next pass starts with
        // nothing open.
        store::tables().closeAll();
    }
}

// Select and double-click hand back the code at its full eight characters and close the picker.
// Quit closes it with m.CONTACT as it was. Select with no contact does neither.
TEST_F(ContactsTest, PickerSelectAndQuit)
{
    const struct {
        const char* name;
        const char* company;
        const char* action;  // "Select", "Quit" or "double-click"
        int row;
        const char* contact;  // m.CONTACT afterwards
        bool closed;
    } cases[] = {
        {"select", "AB", "Select", 1, "ZED     ", true},
        {"double-click", "AB", "double-click", 0, "AMY     ", true},
        {"quit", "AB", "Quit", 1, "CALLER", true},
        {"select on an empty list", "B2", "Select", 0, "CALLER", false},
        {"company not in the table", "NOSUCH", "Select", 0, "CALLER", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        prepareFor(CompanyKind::Customer, c.company, "CALLER");
        {
            CUSTCONTACTS picker;
            picker.show();
            select(picker.grid(), c.row);
            const QString action = c.action;
            if (action == "double-click")
                emit picker.grid()->doubleClicked(picker.grid()->currentIndex());
            else
                support::clickButton(&picker, action);
            EXPECT_EQ(m.CONTACT, c.contact);
            // The company is handed in unpadded and must come out just so, even after a choice.
            EXPECT_EQ(m.CLIENT, c.company);
            EXPECT_EQ(picker.isVisible(), !c.closed);
            if (QString(c.company) == "NOSUCH") {  // no company to file a contact under
                EXPECT_FALSE(support::child<QPushButton>(&picker, "AddContact")->isEnabled());
                EXPECT_FALSE(support::child<QPushButton>(&picker, "EditContact")->isEnabled());
            }
        }
        store::tables().closeAll();
    }
}

// The steps share one picker, and the list shrinks as they go: AMY goes, then ZED at row 1, which
// moves the highlight back to MID, and then MID. The question is asked even when nothing is left.
TEST_F(ContactsTest, PickerDeleteHighlightsTheContactBefore)
{
    // Stored before prepareFor(), which fills the work table. Added later, it would be missing
    // from the picker.
    addContact("CU", "AB", "MID", "MIDDLE");
    prepareFor(CompanyKind::Customer, "AB", "AMY");
    const struct {
        const char* name;
        int row;
        platform::Answer answer;
        const char* listed;
    } steps[] = {
        {"answered No", 0, platform::Answer::No, "[AMY] MID ZED"},
        {"the first: the new first", 0, platform::Answer::Yes, "[MID] ZED"},
        {"another: the one before", 1, platform::Answer::Yes, "[MID]"},
        {"the last remaining", 0, platform::Answer::Yes, ""},
        {"an empty list still asks", 0, platform::Answer::Yes, ""},
    };
    CUSTCONTACTS picker;
    for (const auto& s : steps) {
        SCOPED_TRACE(s.name);
        select(picker.grid(), s.row);
        world.messages.answer(s.answer);
        support::clickButton(&picker, "DeleteContact");
        EXPECT_EQ(messages().back(), "Delete: Delete Contact");
        EXPECT_EQ(world.messages.shown().back().buttons, platform::Buttons::YesNo);
        EXPECT_EQ(listed(picker.grid()), s.listed);
    }
    // The deletions reached TVKCONT itself and not just the work table. What remains belongs to
    // another company and to the supplier.
    EXPECT_EQ(contactKeys(), (QStringList{"CU/B2X/OTHER", "SU/AB/SAM"}));
    // The contact handed in was deleted: Quit hands its code back all the same.
    support::clickButton(&picker, "Quit");
    EXPECT_EQ(m.CONTACT, "AMY");
}

// Takes a new contact the whole way: copied from the current one, stored under type SU,
// highlighted in the picker and handed back by Select.
TEST_F(ContactsTest, AContactAddedInTheSupplierPickerIsSelectedAndStored)
{
    prepareFor(CompanyKind::Supplier, "AB", "");
    SUPPCONTACTS picker;
    EXPECT_EQ(picker.windowTitle(), "Supplier Contacts");
    EXPECT_EQ(listed(picker.grid()), "[SAM]");
    support::grabPng(&picker, Pictures, "SUPPCONTACTS");
    support::ModalDriver driver;
    driver.expect<QDialog>("ADDSUPPCONT", [&](QDialog* form) {
        EXPECT_EQ(form->windowTitle(), "Adding Supplier Contact Details");
        EXPECT_EQ(support::child<QLineEdit>(form, "SUPPNAME")->text(), "AB Supplies");
        EXPECT_EQ(support::child<QLineEdit>(form, "Contact")->text(), "SAM SUPPLIER");  // a copy of SAM
        support::typeInto(form, "Code", "ann");
        support::typeInto(form, "Contact", "ann other");
        support::clickButton(form, "Save");
    });
    support::clickButton(&picker, "AddContact");
    // ANN was added after SAM but is listed first, so the grid stays in code order while the
    // highlight moves to the new contact.
    EXPECT_EQ(listed(picker.grid()), "[ANN] SAM");
    EXPECT_EQ(storedContact("SUAB      ANN")["CONTACT"].text().trimmed(), "ANN OTHER");
    support::clickButton(&picker, "Select");
    EXPECT_EQ(m.CONTACT, "ANN     ");
    // Still the unpadded "AB" that was handed in, whereas the contact chosen comes back padded.
    EXPECT_EQ(m.SUPPLIER, "AB");
}

}  // namespace
