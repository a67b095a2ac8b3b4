// VAT bands and nominal codes: the lists VCODES and NCODES, their add forms and EDITNCODE.

#include "fixture.h"

#include "reference/codes.h"
#include "report/report.h"
#include "support/modal_driver.h"
#include "support/widgets.h"

#include <QLabel>
#include <QLineEdit>

using referencetest::ReferenceTest;

namespace {

// Tests the VAT and nominal code lists, which share the table TVKPM and are told apart by a
// designator, V or N. The tests fill the table, drive a list or one of its dialogs through the
// widgets, and read the table back, often through rows(). As rows() covers both designators, it
// also shows that work on one list leaves the other alone. Shared tables are closed before a test
// clears the table again or opens another list.
const QString Pictures = QDir::tempPath() + "/tarvik-reference";

// One row of TVKPM as the tests write it. Codes are two characters wide, so a single letter
// carries a trailing blank, as in "S ".
struct Code {
    QString designator;
    QString code;
    QString descrip;
    bool isDefault = false;
    QString rate = "0";
    QString account = "";
};

class CodesTest : public ReferenceTest {
protected:
    // Appends straight to the table, past the forms and their checks. The rate goes to PARAMCURR1
    // as a decimal and the account to PARAMTEXT1.
    void addCodes(const std::vector<Code>& codes)
    {
        store::Table table = open("TVKPM");
        for (const Code& c : codes)
            table.append({{"DESIGNATOR", c.designator},
                          {"CODE", c.code},
                          {"DESCRIP", c.descrip},
                          {"DEFAULT", c.isDefault},
                          {"PARAMCURR1", store::Decimal::fromString(c.rate)},
                          {"PARAMTEXT1", c.account}});
    }
    // Emptying takes exclusive access, so a test that has had a list open calls closeAll() first.
    void clearCodes() { store::Table::open(folder(), "TVKPM", store::Access::Exclusive).zap(); }
    // designator + code of every visible row, in code order, with a "*" for the default.
    QStringList rows() const
    {
        // The code keeps its blank, so the default VAT band S reads "VS *" and the nominal code 02
        // reads "N02".
        QStringList found;
        store::Table table = open("TVKPM");
        table.setOrder("TVKPM");
        table.forEach([&](const store::Row& row) {
            found << row.text("DESIGNATOR") + row.text("CODE") + (row.logical("DEFAULT") ? "*" : "");
            // True keeps the walk going to the next row.
            return true;
        });
        return found;
    }
    // Finds the cell by its column heading; a missing heading records a failure and gives an
    // invalid index.
    static QModelIndex cell(CodeList& list, int row, const QString& caption)
    {
        GridModel* model = list.grid()->gridModel();
        for (int c = 0; c < model->columnCount(); ++c)
            if (model->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString() == caption)
                return model->index(row, c);
        ADD_FAILURE() << "no column " << caption.toStdString();
        return {};
    }
    // Not trimmed, so a one-letter code is compared with its blank, as "R ".
    static QString current(CodeList& list) { return list.table().eof() ? "EOF" : list.table().text("CODE"); }

