// The keyboard on every reference form: the Tab chain against the order the fields are listed in
// (then the form's buttons, then Quit), the box that has the focus on opening, the access keys
// that two buttons would share, and Enter, which presses no button.

#include "companies_fixture.h"

#include "reference/catalogue.h"
#include "reference/codes.h"
#include "reference/companies.h"
#include "reference/contacts.h"
#include "reference/currencies.h"
#include "reference/employees.h"
#include "reference/products.h"
#include "support/widgets.h"

#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

#include <functional>
#include <memory>

namespace {

// Builds the reference forms over a small set of linked records and checks how they behave from
// the keyboard. A table of cases names a form, says how to build it and its parent, and gives the
// Tab chain and first focus expected; one parameterised test takes a case through those steps. Two
// further tests on the same fixture cover the captions that carry access keys and the state of a
// form after a save that keeps it open. Parent lists are built before their forms and destroyed
// after them, and the registry's tables are closed once the forms are gone.
struct KeyboardCase {
    // Must equal the dialog's object name, which the test asserts. It also becomes the last part
    // of the test's name, so it has to be unique in the table and hold nothing but letters, digits
    // and underscores.
    const char* form;
    // Builds the form over the open tables; a child form gets its list as parent.
    std::function<std::unique_ptr<QDialog>(QWidget* list)> make;
    // The list the form is opened from, when it is a child.
    std::function<std::unique_ptr<QWidget>()> list;  // may be empty
    // Compared as one string, so a control that is missing, extra or out of place fails the case.
    QString chain;  // the controls Tab reaches, comma-separated, from the first to Quit
    QString focus;  // on opening
};

// GoogleTest finds this by argument-dependent lookup when it prints a parameter. Without it a
// failing case would be shown as a dump of the struct's bytes.
void PrintTo(const KeyboardCase& c, std::ostream* out) { *out << c.form; }

// Returns a maker and builds nothing yet: the case table is evaluated before any SetUp has run,
// when there are no tables to open. The arguments are copied into the lambda for that reason, and
// the parent goes last, as the forms' constructors take it.
template <class F, class... Args>
std::function<std::unique_ptr<QDialog>(QWidget*)> form(Args... args)
{
    return [=](QWidget* parent) { return std::unique_ptr<QDialog>(new F(args..., parent)); };
}
// The same delay for a list form. It is built without a parent, so the unique_ptr is its sole
// owner.
template <class L, class... Args>
std::function<std::unique_ptr<QWidget>()> from(Args... args)
{
    return [=] { return std::unique_ptr<QWidget>(new L(args...)); };
}

// What a document form does before it opens a contact picker.
template <CompanyKind kind>
std::function<std::unique_ptr<QWidget>()> pickerCaller()
{
    // The order matters: the tag is set before top(), so that the code handed over is the first in
    // that tag's order, and the code is in the program-wide variable before makeTMPCONT gathers
    // the contacts for it. handOver is a pointer to a member of m, which lets one body serve
    // customers and suppliers. The bare widget returned merely stands as the picker's parent.
    return [] {
        const CompanyTables& tables = companyTables(kind);
        store::Table& companies = store::tables().open(m.DATALOCATION, tables.table);
        companies.setOrder(tables.tag);
        companies.top();
        m.*tables.handOver = companies.text("CODE");
        makeTMPCONT(kind, m.*tables.handOver);
        return std::make_unique<QWidget>();
    };
}

// Kept at namespace scope because the SELPRODUCT case builds its picker inside a lambda: a string
// local to that lambda would be gone before the picker is shown.
QString chosenProduct = NothingChosenMarker;

// A code form on the code list's own table.
template <class F>
std::function<std::unique_ptr<QDialog>(QWidget*)> codeForm(const char* designator)
{
    // The table is fetched when the form is made, not when the case is listed. get() is given no
    // folder, so TVKPM must already be in the registry, and the test builds the list first. The
    // designator is held as a pointer, which is sound for the string literals passed here.
    return [designator](QWidget* list) {
        return std::unique_ptr<QDialog>(new F(store::tables().get("TVKPM"), designator, "Codes", list));
    };
}

// Takes WithParamInterface rather than TestWithParam, which would bring in a second testing::Test
// base. The TEST_F tests below share the fixture but have no parameter, so they must not call
// GetParam().
class KeyboardTest : public companiestest::CompaniesTest, public testing::WithParamInterface<KeyboardCase> {
protected:
    KeyboardTest() : CompaniesTest() {}

