// The header form block on its own, over the tests' supply notes: the supplier's side of the
// company boxes (its table, contacts and hand-over), the contact rules, and every document's
// checks, numbers and guarded edit as the document suite runs them.

#include "documentfixture.h"

#include "common/takeremaining.h"
#include "support/documentsuite.h"
#include "support/widgets.h"

#include <QComboBox>
#include <QPlainTextEdit>
#include <QToolButton>

using namespace documenttest;
using support::documentNumber;

namespace {

// The rows are chosen so that each source can be told from the others. ACME has a currency other
// than the fallback GBP and two different addresses. SAM has a telephone but no address, PAT an
// address but no telephone.
class HeaderBlock : public NotesTest {
protected:
    void SetUp() override
    {
        NotesTest::SetUp();
        append("TVKCURR", {{"CODE", "GBP"}, {"DESCRIP", "Pound"}});
        append("TVKCURR", {{"CODE", "NOK"}, {"DESCRIP", "Krone"}});
        append("TVKSUPP",
               {{"CODE", "ACME"}, {"CURRENCY", "NOK"}, {"INVADDRESS", "1 Works Road"}, {"DELADDRESS", "Gate 4"}});
        append("TVKCONT", {{"CTYPE", "SU"}, {"REFNO", "ACME"}, {"CODE", "SAM"}, {"TELNO", "0100"}});
        append("TVKCONT", {{"CTYPE", "SU"}, {"REFNO", "ACME"}, {"CODE", "PAT"}, {"ADDRESS", "Depot 2"}});
        // A customer's contact of the same codes, which a supplier's document never finds.
        append("TVKCONT", {{"CTYPE", "CU"}, {"REFNO", "ACME"}, {"CODE", "SAM"}, {"TELNO", "0999"}});
        // A marker in the customer's variable: if it is still there afterwards, the supplier's
        // side has not written to it.
        m.CLIENT = "UNTOUCHED";
    }
};

// Picking a company passes through the program variables: the form puts its present supplier
// there, the picker replaces it, and the form reads the choice back and fills its boxes from it.
TEST_F(HeaderBlock, TheSupplierSideHasItsOwnTablesAndHandOver)
{
    NotesRegister list(supplyRegister());
    QString handedIn;
    // Stands in for the suppliers' list: notes what the form handed in, then leaves a supplier and
    // a contact as a user's choice would.
    CompanyPickers pickers{[&](QWidget*) {
                               handedIn = m.SUPPLIER;
                               m.SUPPLIER = "ACME";
                               m.CONTACT = "SAM";
                           },
                           {}};
    SupplyNoteForm form(FormMode::Adding, pickers, ContactRule::KeepAddress, &list);
    EXPECT_TRUE(support::child<QLineEdit>(&form, "Supplier"));
    EXPECT_TRUE(support::child<QToolButton>(&form, "Suppliers"));
    EXPECT_FALSE(form.findChild<QLineEdit*>("Customer"));
    form.header().pickCompany();
    EXPECT_EQ(handedIn, QString(99, u'-')) << "an empty box hands over the nothing-chosen marker";
    EXPECT_EQ(support::child<QLineEdit>(&form, "Supplier")->text(), "ACME");
    EXPECT_EQ(form.header().currency(), "NOK") << "the supplier's own currency";
    // SAM has no address of his own, so under KeepAddress the supplier's invoice address fills the
    // empty box.
    EXPECT_EQ(form.header().address()->toPlainText(), "1 Works Road");
    EXPECT_EQ(support::child<QLineEdit>(&form, "Contact")->text(), "SAM");
    EXPECT_EQ(form.header().telNo()->text(), "0100") << "the supplier's contact, not the customer's";
    EXPECT_EQ(m.CLIENT, "UNTOUCHED");
}

// A supply note's edit form without the telephone boxes, whose save writes more in its own write.
class PlainSupplyNoteForm : public DocumentHeaderForm {
public:
    PlainSupplyNoteForm(QWidget* parent, std::function<void()> alsoWrite)
        : DocumentHeaderForm({.document = supplyDocument(), .form = "EDITSUPPLYNOTE", .caption = "Edit Supply Note"},
                             FormMode::Editing, parent),
          alsoWrite_(std::move(alsoWrite))
    {
        addCompanyBoxes(false);
        addWellAndField();
        startValues();
    }

protected:
    // Names TVKPROD, the further table alsoWrite_ appends to. The callback belongs to the save: it
    // runs when the header is written and not when the save is refused.
    bool save() override { return saveEdit({"TVKPROD"}, alsoWrite_); }

private:
    std::function<void()> alsoWrite_;
};

TEST_F(HeaderBlock, AnEditWritesMoreInItsOwnWriteAndTheCompanyBoxesMayGoWithoutPhones)
{
    append("TVKNOTE", {{"CODE", support::documentNumber(1)}, {"SUPPLIER", "ACME"}, {"CONTACT", "SAM"}});
    NotesRegister list(supplyRegister());
    // The edit form takes its note from the register's current row, so the register must stand on
    // note 1 before the form is made.
    ASSERT_TRUE(list.goTo(support::documentNumber(1)));
    int writes = 0;
    PlainSupplyNoteForm form(&list, [&] {
        ++writes;
        // The new product row is a trace in a second table, counted afterwards to show that the
        // callback's write was kept.
        opened("TVKPROD").append({{"CODE", "WRITTEN"}});
    });
    for (const char* box : {"TelNo", "MobNo", "EMail"})
        EXPECT_FALSE(form.findChild<QLineEdit*>(box)) << box;
    form.header().contactLeft();  // a contact with a telephone, and no box for it
    support::typeInto(&form, "WELL", "W1");
    EXPECT_TRUE(support::clickButton(&form, "Save"));
    EXPECT_EQ(writes, 1);
    EXPECT_EQ(open("TVKPROD").count(), 1);
    EXPECT_EQ(stored("TVKNOTE", "TVKNOTE1", support::documentNumber(1), "WELL").text().trimmed(), "W1");

    // Changed elsewhere meanwhile: neither the header nor the rest is written.
    PlainSupplyNoteForm again(&list, [&] { ++writes; });
    store::Table other = open("TVKNOTE");
    other.setOrder("TVKNOTE1");
    ASSERT_TRUE(other.seek(support::documentNumber(1)));
    other.put("CFIELD", "ELSEWHERE");
    // The answer must be waiting before the click, because the message about the change comes up
    // during it.
    world.messages.answer(platform::Answer::Ok);
    // True although the save is refused: it tells of the click, not of the writing. The unchanged
    // count of writes is the real check.
    EXPECT_TRUE(support::clickButton(&again, "Save"));
    EXPECT_EQ(writes, 1);
}

// Each row gives a rule, the contact chosen, the text already in the address box and the text
// expected after leaving the contact. PAT brings "Depot 2"; with SAM the rule decides between the
// supplier's addresses, the typed text and an empty box.
TEST_F(HeaderBlock, TheContactRules)
{
    const struct {
        const char* name;
        ContactRule rule;
        const char* contact;
        const char* typed;
        const char* address;
    } cases[] = {
        {"own address", ContactRule::KeepAddress, "PAT", "", "Depot 2"},
        {"none: the invoice address into an empty box", ContactRule::KeepAddress, "SAM", "", "1 Works Road"},
        {"none: a typed address stays", ContactRule::KeepAddress, "SAM", "Quay 9", "Quay 9"},
        {"none: the delivery address into an empty box", ContactRule::KeepAddressElseDelivery, "SAM", "", "Gate 4"},
        {"the contact's, an empty one too", ContactRule::ContactAddress, "SAM", "Quay 9", ""},
        {"the address is left", ContactRule::PhonesOnly, "PAT", "Quay 9", "Quay 9"},
    };
    NotesRegister list(supplyRegister());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new form for each case, so no address is carried over from the one before.
        SupplyNoteForm form(FormMode::Adding, {}, c.rule, &list);
        support::typeInto(&form, "Supplier", "ACME");
        // Set after the supplier and before the contact is left, as that step looks at both the
        // supplier and what the box holds.
        form.header().address()->setPlainText(c.typed);
        support::typeInto(&form, "Contact", c.contact);
        form.header().contactLeft();
        EXPECT_EQ(form.header().address()->toPlainText(), c.address);
    }
}

