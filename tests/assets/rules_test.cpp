// The asset register's rules without its forms: codes, serial numbers tested and appended in one
// transaction (also by two programs at once), end dates derived, periods kept under their
// start-date rule, and the serial-text match of the history.

#include "fixture.h"

#include "assets/assetrules.h"
#include "common/periods.h"
#include "support/child_role.h"

#include <QProcessEnvironment>
#include <QSet>

using assettest::AssetTest;

namespace {

// Tests the asset rules directly on tables, with no form involved. SetUp opens the data tables in
// the shared registry together with the exclusive work table TMPASOW, which
// assets::showAssetPeriods fills and the period tests read back. Tests reach those shared tables
// through registered(), where an order or current row stays set for the steps that follow, and
// check what was written through tables from open() and the texts from stored(). The race test
// closes the registry and lets two child processes run the disabled AddSerials test on the same
// folder, then counts what they left.
class AssetRules : public AssetTest {
protected:
    void SetUp() override
    {
        AssetTest::SetUp();
        for (const char* name : {"TVKASST", "TVKASOW", "TVKCERT", "TVKRUNS", "TVKATTS"})
            store::tables().open(m.DATALOCATION, name);
        // showAssetPeriods() is given only an asset code and its result is read from this table,
        // so the table has to be in the registry before a test calls it.
        store::tables().open(m.TEMPDIR, "TMPASOW", {}, store::Access::Exclusive).setOrder("TMPASOW");
    }
    store::Table& registered(const char* name) { return store::tables().get(name); }
};

// Expects the highest number among the codes plus one, padded to eight digits: 1 and 9 give
// 00000010, not the free 00000002. After 99999999 the next number would need nine digits, so the
// result is empty.
TEST_F(AssetRules, NextCodeIsTheHighestNumericCodePlusOne)
{
    struct Case {
        const char* name;
        QStringList codes;
        QString expected;
    };
    const std::vector<Case> cases = {
        {"empty table", {}, "00000001"},
        {"after seven",
         {"00000001", "00000002", "00000003", "00000004", "00000005", "00000006", "00000007"},
         "00000008"},
        {"letter codes after them are passed over", {"00000006", "00000007", "ABC", "XYZ"}, "00000008"},
        {"all-zero codes count for nothing", {"00000000"}, "00000001"},
        {"a gap is not filled", {"00000001", "00000009"}, "00000010"},
        {"leading digits of a mixed code", {"00000012"}, "00000013"},
        {"the last number is taken", {"99999999"}, ""},
    };
    for (const Case& c : cases) {
        // SetUp runs once for the whole test, not once per case, so the rows of the previous case
        // are removed here before the next codes go in.
        store::Table& assets = registered("TVKASST");
        assets.setOrder({});
        for (assets.top(); !assets.eof(); assets.skip())
            assets.remove();
        // Rows are appended directly, not through appendAsset(), because that would choose the
        // codes itself. The serial is built from the code to keep it different in each row.
        for (const QString& code : c.codes)
            assets.append({{"CODE", code}, {"SERIALNO", "S" + code}});
        EXPECT_EQ(assets::nextAssetCode(assets), c.expected) << c.name;
    }
}

TEST_F(AssetRules, SerialNumbersAreWholeAndUniqueAmongLiveAssets)
{
    store::Table& assets = registered("TVKASST");
    // The order set here is a caller's setting: appendAsset() may use other orders for its lookups
    // but must put this one back, which is checked after the second append.
    assets.setOrder("TVKASST3");
    EXPECT_EQ(assets::appendAsset(assets, {{"SERIALNO", "A1000"}}).code, "00000001");
    // A100 is a prefix of A1000 but a serial of its own.
    const assets::AssetWrite shorter = assets::appendAsset(assets, {{"SERIALNO", "a100 "}, {"PRODUCTNO", "PUMP"}});
    EXPECT_EQ(shorter.refusal, assets::AssetRefusal::None);
    // The typed "a100 " is stored in capitals and padded with blanks to the 15 places of the
    // field. Reading it here also relies on the new row being current after the append.
    EXPECT_EQ(assets.text("SERIALNO"), "A100           ");
    EXPECT_EQ(assets.order(), "TVKASST3");
    // Capitals are applied before the lookup, so "a1000" meets the stored A1000 and is refused.
    EXPECT_EQ(assets::appendAsset(assets, {{"SERIALNO", "a1000"}}).refusal, assets::AssetRefusal::SerialTaken);
    // A deleted asset's serial and (being the last) its code are free again.
    assets.setOrder("TVKASST1");
    // In code order the last row is 00000002, the asset A100. With it gone the highest code left
    // is 00000001, so the next append gets 00000002 again.
    assets.bottom();
    assets.remove();
    const assets::AssetWrite again = assets::appendAsset(assets, {{"SERIALNO", "A100"}});
    EXPECT_EQ(again.refusal, assets::AssetRefusal::None);
    EXPECT_EQ(again.code, "00000002");
}

TEST_F(AssetRules, EditRefusesATakenSerialAndARowChangedOrGoneElsewhere)
{
    asset("00000001", "A1");
    asset("00000002", "B2");
    store::Table& assets = registered("TVKASST");
    assets.setOrder("TVKASST1");
    assets.seek("00000002");
    const std::int64_t recno = assets.recno();
    // Reads whichever row is current, so the cursor must stand on the edited asset whenever this
    // is called.
    const auto formFields = [&] {
        store::Values fields;
        for (const char* field : {"SERIALNO", "PRODUCTNO", "DESCRIP", "COMMENTS"})
            fields.insert(field, assets.value(field));
        return fields;
    };
    store::Values opened = formFields();
    // Captures the opened values by reference: assigning to them later changes what the next edit
    // is compared with.
    const auto edit = [&](const QString& serial) {
        return assets::rewriteAsset(assets, recno, opened,
                                    {{"SERIALNO", serial}, {"PRODUCTNO", "PUMP"}, {"DESCRIP", "x"}, {"COMMENTS", ""}})
            .refusal;
    };
    // Serial A1 belongs to the other asset. The refusal must leave the row as it was, or the next
    // edit would fail as changed elsewhere.
    EXPECT_EQ(edit("A1"), assets::AssetRefusal::SerialTaken);
    EXPECT_EQ(edit("B2"), assets::AssetRefusal::None);  // its own serial is not looked up
    // The form's opened values are now stale: another save changed the description.
    EXPECT_EQ(edit("B3"), assets::AssetRefusal::ChangedElsewhere);
    EXPECT_EQ(open("TVKASST").recordCount(), 2);
    // The refused edit may have left the cursor anywhere, so the row is made current by its record
    // number before its fields are read afresh, as a form opened again would do.
    assets.go(recno);
    opened = formFields();
    EXPECT_EQ(edit("B3"), assets::AssetRefusal::None);
    // Removes the edited row itself, which is still current after the successful rewrite; its
    // record number then leads to no live asset.
    assets.remove();
    EXPECT_EQ(edit("B4"), assets::AssetRefusal::Vanished);
}

TEST_F(AssetRules, DeleteNamesWhatStillDependsOnTheAsset)
{
    asset("00000001", "A1");
    period("00000001", "WEMBA", {2024, 1, 1});
    open("TVKCERT").append({{"ASSETNO", "00000001"}, {"CTYPE", "LOLER"}});
    open("TVKATTS").append({{"ATTTYPE", "ASS"}, {"REFNO", "00000001"}, {"ATTNO", "00000001"}});
    EXPECT_EQ(assets::assetDependents("00000001"), (QStringList{"Ownership Details", "Certificates", "Attachments"}));
    store::Table& assets = registered("TVKASST");
    assets.setOrder("TVKASST1");
    assets.top();
    // deleteAsset() answers with the names of whatever still refers to the asset. A list with
    // entries means that nothing was deleted, an empty one that the asset is gone.
    EXPECT_EQ(assets::deleteAsset(assets, assets.recno(), "00000001"),
              (QStringList{"Ownership Details", "Certificates", "Attachments"}));
    EXPECT_EQ(open("TVKASST").count(), 1);
    // Each of these tables holds exactly one row, so removing the first one clears that
    // dependency.
    for (const char* table : {"TVKASOW", "TVKCERT", "TVKATTS"}) {
        store::Table rows = open(table);
        rows.top();
        rows.remove();
    }
    // Run records are tried alone, which shows that this one dependency is enough to be reported
    // without the other three.
    open("TVKRUNS").append({{"ASSETNO", "00000001"}});
    EXPECT_EQ(assets::assetDependents("00000001"), QStringList{"Run Records"});
    store::Table runs = open("TVKRUNS");
    runs.top();
    runs.remove();
    EXPECT_TRUE(assets::deleteAsset(assets, assets.recno(), "00000001").isEmpty());
    EXPECT_EQ(open("TVKASST").count(), 0);
}

// The periods are added out of date order. Each end date is the day before the next start of the
// same asset, so A, followed by B on 1 March 2023, ends on 28 February, and the latest period
// stays open.
TEST_F(AssetRules, EndDatesFollowTheStartDatesAtEachShowing)
{
    period("00000001", "A", {2023, 1, 1});
    period("00000001", "C", {2023, 6, 1});
    period("00000001", "B", {2023, 3, 1});
    period("00000002", "X", {2023, 2, 1});
    assets::showAssetPeriods("00000001");
    EXPECT_EQ(stored("00000001"), (QStringList{"A 01/01/2023-28/02/2023", "B 01/03/2023-31/05/2023", "C 01/06/2023-"}));
    // X starts between the periods of the first asset but belongs to another one, so it neither
    // ends any of them nor gets an end date itself.
    EXPECT_EQ(stored("00000002"), QStringList{"X 01/02/2023-"});
    store::Table& work = registered("TMPASOW");
    EXPECT_EQ(work.count(), 3);
    EXPECT_EQ(work.text("OWNER").trimmed(), "C");  // the latest is current

    // Deleting the middle one: the first then ends the day before the last starts.
    work.top();
    work.skip();
    EXPECT_TRUE(assets::deletePeriod("00000001", {2023, 3, 1}));
    // A second call finds no period with that start date and reports it by returning false.
    EXPECT_FALSE(assets::deletePeriod("00000001", {2023, 3, 1}));
    assets::showAssetPeriods("00000001");
    // With B gone the next start after A is 1 June, so A's end moves from 28 February to 31 May.
    EXPECT_EQ(stored("00000001"), (QStringList{"A 01/01/2023-31/05/2023", "C 01/06/2023-"}));

    // An empty start date is listed first and covers every day up to the next start.
    period("00000001", "E", {});
    assets::showAssetPeriods("00000001");
    EXPECT_EQ(stored("00000001"), (QStringList{"E -31/12/2022", "A 01/01/2023-31/05/2023", "C 01/06/2023-"}));
}

TEST_F(AssetRules, StateOnADateWithPeriodsMovedOrAddedElsewhere)
{
    // Owner A from 1 January, B from 1 March: shown once, A ends on 28 February.
    period("00000001", "A", {2023, 1, 1}, "Yard", true, false);
    period("00000001", "B", {2023, 3, 1}, "Rig 7", false, true);
    assets::showAssetPeriods("00000001");
    // B moved to 1 May at another workstation: A's stored end (28 February) is stale.
    {
        store::Table periods = open("TVKASOW");
        periods.setOrder("TVKASOW1");
        ASSERT_TRUE(periods.seek(assets::periodKey("00000001", {2023, 3, 1})));
        // Only the start date is written, and showAssetPeriods() is not called afterwards, so the
        // end dates in the table no longer fit the starts.
        periods.put("STARTDT", QDate(2023, 5, 1));
    }
    struct Case {
        const char* name;
        QDate date;
        const char* owner;
        const char* location;
        bool ready, reserved;
    };
    const std::vector<Case> cases = {
        {"before every period", {2022, 12, 31}, "", "", false, false},
        {"first day", {2023, 1, 1}, "A", "Yard", true, false},
        {"in the gap the stale end date leaves", {2023, 3, 15}, "A", "Yard", true, false},
        {"from the moved start", {2023, 5, 1}, "B", "Rig 7", false, true},
        {"empty date: the latest", {}, "B", "Rig 7", false, true},
    };
    // With no order set on the shared table, the getters have to find the right period without
    // leaning on an order left by their caller.
    store::tables().get("TVKASOW").setOrder({});
    for (const Case& c : cases) {
        // The period that counts is the one with the latest start on or before the date. For 15
        // March that is A, although its stored end is 28 February, because B now starts on 1 May.
        EXPECT_EQ(GETASSETOWNER("00000001", c.date).trimmed(), c.owner) << c.name;
        EXPECT_EQ(GETASSETLOCATION("00000001", c.date).trimmed(), c.location) << c.name;
        EXPECT_EQ(GETASSETRTG("00000001", c.date), c.ready) << c.name;
        EXPECT_EQ(GETASSETRESERVED("00000001", c.date), c.reserved) << c.name;
    }
    assets::showAssetPeriods("00000001");
    // Showing the periods again derives the ends from the moved start: the day before 1 May is 30
    // April.
    EXPECT_EQ(stored("00000001"), (QStringList{"A 01/01/2023-30/04/2023", "B 01/05/2023-"}));
}

TEST_F(AssetRules, PeriodsKeepOneStartDatePerAsset)
{
    const store::Values today{{"OWNER", "A"}, {"STARTDT", QDate(2024, 3, 31)}, {"LOCATION", "Yard"}};
    EXPECT_EQ(assets::addPeriod("00000001", today), assets::PeriodRefusal::None);
    EXPECT_EQ(assets::addPeriod("00000001", today), assets::PeriodRefusal::StartTaken);
    EXPECT_EQ(assets::addPeriod("00000002", today), assets::PeriodRefusal::None);  // another asset
    EXPECT_EQ(assets::addPeriod("00000001", {{"OWNER", "B"}, {"STARTDT", QDate(2024, 1, 1)}}),
              assets::PeriodRefusal::None);

    store::Table& work = registered("TMPASOW");
    assets::showAssetPeriods("00000001");
    // Showing leaves the latest period current, here A from 31 March, so these are the values a
    // form would have opened with. rewritePeriod() compares them with the stored row before it
    // writes.
    const store::Values opened{{"OWNER", work.value("OWNER")},       {"STARTDT", work.value("STARTDT")},
                               {"LOCATION", work.value("LOCATION")}, {"WELL", work.value("WELL")},
                               {"CFIELD", work.value("CFIELD")},     {"COMMENTS", work.value("COMMENTS")},
                               {"RTG", work.value("RTG")},           {"RESERVED", work.value("RESERVED")}};
    const QDate was = work.date("STARTDT");
    // 1 January already belongs to B of the same asset, so A cannot move there and keeps its row.
    EXPECT_EQ(assets::rewritePeriod("00000001", was, opened, {{"STARTDT", QDate(2024, 1, 1)}}),
              assets::PeriodRefusal::StartTaken);
    // Editing only the location keeps both dates.
    store::Values located = opened;
    located.insert("LOCATION", "Workshop");
    EXPECT_EQ(assets::rewritePeriod("00000001", was, opened, located), assets::PeriodRefusal::None);
    // The rewrite also reaches the current row of the work table, so the new location can be seen
    // without showing the periods again.
    EXPECT_EQ(work.text("LOCATION").trimmed(), "Workshop");
    EXPECT_EQ(stored("00000001"), (QStringList{"B 01/01/2024-30/03/2024", "A 31/03/2024-"}));
    // The stored row no longer holds what the form opened with.
    EXPECT_EQ(assets::rewritePeriod("00000001", was, opened, located), assets::PeriodRefusal::ChangedElsewhere);
    // Moved to a free day.
    EXPECT_EQ(assets::rewritePeriod("00000001", was, located, {{"STARTDT", QDate(2024, 2, 1)}}),
              assets::PeriodRefusal::None);
    // The period is looked up by its old start, 31 March, which no row has since the move to 1
    // February.
    EXPECT_EQ(assets::rewritePeriod("00000001", was, located, located), assets::PeriodRefusal::Vanished);
    assets::showAssetPeriods("00000001");
    EXPECT_EQ(stored("00000001"), (QStringList{"B 01/01/2024-31/01/2024", "A 01/02/2024-"}));

    EXPECT_TRUE(assets::writePeriodFlag("00000001", {2024, 2, 1}, "RTG", true));
    // The date must be the exact start of a period. 31 March lies within A's period but no longer
    // starts one, so nothing is written.
    EXPECT_FALSE(assets::writePeriodFlag("00000001", {2024, 3, 31}, "RTG", true));
    EXPECT_TRUE(GETASSETRTG("00000001", {2024, 3, 1}));
}

// The text is split into lines, and a line counts only if it equals the serial once both are
// trimmed. A blank serial needs a rule of its own, since trimmed it would equal any empty line.
TEST(SerialOnLine, WholeTrimmedLinesOnly)
{
    struct Case {
        const char* name;
        QString text;
        QString serial;
        bool expected;
    };
    const std::vector<Case> cases = {
        {"padded line", "A1             \r\n", "A1             ", true},
        {"typed by hand without padding", "A1", "A1             ", true},
        {"a longer serial holding it", "XA1            \r\n", "A1", false},
        {"a serial beginning with it", "A10\r\n", "A1", false},
        {"second line", "B2\r\nA1\r\n", "A1", true},
        {"line feeds only", "B2\nA1", "A1", true},
        {"leading blanks", "   A1", "A1", true},
        {"two on one line", "A1 B2", "A1", false},
        {"empty text", "", "A1", false},
        {"blank serial matches nothing", "\r\n\r\n", "               ", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(assets::serialOnLine(c.text, c.serial), c.expected) << c.name;
}

// Two programs adding the same serial number at once: it is stored once, and every asset stored
// has a code of its own.
TEST_F(AssetRules, TwoProgramsAddingTheSameSerialStoreItOnce)
{
    // This process lets go of its tables before the children open the same folder.
    store::tables().closeAll();
    // Both children are created before either is waited for, so that their appends can overlap.
    // The letter passed to each goes into its own serials.
    support::ChildRole first("*DISABLED_AddSerials*", {{"TARVIK_PEER_FOLDER", folder()}, {"TARVIK_PEER", "A"}});
    support::ChildRole second("*DISABLED_AddSerials*", {{"TARVIK_PEER_FOLDER", folder()}, {"TARVIK_PEER", "B"}});
    ASSERT_TRUE(first.finished());
    ASSERT_TRUE(second.finished());
    store::Table assets = open("TVKASST");
    QStringList serials, codes;
    assets.forEach([&](const store::Row& row) {
        serials << row.text("SERIALNO").trimmed();
        codes << row.text("CODE");
        return true;
    });
    EXPECT_EQ(serials.size(), 60);  // 40 shared serials once each, 10 of each program's own
    // A set drops repeated values, so equal sizes mean that no serial occurs twice; the codes are
    // checked in the same way.
    EXPECT_EQ(QSet<QString>(serials.begin(), serials.end()).size(), serials.size());
    EXPECT_EQ(QSet<QString>(codes.begin(), codes.end()).size(), codes.size());
}

// The DISABLED_ prefix keeps this out of an ordinary run. It is the part played by a child
// process, which gets its folder and letter from the environment.
TEST(AssetPeer, DISABLED_AddSerials)
{
    const QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    const QString peer = environment.value("TARVIK_PEER");
    AssetTest::useFolder(environment.value("TARVIK_PEER_FOLDER"));
    store::Table& assets = store::tables().open(m.DATALOCATION, "TVKASST");
    int stored = 0;
    for (int i = 0; i < 50; ++i) {
        // Both programs add S0 … S39 in the same order; each adds ten of its own after.
        const QString serial = i < 40 ? QString("S%1").arg(i) : peer + QString::number(i);
        if (assets::appendAsset(assets, {{"SERIALNO", serial}}).refusal == assets::AssetRefusal::None)
            ++stored;
    }
    // The other program may have stored all 40 shared serials first, but the ten with this
    // program's letter, such as A40 to A49, cannot clash.
    EXPECT_GE(stored, 10);
    store::tables().closeAll();
}

}  // namespace
