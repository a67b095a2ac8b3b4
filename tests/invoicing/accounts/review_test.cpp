// The export review REVWEXPT: its grid and boxes, reprocessing, the export file (its exact lines,
// the rows it takes, the counts, the date order), black-listing, the problems preview and the
// customer button.

#include "exportfixture.h"

#include "invoicing/accounts/accountforms.h"

#include "common/colours.h"
#include "report/report.h"
#include "support/keyboard.h"
#include "support/modal_driver.h"
#include "support/widgets.h"

#include <QLineEdit>
#include <QProcess>
#include <QTableView>

using namespace accounts;
using accountstest::d;
using platform::Answer;

namespace {

const QString Pictures = QDir::tempPath() + "/tarvik-accounts";

// A test adds invoices, calls build() to turn them into the rows of TVKEXPT, opens REVWEXPT over
// them and presses its buttons by object name. Messages are answered from a queue, so answers go
// in before the click, in the order the questions come. Results are read from the tables and from
// the export file.
class ReviewTest : public accountstest::ExportTest {
protected:
    void SetUp() override
    {
        // The base set-up comes first because the package folder written to below belongs to it.
        ExportTest::SetUp();
        report::setLayoutFolder(LAYOUTS);
        writeSageFile("SALES.DTA", accountstest::accountFile(12, {{"ABC001", "ABC DRILLING"}}));
        // An empty header file is a valid one with no transactions, so a read of the headers
        // succeeds and finds nothing.
        writeSageFile("HEADER.DTA", {});
    }