// A field note raised for a job: the job's box with its picker, and take-remaining on the save.
class RaisedNoteForm : public DocumentHeaderForm {
public:
    RaisedNoteForm(const QString& job, std::function<QString(const QString&, const QString&, QWidget*)> pick,
                   QWidget* parent)
        : DocumentHeaderForm(
            {.document = noteDocument(), .form = "CREATENOTE", .caption = "Create Note", .pickers = {}},
            FormMode::Adding, parent)
    {
        // The fields in fills are those copied when the user leaves the job's box; the constructor
        // asks for fewer when the job is given from the start.
        addRaisedFor({.field = "JOBNO",
                      .label = "Job No.",
                      .searchName = "Jobs",
                      .table = "TVKJOBS",
                      .tag = "TVKJOBS1",
                      .fills = {"CUSTOMER", "CONTACT", "CUSTREF", "COMMENTS"},
                      .pick = std::move(pick)},
                     job);
        addCompanyBoxes();
        addDateRaised();
        addReference();
        addMemo("Comments", "Comments");
        require(header().company(), "Customer");
        require(header().contact(), "Contact");
        startValues();
        // Runs after the boxes are added and the start values set, so the job's details are the
        // last to be written. COMMENTS is left out here, and the box stays empty for a given job.
        if (!job.isEmpty())
            fillFromRaisedFor({"CUSTOMER", "CONTACT", "CUSTREF"});
    }

protected:
    bool save() override
    {
        // Decides line by line: taken passes over a line with nothing outstanding, and quantity
        // gives what is left of the others. The link says which counter on the job line moves.
        const TakeRemaining rule{.link = noteLink(),
                                 .types = {SaleItems, RentalItems},
                                 .taken = [](const store::Row& line) { return outstanding(line, "DELIVERED"); },
                                 .quantity = [](const store::Row& line) { return left(line, "DELIVERED"); }};
        return saveNewTakingRemaining(rule, "Take all from Job No. ");
    }
};

