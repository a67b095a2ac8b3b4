// The header form block on its own, over the tests' supply notes: the supplier's side of the
// company boxes (its table, contacts and hand-over), the contact rules, and every document's
// checks, numbers and guarded edit as the document suite runs them.

#include "documentfixture.h"

#include "support/documentsuite.h"
#include "support/widgets.h"

#include <QComboBox>
#include <QPlainTextEdit>
#include <QToolButton>

using namespace documenttest;

namespace {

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
        m.CLIENT = "UNTOUCHED";
    }
};

TEST_F(HeaderBlock, TheSupplierSideHasItsOwnTablesAndHandOver)
{
    NotesRegister list(supplyRegister());
    QString handedIn;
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
    bool save() override { return saveEdit({"TVKPROD"}, alsoWrite_); }

private:
    std::function<void()> alsoWrite_;
};

TEST_F(HeaderBlock, AnEditWritesMoreInItsOwnWriteAndTheCompanyBoxesMayGoWithoutPhones)
{
    append("TVKNOTE", {{"CODE", support::documentNumber(1)}, {"SUPPLIER", "ACME"}, {"CONTACT", "SAM"}});
    NotesRegister list(supplyRegister());
    ASSERT_TRUE(list.goTo(support::documentNumber(1)));
    int writes = 0;
    PlainSupplyNoteForm form(&list, [&] {
        ++writes;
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
    world.messages.answer(platform::Answer::Ok);
    EXPECT_TRUE(support::clickButton(&again, "Save"));
    EXPECT_EQ(writes, 1);
}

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
        SupplyNoteForm form(FormMode::Adding, {}, c.rule, &list);
        support::typeInto(&form, "Supplier", "ACME");
        form.header().address()->setPlainText(c.typed);
        support::typeInto(&form, "Contact", c.contact);
        form.header().contactLeft();
        EXPECT_EQ(form.header().address()->toPlainText(), c.address);
    }
}

support::DocumentSuiteKind supplySuite()
{
    return {
        .name = "SupplyNotes",
        .document = supplyDocument(),
        .makeWorkTables = &makeNoteWorkTables,
        .openRegister = [] { return std::make_unique<NotesRegister>(supplyRegister()); },
        .addForm =
            [](QWidget* parent) {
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
INSTANTIATE_TEST_SUITE_P(SupplyNotes, DocumentSuite, testing::Values(supplySuite()), suiteName);
}