    QString exportFile() const { return QDir(exportFolder()).filePath("tarvik20240331.csv"); }
    // Gives a text of its own for a missing file, so that it cannot be taken for an export of no
    // lines, which is empty.
    QByteArray exported() const
    {
        QFile file(exportFile());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(no file)");
    }
    // The shared open table rather than a new one from open(), so what a test reads or ticks is
    // what the review works with.
    static store::Table& rows() { return store::tables().get("TVKEXPT"); }
    static QStringList reviewRows(const QStringList& fields = {"TRNREF", "STATUS", "NOTES"})
    {
        return rowsOf(rows(), "TVKEXPT2", fields);
    }
    // Sets the tick in the table instead of through the grid. The order is TVKEXPT2 because the
    // seek is by reference; KeepPlace is there so that the review's own place is not left moved.
    static void tick(const QString& reference)
    {
        store::Table& t = rows();
        store::KeepPlace keep(t);
        t.setOrder("TVKEXPT2");
        ASSERT_TRUE(t.seek(reference));
        t.put("EXCLUDE", true);
    }
};

TEST_F(ReviewTest, TheGridItsColoursAndTheBoxes)
{
    addRows("TVKCUST", {{{"CODE", "NOACCT"}}});
    invoice("00000001", QDate(2024, 3, 1), {"100.00"});
    invoice("00000002", QDate(2024, 3, 1), {"12345678.90"}, "NOACCT");
    invoice("00000003", QDate(2024, 3, 1), {"0.00"});
    build();
    REVWEXPT review;
    EXPECT_EQ(review.windowTitle(), "Export Review");
    support::expectKeyboard(&review);
    QTableView* grid = review.grid();
    QStringList captions;
    for (int c = 0; c < grid->model()->columnCount(); ++c)
        captions << grid->model()->headerData(c, Qt::Horizontal).toString();
    EXPECT_EQ(captions, (QStringList{"Ok", "Type", "Account", "Ref. No.", "Nominal", "Tax", "Details", "Excl"}));
    // Rows without a status first.
    const struct {
        const char* reference;
        QColor colour;
        const char* account;
        const char* notes;
        const char* net;
        const char* tax;
    } expected[] = {
        {"00000002", QColor(255, 255, 255), "NOACCT", "Customer not matched to a Sage Account", "12345678.90",
         "2469135.78"},
        {"00000003", m.BCOLOR, "ABC001", "Zero Value Transaction", "0.00", "0.00"},
        {"00000001", m.ACOLOR, "ABC001", "", "100.00", "20.00"},
    };
    for (int row = 0; row < 3; ++row) {
        SCOPED_TRACE(row);
        // Making the row current moves the review to it, which fills the boxes read below.
        grid->setCurrentIndex(grid->model()->index(row, 0));
        EXPECT_EQ(support::cell(grid, row, 3), expected[row].reference);
        EXPECT_EQ(grid->model()->index(row, 3).data(Qt::BackgroundRole).value<QColor>(), expected[row].colour);
        EXPECT_EQ(support::child<QLineEdit>(&review, "ImptAcct")->text(), expected[row].account);
        EXPECT_EQ(support::child<QLineEdit>(&review, "Notes")->text(), expected[row].notes);
        EXPECT_EQ(support::child<QLineEdit>(&review, "NetGds")->text(), expected[row].net);
        EXPECT_EQ(support::child<QLineEdit>(&review, "TaxGds")->text(), expected[row].tax);
    }
    EXPECT_FALSE(support::child<QLineEdit>(&review, "Notes")->isEnabled());
    // The window must fit a screen of 1366 by 768, so a new box or a longer caption can fail this
    // test.
    review.resize(review.sizeHint().boundedTo(QSize(1366, 768)));
    EXPECT_LE(review.sizeHint().width(), 1366);
    EXPECT_LE(review.sizeHint().height(), 768);
    support::grabPng(&review, Pictures, "revwexpt");
}

TEST_F(ReviewTest, ReprocessingFindsEveryRowsAccountAndStatusAgain)
{
    // NEWCO has a SALENOM but no account yet, NONOM an account but no SALENOM, so reprocessing can
    // settle the first and not the second.
    addRows("TVKCUST", {{{"CODE", "NEWCO"}, {"SALENOM", "S1"}}, {{"CODE", "NONOM"}, {"SAGEREF", "ABC001"}}});
    invoice("00000001", QDate(2024, 3, 1), {"10.00"});
    invoice("00000002", QDate(2024, 3, 1), {"10.00"}, "NEWCO");
    invoice("00000003", QDate(2024, 3, 1), {"10.00"}, "NONOM");
    invoice("00000004", QDate(2024, 3, 1), {"10.00"}, "GONE");
    invoice("00000005", QDate(2024, 3, 1), {"10.00"});
    invoice("00000006", QDate(2024, 3, 1), {"0.00"});
    invoice("00000007", QDate(2024, 3, 1), {"10.00"}, "ABC001", "ASA", "1.000", "@SUM(A1)");
    // Has to come before the files change, or the rows would be built with the new answers and
    // Reprocess would have nothing to find.
    build();
    // Meanwhile the package took 00000005 in, and gained NEWCO's account.
    writeSageFile("SALES.DTA", accountstest::accountFile(12, {{"ABC001", "ABC DRILLING"}, {"NEWCO", "NEW COMPANY"}}));
    writeSageFile("HEADER.DTA", accountstest::headerFile(12, {{1, "ABC001", "00000005"}}));
    REVWEXPT review;
    tick("00000001");
    ASSERT_TRUE(support::clickButton(&review, "Reprocess"));
    EXPECT_EQ(messages(), QStringList{});
    // The package files are read again, then the rows are judged anew. GONE matches no customer,
    // 00000005 is now among the headers, and a row with a note has no status. The tick on 00000001
    // outlasts it all.
    EXPECT_EQ(reviewRows({"TRNREF", "ACCTREF", "NOMINAL", "STATUS", "NOTES", "EXCLUDE"}),
              (QStringList{"00000001|ABC001|4000|OK||T", "00000002|NEWCO|4000|OK||F",
                           "00000003|ABC001|||Nominal Account Problem|F", "00000004||||Account Reference Problem|F",
                           "00000005|ABC001|4000||Transaction Already in SAGE|F",
                           "00000006|ABC001|4000||Zero Value Transaction|F",
                           "00000007|ABC001|4000||Invalid Character in Export Data|F"}));
    EXPECT_EQ(rowsOf("TVKCUST", "TVKCUST1", {"CODE", "SAGEREF", "CUSTNAME"}).filter("NEWCO"),
              QStringList{"NEWCO|NEWCO|"});
    // The window is not shown here, so hasFocus() can be false while focusWidget() still tells
    // where the focus will go.
    EXPECT_TRUE(review.grid()->hasFocus() || review.focusWidget() == review.grid());
}

TEST_F(ReviewTest, TheExportFileLinesOfASaleARentalAndACredit)
{
    // The invoices go in as 12, 10, 11 and come out by reference, which is also their order by
    // date. Lines of one invoice are summed: 40.00 + 40.00 = 80.00, with tax of 16.00.
    invoice("00000012", QDate(2024, 3, 2), {"40.00", "40.00"}, "ABC001", "BRE", "1.000", "HIRE MARCH");
    // (100.00 + 50.00) * 1.250 = 187.50, a fifth of it is the 37.50 tax, and the rate is written
    // with four decimals. The blanks after PO 123 are cut.
    invoice("00000010", QDate(2024, 3, 1), {"100.00", "50.00"}, "ABC001", "ASA", "1.250", "PO 123  ");
    // A negative total makes the line SC and keeps its sign in both amounts. The pound and euro
    // signs must leave as the single Windows-1252 bytes A3 and 80.
    invoice("00000011", QDate(2024, 3, 1), {"-20.00"}, "ABC001", "ASA", "1.000", "CREDIT \u00A3 \u20AC");
    build();
    REVWEXPT review;
    review.show();
    world.messages.answer(Answer::Ok);
    ASSERT_TRUE(support::clickButton(&review, "ExportToSage"));
    EXPECT_EQ(exported(),
              QByteArray("\"SI\",\"ABC001\",\"4000\",\"\",01/03/2024,\"00000010\",\"PO 123\",187.50,\"T1\","
                         "37.50,1.2500\r\n"
                         "\"SC\",\"ABC001\",\"4000\",\"\",01/03/2024,\"00000011\",\"CREDIT \xA3 \x80\",-20.00,"
                         "\"T1\",-4.00,1.0000\r\n"
                         "\"SI\",\"ABC001\",\"4100\",\"\",02/03/2024,\"00000012\",\"HIRE MARCH\",80.00,\"T1\","
                         "16.00,1.0000\r\n"));
    // 0x1A is the old DOS end-of-file mark, which must not follow the last line.
    EXPECT_FALSE(exported().contains('\x1a'));
    EXPECT_EQ(messages(), QStringList{"Done: Export Completed to :\r\n" + QDir::toNativeSeparators(exportFile())});
    EXPECT_EQ(review.result(), QDialog::Accepted);
    // Nothing records the export: the rows and invoices are as they were.
    EXPECT_EQ(reviewRows({"STATUS"}), (QStringList{"OK", "OK", "OK"}));
}

TEST_F(ReviewTest, OnlyResolvedRowsWithoutTheExcludeTickAreWritten)
{
    addRows("TVKCUST", {{{"CODE", "NOACCT"}}});
    invoice("00000001", QDate(2024, 3, 1), {"10.00"});
    invoice("00000002", QDate(2024, 3, 1), {"10.00"});
    invoice("00000003", QDate(2024, 3, 1), {"10.00"}, "NOACCT");
    const QString question =
        "Problem: There are some items still needing attention.\r\nDO YOU WANT TO CONTINUE AND ONLY EXPORT THE "
        "RESOLVED ONES";
    {
        SCOPED_TRACE("an unresolved row: No writes nothing and the review stays");
        build();
        REVWEXPT review;
        review.show();
        world.messages.answer(Answer::No);
        ASSERT_TRUE(support::clickButton(&review, "ExportToSage"));
        EXPECT_EQ(messages(), QStringList{question});
        EXPECT_FALSE(QFile::exists(exportFile()));
        EXPECT_TRUE(review.isVisible());
        EXPECT_EQ(world.messages.shown().back().icon, platform::Icon::Exclamation);

        SCOPED_TRACE("Yes writes the resolved ones, not the excluded");
        // The same review goes on after No, so its rows are still there: 00000002 is now ticked,
        // 00000003 is unresolved, and one line is left to write.
        tick("00000002");
        world.messages.answer(Answer::Yes);
        world.messages.answer(Answer::Ok);
        ASSERT_TRUE(support::clickButton(&review, "ExportToSage"));
        EXPECT_EQ(exported().count("\r\n"), 1);
        EXPECT_TRUE(exported().contains("\"00000001\""));
    }
    {
        SCOPED_TRACE("an excluded row alone raises no question");
        // Otherwise the file of the first block would be counted if this export wrote none.
        QFile::remove(exportFile());
        store::Table invoices = open("TVKINV");
        invoices.setOrder("TVKINV1");
        ASSERT_TRUE(invoices.seek("00000003"));
        // With its invoice gone, the next build has no unresolved row, and the ticked one is all
        // that could raise a question.
        invoices.remove();
        build();
        REVWEXPT review;
        review.show();
        tick("00000002");
        const std::size_t before = world.messages.shown().size();
        world.messages.answer(Answer::Ok);
        ASSERT_TRUE(support::clickButton(&review, "ExportToSage"));
        ASSERT_EQ(world.messages.shown().size(), before + 1);
        EXPECT_TRUE(world.messages.shown().back().text.startsWith("Export Completed to :"));
        EXPECT_EQ(exported().count("\r\n"), 1);
    }
}

TEST_F(ReviewTest, AnEmptyExportAsksAndWritesAnEmptyFile)
{
    build();
    REVWEXPT review;
    review.show();
    world.messages.answer(Answer::Yes);
    world.messages.answer(Answer::Ok);
    ASSERT_TRUE(support::clickButton(&review, "ExportToSage"));
    ASSERT_EQ(messages().size(), 2);
    EXPECT_EQ(messages()[1], "Done: Export Completed - but there does not seem to be any data!");
    // Equal to empty, not to the text exported() gives for a missing file, so the file was made.
    EXPECT_EQ(exported(), QByteArray());
}

// A text a spreadsheet could take for a formula, or that would break the line, is never written.
TEST_F(ReviewTest, TextsTheFileCannotCarryAreRefusedWithTheirNote)
{
    // Refused are =, +, - and @ at the start, also behind blanks, and quotes, tabs, line breaks
    // and letters Windows-1252 lacks. The same signs further in are let through, as in A-1 = B,
    // and so are the pound, the euro and the accented e, which the code page has.
    const struct {
        const char* details;
        bool refused;
    } cases[] = {
        {"=HYPERLINK(\"http://x\")", true},
        {"+44 1224", true},
        {"-5", true},
        {"@SUM", true},
        {"  =1+1", true},
        {"SAY \"HI\"", true},
        {"TAB\tHERE", true},
        {"LINE\r\nBREAK", true},
        {"\u0141\u00F3d\u017A", true},
        {"A-1 = B", false},
        {"\u00A3 \u20AC \u00E9", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.details);
        store::Values row{{"TRNTYPE", "SI"},
                          {"ACCTREF", "ABC001"},
                          {"TRNREF", "00000001"},
                          {"TRNDETL", QString::fromUtf8(c.details)}};
        QStringList texts;
        for (const char* field : {"TRNTYPE", "ACCTREF", "NOMINAL", "DEPTNO", "TRNREF", "TRNDETL", "TAXCD"})
            texts << row.value(field).text();
        EXPECT_EQ(invalidExportText(texts), c.refused);
    }

    invoice("00000001", QDate(2024, 3, 1), {"10.00"}, "ABC001", "ASA", "1.000", "=cmd|' /C calc'!A0");
    invoice("00000002", QDate(2024, 3, 1), {"10.00"});
    build();
    REVWEXPT review;
    review.show();
    // The refused row has no status, so it counts as unresolved and the question comes first.
    world.messages.answer(Answer::Yes);
    world.messages.answer(Answer::Ok);
    ASSERT_TRUE(support::clickButton(&review, "ExportToSage"));
    EXPECT_EQ(reviewRows(), (QStringList{"00000001||Invalid Character in Export Data", "00000002|OK|"}));
    EXPECT_EQ(exported().count("\r\n"), 1);
    EXPECT_FALSE(exported().contains("cmd"));
}

TEST_F(ReviewTest, AMonthFirstDataSetsDatesAndItsDateOrderAfterwards)
{
    // Set before the build. The line must still say 01/03/2024 for 1 March, where month first
    // would give 03/01/2024, and the order must be month first again once the export is done.
    setDateOrder(DateOrder::MonthFirst);
    invoice("00000001", QDate(2024, 3, 1), {"10.00"});
    build();
    REVWEXPT review;
    review.show();
    world.messages.answer(Answer::Ok);
    ASSERT_TRUE(support::clickButton(&review, "ExportToSage"));
    EXPECT_TRUE(exported().contains(",01/03/2024,")) << exported().toStdString();
    EXPECT_EQ(dateOrder(), DateOrder::MonthFirst);
}

TEST_F(ReviewTest, AnExportFolderThatCannotBeWrittenIsSaidAndTheReviewStays)
{
    // The folder does not exist and the export does not make it, so the file cannot be created.
    m.EXPTPATH = QDir(exportFolder()).filePath("missing/folder/");
    invoice("00000001", QDate(2024, 3, 1), {"10.00"});
    build();
    REVWEXPT review;
    review.show();
    world.messages.answer(Answer::Ok);
    ASSERT_TRUE(support::clickButton(&review, "ExportToSage"));
    ASSERT_EQ(messages().size(), 1);
    EXPECT_TRUE(messages()[0].startsWith("Error: Unable to create the Export File:\r\n"))
        << messages()[0].toStdString();
    EXPECT_TRUE(review.isVisible());
}

TEST_F(ReviewTest, BlackListedRowsLeaveAndStayOutOfTheNextBuild)
{
    invoice("00000001", QDate(2024, 3, 1), {"10.00"});
    invoice("00000002", QDate(2024, 3, 1), {"10.00"});
    invoice("00000003", QDate(2024, 3, 1), {"10.00"});
    build();
    // Added after the build, so 00000002 is still in the review though the header copy has it now.
    // Black-listing finds it there and writes no entry for it, hence 1 out of 2, yet both rows
    // leave the review.
    addRows("TVKHEAD", {{{"TRNREF", "00000002"}, {"TRNTYPE", "S"}, {"TRNACC", "ABC001"}}});
    {
        REVWEXPT review;
        review.show();
        tick("00000001");
        tick("00000002");
        // No leaves the rows and does not even make the TVKBLOCK table, which the first
        // black-listing creates.
        world.messages.answer(Answer::No);
        ASSERT_TRUE(support::clickButton(&review, "BlackList"));
        EXPECT_EQ(reviewRows({"TRNREF"}).size(), 3);
        EXPECT_FALSE(store::tableExists(dataFolder(), "TVKBLOCK"));

        world.messages.answer(Answer::Yes);
        world.messages.answer(Answer::Ok);
        ASSERT_TRUE(support::clickButton(&review, "BlackList"));
        ASSERT_EQ(world.messages.shown().size(), 3);
        EXPECT_EQ(world.messages.shown()[1].title, "Are You Sure");
        EXPECT_EQ(world.messages.shown()[1].text,
                  "'Black-Listing' excluded items removes them from the Sage Export, and prevents them from "
                  "returning\r\nEVEN THOUGH Tarvik can't find them within Sage itself.\r\nYOU MIGHT USE THIS TO "
                  "PREVENT DUPLICATION OF INVOICES IN SAGE, WHEN A COMPANY REFERENCE HAS BEEN CHANGED, OR A MANUAL "
                  "IMPUT MADE\r\n\r\nDO YOU WISH TO DO THIS?");
        EXPECT_EQ(messages()[2], "Done: Done: 1 Items 'Black-Listed' out of 2 Items Excluded");
        EXPECT_EQ(reviewRows({"TRNREF"}), QStringList{"00000003"});
    }
    EXPECT_EQ(rowsOf("TVKBLOCK", {}, {"TRNREF", "TRNTYPE", "TRNACC", "TRNNOM", "TRNNAR"}),
              QStringList{"00000001|S|ABC001||"});
    // The next read of the package brings the black-list into the copy; the build leaves it out.
    EXPECT_EQ(GET_SAGE_TRANS().outcome, ReadOutcome::Read);
    build();
    // HEADER.DTA is empty, so the read rebuilt the copy from the black-list alone. The 00000002
    // added by hand is gone from it and its invoice comes back, while 00000001 stays out.
    EXPECT_EQ(exportRows({"TRNREF"}), (QStringList{"00000002", "00000003"}));
}

TEST_F(ReviewTest, ThePreviewShowsTheRowsNeedingAttentionExcludedOnesToo)
{
    addRows("TVKCUST", {{{"CODE", "NOACCT"}}});
    invoice("00000001", QDate(2024, 3, 1), {"10.00"});
    invoice("00000002", QDate(2024, 3, 1), {"10.00"}, "NOACCT");
    invoice("00000003", QDate(2024, 3, 1), {"0.00"}, "ABC001", "ASA", "1.000", "<b>not bold</b>");
    build();
    REVWEXPT review;
    review.show();
    tick("00000003");
    QStringList staged;
    support::ModalDriver driver;
    // The click does not return until the preview closes, so the driver is told beforehand what to
    // do with it. The rows are read inside, since TMPEXPT is no longer open afterwards.
    driver.expect<QDialog>("ReportPreview", [&](QDialog* preview) {
        staged = rowsOf(store::tables().get("TMPEXPT"), {}, {"TRNREF", "EXCLUDE"});
        preview->reject();
    });
    ASSERT_TRUE(support::clickButton(&review, "Preview"));
    EXPECT_EQ(staged, (QStringList{"00000002|F", "00000003|T"}));
    EXPECT_FALSE(store::tables().find("TMPEXPT"));
}

TEST_F(ReviewTest, TheProblemsReportOnPaper)
{
    const QVariantMap header{
        {"PROJECTNO", "ABC"}, {"PROJTITLE", "FIELD SERVICES"}, {"PRINTED", "31/03/2024"}, {"COUNT", "3"}};
    QList<QVariantMap> lines;
    const char* notes[] = {"Customer not matched to a Sage Account", "Transaction Already in SAGE",
                           "Invalid Character in Export Data"};
    for (int n = 0; n < 3; ++n)
        lines << QVariantMap{{"TRNREF", QString("0000010%1").arg(n)},
                             {"TRNDATE", "01/03/2024"},
                             {"TRNTYPE", "SI"},
                             {"IMPTACCT", n == 0 ? "NOACCT" : "ABC001"},
                             {"ACCTREF", n == 0 ? "" : "ABC001"},
                             {"NOMINAL", "4000"},
                             {"TAXCD", "T1"},
                             {"NETGDS", "1250.00"},
                             {"TAXGDS", "250.00"},
                             {"NOTES", notes[n]},
                             {"TRNDETL", n == 2 ? "=cmd <script>" : "PO 4471"},
                             {"EXCLUDE", n == 1}};
    const report::Document document{"IMPORTPROBLEMS", header, lines, {}};
    // Details are shown as text, so the angle brackets must come out escaped.
    EXPECT_TRUE(report::html(document).contains("=cmd &lt;script&gt;"));
    QDir().mkpath(Pictures);
    const QString pdf = Pictures + "/importproblems.pdf";
    report::toPdf(document, pdf);
    ASSERT_TRUE(QFile::exists(pdf));
    // Needs pdftoppm on the path: execute() gives -2 when it cannot start, and otherwise its exit
    // code. It makes one picture of page 1 at 80 dots an inch, which also proves that the PDF can
    // be read.
    EXPECT_EQ(QProcess::execute("pdftoppm", {"-png", "-r", "80", "-f", "1", "-l", "1", "-singlefile", pdf,
                                             Pictures + "/importproblems"}),
              0);
}

TEST_F(ReviewTest, TheCustomerButtonOpensTheCustomersOnTheRowsCustomer)
{
    addRows("TVKCUST", {{{"CODE", "NOACCT"}}});
    invoice("00000001", QDate(2024, 3, 1), {"10.00"}, "NOACCT");
    build();
    REVWEXPT review;
    review.show();
    // The build and the review may have shown statuses too; what is there after this comes from
    // the button.
    recorded.statuses.clear();
    QString client;
    support::ModalDriver driver;
    driver.expect<QDialog>("CUSTOMERS", [&](QDialog* customers) {
        client = m.CLIENT;
        customers->reject();
    });
    ASSERT_TRUE(support::clickButton(&review, "KORVEXCustomers"));
    // The code is eight characters wide, blanks included. The status below shows that the button
    // reads the package's accounts again, ABC001 being the one in the file.
    EXPECT_EQ(client, "NOACCT  ");
    EXPECT_EQ(recorded.statuses, QStringList{"Processing Customer Account:ABC001  "});
}

}  // namespace