TEST_F(HeaderBlock, ANoteRaisedForAJobTakesItsDetailsAndItsRemainingItemsInOneSave)
{
    append("TVKJOBS", {{"CODE", documentNumber(7)},
                       {"CUSTOMER", "ACME"},
                       {"CONTACT", "SAM"},
                       {"CUSTREF", "PO 7"},
                       {"COMMENTS", "Job notes"}});
    // Three lines for three outcomes: 5 with 2 delivered is taken for the remaining 3, 1 with 1
    // delivered is passed over, and 2 with none delivered is taken whole.
    addJobLine(7, SaleItems, "001", 5, 2);
    addJobLine(7, RentalItems, "003", 1, 1);
    addJobLine(7, RentalItems, "004", 2, 0);
    NotesRegister list(noteRegister());
    QStringList asked;
    auto pick = [&](const QString& current, const QString& company, QWidget*) {
        // Notes what the form hands to the picker: the start of the number in the box, enough to
        // show its leading zeros, and the company.
        asked << current.left(3) + "|" + company;
        return documentNumber(7);
    };
    {
        SCOPED_TRACE("the job given");
        RaisedNoteForm form(documentNumber(7), pick, &list);
        auto* job = support::child<QLineEdit>(&form, "Code");
        EXPECT_EQ(job->text(), documentNumber(7));
        // A job given by the caller is fixed: its box is locked and the button of its picker
        // hidden.
        EXPECT_FALSE(job->isEnabled());
        EXPECT_TRUE(job->font().bold());
        EXPECT_TRUE(support::child<QToolButton>(&form, "Jobs")->isHidden());
        EXPECT_EQ(support::child<QLineEdit>(&form, "Customer")->text(), "ACME");
        EXPECT_EQ(support::child<QLineEdit>(&form, "CustRef")->text(), "PO 7");
        EXPECT_EQ(support::child<QPlainTextEdit>(&form, "Comments")->toPlainText(), "") << "only what the kind fills";
        world.messages.answer(platform::Answer::Yes);
        EXPECT_TRUE(support::clickButton(&form, "Save"));
        EXPECT_EQ(lastMessage(), "Take Remaining Items: Take all from Job No. " + documentNumber(7));
        EXPECT_EQ(form.number(), documentNumber(1));
        EXPECT_EQ(stored("TVKNOTE", "TVKNOTE1", documentNumber(1), "JOBNO").text(), documentNumber(7));
        // The note numbers its items afresh within each type, so the job's rental item 004 becomes
        // 001 here. JOBITEMNO keeps the 004 that leads back to the job line.
        EXPECT_EQ(noteLines(1), (QStringList{"ASA 001", "BRE 001"}));
        EXPECT_EQ(stored("TVKNTDT", "TVKNTDT1", documentNumber(1) + "BRE001", "JOBITEMNO").text(), "004");
        // The counters rise by what was taken: 2 + 3 = 5 here, and 0 + 2 = 2 for the rental line.
        EXPECT_EQ(delivered(7, SaleItems, "001"), Decimal(5));
        EXPECT_EQ(delivered(7, RentalItems, "004"), Decimal(2));
    }
    {
        SCOPED_TRACE("the job typed, then picked; No takes nothing");
        RaisedNoteForm form({}, pick, &list);
        auto* job = support::child<QLineEdit>(&form, "Code");
        EXPECT_TRUE(job->isEnabled());
        support::typeInto(&form, "Code", "9");
        // Leaving the box pads the 9 to a full number even though there is no such job, and then
        // finds nothing to fill in.
        form.raisedForLeft();
        EXPECT_EQ(job->text(), documentNumber(9));
        EXPECT_EQ(support::child<QLineEdit>(&form, "Customer")->text(), "") << "no such job";
        support::typeInto(&form, "Customer", "ACME");
        EXPECT_TRUE(support::clickButton(&form, "Jobs"));
        // The zeros come from the padded 9, and the company arrives filled with spaces to eight
        // characters.
        EXPECT_EQ(asked, QStringList{"000|ACME    "});
        // Leaving the box after the pick fills every field in fills, so this time the comments
        // come along too.
        form.raisedForLeft();
        EXPECT_EQ(support::child<QPlainTextEdit>(&form, "Comments")->toPlainText(), "Job notes");
        EXPECT_EQ(support::child<QLineEdit>(&form, "Contact")->text(), "SAM");
        world.messages.answer(platform::Answer::No);
        EXPECT_TRUE(support::clickButton(&form, "Save"));
        // Both blocks work on the same tables, so this is the second note. It is saved although
        // the answer was No, but has no lines, and the delivered quantity stays at the 5 of the
        // first block.
        EXPECT_EQ(form.number(), documentNumber(2));
        EXPECT_TRUE(noteLines(2).isEmpty());
        EXPECT_EQ(delivered(7, SaleItems, "001"), Decimal(5));
    }
}

