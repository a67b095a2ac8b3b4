// The structure upgrade without its form: the layouts it ends at, its data rules, its guards and
// what a step stopped part-way leaves.

#include "fixture.h"
#include "latest_layouts.h"

#include "datasets/datafolder.h"
#include "datasets/schema.h"
#include "datasets/version.h"
#include "store/failure.h"
#include "store/heldfile.h"

#include <QFile>
#include <QSet>

#include <stdexcept>

using datasets::UpgradeResult;
using datasetstest::appendRows;
using datasetstest::column;
using datasetstest::DataSetTest;
using datasetstest::UpgradeRecorder;
using datasetstest::versionOf;

namespace {

QStringList versionsAfter(const QString& from, const QString& to)
{
    QStringList versions;
    for (QString v = from; v != to;) {
        v = datasets::nextVersion(v);
        versions.append(v);
    }
    return versions;
}

// One line for each version a run arrives at, in order, so a run from 1.18 to 1.19 expects the
// single line "Updating structure 1.19".
QStringList stepLines(const QString& from, const QString& to)
{
    QStringList lines;
    for (const QString& version : versionsAfter(from, to))
        lines.append("Updating structure " + version);
    return lines;
}

// Calls upgradeDataSet straight on the fixture's folder with a recorder in place of a form's
// progress display. The recorder gathers over all runs of a test, so a test that wants the lines
// of a second run alone has to assign a new one first.
class Upgrade : public DataSetTest {
protected:
    UpgradeResult upgrade(const QString& to = "1.19")
    {
        return datasets::upgradeDataSet(folder(), to, m.TEMPDIR, progress);
    }
    UpgradeRecorder progress;
};

TEST_F(Upgrade, FromANewDataSetEndsAtTheLatestLayoutOfEveryTable)
{
    support::makeDataSet(folder(), "1.00");
    ASSERT_EQ(upgrade(), UpgradeResult::Completed);

    EXPECT_EQ(versionOf(folder()), "1.19");
    EXPECT_EQ(progress.statuses, QStringList({"Updating Database Structure from 1.00 to 1.19"}));
    // The << stands inside the macro's parentheses, so it adds the closing line to the expected
    // list; it is not a failure message.
    EXPECT_EQ(progress.lines, stepLines("1.00", "1.19") << "Update Completed");

    const store::Database database = store::Database::open(folder());
    QStringList expectedTables;
    for (const LatestLayout& expected : LatestLayouts)
        expectedTables.append(expected.table);
    const QStringList tables = database.tables();
    // The sets compared next ignore order and repeats; the count is what would show a table listed
    // twice.
    EXPECT_EQ(tables.size(), 35);
    EXPECT_EQ(QSet<QString>(tables.begin(), tables.end()), QSet<QString>(expectedTables.begin(), expectedTables.end()));
    EXPECT_FALSE(store::tableExists(folder(), "TVKBLOCK"));
    for (const LatestLayout& expected : LatestLayouts) {
        SCOPED_TRACE(expected.table);
        // A layout can be read from the container and from the table itself, and the two have to
        // agree after the run.
        const store::Layout inContainer = database.layout(expected.table);
        EXPECT_EQ(datasetstest::describeFields(inContainer), expected.fields);
        EXPECT_EQ(datasetstest::describeTags(inContainer), expected.tags);
        EXPECT_EQ(store::Table::open(folder(), expected.table).layout(), inContainer);
    }
    EXPECT_TRUE(datasets::lockFileIn(folder()).isEmpty());
}

TEST_F(Upgrade, TheProgramMakeDataSetCreatesAndUpgradesWithoutAForm)
{
    QProcess process;
    process.start(QStringLiteral(MAKE_DATASET), {folder(), "1.12"});
    ASSERT_TRUE(process.waitForFinished(60000));
    EXPECT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
    EXPECT_EQ(versionOf(folder()), "1.12");
    EXPECT_EQ(store::Database::open(folder()).tables().size(), 33);
    EXPECT_EQ(column(folder(), "TVKUSER", "PASSWORD"), QStringList({"TARVIK"}));
}

TEST_F(Upgrade, AnOldDataSetGetsItsEmailWidenedKeepingTheAddresses)
{
    // Made in the first layouts as they were before creation gave EMAIL its present width.
    {
        store::Database database = store::Database::create(folder());
        for (const QString& table : datasets::containerTables("1.00"))
            database.addTable(*datasets::layoutAt(table, "1.00"));
    }
    // The data set is put together by hand, so it needs its version row too: DESIGNATOR 0 with
    // CODE -1 holds the version text in DESCRIP.
    appendRows(folder(), "TVKPM", {{{"DESIGNATOR", "0"}, {"CODE", "-1"}, {"DESCRIP", "1.00"}}});
    appendRows(folder(), "TVKCONT", {{{"CODE", "C1"}, {"EMAIL", "someone@example.com"}}});
    // Proves the starting width of 30; without it the check for 50 would pass even if the step
    // widened nothing.
    ASSERT_EQ(store::Table::open(folder(), "TVKCONT").layout().field("EMAIL")->width, 30);

    ASSERT_EQ(upgrade("1.01"), UpgradeResult::Completed);
    EXPECT_EQ(versionOf(folder()), "1.01");
    for (const char* table : {"TVKCONT", "TVKEMPL", "TVKQUOT", "TVKJOBS", "TVKDESP"})
        EXPECT_EQ(store::Database::open(folder()).layout(table).field("EMAIL")->width, 50) << table;
    EXPECT_EQ(column(folder(), "TVKCONT", "EMAIL"), QStringList({"someone@example.com"}));
}

// One rule of one step. `fill` writes rows in the layout of `from`, the step runs, and `check`
// reads the rows back in the layout after it, so the two may name different fields.
struct RuleCase {
    // Becomes part of the test's name, so it has to be unique and made of letters, digits and
    // underscores.
    const char* name;
    const char* from;  // the step runs from this version to the next
    std::function<void(const QString& folder)> fill;
    std::function<void(const QString& folder)> check;
};

// GoogleTest calls this to print the parameter; without it a failure would show the bytes of the
// struct.
void PrintTo(const RuleCase& c, std::ostream* out) { *out << c.name; }

class DataRule : public Upgrade, public testing::WithParamInterface<RuleCase> {};

TEST_P(DataRule, ChangesTheRowsAsTheStepSays)
{
    const RuleCase& c = GetParam();
    datasetstest::makeDataSetAt(folder(), c.from);
    c.fill(folder());
    // The target is the very next version, so exactly one step runs and the rows checked are its
    // work alone.
    const QString to = datasets::nextVersion(c.from);
    ASSERT_EQ(upgrade(to), UpgradeResult::Completed);
    EXPECT_EQ(versionOf(folder()), to);
    c.check(folder());
}

// 23 characters, more than SERIALNO takes: after the swap only the first 15 are left,
// "PUMP-HEAD-ASSEM".
const QString LongProduct = "PUMP-HEAD-ASSEMBLY-LONG";

INSTANTIATE_TEST_SUITE_P(
    Steps, DataRule,
    testing::Values(
        RuleCase{
            "AssetSwapOfTheStepTo107", "1.06",
            [](const QString& folder) {
                appendRows(
                    folder, "TVKASST",
                    {{{"CODE", "00000001"}, {"SERIALNO", "SN-1"}, {"PRODUCTNO", LongProduct}, {"LOCATION", "Yard"}},
                     {{"CODE", "00000002"}, {"SERIALNO", "SN-2"}, {"PRODUCTNO", "VALVE"}},
                     {{"CODE", "00000003"}, {"SERIALNO", "SN-3"}, {"PRODUCTNO", "DELETED"}}});
                datasetstest::deleteRows(folder, "TVKASST", "CODE", "00000003");
            },
            [](const QString& folder) {
                // The two fields trade values: SN-1 moves to PRODUCTNO and the product to
                // SERIALNO. column() passes over the deleted row, hence two values for three rows.
                EXPECT_EQ(column(folder, "TVKASST", "PRODUCTNO"), QStringList({"SN-1", "SN-2"}));
                EXPECT_EQ(column(folder, "TVKASST", "SERIALNO"), QStringList({LongProduct.left(15), "VALVE"}));
                EXPECT_EQ(column(folder, "TVKASST", "LOCATION"), QStringList({"", ""}));
                // column() would not show row 3, which stays in the file after its deletion, so it
                // is reached by its number; a swap would have put SN-3 in PRODUCTNO.
                store::Table assets = store::Table::open(folder, "TVKASST");
                assets.go(3);  // a deleted row is not touched
                EXPECT_EQ(assets.text("PRODUCTNO").trimmed(), "DELETED");
                EXPECT_TRUE(assets.layout().field("SELF") == nullptr);
                EXPECT_TRUE(store::Table::open(folder, "TVKCUST").layout().field("SELF"));
            }},
        RuleCase{"NominalBecomesSalesNominalAtTheStepTo112", "1.11",
                 [](const QString& folder) {
                     appendRows(folder, "TVKCUST", {{{"CODE", "ACME"}, {"NOMINAL", "40"}}, {{"CODE", "BETA"}}});
                 },
                 [](const QString& folder) {
                     EXPECT_EQ(column(folder, "TVKCUST", "SALENOM"), QStringList({"40", ""}));
                     EXPECT_EQ(column(folder, "TVKCUST", "RENTNOM"), QStringList({"", ""}));
                     EXPECT_FALSE(store::Table::open(folder, "TVKCUST").layout().field("NOMINAL"));
                 }},
        RuleCase{"OrderItemJobItemTypeAtTheStepTo113", "1.12",
                 [](const QString& folder) {
                     // The four rows cover each mix of job and item number: both give ASA, a job
                     // alone BRE, and without a job the type stays empty whether or not an item
                     // number is there.
                     appendRows(folder, "TVKODT",
                                {{{"ORDERNO", "00000001"}, {"JOBNO", "00000007"}, {"JOBITEMNO", "001"}},
                                 {{"ORDERNO", "00000001"}, {"JOBNO", "00000007"}},
                                 {{"ORDERNO", "00000002"}},
                                 {{"ORDERNO", "00000003"}, {"JOBITEMNO", "001"}}});
                 },
                 [](const QString& folder) {
                     EXPECT_EQ(column(folder, "TVKODT", "JOBITEMTYPE"), QStringList({"ASA", "BRE", "", ""}));
                 }},
        RuleCase{"EveryAssetsQuantityIsOneAtTheStepTo115", "1.14",
                 [](const QString& folder) {
                     appendRows(folder, "TVKASST", {{{"CODE", "00000001"}}, {{"CODE", "00000002"}}});
                 },
                 [](const QString& folder) {
                     store::Table assets = store::Table::open(folder, "TVKASST");
                     assets.forEach([](const store::Row& row) {
                         EXPECT_EQ(row.number("QTY").toString(), "1.00");
                         return true;
                     });
                     EXPECT_EQ(column(folder, "TVKASST", "STATUS"), QStringList({"", ""}));
                 }},
        RuleCase{"DuplicateAssetCodeOneRenumberedAtTheStepTo118", "1.17",
                 [](const QString& folder) {
                     appendRows(folder, "TVKASST",
                                {{{"CODE", "00000001"}, {"SERIALNO", "A"}},
                                 {{"CODE", "00000050"}, {"SERIALNO", "B"}},
                                 {{"CODE", "00000001"}, {"SERIALNO", "C"}},
                                 {{"CODE", "LOST"}, {"SERIALNO", "Z"}},  // reads as 0: passed over
                                 {{"CODE", "00000001"}, {"SERIALNO", "D"}}});
                     appendRows(folder, "TVKASOW", {{{"ASSETNO", "00000001"}, {"OWNER", "ACME"}}});
                 },
                 [](const QString& folder) {
                     // The highest code is 50. The first asset with code 1 keeps it, and the later
                     // ones get the next numbers in row order: C becomes 51 and D becomes 52.
                     EXPECT_EQ(column(folder, "TVKASST", "CODE"),
                               QStringList({"00000001", "00000050", "00000051", "LOST", "00000052"}));
                     // The owner row is left at 1 and so goes with the asset that kept the code,
                     // A.
                     EXPECT_EQ(column(folder, "TVKASOW", "ASSETNO"), QStringList({"00000001"}));
                     EXPECT_TRUE(store::tableExists(folder, "TVKCERT"));
                 }},
        RuleCase{"ASingleAssetWithCodeOneKeepsItAtTheStepTo118", "1.17",
                 [](const QString& folder) {
                     appendRows(folder, "TVKASST",
                                {{{"CODE", "00000001"}, {"SERIALNO", "A"}}, {{"CODE", "00000007"}, {"SERIALNO", "B"}}});
                 },
                 [](const QString& folder) {
                     EXPECT_EQ(column(folder, "TVKASST", "CODE"), QStringList({"00000001", "00000007"}));
                 }}),
    [](const testing::TestParamInfo<RuleCase>& info) { return std::string(info.param.name); });

// Both assets carry code 1 and have different serial and product numbers, so the rows show whether
// the swap of the step to 1.07 and the renumbering of the step to 1.18 have taken effect.
void addAssets(const QString& folder)
{
    appendRows(folder, "TVKASST",
               {{{"CODE", "00000001"}, {"SERIALNO", "SN-1"}, {"PRODUCTNO", "PUMP"}},
                {{"CODE", "00000001"}, {"SERIALNO", "SN-2"}, {"PRODUCTNO", "VALVE"}}});
}

TEST_F(Upgrade, AStepStoppedPartWayLeavesNothingAndRunAgainSwapsEveryAssetOnce)
{
    datasetstest::makeDataSetAt(folder(), "1.06");
    addAssets(folder());
    // Throws as the step to 1.07 reports itself made, late enough for its work to have been done
    // and early enough for none of it to be kept.
    progress.onStepMade = [](const datasets::Step& step) {
        if (step.to == "1.07")
            throw tarvik::Failure(tarvik::errors::StoreFailure, "Injected failure");
    };
    EXPECT_THROW(upgrade(), tarvik::Failure);

    EXPECT_EQ(versionOf(folder()), "1.06");
    EXPECT_EQ(column(folder(), "TVKASST", "PRODUCTNO"), QStringList({"PUMP", "VALVE"}));
    EXPECT_FALSE(store::Table::open(folder(), "TVKCUST").layout().field("SELF"));
    const QString lock = datasets::lockFileIn(folder());
    ASSERT_FALSE(lock.isEmpty());
    // The lock file stays behind, but no one holds it; that is what tells a stopped run from one
    // still going.
    EXPECT_FALSE(store::isHeld(lock));

    // The next opening of the data set clears the stale lock; the upgrade resumes at the failed step.
    QFile::remove(lock);
    // A new recorder drops the lines of the first run and also the callback that throws.
    progress = UpgradeRecorder();
    ASSERT_EQ(upgrade(), UpgradeResult::Completed);
    EXPECT_EQ(progress.lines, stepLines("1.06", "1.19") << "Update Completed");
    // A second swap would have brought PUMP and VALVE back here.
    EXPECT_EQ(column(folder(), "TVKASST", "PRODUCTNO"), QStringList({"SN-1", "SN-2"}));
    EXPECT_EQ(column(folder(), "TVKASST", "SERIALNO"), QStringList({"PUMP", "VALVE"}));
    // Renumbered once, by the step to 1.18.
    EXPECT_EQ(column(folder(), "TVKASST", "CODE"), QStringList({"00000001", "00000002"}));
}

TEST_F(Upgrade, ALatestDataSetWithoutItsVersionRowRunsEveryStepAndKeepsItsAssets)
{
    datasetstest::makeDataSetAt(folder(), "1.19");
    addAssets(folder());
    // Without the row the version reads as empty. The run then starts at the first step, and the
    // status line has two spaces where the version would stand.
    datasetstest::deleteVersionRow(folder());

    ASSERT_EQ(upgrade(), UpgradeResult::Completed);
    EXPECT_EQ(progress.statuses, QStringList({"Updating Database Structure from  to 1.19"}));
    EXPECT_EQ(progress.lines, stepLines("1.00", "1.19") << "Update Completed");
    EXPECT_EQ(versionOf(folder()), "1.19");
    // Each step reports its line, yet the rows stay as they were: the swap is not made again on
    // the latest layout, and the two codes of 1 are not renumbered.
    EXPECT_EQ(column(folder(), "TVKASST", "CODE"), QStringList({"00000001", "00000001"}));
    EXPECT_EQ(column(folder(), "TVKASST", "PRODUCTNO"), QStringList({"PUMP", "VALVE"}));
    EXPECT_EQ(column(folder(), "TVKASST", "SERIALNO"), QStringList({"SN-1", "SN-2"}));
}

TEST_F(Upgrade, ARunAtAVersionNoStepStartsAtChangesNothingButCompletes)
{
    datasetstest::makeDataSetAt(folder(), "1.00");
    // Versions are matched as text, so "1.0" is not taken for 1.00 and no step begins there.
    datasetstest::setVersionText(folder(), "1.0");
    ASSERT_EQ(upgrade(), UpgradeResult::Completed);
    EXPECT_EQ(progress.lines, QStringList({"Update Completed"}));
    EXPECT_EQ(versionOf(folder()), "1.0");
    EXPECT_FALSE(store::tableExists(folder(), "TVKORDR"));
}

TEST_F(Upgrade, ArchivesAndBackupCopiesAreErased)
{
    datasetstest::makeDataSetAt(folder(), "1.18");
    for (const char* name : {"Backup.zip", "TVKRUNS.TBK", "old.BAK"}) {
        QFile f(file(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    ASSERT_EQ(upgrade(), UpgradeResult::Completed);
    // QDir matches name filters without regard to case, so *.bak finds old.BAK too.
    EXPECT_EQ(QDir(data.path()).entryList({"*.zip", "*.tb*", "*.bak"}, QDir::Files), QStringList());
}

TEST_F(Upgrade, ALockFileThereOrOneThatCannotBeMadeStopsItBeforeAnyChange)
{
    datasetstest::makeDataSetAt(folder(), "1.12");
    QFile stale(file("LOCKED.DCT"));
    ASSERT_TRUE(stale.open(QIODevice::WriteOnly));
    // Closed, so nobody holds it: the file merely being there is enough to stop the run.
    stale.close();
    EXPECT_EQ(upgrade(), UpgradeResult::Locked);
    EXPECT_EQ(versionOf(folder()), "1.12");

    QFile::remove(file("LOCKED.DCT"));
    ASSERT_TRUE(QDir(data.path()).mkdir("Locked.DCT"));  // a folder cannot be held as the lock
    EXPECT_EQ(upgrade(), UpgradeResult::Locked);
    EXPECT_EQ(versionOf(folder()), "1.12");
    EXPECT_TRUE(progress.lines.isEmpty());
}

}  // namespace