    // The VAT bands are added as S, Z, R on purpose out of order; the list has to show R, S, Z.
    // Each designator has one default.
    const std::vector<Code> standard{
        {"V", "S ", "Standard", true, "20.00"},       {"V", "Z ", "Zero", false, "0"},
        {"V", "R ", "Reduced", false, "5"},           {"N", "01", "Sales", true, "0", "4000"},
        {"N", "02", "Rental", false, "0", "4100123"},
    };
};

TEST_F(CodesTest, ListShowsOneDesignatorInCodeOrderWithItsColumns)
{
    addCodes(standard);
    VCODES vat("VAT Rates");
    EXPECT_EQ(vat.windowTitle(), "VAT Rates");
    EXPECT_EQ(support::child<QLabel>(&vat, "FormTitle")->text(), "VAT Rates");
    GridModel* model = vat.grid()->gridModel();
    // Three of the five rows: the nominal codes must not appear among the VAT bands.
    ASSERT_EQ(model->rowCount(), 3);
    EXPECT_EQ(model->data(cell(vat, 0, "Code"), Qt::DisplayRole).toString(), "R");
    EXPECT_EQ(model->data(cell(vat, 1, "% Rate"), Qt::DisplayRole).toString(), "20.00");
    EXPECT_EQ(model->data(cell(vat, 1, "Default"), Qt::CheckStateRole).toInt(), Qt::Checked);
    // Description can be changed in the grid and is cyan; Code cannot and stays white.
    EXPECT_EQ(model->data(cell(vat, 0, "Description"), Qt::BackgroundRole).value<QColor>(), QColor(128, 255, 255));
    EXPECT_EQ(model->data(cell(vat, 0, "Code"), Qt::BackgroundRole).value<QColor>(), QColor(Qt::white));
    EXPECT_FALSE(model->flags(cell(vat, 0, "Code")) & Qt::ItemIsEditable);
    EXPECT_EQ(current(vat), "R ");
    support::grabPng(&vat, Pictures, "VCODES");

    // Lets go of the tables that the VAT list opened before the second list opens its own.
    store::tables().closeAll();
    NCODES nominal("Accounts Nominal Codes");
    EXPECT_EQ(nominal.windowTitle(), "Accounts Nominal Codes");
    ASSERT_EQ(nominal.grid()->gridModel()->rowCount(), 2);
    const QModelIndex account = cell(nominal, 1, "Nominal");
    // The account was added as 4100123; only its first five characters are shown.
    EXPECT_EQ(nominal.grid()->gridModel()->data(account, Qt::DisplayRole).toString(), "41001");
    EXPECT_FALSE(nominal.grid()->gridModel()->flags(account) & Qt::ItemIsEditable);
    support::grabPng(&nominal, Pictures, "NCODES");
}

TEST_F(CodesTest, InPlaceEditsAreWrittenAtOnce)
{
    addCodes(standard);
    VCODES vat("VAT Rates");
    GridModel* model = vat.grid()->gridModel();
    EXPECT_TRUE(model->setData(cell(vat, 0, "Description"), "Reduced rate", Qt::EditRole));
    EXPECT_TRUE(model->setData(cell(vat, 0, "% Rate"), "5.5", Qt::EditRole));
    EXPECT_TRUE(model->setData(cell(vat, 0, "Sage"), "t5", Qt::EditRole));

    // The list is still open and nothing was saved, so this second opening finds the edits only if
    // they were written at once.
    store::Table table = open("TVKPM");
    table.setOrder("TVKPM");
    // The index key is the designator followed by the two-character code.
    ASSERT_TRUE(table.seek("VR "));
    EXPECT_EQ(table.text("DESCRIP").trimmed(), "Reduced rate");
    // 5.5 was typed and is held with two decimals.
    EXPECT_EQ(table.number("PARAMCURR1"), store::Decimal::fromString(u"5.50"));
    EXPECT_EQ(table.text("MAPPEDTO"), "T5");
}

TEST_F(CodesTest, OneDefaultPerDesignator)
{
    // Row 2 is Z and row 1 is S, the default at the start. N01 keeps its tick in each case,
    // because a default counts within its own designator.
    const struct {
        const char* name;
        int row;  // in the VAT list: R, S, Z
        bool tick;
        QStringList expected;
    } cases[] = {
        {"ticking takes the tick from the row that had it", 2, true, {"N01*", "N02", "VR ", "VS ", "VZ *"}},
        {"unticking the ticked row leaves none", 1, false, {"N01*", "N02", "VR ", "VS ", "VZ "}},
        {"ticking the ticked row keeps it", 1, true, {"N01*", "N02", "VR ", "VS *", "VZ "}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        clearCodes();
        addCodes(standard);
        VCODES vat("VAT Rates");
        vat.grid()->gridModel()->setData(cell(vat, c.row, "Default"), c.tick ? Qt::Checked : Qt::Unchecked,
                                         Qt::CheckStateRole);
        EXPECT_EQ(rows(), c.expected);
        // Without this the next pass could not get the exclusive access that clearCodes() needs.
        store::tables().closeAll();
    }
}

TEST_F(CodesTest, DeleteAsksNothingAndMovesToTheRowAbove)
{
    // Rows are R, S, Z. Deleting S or Z moves to the row above; deleting R has none above, so S,
    // the new first row, becomes current.
    const struct {
        const char* name;
        int row;
        QString after;
        QStringList left;
    } cases[] = {
        {"a middle row", 1, "R ", {"N01*", "N02", "VR ", "VZ "}},
        {"the first row", 0, "S ", {"N01*", "N02", "VS *", "VZ "}},
        {"the last row", 2, "S ", {"N01*", "N02", "VR ", "VS *"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        clearCodes();
        addCodes(standard);
        {
            // The form lives in an inner block, so it is gone before the rows are read and the
            // tables closed.
            VCODES vat("VAT Rates");
            vat.grid()->setCurrentIndex(cell(vat, c.row, "Code"));
            support::clickButton(&vat, "Delete");
            EXPECT_EQ(current(vat), c.after);
            // The highlighted grid row must be the table's current record, or a second Delete
            // would hit another row than the one shown.
            EXPECT_EQ(vat.grid()->currentIndex().row(), vat.grid()->gridModel()->rowOf(vat.table().recno()));
        }
        EXPECT_EQ(rows(), c.left);
        store::tables().closeAll();
    }
    // Checked after the loop, so it covers the three deletions together.
    EXPECT_TRUE(world.messages.shown().empty());
}

TEST_F(CodesTest, DeleteOnAnEmptyListDoesNothing)
{
    VCODES vat("VAT Rates");
    EXPECT_TRUE(support::clickButton(&vat, "Delete"));
    EXPECT_TRUE(rows().isEmpty());
}

TEST_F(CodesTest, AddOpensAsACopyAndRefusesAnUnchangedCode)
{
    addCodes(standard);
    VCODES vat("VAT Rates");
    vat.grid()->setCurrentIndex(cell(vat, 1, "Code"));  // S
    support::ModalDriver driver;
    world.messages.answer(platform::Answer::Ok);
    // Set up before the click on AddCode, because the dialog runs modally and that click does not
    // return until it is closed.
    driver.expect<QDialog>("ADDVCODE", [&](QDialog* form) {
        EXPECT_EQ(form->windowTitle(), "Add Code");
        EXPECT_EQ(support::child<QLineEdit>(form, "Code")->text(), "S");
        EXPECT_EQ(support::child<QLineEdit>(form, "Description")->text(), "Standard");
        EXPECT_EQ(support::child<QLineEdit>(form, "Rate")->text(), "20.00");
        support::grabPng(form, Pictures, "ADDVCODE");
        // The form opened as a copy of S, so saving it unchanged meets the existing code: the
        // message comes up and the form stays open for a correction.
        support::clickButton(form, "Save");
        EXPECT_TRUE(form->isVisible());
        EXPECT_EQ(current(vat), "R ");  // the list's first row
        support::typeInto(form, "Code", "e");
        support::typeInto(form, "Rate", "123.456");
        EXPECT_EQ(support::child<QLineEdit>(form, "Code")->text(), "E");
        // Keys that do not fit are dropped: of 123.456 the 3 is refused as a third digit before
        // the point, and the 6 as a third decimal.
        EXPECT_EQ(support::child<QLineEdit>(form, "Rate")->text(), "12.45");
        support::clickButton(form, "Save");
    });
    support::clickButton(&vat, "AddCode");
    ASSERT_EQ(world.messages.shown().size(), 1u);
    EXPECT_EQ(world.messages.shown()[0].title, "Error");
    EXPECT_EQ(world.messages.shown()[0].text, "Sorry - Code Already exists");
    EXPECT_EQ(world.messages.shown()[0].icon, platform::Icon::Exclamation);
    // The copy does not take over the default: VE has no star and S keeps its own.
    EXPECT_EQ(rows(), (QStringList{"N01*", "N02", "VE ", "VR ", "VS *", "VZ "}));
    EXPECT_EQ(current(vat), "E ");
    EXPECT_EQ(vat.table().number("PARAMCURR1"), store::Decimal::fromString(u"12.45"));
    EXPECT_EQ(vat.table().text("MAPPEDTO"), "  ");
}

TEST_F(CodesTest, ADeletedCodeCanBeAddedAgain)
{
    addCodes(standard);
    NCODES nominal("Accounts Nominal Codes");
    support::clickButton(&nominal, "Delete");  // 01
    support::ModalDriver driver;
    driver.expect<QDialog>("ADDNCODE", [&](QDialog* form) {
        support::typeInto(form, "Code", "01");
        // The x is not a digit and is dropped, which leaves 40009.
        support::typeInto(form, "Nominal", "4000x9");
        support::clickButton(form, "Save");
    });
    nominal.grid()->setCurrentIndex(cell(nominal, 0, "Code"));
    support::clickButton(&nominal, "AddCode");
    // The code 01 was deleted above, so it does not count as existing and no message appears.
    EXPECT_TRUE(world.messages.shown().empty());
    // The tick went with the deleted row; the new 01 is not the default.
    EXPECT_EQ(rows(), (QStringList{"N01", "N02", "VR ", "VS *", "VZ "}));
    EXPECT_EQ(nominal.table().text("PARAMTEXT1"), "40009");
}

TEST_F(CodesTest, EditChangesDescriptionAndAccountOrSaysTheCodeVanished)
{
    addCodes(standard);
    {
        NCODES nominal("Accounts Nominal Codes");
        nominal.grid()->setCurrentIndex(cell(nominal, 1, "Code"));
        support::ModalDriver driver;
        driver.expect<QDialog>("EDITNCODE", [&](QDialog* form) {
            EXPECT_EQ(form->windowTitle(), "Modify Code");
            // The code identifies the row being changed, so only the description and the account
            // can be typed.
            EXPECT_TRUE(support::child<QLineEdit>(form, "Code")->isReadOnly());
            EXPECT_EQ(support::child<QLineEdit>(form, "Nominal")->text(), "41001");
            support::grabPng(form, Pictures, "EDITNCODE");
            support::typeInto(form, "Description", "Hire");
            support::typeInto(form, "Nominal", "4200");
            support::clickButton(form, "Save");
        });
        support::clickButton(&nominal, "EditCode");
        // After the edit the list stays on the row that was changed.
        EXPECT_EQ(current(nominal), "02");
        EXPECT_EQ(nominal.table().text("DESCRIP").trimmed(), "Hire");
        EXPECT_EQ(nominal.table().text("PARAMTEXT1"), "4200");
    }
    store::tables().closeAll();
    clearCodes();
    NCODES empty("Accounts Nominal Codes");
    support::ModalDriver driver;
    world.messages.answer(platform::Answer::Ok);
    // With no rows the form opens blank. Save looks for its code, finds none and reports it, and
    // the form stays open, so reject() is needed to let the click on EditCode return.
    driver.expect<QDialog>("EDITNCODE", [&](QDialog* form) {
        EXPECT_EQ(support::child<QLineEdit>(form, "Code")->text(), "");
        support::clickButton(form, "Save");
        EXPECT_TRUE(form->isVisible());
        form->reject();
    });
    support::clickButton(&empty, "EditCode");
    ASSERT_EQ(world.messages.shown().size(), 1u);
    EXPECT_EQ(world.messages.shown()[0].text, "Sorry - Code Seems to have Vanished");
    EXPECT_EQ(world.messages.shown()[0].title, "Error");
}

TEST_F(CodesTest, PrintShowsThePreviewOfTheDesignatorsRows)
{
    addCodes(standard);
    // Has to be set before printing, as the report is built from a layout in that folder.
    report::setLayoutFolder(LAYOUTS);
    VCODES vat("VAT Rates");
    support::ModalDriver driver;
    // Closes the preview at once, or the click on PrintBtn would wait for it.
    driver.expect<QDialog>("ReportPreview", [](QDialog* preview) { preview->reject(); });
    support::clickButton(&vat, "PrintBtn");
    EXPECT_EQ(QDir::current(), QDir(folder()));
    EXPECT_EQ(current(vat), "R ");

    // The preview was closed unread, so the same layout is rendered here with one row made by hand
    // to see that the rate is printed.
    const QString html =
        report::html({"VCODES", {{"TITLE", "VAT Rates"}}, {{{"CODE", "S "}, {"PARAMCURR1", "20.00"}}}});
    EXPECT_TRUE(html.contains("20.00"));
}

}  // namespace