// A supply note form whose kind says what leaving the supplier does and whether a new number is
// told.
class KindedSupplyForm : public DocumentHeaderForm {
public:
    // Requires nothing but the number, so a test can save it with the supplier left empty.
    KindedSupplyForm(CustomerRule rule, bool tells, QWidget* parent)
        : DocumentHeaderForm({.document = supplyDocument(),
                              .form = "ADDSUPPLYNOTE",
                              .caption = "Add Supply Note",
                              .customerRule = rule,
                              .tellsRenumbering = tells},
                             FormMode::Adding, parent)
    {
        require(addNumberBox(), "Note No.");
        addCompanyBoxes();
        addCurrency();
        startValues();
    }
};

// ACME brings its own NOK. A supplier without a currency and a code that is not on file both end
// with GBP. ACME and NOCURR do have an invoice address, so the empty address box shows that this
// rule leaves it alone.
TEST_F(HeaderBlock, TheCompanysCurrencyWithoutTouchingTheAddress)
{
    append("TVKSUPP", {{"CODE", "NOCURR"}, {"INVADDRESS", "9 Mill Lane"}});
    const struct {
        const char* supplier;
        const char* currency;
    } cases[] = {{"ACME", "NOK"}, {"NOCURR", "GBP"}, {"NOSUCH", "GBP"}};
    NotesRegister list(supplyRegister());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.supplier);
        KindedSupplyForm form(CustomerRule::CompanyCurrency, true, &list);
        support::typeInto(&form, "Supplier", c.supplier);
        form.header().companyLeft();
        EXPECT_EQ(form.header().currency(), c.currency);
        EXPECT_EQ(form.header().address()->toPlainText(), "");
    }
}