    void SetUp() override
    {
        // The base goes first, since the rows added below need its tables as well as those made by
        // the loop.
        CompaniesTest::SetUp();
        for (const char* name : {"TVKRATES", "TVKEMPL", "TVKROLES", "TVKHOL", "TVKPROD", "TVKASST", "TVKDDT", "TVKINDT",
                                 "TVKJSDT", "TVKODT", "TVKQSDT", "TVKRCDT", "TVKRTDT"})
            store::createTable(folder(), *datasets::layoutAt(name, "1.19"));
        // The rows hang together by code: AMY belongs to customer ABC, SAM to supplier SUP, and
        // the DRIVER role to employee AB. The two TVKPM rows carry the designators V and N that
        // the code forms are given. A row left out would leave a form without the record it is
        // meant to open on.
        addCompany("TVKCUST", "ABC", "ABC LTD");
        addCompany("TVKSUPP", "SUP", "SUPPLIES");
        addContact("CU", "ABC", "AMY", "AMY JONES");
        addContact("SU", "SUP", "SAM", "SAM SMITH");
        open("TVKCURR").append({{"CODE", "GBP"}, {"DESCRIP", "Pound"}});
        open("TVKEMPL").append({{"CODE", "AB"}, {"EMPLNAME", "Anne Bee"}});
        open("TVKROLES").append({{"EMPLNO", "AB"}, {"STARTDT", QDate(2024, 1, 1)}, {"ROLE", "DRIVER"}});
        open("TVKPROD").append({{"CODE", "PUMP"}, {"DESCRIP", "Pump"}});
        open("TVKPM").append({{"DESIGNATOR", "V"}, {"CODE", "1"}, {"DESCRIP", "Standard"}});
        open("TVKPM").append({{"DESIGNATOR", "N"}, {"CODE", "10"}, {"DESCRIP", "Sales"}});
    }
};

TEST_P(KeyboardTest, TabChainFocusAndEnter)
{
    const KeyboardCase& c = GetParam();
    // Built before the form because it becomes the form's parent, and because the forms work on
    // tables that their list has opened.
    std::unique_ptr<QWidget> list = c.list ? c.list() : nullptr;
    // These three cases have no list to open the catalogue for them, so the test opens it and sets
    // its order. Wrapping the literal in QString makes this a comparison of text, not of pointers.
    if (c.form == QString("SELPRODUCT") || c.form == QString("ADDPRODUCT") || c.form == QString("EDITPRODUCT"))
        store::tables().open(m.DATALOCATION, "TVKPROD").setOrder("TVKPROD1");
    std::unique_ptr<QDialog> form = c.make(list.get());
    ASSERT_EQ(form->objectName(), c.form);
    // The form has to be shown before the checks: isVisible() below would be false for one that
    // never was.
    form->show();
    EXPECT_EQ(support::tabChain(form.get()).join(","), c.chain);
    EXPECT_EQ(support::focusName(form.get()), c.focus);
    // No form here marks a default button: Enter in the first box leaves the form as it is.
    for (QPushButton* button : form->findChildren<QPushButton*>()) {
        // Both flags matter. Qt makes a push button in a dialog auto-default unless told
        // otherwise, and Enter then presses it even though no button was marked as the default.
        EXPECT_FALSE(button->isDefault()) << button->objectName().toStdString();
        EXPECT_FALSE(button->autoDefault()) << button->objectName().toStdString();
    }
    // Forms that open on a grid skip this step. On a single-line box the key would reach the
    // dialog, where a Quit or a completed Save would hide the form.
    if (QWidget* focus = form->focusWidget(); focus && qobject_cast<QLineEdit*>(focus)) {
        QTest::keyClick(focus, Qt::Key_Return);
        EXPECT_TRUE(form->isVisible());
    }
    support::grabPng(form.get(), QDir::tempPath() + "/tarvik-keyboard", c.form);
    // The form goes before its parent: destroying it takes it off the parent's list of children,
    // whereas the parent would otherwise delete it first and leave the unique_ptr to delete it
    // again. The tables are closed last, when no widget uses them.
    form.reset();
    list.reset();
    store::tables().closeAll();
}

// An empty list means that the form is built without a parent. Each chain ends in Quit, and the
// focus expected is the chain's first name. Edit forms leave out the key field: ADDCURRENCY starts
// at Code, EDITCURRENCY at Description. qt_tabwidget_tabbar is the name Qt itself gives the tab
// bar of a QTabWidget. The last argument names the tests after their forms.
INSTANTIATE_TEST_SUITE_P(
    Forms, KeyboardTest,
    testing::Values(
        KeyboardCase{"CURRENCIES",
                     form<CURRENCIES>(),
                     {},
                     "Grid,History,Add,EditCurrency,DeleteCurrency,AddRate,EditRate,DeleteRate,Quit",
                     "Grid"},
        KeyboardCase{"ADDCURRENCY", form<ADDCURRENCY>(), from<CURRENCIES>(),
                     "Code,Description,CHARCODE1,CHARCODE2,CHARCODE3,CHARCODE4,Save,Quit", "Code"},
        KeyboardCase{"EDITCURRENCY", form<EDITCURRENCY>(), from<CURRENCIES>(),
                     "Description,CHARCODE1,CHARCODE2,CHARCODE3,CHARCODE4,Save,Quit", "Description"},
        KeyboardCase{"ADDRATE", form<ADDRATE>(), from<CURRENCIES>(), "Rate,Start,SCalendar,Save,Quit", "Rate"},
        KeyboardCase{"EDITRATE", form<EDITRATE>(), from<CURRENCIES>(), "Rate,Start,SCalendar,Save,Quit", "Rate"},
        KeyboardCase{"EMPLOYEES",
                     form<EMPLOYEES>(),
                     {},
                     "Grid,History,Add,EditEmployee,DeleteEmployee,AddRole,EditRole,DeleteRole,Quit",
                     "Grid"},
        KeyboardCase{"ADDEMPLOYEE", form<ADDEMPLOYEE>(), from<EMPLOYEES>(),
                     "Inits,FullName,Telephone,Email,MobNo,Comments,SpellCheckComments,Save,SaveMore,ClearAll,Quit",
                     "Inits"},
        KeyboardCase{"EDITEMPLOYEE", form<EDITEMPLOYEE>(), from<EMPLOYEES>(),
                     "FullName,Telephone,Email,MobNo,Comments,SpellCheckComments,Save,Quit", "FullName"},
        KeyboardCase{"ADDROLE", form<ADDROLE>(), from<EMPLOYEES>(), "Role,Start,SCalendar,Save,Quit", "Role"},
        KeyboardCase{"EDITROLE", form<EDITROLE>(), from<EMPLOYEES>(), "Role,Start,SCalendar,Save,Quit", "Role"},
        KeyboardCase{"CUSTOMERS",
                     form<CUSTOMERS>(),
                     {},
                     "Grid1,InvAddress,DelAddress,SageRef,Grid2,FindComp,Find,Add,Edit,Delete,AddContact,EditContact,"
                     "DeleteContact,Attachments,Quit",
                     "Grid1"},
        KeyboardCase{"SUPPLIERS",
                     form<SUPPLIERS>(),
                     {},
                     "Grid1,InvAddress,DelAddress,SageRef,Grid2,FindComp,Find,Add,Edit,Delete,AddContact,EditContact,"
                     "DeleteContact,Attachments,Quit",
                     "Grid1"},
        KeyboardCase{"ADDCUSTOMER", form<ADDCUSTOMER>(), from<CUSTOMERS>(),
                     "NameRef,CUSTNAME,InvAddress,DelAddress,CopyAddress,VAT,SaleNom,RentNom,Currency,"
                     "qt_tabwidget_tabbar,Save,CONTINUE,Quit",
                     "NameRef"},
        KeyboardCase{
            "EDITCUSTOMER", form<EDITCUSTOMER>(), from<CUSTOMERS>(),
            "CUSTNAME,InvAddress,DelAddress,CopyAddress,VAT,SaleNom,RentNom,Currency,qt_tabwidget_tabbar,Save,Quit",
            "CUSTNAME"},
        KeyboardCase{"ADDSUPPLIER", form<ADDSUPPLIER>(), from<SUPPLIERS>(),
                     "NameRef,SUPPNAME,InvAddress,DelAddress,CopyAddress,VAT,Nominal,Currency,qt_tabwidget_tabbar,Save,"
                     "CONTINUE,Quit",
                     "NameRef"},
        KeyboardCase{"EDITSUPPLIER", form<EDITSUPPLIER>(), from<SUPPLIERS>(),
                     "SUPPNAME,InvAddress,DelAddress,CopyAddress,VAT,Nominal,Currency,qt_tabwidget_tabbar,Save,Quit",
                     "SUPPNAME"},
        KeyboardCase{"ADDCUSTCONT", form<ADDCUSTCONT>(), from<CUSTOMERS>(),
                     "Code,Contact,TelNo,EMail,MobNo,Address,CONTINUE,Save,Quit", "Code"},
        KeyboardCase{"EDITCUSTCONT", form<EDITCUSTCONT>(), from<CUSTOMERS>(),
                     "Contact,TelNo,EMail,MobNo,Address,Save,Quit", "Contact"},
        KeyboardCase{"ADDSUPPCONT", form<ADDSUPPCONT>(), from<SUPPLIERS>(),
                     "Code,Contact,TelNo,EMail,MobNo,Address,CONTINUE,Save,Quit", "Code"},
        KeyboardCase{"EDITSUPPCONT", form<EDITSUPPCONT>(), from<SUPPLIERS>(),
                     "Contact,TelNo,EMail,MobNo,Address,Save,Quit", "Contact"},
        KeyboardCase{"CUSTCONTACTS", form<CUSTCONTACTS>(), pickerCaller<CompanyKind::Customer>(),
                     "Grid,Select,AddContact,EditContact,DeleteContact,Quit", "Grid"},
        KeyboardCase{"SUPPCONTACTS", form<SUPPCONTACTS>(), pickerCaller<CompanyKind::Supplier>(),
                     "Grid,Select,AddContact,EditContact,DeleteContact,Quit", "Grid"},
        KeyboardCase{
            "CATALOGUEPRODUCTS",
            form<CATALOGUEPRODUCTS>(),
            {},
            "Grid,MobNotes,FirstProd,QuickPROD,LastProd,AddProduct,EditProduct,DeleteProduct,ImportDescriptions,Quit",
            "Grid"},
        KeyboardCase{"ADDPRODUCT",
                     form<ADDPRODUCT>(),
                     {},
                     "Code,Descrip,BuyPrice,SellPrice,RentPrice,MobCost,MobNotes,Withdrawn,SENDABLE,SpellCheckComments,"
                     "SpellCheckMobCosts,Save,SaveMore,ClearAll,Quit",
                     "Code"},
        KeyboardCase{"EDITPRODUCT",
                     form<EDITPRODUCT>(),
                     {},
                     "Descrip,BuyPrice,SellPrice,RentPrice,MobCost,MobNotes,Withdrawn,SENDABLE,SpellCheckComments,"
                     "SpellCheckMobCosts,Save,Quit",
                     "Descrip"},
        KeyboardCase{"VCODES", form<VCODES>(QString("VAT Rates")), {}, "Grid,AddCode,Delete,PrintBtn,Quit", "Grid"},
        KeyboardCase{"SELPRODUCT",
                     [](QWidget*) { return std::unique_ptr<QDialog>(new SELPRODUCT(chosenProduct)); },
                     {},
                     "Grid,Select,AddProduct,FirstProd,QuickPROD,LastProd,Quit",
                     "Grid"},
        KeyboardCase{"ADDVCODE", codeForm<ADDVCODE>("V"), from<VCODES>(QString("VAT Rates")),
                     "Code,Description,Rate,Save,Quit", "Code"},
        KeyboardCase{"ADDNCODE", codeForm<ADDNCODE>("N"), from<NCODES>(QString("Accounts Nominal Codes")),
                     "Code,Description,Nominal,Save,Quit", "Code"},
        KeyboardCase{"EDITNCODE", codeForm<EDITNCODE>("N"), from<NCODES>(QString("Accounts Nominal Codes")),
                     "Description,Nominal,Save,Quit", "Description"},
        KeyboardCase{"NCODES",
                     form<NCODES>(QString("Accounts Nominal Codes")),
                     {},
                     "Grid,AddCode,EditCode,Delete,PrintBtn,Quit",
                     "Grid"}),
    [](const testing::TestParamInfo<KeyboardCase>& info) { return std::string(info.param.form); });

}  // namespace

