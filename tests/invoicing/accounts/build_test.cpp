// The export build: the invoices of the period, their totals from their lines, the accounts and
// nominal accounts found, the invoices the package holds left out, statuses and colours; and the
// button that reads the package first and stops when a read does not end well.

#include "exportfixture.h"

#include "invoicing/accounts/accountforms.h"
#include "invoicing/accounts/exportrules.h"

#include "common/colours.h"
#include "common/opentables.h"
#include "support/child_role.h"
#include "support/modal_driver.h"

#include <QProcessEnvironment>

using namespace accounts;
using store::Decimal;

namespace {

using BuildTest = accountstest::ExportTest;
using accountstest::d;

// The two bounds differ: an invoice must be dated after the earliest date, but on or after the
// year end. When both are given, the later bound decides.
TEST_F(BuildTest, ThePeriodRunsFromTheDayAfterTheEarliestDateAndFromTheYearEnd)
{
    // The year end lies before the earliest date, so the earliest date alone cuts here: 15 October
    // is out, 16 October is in.
    const QDate earliest(2023, 10, 15);
    const QDate yearEnd(2023, 9, 30);
    invoice("00000001", QDate(2023, 10, 15), {"10.00"});  // on the earliest date: not taken
    invoice("00000002", QDate(2023, 10, 16), {"10.00"});
    invoice("00000003", QDate(), {"10.00"});  // no date
    build(earliest, yearEnd);
    EXPECT_EQ(exportRows({"TRNREF"}), QStringList{"00000002"});

    // A null date means no bound on that side. A year end of 16 October still takes 00000002,
    // while one of the 17th takes nothing. 00000003 has no date and stays out even when neither
    // bound is given.
    const struct {
        const char* name;
        QDate earliest;
        QDate yearEnd;
        QStringList taken;
    } cases[] = {
        {"on the year end", {}, QDate(2023, 10, 16), {"00000002"}},
        {"the day before the year end", {}, QDate(2023, 10, 17), {}},
        {"no year end", QDate(2023, 10, 14), {}, {"00000001", "00000002"}},
        {"neither date: every invoice with a date", {}, {}, {"00000001", "00000002"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The expected list holds this build's rows alone, so a build has to replace what the one
        // before it left in TVKEXPT.
        build(c.earliest, c.yearEnd);
        EXPECT_EQ(exportRows({"TRNREF"}), c.taken);
    }
}

TEST_F(BuildTest, RowsCarryWhatThePackageNeeds)
{
    // The lines add up to 150.00 net and 30.00 VAT; at a rate of 1.5 they are exported as 225.00
    // and 45.00, while the invoice itself stores the unconverted totals. ASA takes the customer's
    // sales nominal, 4000.
    invoice("00000010", QDate(2024, 3, 1), {"100.00", "50.00"}, "ABC001", "ASA", "1.500", "PO 123");
    // A negative net is exported as SC instead of SI, with its sign kept. A rate of 0 leaves the
    // amounts as they are: multiplying by it would give 0.00 instead of -40.00. BRE takes the
    // rental nominal, 4100.
    invoice("00000011", QDate(2024, 3, 2), {"-40.00"}, "ABC001", "BRE", "0.000", "HIRE MARCH");
    build();
    EXPECT_EQ(
        exportRows({"TRNREF", "TRNTYPE", "ACCTREF", "NOMINAL", "IMPTNOM", "DEPTNO", "TRNDATE", "TRNDETL", "NETGDS",
                    "TAXCD", "IMPTTAX", "TAXGDS", "IMPTACCT", "IMPTCURR", "INVTYPE", "EXCHRATE", "STATUS"}),
        (QStringList{"00000010|SI|ABC001|4000|4000||2024-03-01|PO 123|225.00|T1|T|45.00|ABC001|GBP|ASA|1.5000|OK",
                     "00000011|SC|ABC001|4100|4100||2024-03-02|HIRE MARCH|-40.00|T1|T|-8.00|ABC001|GBP|BRE|0.0000|"
                     "OK"}));
    // The totals were worked out from the lines and stored.
    EXPECT_EQ(rowsOf("TVKINV", "TVKINV1", {"CODE", "NETCOST", "VATCOST", "TOTALCOST"}),
              (QStringList{"00000010|150.00|30.00|180.00", "00000011|-40.00|-8.00|-48.00"}));
}

TEST_F(BuildTest, StatusesNotesAndColours)
{
    // This customer has no account reference, and TVKSALES has no account under its code, so
    // nothing can be matched.
    addRows("TVKCUST", {{{"CODE", "NOACCT"}, {"SALENOM", "S1"}}});
    invoice("00000001", QDate(2024, 3, 1), {"10.00"});
    invoice("00000002", QDate(2024, 3, 1), {"10.00"}, "NOACCT");
    invoice("00000003", QDate(2024, 3, 1), {"0.00"});
    // With no lines the total is zero, and the customer has no account either. The note shows that
    // the zero value is reported ahead of the missing account.
    invoice("00000004", QDate(2024, 3, 1), {}, "NOACCT");
    // Details that begin like a spreadsheet formula are refused; a leading minus is enough, even
    // when plain digits follow, as in the next invoice.
    invoice("00000005", QDate(2024, 3, 1), {"10.00"}, "ABC001", "ASA", "1.000", "=HYPERLINK(\"x\")");
    invoice("00000006", QDate(2024, 3, 1), {"10.00"}, "ABC001", "ASA", "1.000", "-12");
    build();
    EXPECT_EQ(exportRows(), (QStringList{"00000001|OK|", "00000002||Customer not matched to a Sage Account",
                                         "00000003||Zero Value Transaction", "00000004||Zero Value Transaction",
                                         "00000005||Invalid Character in Export Data",
                                         "00000006||Invalid Character in Export Data"}));
    // Rows without a status lead the review's order.
    EXPECT_EQ(rowsOf("TVKEXPT", "TVKEXPT", {"TRNREF"}).last(), "00000001");

    // A row without a status is coloured by its amount: zero takes BCOLOR, 10.00 stays white.
    const struct {
        QString status;
        const char* net;
        QColor colour;
    } colours[] = {{"OK", "10.00", m.ACOLOR}, {"", "0.00", m.BCOLOR}, {"", "10.00", QColor(255, 255, 255)}};
    for (const auto& c : colours)
        EXPECT_EQ(EXPTSTATUS_COLOUR(c.status, d(c.net), Decimal()), c.colour);
}

TEST_F(BuildTest, InvoicesThePackageHoldsAreLeftOut)
{
    // A held header drops an invoice only when reference and account both agree. The headers carry
    // type S, so the credit has to be looked up under S although it would be exported as SC.
    addRows("TVKHEAD", {{{"TRNREF", "00000001"}, {"TRNTYPE", "S"}, {"TRNACC", "ABC001"}},
                        {{"TRNREF", "00000002"}, {"TRNTYPE", "S"}, {"TRNACC", "OTHER"}},
                        {{"TRNREF", "00000003"}, {"TRNTYPE", "S"}, {"TRNACC", "ABC001"}}});
    invoice("00000001", QDate(2024, 3, 1), {"10.00"});
    invoice("00000002", QDate(2024, 3, 1), {"10.00"});  // held under another account
    invoice("00000003", QDate(2024, 3, 1), {"-10.00"});  // a credit: found under "S" too
    build();
    EXPECT_EQ(exportRows({"TRNREF"}), QStringList{"00000002"});
}

TEST_F(BuildTest, ACustomerWithoutAReferenceTakesTheAccountOfItsCode)
{
    // NEWCO has neither name nor reference, so the build can fill both. KEEPS has a name, which
    // must survive, but no nominal codes.
    addRows("TVKCUST", {{{"CODE", "NEWCO"}, {"RENTNOM", "R1"}}, {{"CODE", "KEEPS"}, {"CUSTNAME", "OWN NAME"}}});
    addRows("TVKSALES", {{{"SAGEREF", "NEWCO"}, {"CUSNAME", "NEW COMPANY LTD"}},
                         {{"SAGEREF", "KEEPS"}, {"CUSNAME", "X"}},
                         {{"SAGEREF", "GHOST"}, {"CUSNAME", "NOT A CUSTOMER"}}});
    invoice("00000001", QDate(2024, 3, 1), {"10.00"}, "NEWCO", "BRE");
    invoice("00000002", QDate(2024, 3, 1), {"10.00"}, "KEEPS");
    invoice("00000003", QDate(2024, 3, 1), {"10.00"}, "GHOST");  // no such customer: the account still matches
    build();
    // The matched reference is written back to the customer. The name is copied from the account
    // only where it was blank, and GHOST does not become a customer.
    EXPECT_EQ(rowsOf("TVKCUST", "TVKCUST1", {"CODE", "CUSTNAME", "SAGEREF"}),
              (QStringList{"ABC001|ABC DRILLING|ABC001", "KEEPS|OWN NAME|KEEPS", "NEWCO|NEW COMPANY LTD|NEWCO"}));
    // Nominals come from the customer row, not the account: KEEPS has none set and GHOST has no
    // row, so both are blank though their accounts match.
    EXPECT_EQ(exportRows({"TRNREF", "ACCTREF", "NOMINAL"}),
              (QStringList{"00000001|NEWCO|4100", "00000002|KEEPS|", "00000003|GHOST|"}));
}

// Sets up a complete run of the button. The package's header file holds 00000001, so once it has
// been read only 00000002 is left to export.
class SendSageTest : public BuildTest {
protected:
    void SetUp() override
    {
        BuildTest::SetUp();
        writeSageFile("SALES.DTA", accountstest::accountFile(12, {{"ABC001", "ABC DRILLING"}}));
        writeSageFile("PURCHASE.DTA", {});
        writeSageFile("HEADER.DTA", accountstest::headerFile(12, {{1, "ABC001", "00000001"}}));
        // A marker row: it disappears when HEADER.DTA is read in and stays when that read fails.
        addRows("TVKHEAD", {{{"TRNREF", "OLDCOPY"}, {"TRNTYPE", "S"}, {"TRNACC", "X"}}});
        // The version matches the 12 used to build the files above. The month 09 gives the year
        // end: with today at 31 March 2024, the latest end of September is 30 September 2023.
        setParameter("0", "SV", "        12", "09");
        invoice("00000001", QDate(2024, 3, 1), {"10.00"});
        invoice("00000002", QDate(2024, 3, 1), {"20.00"});
    }

    // Runs the button; the invoices the review shows.
    QStringList reviewed()
    {
        support::ModalDriver driver;
        QStringList shown;
        // Queued before SendSage runs, because the review is modal and SendSage does not return
        // until it closes.
        driver.expect<QDialog>("REVWEXPT", [&](QDialog* review) {
            // The export table is held for exclusive use while the review is open, so its rows are
            // read through the table already registered.
            shown = rowsOf(store::tables().get("TVKEXPT"), "TVKEXPT2", {"TRNREF"});
            review->reject();
        });
        SendSage(nullptr);
        return shown;
    }
};

TEST_F(SendSageTest, ReadsThePackageBuildsAndOpensTheReview)
{
    EXPECT_EQ(reviewed(), QStringList{"00000002"});
    EXPECT_EQ(messages(), QStringList{});
    EXPECT_EQ(recorded.statuses.filter("Please wait"),
              (QStringList{"Reading Data... Please wait", "Processing Sales Invoices... Please wait"}));
    EXPECT_EQ(recorded.waits, QStringList{"Year End is : 30/09/2023"});
    // Nothing is left open: the next workstation may build.
    EXPECT_EQ(store::tables().aliases(), QStringList{});
}

// The year end from the month number whatever the date order; the earliest date read as the
// project form reads it.
TEST_F(SendSageTest, TheYearEndAndTheEarliestDateInAMonthFirstDataSet)
{
    setDateOrder(DateOrder::MonthFirst);
    // February ends on the 29th in 2024, a leap year, and that day is already past on 31 March.
    setParameter("0", "SV", "        12", "02");
    setParameter("0", "ES", "03/01/2024");  // 1 March, month first
    // On the year end, so only the earliest date keeps it out. The two invoices of the setup,
    // dated 1 March, fall on the earliest date and are out too. Read day first, 3 January would
    // let in 00000002 and 00000003.
    invoice("00000003", QDate(2024, 2, 29), {"10.00"});
    invoice("00000004", QDate(2024, 3, 2), {"10.00"});
    EXPECT_EQ(reviewed(), QStringList{"00000004"});
    EXPECT_EQ(recorded.waits, QStringList{"Year End is : 02/29/2024"});
    EXPECT_EQ(m.YEAREND, QDate(2024, 2, 29));
    EXPECT_EQ(dateOrder(), DateOrder::MonthFirst);
}

TEST_F(SendSageTest, WithoutAStoredEarliestDateNinetyDaysBeforeTodayCount)
{
    // Keeps TVKPM open for the whole test; setParameter finds it registered and leaves it open.
    const TablesOpenedHere parameters({"TVKPM"}, dataFolder());
    // 31 March is day 91 of a leap year, and 90 days earlier is day 1. Text that is not a date,
    // set below, falls back to the same day.
    EXPECT_EQ(earliestExportDate(QDate(2024, 3, 31)), QDate(2024, 1, 1));
    setParameter("0", "ES", "not a date");
    EXPECT_EQ(earliestExportDate(QDate(2024, 3, 31)), QDate(2024, 1, 1));
    setParameter("0", "ES", "15/02/2024");
    EXPECT_EQ(earliestExportDate(QDate(2024, 3, 31)), QDate(2024, 2, 15));
}

TEST_F(SendSageTest, AHeaderFileMissingOrLockedStopsTheBuildAndKeepsTheOldCopy)
{
    const struct {
        const char* name;
        bool lock;
        QString message;
    } cases[] = {
        {"missing", false, "Accounts File Not Read: Unable to find HEADER.DTA"},
        {"locked", true, "Accounts File Locked: Can't update Accounts just Now"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.lock) {
            // The first case deleted the file, so it is put back: a file that is there but will
            // not open must give a different message from a missing one.
            writeSageFile("HEADER.DTA", accountstest::headerFile(12, {{1, "ABC001", "00000001"}}));
            // Only HEADER.DTA is held by the package.
            accounts::setPackageFileOpener([](const QString& path) -> std::unique_ptr<QIODevice> {
                if (path.endsWith("HEADER.DTA"))
                    return nullptr;
                auto file = std::make_unique<QFile>(path);
                file->open(QIODevice::ReadOnly);
                return file;
            });
        } else {
            QFile::remove(QDir(sageFolder()).filePath("HEADER.DTA"));
        }
        world.messages.answer(platform::Answer::Ok);
        support::ModalDriver driver;  // REVWEXPT must not open
        SendSage(nullptr);
        // Messages pile up over both cases, so the last one is checked, and the list must not be
        // empty before last() is called.
        ASSERT_FALSE(messages().isEmpty());
        EXPECT_TRUE(messages().last().startsWith(c.message)) << messages().last().toStdString();
        EXPECT_EQ(rowsOf("TVKHEAD", "TVKHEAD", {"TRNREF"}), QStringList{"OLDCOPY"});
        EXPECT_EQ(exportRows(), QStringList{});
    }
}

TEST_F(SendSageTest, AnotherWorkstationsExportStopsTheBuild)
{
    const QString ready = QDir(dataFolder()).filePath("holding");
    // The other process runs the disabled test below and finds the shared folder through its
    // environment.
    support::ChildRole other("BuildOtherWorkstation.DISABLED_HoldsTheExportTable",
                             {{"TARVIK_PEER_FOLDER", dataFolder()}});
    // The build may start only once the other side has created this file, which it does after
    // taking the table.
    while (!QFile::exists(ready))
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    world.messages.answer(platform::Answer::Ok);
    support::ModalDriver driver;
    SendSage(nullptr);
    EXPECT_EQ(messages(), QStringList{"problem: Unable to Get Exclusive Access - Check for other users"});
    // The other process waits for this file, so it must be created before finished() is asked.
    QFile(QDir(dataFolder()).filePath("release")).open(QIODevice::WriteOnly);
    EXPECT_TRUE(other.finished());
}

// The DISABLED_ prefix keeps this out of ordinary runs; it is the peer's half of the test above.
TEST(BuildOtherWorkstation, DISABLED_HoldsTheExportTable)
{
    const QString folder = QProcessEnvironment::systemEnvironment().value("TARVIK_PEER_FOLDER");
    // Opened before the "holding" file is created, so the signal cannot come ahead of the lock.
    // The table stays held until this body ends.
    store::Table held = store::Table::open(folder, "TVKEXPT", store::Access::Exclusive);
    QFile(QDir(folder).filePath("holding")).open(QIODevice::WriteOnly);
    while (!QFile::exists(QDir(folder).filePath("release")))
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
}

}  // namespace
