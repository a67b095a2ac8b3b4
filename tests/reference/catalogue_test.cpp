// The product catalogue: its grid and flags, the quick find, deleting, and the import of
// descriptions from a workbook.

#include "products_fixture.h"

#include "platform/spreadsheet.h"
#include "support/modal_driver.h"
#include "support/widgets.h"

#include <QCheckBox>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>

#include <variant>

using productstest::Product;
using productstest::ProductsTest;

namespace {

// Drives the product catalogue form and its import through the widgets, then checks what the form
// shows and what the tables hold. The form tests add products, open CATALOGUEPRODUCTS, click or
// type by widget name and compare the current record, the grid and the stored rows. Message boxes
// and file dialogs take scripted answers, which must be set before the click that raises them. The
// import tests use a workbook written on the spot or one from the test data, and compare the
// catalogue, the job line, the asset and the staging table.
QString current(const store::Table& table) { return table.eof() ? "EOF" : table.text("CODE").trimmed(); }

// Finds a column by its displayed heading, so the tests do not depend on column positions. A
// missing heading records a failure and gives -1.
int columnOf(const GridModel* model, const QString& caption)
{
    for (int c = 0; c < model->columnCount(); ++c)
        if (model->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString() == caption)
            return c;
    // The fatal assertions return without a value, so they cannot be used in a function that
    // returns an int; the test runs on after this one.
    ADD_FAILURE() << "no column " << caption.toStdString();
    return -1;
}

// Ordinary cells in the row of a withdrawn product.
const QColor Grey(192, 192, 192);
// Tick columns, whether or not the product is withdrawn.
const QColor Cyan(128, 255, 255);
const QColor White(255, 255, 255);

TEST_F(ProductsTest, CatalogueOpensOnTheFirstProductAndTicksWriteAtOnce)
{
    addThree();
    CATALOGUEPRODUCTS list;
    EXPECT_EQ(list.windowTitle(), "Catalogue Products");
    EXPECT_EQ(current(list.table()), "PA1");
    GridModel* model = list.grid()->gridModel();
    // Fatal, because rows 0 to 2 are addressed by number below.
    ASSERT_EQ(model->rowCount(), 3);
    QStringList headers;
    for (int c = 0; c < model->columnCount(); ++c)
        headers << model->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString();
    EXPECT_EQ(headers, QStringList({"Item Code", "Item Description", "W/D", "Despatchable", "Buy Price", "Sell Price",
                                    "Rental Price", "Other Rental Charges"}));
    EXPECT_TRUE(support::child<QCheckBox>(&list, "SENDABLE")->isChecked());
    EXPECT_FALSE(support::child<QLineEdit>(&list, "MobCost")->isEnabled());
    support::grabPng(&list, productstest::Pictures, "CATALOGUEPRODUCTS");

    const int withdrawn = columnOf(model, "W/D");
    const int buy = columnOf(model, "Buy Price");
    // The rows stand in code order, PA1, QQ, ZZ9, so row 1 is QQ, which is withdrawn from the
    // start.
    EXPECT_EQ(model->data(model->index(1, buy), Qt::BackgroundRole).value<QColor>(), Grey);  // QQ
    EXPECT_EQ(model->data(model->index(1, withdrawn), Qt::BackgroundRole).value<QColor>(), Cyan);
    EXPECT_EQ(model->data(model->index(0, buy), Qt::BackgroundRole).value<QColor>(), White);

    // Ticking W/D on PA1 greys its other cells; the tick columns stay cyan.
    ASSERT_TRUE(model->setData(model->index(0, withdrawn), Qt::Checked, Qt::CheckStateRole));
    // Nothing has been saved or closed since the tick, so the stored row must already carry it.
    EXPECT_TRUE(catalogue().at("PA1").withdrawn);
    EXPECT_EQ(model->data(model->index(0, buy), Qt::BackgroundRole).value<QColor>(), Grey);
    EXPECT_EQ(model->data(model->index(0, withdrawn), Qt::BackgroundRole).value<QColor>(), Cyan);
    ASSERT_TRUE(model->setData(model->index(2, columnOf(model, "Despatchable")), Qt::Checked, Qt::CheckStateRole));
    EXPECT_TRUE(catalogue().at("ZZ9").sendable);
    EXPECT_FALSE(model->flags(model->index(0, buy)) & Qt::ItemIsEditable);

    // The boxes below follow the current product.
    list.grid()->setCurrentIndex(model->index(2, 0));
    // PA1 was sendable as well, so this tick alone does not prove that the form moved; the code
    // checked next does.
    EXPECT_TRUE(support::child<QCheckBox>(&list, "SENDABLE")->isChecked());
    EXPECT_EQ(current(list.table()), "ZZ9");
}

TEST_F(ProductsTest, EmptyCatalogueShowsNothing)
{
    CATALOGUEPRODUCTS list;
    EXPECT_EQ(list.grid()->gridModel()->rowCount(), 0);
    EXPECT_EQ(support::child<QLineEdit>(&list, "MobCost")->text(), "");
    EXPECT_EQ(support::child<QPlainTextEdit>(&list, "MobNotes")->toPlainText(), "");
    EXPECT_FALSE(support::child<QCheckBox>(&list, "SENDABLE")->isChecked());
}

TEST_F(ProductsTest, QuickFindTriesCodesThenDescriptionsElseStaysPut)
{
    addThree();
    struct Case {
        const char* name;
        QString startOn;  // "" for the first product
        QString typed;  // typed key by key
        QString expected;
    };
    // The text goes in key by key and each key searches again. With "PUX", P finds PA1, PU finds
    // ZZ9 by its description, and the X finds nothing and leaves the form on ZZ9.
    const std::vector<Case> cases{
        {"one letter of a code", "", "P", "PA1"},
        {"no code begins PU: a description holds it", "", "PU", "ZZ9"},
        {"neither: the product before the last key", "", "PUX", "ZZ9"},
        {"typed in small letters", "", "qq", "QQ"},
        {"a description in small letters", "", "DRI", "QQ"},
        {"nothing at all: where it was", "QQ", "X", "QQ"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new form for each case starts on the first product, with an empty search box.
        CATALOGUEPRODUCTS list;
        if (!c.startOn.isEmpty())
            list.table().seek(c.startOn);
        // The seek moves the table underneath the grid, so the grid is refreshed before any key is
        // typed.
        list.grid()->refresh();
        support::typeInto(&list, "QuickPROD", c.typed);
        EXPECT_EQ(support::child<QLineEdit>(&list, "QuickPROD")->text(), c.typed.toUpper());
        EXPECT_EQ(current(list.table()), c.expected);
        // The selected grid row and the table must point at the same record; otherwise the user
        // would see one product and act on another.
        EXPECT_EQ(list.table().recno(), list.grid()->gridModel()->recnoAt(list.grid()->currentIndex().row()));
    }
}

TEST_F(ProductsTest, QuickFindFromEndOfFileStaysAtEndWhenNothingMatches)
{
    addThree();
    store::Table products = open("TVKPROD");
    products.setOrder("TVKPROD1");
    products.bottom();
    // One step past the last record puts the table at end of file, the position that a failed
    // search has to give back.
    products.skip();
    EXPECT_FALSE(quickFindProduct(products, "NOTHING   "));
    EXPECT_TRUE(products.eof());
    // No code begins with UNIT, so the match comes from a description. It is found although the
    // search starts from end of file.
    EXPECT_TRUE(quickFindProduct(products, "UNIT  "));  // trailing blanks are dropped
    EXPECT_EQ(current(products), "ZZ9");
}

TEST_F(ProductsTest, FirstAndLastButtons)
{
    addThree();
    CATALOGUEPRODUCTS list;
    support::clickButton(&list, "LastProd");
    EXPECT_EQ(current(list.table()), "ZZ9");
    support::clickButton(&list, "FirstProd");
    EXPECT_EQ(current(list.table()), "PA1");
}

TEST_F(ProductsTest, DeleteAsksAndMovesToTheProductBefore)
{
    struct Case {
        const char* name;
        QString deleting;  // "" on an empty catalogue
        platform::Answer answer;
        QString question;
        QStringList left;
        QString currentAfter;
    };
    // After a Yes the form stands on the product before the deleted one, or on the new first one
    // if there was none before: deleting QQ leaves PA1 current, deleting PA1 leaves QQ. An empty
    // catalogue still asks its question, with no code after "Delete".
    const std::vector<Case> cases{
        {"the middle one", "QQ", platform::Answer::Yes, "Delete QQ", {"PA1", "ZZ9"}, "PA1"},
        {"the first one", "PA1", platform::Answer::Yes, "Delete PA1", {"QQ", "ZZ9"}, "QQ"},
        {"the last one", "ZZ9", platform::Answer::Yes, "Delete ZZ9", {"PA1", "QQ"}, "QQ"},
        {"answered No", "QQ", platform::Answer::No, "Delete QQ", {"PA1", "QQ", "ZZ9"}, "QQ"},
        {"an empty catalogue", "", platform::Answer::Yes, "Delete ", {}, "EOF"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Emptying the table takes exclusive access, so it is done before this pass opens a form;
        // the form of the previous pass has gone out of scope by now.
        store::Table::open(folder(), "TVKPROD", store::Access::Exclusive).zap();
        if (!c.deleting.isEmpty())
            addThree();
        // A new script for each pass, so that shown() counts the messages of this pass alone.
        support::ScriptedWorld scripted;
        scripted.messages.answer(c.answer);
        CATALOGUEPRODUCTS list;
        if (!c.deleting.isEmpty())
            list.table().seek(c.deleting);
        list.grid()->refresh();
        support::clickButton(&list, "DeleteProduct");
        // Fatal, because the first message is read by index below.
        ASSERT_EQ(scripted.messages.shown().size(), 1u);
        EXPECT_EQ(scripted.messages.shown()[0].text, c.question);
        EXPECT_EQ(scripted.messages.shown()[0].title, "Are You Sure");
        EXPECT_EQ(scripted.messages.shown()[0].buttons, platform::Buttons::YesNo);
        EXPECT_EQ(scripted.messages.shown()[0].icon, platform::Icon::Exclamation);
        QStringList left;
        for (const auto& [code, product] : catalogue())
            left << code;
        EXPECT_EQ(left, c.left);
        EXPECT_EQ(current(list.table()), c.currentAfter);
        EXPECT_EQ(list.grid()->gridModel()->rowCount(), c.left.size());
    }
}

// --- import ---------------------------------------------------------------------------------

using Cell = std::variant<std::monostate, QString, double, QDate>;

// An .xlsx workbook whose active sheet holds these rows from A1 on.
QString writeWorkbook(const QString& path, const std::vector<std::vector<Cell>>& rows)
{
    platform::SpreadsheetWriter writer(path);
    // A first sheet that is not the active one: a reader that simply took the first sheet would
    // bring in its text as a product.
    writer.addSheet("Other");
    writer.writeText(0, 0, "NOT THIS SHEET");
    writer.writeText(0, 1, "never read");
    writer.addSheet("Products");
    for (size_t r = 0; r < rows.size(); ++r)
        for (size_t c = 0; c < rows[r].size(); ++c) {
            // An empty cell holds monostate, matches none of the branches and is not written,
            // which leaves a real gap in the sheet.
            const Cell& cell = rows[r][c];
            if (const auto* text = std::get_if<QString>(&cell))
                writer.writeText(int(r), int(c), *text);
            else if (const auto* number = std::get_if<double>(&cell))
                writer.writeNumber(int(r), int(c), *number);
            else if (const auto* date = std::get_if<QDate>(&cell))
                writer.writeDate(int(r), int(c), *date);
        }
    // Applies to the sheet added last, so it has to come after addSheet("Products").
    writer.makeActive();
    EXPECT_TRUE(writer.close()) << writer.error().toStdString();
    return path;
}

// Import tests start from two products and from one job line and one asset that refer to them in
// small letters. An import that goes ahead turns codes and references into capitals, so their case
// shows whether it ran.
class ImportTest : public ProductsTest {
protected:
    void SetUp() override
    {
        // Comes first, as the products and tables used below rely on what the base class prepares.
        ProductsTest::SetUp();
        addProducts({{"PA1", "hammer", "10.50", "12.00", true, false, "Delivery extra"},
                     {"zz9", "Pump unit", "100", "150", false, true}});
        open("TVKJSDT").append({{"JOBNO", "J1"}, {"PRODUCTNO", "pa1"}});
        open("TVKASST").append({{"CODE", "A1"}, {"PRODUCTNO", "zz9"}, {"DESCRIP", "pump unit"}});
    }

    // Opens the table anew on each call, so it reads what is stored; the fixture adds a single job
    // line.
    QString jobLineProduct() const { return open("TVKJSDT").text("PRODUCTNO").trimmed(); }
    QString assetProduct() const { return open("TVKASST").text("PRODUCTNO").trimmed(); }

    // Runs the import button with the file chosen and the question answered.
    void importFrom(const QString& path, platform::Answer answer = platform::Answer::Yes)
    {
        CATALOGUEPRODUCTS list;
        // The answers are queued before the click, since the dialogs come up while the click is
        // being handled.
        world.files.answer(path);
        // This answers the question whether to import; the Ok after it closes the message with the
        // counts.
        world.messages.answer(answer);
        world.messages.answer(platform::Answer::Ok);
        support::clickButton(&list, "ImportDescriptions");
    }

    // Column A holds the code and B to D up to three description lines. The rows mix small
    // letters, a number and a date as codes, a repeated code and a row without text; LATE stands
    // below the empty code and must not be read.
    const std::vector<std::vector<Cell>> example{
        {"pa1", "  claw hammer", {}, {}},
        {"New1", "drill bit", {}, "10mm"},
        {42.0, "Numbered"},
        {"NODESC", {}, 7.0, "   "},
        {"NEW1", "drill bit", "long"},
        {QDate(2024, 3, 31), "dated"},
        {{}, "an empty code ends the reading"},
        {"LATE", "never read"},
    };
};

TEST_F(ImportTest, ExampleCountsAndKeepsWhatItDoesNotImport)
{
    const QString path = writeWorkbook(folder() + "/products.xlsx", example);
    importFrom(path);

    // One click opens one file dialog; a second request would mean the user is asked twice.
    ASSERT_EQ(world.files.requests().size(), 1u);
    EXPECT_EQ(world.files.requests()[0].title, "Select a Spreadsheet");
    EXPECT_EQ(world.files.requests()[0].filter, "XLS (*.xls);;XLSB (*.xlsb);;XLSX (*.xlsx)");
    ASSERT_EQ(world.messages.shown().size(), 2u);
    EXPECT_EQ(world.messages.shown()[0].text,
              "Import Product Descriptions from :\r\n" + QDir::toNativeSeparators(path));
    EXPECT_EQ(world.messages.shown()[0].title, "Are You Sure");
    EXPECT_EQ(world.messages.shown()[1].title, "Done");
    // Added are NEW1 and 42. Updated are PA1 and NEW1 again, because its second row meets the
    // product that the first one added.
    EXPECT_EQ(world.messages.shown()[1].text, "       2 Added\r\n       2 Updated");
    EXPECT_EQ(world.messages.shown()[1].icon, platform::Icon::Exclamation);

    const auto rows = catalogue();
    QStringList codes;
    for (const auto& [code, product] : rows)
        codes << code;
    // NODESC has no text in B to D and the dated row has no code, so neither becomes a product.
    EXPECT_EQ(codes, QStringList({"42", "NEW1", "PA1", "ZZ9"}));

    const Product& hammer = rows.at("PA1");
    // Each line is trimmed, put in capitals and ended with a line break, the last one too.
    EXPECT_EQ(hammer.descrip, "CLAW HAMMER\r\n");
    // From here on the checks show that an update replaces the description and leaves prices,
    // flags and notes as they were.
    EXPECT_EQ(hammer.buyPrice, "10.50");
    EXPECT_EQ(hammer.sellPrice, "12.00");
    EXPECT_TRUE(hammer.withdrawn);
    EXPECT_FALSE(hammer.sendable);
    EXPECT_EQ(hammer.mobNotes, "Delivery extra");

    const Product& drill = rows.at("NEW1");
    EXPECT_EQ(drill.descrip, "DRILL BIT\r\nLONG\r\n");  // the later row wins
    // A product made by the import starts with zero prices, not withdrawn and sendable.
    EXPECT_EQ(drill.buyPrice, "0.00");
    EXPECT_EQ(drill.sellPrice, "0.00");
    EXPECT_FALSE(drill.withdrawn);
    EXPECT_TRUE(drill.sendable);

    // A number used as a code is right-aligned in ten places: 8 blanks and the 2 digits of 42,
    // then 20 blanks to fill the 30 characters of the code.
    EXPECT_EQ(rows.at("42").code, QString(8, u' ') + "42" + QString(20, u' '));
    EXPECT_EQ(rows.at("42").descrip, "NUMBERED\r\n");
    EXPECT_EQ(rows.at("ZZ9").descrip, "Pump unit");  // upper-cased code, not in the sheet

    // The references were stored as pa1 and zz9; they are put in capitals along with the
    // catalogue, so that they still match their products.
    EXPECT_EQ(jobLineProduct(), "PA1");
    EXPECT_EQ(assetProduct(), "ZZ9");
    EXPECT_EQ(open("TVKASST").text("DESCRIP"), "pump unit");  // asset descriptions are never touched

    store::Table staging = store::Table::open(m.TEMPDIR, "TMPPROD");
    // The six are pa1, New1, 42, NODESC, NEW1 and the dated row. The last is staged because a date
    // is not an empty cell, though it gives a blank code.
    EXPECT_EQ(staging.count(), 6);  // the rows read, down to the empty code
    staging.bottom();
    EXPECT_EQ(staging.text("CODE").trimmed(), "") << "a date is no code";
    EXPECT_EQ(staging.text("DESCRIP"), "DATED\r\n");
}

TEST_F(ImportTest, XlsIsReadInProcess)
{
    // Heading row, a text code, a numbered code, and a date code whose row has no text to import.
    const QString path = QStringLiteral(LAYOUTS "/../tests/platform/data/products.xls");
    // Stops here if the data file is absent, so that this is not mistaken for a failed import.
    ASSERT_TRUE(QFile::exists(path));
    importFrom(path);
    ASSERT_EQ(world.messages.shown().size(), 2u);
    // The heading row counts as a product too: CODE, ABC123 and 42 make three.
    EXPECT_EQ(world.messages.shown()[1].text, "       3 Added\r\n       0 Updated");
    const auto rows = catalogue();
    EXPECT_EQ(rows.at("CODE").descrip, "LINE ONE\r\nLINE TWO\r\nLINE THREE\r\n");
    EXPECT_EQ(rows.at("ABC123").descrip, "WIDGET, LARGE\r\nBLUE\r\n");
    // The accented letters show that text outside ASCII survives the reading of an .xls file.
    EXPECT_EQ(rows.at("42").descrip, QString("NUMBERED PRODUCT\r\nCAFÉ Ø\r\n"));
}

// A workbook saved by an office suite, its product sheet second and active: that sheet's rows, formula
// results as the texts they give (in the code column too), a logical not taken for a text.
TEST_F(ImportTest, XlsWithTheProductSheetActiveAndSecond)
{
    const QString path = QStringLiteral(LAYOUTS "/../tests/platform/fixtures/products-second.xls");
    ASSERT_TRUE(QFile::exists(path));
    importFrom(path);
    ASSERT_EQ(world.messages.shown().size(), 2u);
    EXPECT_EQ(world.messages.shown()[1].text, "       4 Added\r\n       0 Updated");
    const auto rows = catalogue();
    QStringList codes;
    for (const auto& [code, product] : rows)
        codes << code;
    // PA1 and ZZ9 come from the fixture; the other four are the ones reported as added.
    EXPECT_EQ(codes, QStringList({"42", "ABC1", "FORMULA1", "LOGIC", "PA1", "ZZ9"}));
    EXPECT_EQ(rows.at("ABC1").descrip, "WIDGET\r\nLARGE\r\n");
    EXPECT_EQ(rows.at("42").descrip, "NUMBERED PRODUCT\r\n");
    EXPECT_EQ(rows.at("FORMULA1").descrip, "MADE BY A FORMULA\r\nLAST LINE\r\n");
    EXPECT_EQ(rows.at("LOGIC").descrip, "ONLY C\r\n");
    // Five rows are staged but four were added and none updated, so one staged row brought no
    // product.
    EXPECT_EQ(store::Table::open(m.TEMPDIR, "TMPPROD").count(), 5);  // down to the empty code
}

TEST_F(ImportTest, RowsAreStagedAsTheRulesSay)
{
    struct Case {
        const char* name;
        std::vector<std::vector<Cell>> rows;
        int added;
        int updated;
        std::map<QString, QString> descriptions;  // of the products added or updated
    };
    // Each case isolates one rule of staging. The code 41.6 is rounded to 42, 35 letters are cut
    // to 30, and a code cell of blanks or 0 ends the reading, so the AFTER row below it is not
    // reached.
    const std::vector<Case> cases{
        {"B and D only give two lines", {{"TWO", "first", {}, "third"}}, 1, 0, {{"TWO", "FIRST\r\nTHIRD\r\n"}}},
        {"C alone", {{"ONEC", {}, "middle"}}, 1, 0, {{"ONEC", "MIDDLE\r\n"}}},
        {"empty lines after the last are dropped", {{"TRIM", "top", "   "}}, 1, 0, {{"TRIM", "TOP\r\n"}}},
        {"a heading row is a product",
         {{"Code", "Description"}, {"PA1", "new"}},
         1,
         1,
         {{"CODE", "DESCRIPTION\r\n"}, {"PA1", "NEW\r\n"}}},
        {"blanks in A end the reading", {{"   ", "text"}, {"AFTER", "text"}}, 0, 0, {}},
        {"the number 0 ends the reading", {{0.0, "text"}, {"AFTER", "text"}}, 0, 0, {}},
        {"a number is rounded", {{41.6, "text"}}, 1, 0, {{"42", "TEXT\r\n"}}},
        {"no text in B to D adds nothing", {{"NUMS", 1.0, 2.0, 3.0}}, 0, 0, {}},
        {"a code longer than 30 is cut", {{QString(35, u'x'), "long"}}, 1, 0, {{QString(30, u'X'), "LONG\r\n"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = writeWorkbook(folder() + "/case.xlsx", c.rows);
        // The import is called directly, without the form, so the test opens the catalogue among
        // the shared tables itself.
        store::tables().open(m.DATALOCATION, "TVKPROD");
        const DescriptionImport result = importProductDescriptions(path);
        EXPECT_EQ(result.problem, "");
        EXPECT_EQ(result.added, c.added);
        EXPECT_EQ(result.updated, c.updated);
        const auto rows = catalogue();
        for (const auto& [code, description] : c.descriptions) {
            // Fatal, because at() below would throw on a code that is not there.
            ASSERT_TRUE(rows.count(code)) << code.toStdString();
            EXPECT_EQ(rows.at(code).descrip, description);
        }
        // Two products come from the fixture and only additions raise the number: the heading row
        // case adds CODE and updates PA1, which gives three.
        EXPECT_EQ(rows.size(), 2u + c.added);
        // Back to the two products for the next case.
        store::tables().close("TVKPROD");
        // Emptying needs exclusive access, hence the shared table is closed first.
        store::Table::open(folder(), "TVKPROD", store::Access::Exclusive).zap();
        addProducts({{"PA1", "hammer"}, {"ZZ9", "Pump unit"}});
    }
}

TEST_F(ImportTest, NothingChangesWhenTheImportCannotGoAhead)
{
    struct Case {
        const char* name;
        QString file;  // written as given when `content` is set
        QByteArray content;  // empty: an example workbook, unless `cancel` or `gone`
        bool cancel = false;  // the file dialog is cancelled
        bool gone = false;  // the chosen file is not there
        platform::Answer answer = platform::Answer::Yes;
        QString problem = {};  // a part of the "Problem" text; empty: no problem shown
        QString clash = {};  // a second catalogue code
    };
    // The clash case stores Pa1 beside PA1. In capitals the two would be one code, so the import
    // has to name them and stop before it changes anything.
    const std::vector<Case> cases{
        {"an .xlsb workbook", "products.xlsb", "PK\x03\x04 binary", false, false, platform::Answer::Yes,
         "cannot be read here"},
        {"a damaged .xlsx", "products.xlsx", "not a zip at all", false, false, platform::Answer::Yes, "products.xlsx"},
        {"codes that clash in capitals", "products.xlsx", {}, false, false, platform::Answer::Yes, "PA1 = Pa1", "Pa1"},
        {"the question answered No", "products.xlsx", {}, false, false, platform::Answer::No, {}},
        {"the dialog cancelled", "", {}, true},
        {"the file gone", "gone.xlsx", {}, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        support::ScriptedWorld scripted;
        const QString path = folder() + "/" + c.file;
        if (!c.content.isEmpty()) {
            // The file object lives only in this block; leaving it closes the file, so the bytes
            // are on disk before the import opens it.
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(c.content);
        } else if (!c.cancel && !c.gone) {
            writeWorkbook(path, example);
        }
        if (!c.clash.isEmpty())
            addProducts({{c.clash, "clashing"}});
        // Taken after the clashing product is added, so that it belongs to the expected state.
        const auto before = catalogue();

        CATALOGUEPRODUCTS list;
        scripted.files.answer(c.cancel ? QString() : path);
        // A cancelled dialog or a file that is gone ends the import before the question, so no
        // answer is scripted for it.
        if (!c.cancel && !c.gone)
            scripted.messages.answer(c.answer);
        if (!c.problem.isEmpty())
            scripted.messages.answer(platform::Answer::Ok);
        support::clickButton(&list, "ImportDescriptions");

        const auto& shown = scripted.messages.shown();
        // No message when there is no file to read, one when the question is answered No, and two
        // when a problem is reported after a Yes.
        ASSERT_EQ(shown.size(), (c.cancel || c.gone) ? 0u : c.problem.isEmpty() ? 1u : 2u);
        if (!c.problem.isEmpty()) {
            EXPECT_EQ(shown[1].title, "Problem");
            EXPECT_TRUE(shown[1].text.contains(c.problem)) << shown[1].text.toStdString();
        }
        // Still in small letters: a refused import must not even put the references in capitals.
        EXPECT_EQ(jobLineProduct(), "pa1");
        EXPECT_EQ(assetProduct(), "zz9");
        const auto after = catalogue();
        // Fatal, because the loop looks up each earlier code with at(), which throws if it is
        // missing.
        ASSERT_EQ(after.size(), before.size());
        for (const auto& [code, product] : before) {
            // The code is compared as well as the description, since an import also rewrites
            // codes: zz9 must not have become ZZ9.
            EXPECT_EQ(after.at(code).code, product.code);
            EXPECT_EQ(after.at(code).descrip, product.descrip);
        }
    }
}

}  // namespace