namespace {

// Where two buttons were given one access key the first keeps it and the later one takes the next
// free letter of its caption, or none when every letter is taken.
TEST_F(KeyboardTest, SharedAccessKeysGoToTheFirstButton)
{
    // In a caption a single & marks the access key and && shows one ampersand. Edit finds E and d
    // taken and gets i; Delete finds D and e taken and gets l; SaveMore loses S to Save and gets
    // a. The blank that ends the Delete caption is part of the comparison.
    const struct {
        const char* form;
        const char* button;
        const char* caption;
    } cases[] = {
        {"CUSTOMERS", "Add", "&Add"},
        {"CUSTOMERS", "AddContact", "Add"},  // A and d are the company buttons'
        {"CUSTOMERS", "EditContact", "Ed&it"},
        {"CUSTOMERS", "DeleteContact", "De&lete "},
        {"ADDEMPLOYEE", "Save", "&Save New Employee && Stop"},
        {"ADDEMPLOYEE", "SaveMore", "S&ave New Employee && Add More"},
    };
    CUSTOMERS customers;
    customers.show();
    // No EMPLOYEES list is built here, so the table is opened and ordered before the add form that
    // works on it.
    store::tables().open(m.DATALOCATION, "TVKEMPL").setOrder("TVKEMPL1");
    ADDEMPLOYEE employee;
    employee.show();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.button);
        // The cast gives both arms of the conditional one type; pointers to two different form
        // classes would not agree.
        QWidget* form = c.form == QString("CUSTOMERS") ? static_cast<QWidget*>(&customers) : &employee;
        EXPECT_EQ(support::child<QPushButton>(form, c.button)->text(), c.caption);
    }
}

}  // namespace