// With note 3 the highest, the form offers 4. By the time of the save 4 is taken, so the note gets
// 5, and because the kind does not tell of renumbering no message may appear.
TEST_F(HeaderBlock, AKindMayTakeTheNextFreeNumberWithoutAWord)
{
    addNote(3);
    NotesRegister list(supplyRegister());
    KindedSupplyForm form(CustomerRule::CurrencyAndAddress, false, &list);
    EXPECT_EQ(form.numberBox()->text(), support::documentNumber(4));
    addNote(4);  // another workstation saved first
    EXPECT_TRUE(support::clickButton(&form, "Save"));
    EXPECT_TRUE(world.messages.shown().empty()) << lastMessage().toStdString();
    EXPECT_EQ(form.number(), support::documentNumber(5));
}

// Hands the supply notes to the shared document suite. The functions that make the tables come
// along because they belong to these tests. The expected checks follow the order of the require
// calls in SupplyNoteForm, and each quotes its label.
support::DocumentSuiteKind supplySuite()
{
    return {
        .name = "SupplyNotes",
        .document = supplyDocument(),
        .makeWorkTables = &makeNoteWorkTables,
        .openRegister = [] { return std::make_unique<NotesRegister>(supplyRegister()); },
        .addForm =
            [](QWidget* parent) {
                // No picker is needed here, so the company pickers are left empty.
                return std::make_unique<SupplyNoteForm>(FormMode::Adding, CompanyPickers{}, ContactRule::KeepAddress,
                                                        parent);
            },
        .editForm =
            [](QWidget* parent) {
                return std::make_unique<SupplyNoteForm>(FormMode::Editing, CompanyPickers{}, ContactRule::KeepAddress,
                                                        parent);
            },
        .checks = {"You Must Complete the 'Note No.' for the new Supply Note",
                   "You Must Complete the 'Supplier' for the new Supply Note",
                   "You Must Complete the 'Contact' for the new Supply Note",
                   "You Must Complete the 'Cust. ref.' for the new Supply Note",
                   "You Must Complete the 'Currency' for the new Supply Note"},
        .prepare = &makeNoteTables,
    };
}

}  // namespace

namespace support {
// Stands in namespace support because the macro has to be used in the namespace of DocumentSuite.
// supplySuite is still found from here, as its unnamed namespace is part of the global one.
INSTANTIATE_TEST_SUITE_P(SupplyNotes, DocumentSuite, testing::Values(supplySuite()), suiteName);
}
