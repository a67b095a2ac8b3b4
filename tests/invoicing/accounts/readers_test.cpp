// The readers of the package's files into TVKSALES, TVKPURCH and TVKHEAD: the copies, the
// customers' and suppliers' references, and every way a read can fail to end well.

#include "fixture.h"

#include "store/failure.h"
#include "support/child_role.h"

#include <QProcessEnvironment>

using namespace accounts;
using accountstest::Account;
using accountstest::AccountsTest;
using accountstest::Header;

namespace {

// A test writes package files, runs a reader and compares the table it fills, each row as one line
// of fields joined by |. The version is 12 unless a test sets m.SAGEVERSION, and the bytes written
// must be built for that same version.
class ReadersTest : public AccountsTest {
protected:
    QStringList salesCopy() const
    {
        return rowsOf("TVKSALES", "SAGEREF", {"SAGEREF", "CUSNAME", "ADDRESS1", "ADDRESS5"});
    }
    QStringList headerCopy() const { return rowsOf("TVKHEAD", "TVKHEAD", {"TRNREF", "TRNTYPE", "TRNACC", "TRNNAR"}); }
    // Makes TVKBLOCK on first use with the fields of TVKHEAD, so TVKHEAD has to exist already.
    void blackList(const QString& reference, const QString& account) const
    {
        if (!store::tableExists(dataFolder(), "TVKBLOCK"))
            store::createTable(dataFolder(), {"TVKBLOCK", open("TVKHEAD").layout().fields, {}});
        store::Table::open(dataFolder(), "TVKBLOCK")
            .append({{"TRNREF", reference}, {"TRNTYPE", "S"}, {"TRNACC", account}});
    }
};

TEST_F(ReadersTest, CustomerAccountsAreCopied)
{
    m.SAGEVERSION = 17;
    // One customer for each outcome: ABC001 has no reference and gets the account of the same
    // code, XYZ keeps the OTHER it has, NONE matches no account and stays blank.
    addRows("TVKCUST", {{{"CODE", "ABC001"}, {"CUSTNAME", "ABC DRILLING"}},
                        {{"CODE", "XYZ"}, {"SAGEREF", "OTHER"}},
                        {{"CODE", "NONE"}}});
    writeSageFile("SALES.DTA",
                  accountstest::accountFile(17, {{"ABC001",
                                                  "Abc Drilling Services and Well Testing of Aberdeenshire",
                                                  {"1 high st", "", "", "", "aberdeen"}},
                                                 {"xyz", "small letters"},
                                                 {"XYZ", "the same code as a customer with its own reference"},
                                                 {"A_1", "refused"}}));
    const ReadResult result = GET_SAGE_SALES();
    EXPECT_EQ(result.outcome, ReadOutcome::Read);
    EXPECT_EQ(messages(), QStringList{});
    // Names and addresses are put in capitals and names cut to 30 characters, while references
    // keep their case, so xyz and XYZ are two rows. A_1 has no row, though its status was shown.
    EXPECT_EQ(salesCopy(), (QStringList{"ABC001|ABC DRILLING SERVICES AND WELL|1 HIGH ST|ABERDEEN",
                                        "XYZ|THE SAME CODE AS A CUSTOMER WI||", "xyz|SMALL LETTERS||"}));
    EXPECT_EQ(rowsOf("TVKCUST", "TVKCUST1", {"CODE", "SAGEREF"}), (QStringList{"ABC001|ABC001", "NONE|", "XYZ|OTHER"}));
    EXPECT_EQ(recorded.captions, (QStringList{" - Please wait, importing Customer Accounts from Sage...", ""}));
    EXPECT_EQ(recorded.statuses,
              (QStringList{"Processing Customer Account:ABC001  ", "Processing Customer Account:xyz     ",
                           "Processing Customer Account:XYZ     ", "Processing Customer Account:A_1     "}));
}

// Accounts are merged into the copy by reference, unlike headers, whose copy is rebuilt. GONE is
// missing from the second file and its row stays.
TEST_F(ReadersTest, ASecondReadOverwritesAndAddsButNeverRemoves)
{
    writeSageFile("SALES.DTA", accountstest::accountFile(12, {{"ONE", "first name"}, {"GONE", "left later"}}));
    GET_SAGE_SALES();
    writeSageFile("SALES.DTA", accountstest::accountFile(12, {{"ONE", "second name"}, {"NEW", "added"}}));
    GET_SAGE_SALES();
    EXPECT_EQ(salesCopy(), (QStringList{"GONE|LEFT LATER||", "NEW|ADDED||", "ONE|SECOND NAME||"}));
}

TEST_F(ReadersTest, SupplierAccountsAreCopiedFromAFileNamedInSmallLetters)
{
    addRows("TVKSUPP", {{{"CODE", "SUP1"}}});
    // The name on disk is in small letters, which a file system that tells case apart would not
    // match to capitals by itself.
    writeSageFile("purchase.dta", accountstest::accountFile(12, {{"SUP1", "parts supplier", {"unit 4"}}}));
    EXPECT_EQ(GET_SAGE_PURCHASES().outcome, ReadOutcome::Read);
    EXPECT_EQ(rowsOf("TVKPURCH", "SAGEREF", {"SAGEREF", "SUPNAME", "ADDRESS1"}),
              QStringList{"SUP1|PARTS SUPPLIER|UNIT 4"});
    EXPECT_EQ(rowsOf("TVKSUPP", "TVKSUPP1", {"CODE", "SAGEREF"}), QStringList{"SUP1|SUP1"});
    EXPECT_EQ(recorded.statuses, QStringList{"Processing Supplier Account:SUP1    "});
}

// Missing, locked, refused or stopped: said so, and the copy as the Part allows.
TEST_F(ReadersTest, AccountReadsThatDoNotEndWell)
{
    // The row OLD shows whether the copy survives a failed read, and the customer OLD whether
    // references are still filled from it.
    addRows("TVKSALES", {{{"SAGEREF", "OLD"}, {"CUSNAME", "KEPT"}}});
    addRows("TVKCUST", {{{"CODE", "OLD"}}});
    const QByteArray file = accountstest::accountFile(12, {{"NEW1", "A"}, {"NEW2", "B"}, {"NEW3", "C"}});
    const struct {
        const char* name;
        // Runs just after the last case's file is removed, so an empty one leaves the file
        // missing.
        std::function<void()> arrange;
        ReadOutcome outcome;
        QString message;
        QStringList copy;
    } cases[] = {
        {"missing",
         [] {},
         ReadOutcome::Missing,
         "Accounts File Not Read: Unable to find SALES.DTA in the Sage Accounts folder:\r\n",
         {"OLD|KEPT||"}},
        {"locked",
         [&] {
             writeSageFile("SALES.DTA", file);
             lockPackageFiles();
         },
         ReadOutcome::Locked,
         "Accounts File Locked: Can't update Accounts just Now",
         {"OLD|KEPT||"}},
        {"one byte short",
         [&] { writeSageFile("SALES.DTA", file.chopped(1)); },
         ReadOutcome::Refused,
         "Accounts File Not Read: SALES.DTA is not a file of Sage version 12: its length is not a whole number of its "
         "records.\r\nCheck the Sage A/C Version of the project details.",
         {"OLD|KEPT||"}},
        {"a bad reference after two good ones",
         [&] {
             // Two good records and a bad one are 3 * 3036 = 9108 bytes, so the length passes and
             // the third reference refuses the file. NEW1 and NEW2 were good but do not reach the
             // copy: a refused read leaves none of its rows.
             writeSageFile("SALES.DTA",
                           file.left(2 * accountRecordLength(12)) + accountstest::accountBytes(12, {"B\x7f", ""}));
         },
         ReadOutcome::Refused,
         "Accounts File Not Read: SALES.DTA is not a file of Sage version 12: record 3 holds a reference that is not "
         "text.\r\nCheck the Sage A/C Version of the project details.",
         {"OLD|KEPT||"}},
        {"Esc after the first record",
         [&] {
             writeSageFile("SALES.DTA", file);
             // Stops after one record, and here NEW1 is kept: a stop by the user keeps what was
             // read, where a refusal keeps nothing.
             recorded.escAfter = 1;
         },
         ReadOutcome::Stopped,
         "Stopped: Reading SALES.DTA was stopped (Esc) after 1 records.\r\nThe accounts read so far are kept.",
         {"NEW1|A||", "OLD|KEPT||"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        store::Table customers = open("TVKCUST");
        // Emptied each time round, since the case before may have filled it and the check below
        // would then see the old value.
        customers.put("SAGEREF", "");
        QFile::remove(QDir(sageFolder()).filePath("SALES.DTA"));
        c.arrange();
        // Messages pile up over the cases, so the count before is kept to prove that this read
        // showed exactly one.
        const std::size_t before = world.messages.shown().size();
        world.messages.answer(platform::Answer::Ok);
        EXPECT_EQ(GET_SAGE_SALES().outcome, c.outcome);
        // The opener and the Esc count outlast the call, so both are put back before the next
        // case.
        accounts::setPackageFileOpener({});
        recorded.escAfter = -1;
        ASSERT_EQ(world.messages.shown().size(), before + 1);
        const platform::Message& told = world.messages.shown().back();
        EXPECT_TRUE((told.title + ": " + told.text).startsWith(c.message))
            << (told.title + ": " + told.text).toStdString();
        EXPECT_EQ(told.icon, platform::Icon::Exclamation);
        EXPECT_EQ(salesCopy(), c.copy);
        // The customer's reference comes from the copy whenever the file was there.
        EXPECT_EQ(rowsOf("TVKCUST", "TVKCUST1", {"SAGEREF"}),
                  QStringList{c.outcome == ReadOutcome::Missing ? "" : "OLD"});
        EXPECT_EQ(recorded.captions.last(), "");
        // Removes what a stopped read kept, so that a following case starts from OLD alone.
        store::Table sales = open("TVKSALES");
        store::Transaction write(sales);
        sales.forEach([&](const store::Row& row) {
            if (row.text("SAGEREF").startsWith("NEW"))
                sales.remove();
            return true;
        });
        write.commit();
    }
}

TEST_F(ReadersTest, TransactionHeadersAreRebuiltFromTheBlackListAndTheFile)
{
    m.SAGEVERSION = 20;
    addRows("TVKHEAD", {{{"TRNREF", "OLDROW"}, {"TRNTYPE", "S"}, {"TRNACC", "GONE"}}});
    blackList("00000007", "ABC001");
    // Five records give two new rows. Types 1 and 2 are both stored as S, type 6 is not taken,
    // 00000007 is in the copy from the black-list already, and the second 00000012 changes
    // nothing.
    writeSageFile("Header.Dta", accountstest::headerFile(20, {{1, "ABC001", "00000012", "Invoice"},
                                                              {6, "ABC001", "00000099", "A receipt"},
                                                              {2, "XYZ", "00000013", "Credit"},
                                                              {1, "ABC001", "00000007", "Black-listed before"},
                                                              {1, "ABC001", "00000012", "Twice"}}));
    EXPECT_EQ(GET_SAGE_TRANS().outcome, ReadOutcome::Read);
    EXPECT_EQ(messages(), QStringList{});
    // OLDROW is gone, as the copy is built anew. 00000007 has no narrative, which shows that the
    // black-list row went in first and the file's did not replace it.
    EXPECT_EQ(headerCopy(), (QStringList{"00000007|S|ABC001|", "00000012|S|ABC001|Invoice", "00000013|S|XYZ|Credit"}));
    EXPECT_EQ(recorded.captions,
              (QStringList{" - Please wait, importing Transaction Header Details from Sage...", ""}));
    EXPECT_EQ(recorded.statuses.size(), 5);
    EXPECT_EQ(recorded.statuses.first(), "Processing Transaction to :ABC001  ");
}

// Whatever stops a read of the headers, the copy is the one of the last complete read.
TEST_F(ReadersTest, HeaderReadsThatDoNotEndWellKeepTheOldCopy)
{
    addRows("TVKHEAD", {{{"TRNREF", "00000001"}, {"TRNTYPE", "S"}, {"TRNACC", "OLD"}}});
    // NEWBLOCK must stay out as well: the black-list is brought in as part of the rebuild, so a
    // failed read adds neither it nor the file's rows.
    blackList("00000005", "NEWBLOCK");
    const QByteArray file = accountstest::headerFile(12, {{1, "A", "00000002"}, {1, "B", "00000003"}});
    const struct {
        const char* name;
        std::function<void()> arrange;
        ReadOutcome outcome;
        QString message;
    } cases[] = {
        {"missing", [] {}, ReadOutcome::Missing,
         "Accounts File Not Read: Unable to find HEADER.DTA in the Sage Accounts folder:"},
        {"locked",
         [&] {
             writeSageFile("HEADER.DTA", file);
             lockPackageFiles();
         },
         ReadOutcome::Locked,
         "Accounts File Locked: Can't update Accounts just Now\r\nThe copy of the Sage transactions is as it was."},
        {"one byte short", [&] { writeSageFile("HEADER.DTA", file.chopped(1)); }, ReadOutcome::Refused,
         "Accounts File Not Read: HEADER.DTA is not a file of Sage version 12"},
        {"Esc",
         [&] {
             writeSageFile("HEADER.DTA", file);
             // Unlike accounts, headers read before a stop are dropped, since the copy is replaced
             // as a whole or not at all.
             recorded.escAfter = 1;
         },
         ReadOutcome::Stopped,
         "Stopped: Reading HEADER.DTA was stopped (Esc) after 1 records.\r\nThe copy of the Sage transactions is as "
         "it was."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(QDir(sageFolder()).filePath("HEADER.DTA"));
        c.arrange();
        world.messages.answer(platform::Answer::Ok);
        EXPECT_EQ(GET_SAGE_TRANS().outcome, c.outcome);
        accounts::setPackageFileOpener({});
        recorded.escAfter = -1;
        ASSERT_FALSE(world.messages.shown().empty());
        const platform::Message& told = world.messages.shown().back();
        EXPECT_TRUE((told.title + ": " + told.text).startsWith(c.message))
            << (told.title + ": " + told.text).toStdString();
        EXPECT_EQ(headerCopy(), QStringList{"00000001|S|OLD|"});
    }
}

// The other workstation holds TVKHEAD (building or reviewing an export).
TEST_F(ReadersTest, HeadersInUseAtAnotherWorkstationAreNotTouched)
{
    addRows("TVKHEAD", {{{"TRNREF", "00000001"}, {"TRNTYPE", "S"}, {"TRNACC", "OLD"}}});
    writeSageFile("HEADER.DTA", accountstest::headerFile(12, {{1, "A", "00000002"}}));
    // Two empty files carry the signals between the processes: holding says that the child has the
    // table, release tells it to let go.
    const QString ready = QDir(dataFolder()).filePath("holding");
    const QString release = QDir(dataFolder()).filePath("release");
    // A second process runs the disabled test named here and learns the folder from its
    // environment, so the table is held from outside this process, as another workstation would
    // hold it.
    support::ChildRole other("ReadersOtherWorkstation.DISABLED_HoldsTheHeaderCopy",
                             {{"TARVIK_PEER_FOLDER", dataFolder()}});
    // Without this wait the read could run before the child has the table and go through.
    while (!QFile::exists(ready))
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    world.messages.answer(platform::Answer::Ok);
    EXPECT_EQ(GET_SAGE_TRANS().outcome, ReadOutcome::InUse);
    EXPECT_EQ(messages(), QStringList{"Problem: Unable to Get Exclusive Access - Check for other users"});
    QFile(release).open(QIODevice::WriteOnly);
    // The child has to end before headerCopy() opens the table it held exclusively.
    EXPECT_TRUE(other.finished());
    EXPECT_EQ(headerCopy(), QStringList{"00000001|S|OLD|"});
}

// The DISABLED_ prefix keeps it out of an ordinary run, where nothing would make the release file
// and it would wait on.
TEST(ReadersOtherWorkstation, DISABLED_HoldsTheHeaderCopy)
{
    const QString folder = QProcessEnvironment::systemEnvironment().value("TARVIK_PEER_FOLDER");
    store::Table held = store::Table::open(folder, "TVKHEAD", store::Access::Exclusive);
    // The signal comes after the open, so the parent can rely on the table being held; it stays so
    // until the function returns.
    QFile(QDir(folder).filePath("holding")).open(QIODevice::WriteOnly);
    while (!QFile::exists(QDir(folder).filePath("release")))
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
}

}  // namespace