namespace {

// After "Save & Continue Adding" (or "Save & Add More ...") the first box has the focus with its
// text selected, so that typing replaces it.
TEST_F(KeyboardTest, SaveAndContinueStartsAgainInTheFirstBoxSelected)
{
    const struct {
        const char* form;
        std::function<std::unique_ptr<QWidget>()> list;
        std::function<std::unique_ptr<QDialog>(QWidget*)> make;
        const char* button;
        // An even number of entries is needed, because the loop below takes them in twos and would
        // drop a last one without a partner.
        QStringList typed;  // box, text, box, text ...
        const char* first;
    } cases[] = {
        {"ADDCUSTOMER",
         from<CUSTOMERS>(),
         form<ADDCUSTOMER>(),
         "CONTINUE",
         {"NameRef", "NEW", "CUSTNAME", "NEW LTD"},
         "NameRef"},
        {"ADDSUPPLIER",
         from<SUPPLIERS>(),
         form<ADDSUPPLIER>(),
         "CONTINUE",
         {"NameRef", "NEW", "SUPPNAME", "NEW LTD"},
         "NameRef"},
        {"ADDCUSTCONT", from<CUSTOMERS>(), form<ADDCUSTCONT>(), "CONTINUE", {"Code", "NEW"}, "Code"},
        {"ADDSUPPCONT", from<SUPPLIERS>(), form<ADDSUPPCONT>(), "CONTINUE", {"Code", "NEW"}, "Code"},
        {"ADDEMPLOYEE", from<EMPLOYEES>(), form<ADDEMPLOYEE>(), "SaveMore", {"Inits", "NEW"}, "Inits"},
        {"ADDPRODUCT", from<CATALOGUEPRODUCTS>(), form<ADDPRODUCT>(), "SaveMore", {"Code", "NEW"}, "Code"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.form);
        std::unique_ptr<QWidget> list = c.list();
        std::unique_ptr<QDialog> form = c.make(list.get());
        form->show();
        // For ADDCUSTOMER, i is 0 and then 2: NEW goes into NameRef and NEW LTD into CUSTNAME.
        for (int i = 0; i + 1 < c.typed.size(); i += 2)
            support::typeInto(form.get(), c.typed.at(i), c.typed.at(i + 1));
        // The prefixes match the two contact forms as well. Their box is called Address, so
        // findChild returns null there and the step is passed over.
        if (QString(c.form).startsWith("ADDCU") || QString(c.form).startsWith("ADDSU"))
            if (auto* address = form->findChild<QPlainTextEdit*>("InvAddress"))
                address->setPlainText("1 Road");
        ASSERT_TRUE(support::clickButton(form.get(), c.button));
        // An empty list shows that the save was not refused. The world is shared by all the cases,
        // so a message from an earlier one would show here too.
        EXPECT_TRUE(world.messages.shown().empty());
        EXPECT_TRUE(form->isVisible());
        auto* first = support::child<QLineEdit>(form.get(), c.first);
        // focusWidget() is the child that has the focus within the form, whether or not the window
        // is active, so the check does not depend on the desktop.
        EXPECT_EQ(form->focusWidget(), first);
        EXPECT_EQ(first->selectedText(), first->text());
        // The next case starts from newly built forms and newly opened tables, with form, list and
        // tables released in that order.
        form.reset();
        list.reset();
        store::tables().closeAll();
    }
}

}  // namespace
