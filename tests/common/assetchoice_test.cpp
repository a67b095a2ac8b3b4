// The assets offered for a line's serial numbers: held today by the customer or by the firm, ready
// to go, not reserved, decided from the periods' start dates.

#include "common/assetchoice.h"

#include "datasets/schema.h"
#include "store/registry.h"
#include "store/table.h"
#include "support/printing.h"

#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// Builds small tables for each scenario and checks which assets customerAssets and ownAssets offer
// from them. An asset is written as one TVKASST row plus one TVKASOW row for each period, and the
// answer is reduced to its serial numbers for comparison. The functions under test receive no
// table, so they depend on the set that fresh has opened in the shared registry; fresh must run
// before rows are added, and again for each case of a loop. The day is passed in, which keeps the
// results independent of the clock.
const QDate Today(2024, 3, 31);
const QDate Yesterday = Today.addDays(-1);
const QDate Tomorrow = Today.addDays(1);
const QDate Empty;

// One ownership row of TVKASOW. The defaults give a ready, unreserved, undeleted period without an
// end, so a case spells out only what differs. Values are positional: {"CUST1", start, true, true}
// sets ready and then reserved.
struct Period {
    const char* owner;
    QDate start;
    bool ready = true;
    bool reserved = false;
    QDate end = {};
    bool deleted = false;
};

class AssetChoice : public testing::Test {
protected:
    void SetUp() override { fresh(); }
    // Closes the tables while their folder still exists; dir_ goes later, with the fixture itself.
    void TearDown() override { store::tables().closeAll(); }

    // Empty tables in a folder of their own, opened as a line form finds them.
    void fresh()
    {
        // Closing comes first because assigning dir_ below destroys the previous QTemporaryDir,
        // which deletes the folder those tables live in.
        store::tables().closeAll();
        dir_ = std::make_unique<QTemporaryDir>();
        ASSERT_TRUE(dir_->isValid());
        for (const char* name : {"TVKASST", "TVKASOW", "TVKCUST"}) {
            store::createTable(dir_->path(), *datasets::layoutAt(name, "1.19"));
            store::tables().open(dir_->path(), name);
        }
    }

    static store::Table& table(const char* name) { return store::tables().get(name); }

    // Adds the asset with its periods; its code comes from its place.
    static void asset(const QString& serial, const std::vector<Period>& periods, const char* product = "PUMP")
    {
        store::Table& assets = table("TVKASST");
        // The record count is read before the append, so the first asset becomes "00000001" and
        // the second "00000002". The periods below use the same code as their ASSETNO.
        const QString code = QString::number(assets.recordCount() + 1).rightJustified(8, u'0');
        // STALE is a holder no test asks for. An offer decided by the owner on the asset row,
        // rather than by the periods, would therefore fail.
        assets.append({{"CODE", code},
                       {"SERIALNO", serial},
                       {"PRODUCTNO", product},
                       {"OWNER", "STALE"},
                       {"DESCRIP", "Pump " + serial},
                       {"QTY", 1}});
        for (const Period& period : periods) {
            // The location is built from the period's owner, so an offered row shows which period
            // supplied it.
            table("TVKASOW").append({{"ASSETNO", code},
                                     {"OWNER", period.owner},
                                     {"STARTDT", period.start},
                                     {"ENDDT", period.end},
                                     {"LOCATION", QString("Yard of ") + period.owner},
                                     {"RTG", period.ready},
                                     {"RESERVED", period.reserved}});
            // remove takes the current row, so it has to follow directly on the append of the
            // period it is meant for.
            if (period.deleted)
                table("TVKASOW").remove();
        }
    }
    static void customer(const char* code, bool self) { table("TVKCUST").append({{"CODE", code}, {"SELF", self}}); }

private:
    std::unique_ptr<QTemporaryDir> dir_;
};

// Keeps the order of the offer, so comparing the result checks the sorting as well as the
// selection. Trimming drops the blanks that fill the stored field.
QStringList serials(const QList<OfferedAsset>& offered)
{
    QStringList found;
    for (const OfferedAsset& asset : offered)
        found << asset.row.value("SERIALNO").text().trimmed();
    return found;
}

struct OfferCase {
    const char* name;
    std::vector<Period> periods;
    bool offered;
};

TEST_F(AssetChoice, TheCustomersAssetsHeldTodayReadyAndNotReserved)
{
    // Of the undeleted periods that have started by Today, the one with the latest start decides
    // alone: it must be the customer's, ready and not reserved. With CUST1 from 1 January and
    // OTHER from 1 March, OTHER decides on 31 March and nothing is offered, although CUST1's
    // stored end is in December.
    const std::vector<OfferCase> cases = {
        {"held today, ready, not reserved", {{"CUST1", {2024, 1, 1}}}, true},
        {"reserved", {{"CUST1", {2024, 1, 1}, true, true}}, false},
        {"not ready to go", {{"CUST1", {2024, 1, 1}, false}}, false},
        {"passes to the customer tomorrow", {{"OTHER", {2024, 1, 1}}, {"CUST1", Tomorrow}}, false},
        {"held until yesterday", {{"CUST1", {2024, 1, 1}}, {"OTHER", Today}}, false},
        {"passes to the customer today", {{"OTHER", {2024, 1, 1}}, {"CUST1", Today}}, true},
        {"two periods cover today: the later start decides",
         {{"CUST1", {2024, 1, 1}, true, false, {2024, 12, 31}}, {"OTHER", {2024, 3, 1}, true, false, {2024, 4, 30}}},
         false},
        {"two periods cover today: the later start is the customer's",
         {{"OTHER", {2024, 1, 1}, true, false, {2024, 12, 31}}, {"CUST1", {2024, 3, 1}, true, false, {2024, 4, 30}}},
         true},
        {"later period held but not ready", {{"CUST1", {2024, 1, 1}}, {"CUST1", {2024, 3, 15}, false}}, false},
        {"a stored end date before today does not end the holding",
         {{"CUST1", {2024, 1, 1}, true, false, Yesterday}},
         true},
        {"a period without a start date", {{"CUST1", Empty}}, true},
        {"no period", {}, false},
        {"the covering period was deleted",
         {{"CUST1", {2024, 1, 1}}, {"OTHER", {2024, 3, 1}, true, false, {}, true}},
         true},
        {"another customer's", {{"OTHER", {2024, 1, 1}}}, false},
    };
    for (const OfferCase& c : cases) {
        SCOPED_TRACE(c.name);
        fresh();
        asset("SN1", c.periods);
        // Held and ready, but of another product, so SN2 must stay out of the answer in every
        // case.
        asset("SN2", {{"CUST1", {2024, 1, 1}}}, "VALVE");
        EXPECT_EQ(serials(customerAssets("PUMP", "CUST1", Today)), c.offered ? QStringList{"SN1"} : QStringList{});
    }
}

TEST_F(AssetChoice, OfferedRowsCarryTodaysStateInSerialOrder)
{
    // Records are added out of serial order: SN30 is record 1 and SN10 record 2, while the offer
    // must list SN10 first. SN20 drops out by product and SN05 because it is reserved.
    asset("SN30", {{"CUST1", {2024, 1, 1}}});
    asset("SN10", {{"OTHER", {2023, 1, 1}}, {"CUST1", {2024, 2, 1}}});
    asset("SN20", {{"CUST1", {2024, 1, 1}}}, "VALVE");
    asset("SN05", {{"CUST1", {2024, 1, 1}, true, true}});
    store::Table& assets = table("TVKASST");
    // Gives the shared table an order and a position of its own; both must be unchanged after the
    // call.
    assets.setOrder("TVKASST2");
    assets.go(3);

    const QList<OfferedAsset> offered = customerAssets("PUMP", "CUST1", Today);
    EXPECT_EQ(serials(offered), (QStringList{"SN10", "SN30"}));
    ASSERT_EQ(offered.size(), 2);
    EXPECT_EQ(offered.at(0).recno, 2);
    const store::Values& row = offered.at(0).row;
    EXPECT_EQ(row.value("CODE").text(), "00000002");
    // The owner comes from the period of 1 February 2024, not from the asset row's STALE, and
    // keeps its blanks up to eight characters.
    EXPECT_EQ(row.value("OWNER").text(), "CUST1   ");
    EXPECT_EQ(row.value("LOCATION").text().trimmed(), "Yard of CUST1");
    EXPECT_TRUE(row.value("RTG").logical());
    EXPECT_FALSE(row.value("RESERVED").logical());
    EXPECT_EQ(row.value("DESCRIP").text(), "Pump SN10");
    EXPECT_EQ(row.value("PRODUCTNO").text().trimmed(), "PUMP");
    EXPECT_EQ(row.value("QTY").number(), store::Decimal(1));
    EXPECT_EQ(assets.order(), "TVKASST2");
    EXPECT_EQ(assets.recno(), 3);
}

TEST_F(AssetChoice, ALineWithoutAProductIsOfferedTheAssetsWithoutOne)
{
    asset("SN1", {{"CUST1", {2024, 1, 1}}});
    asset("SN2", {{"CUST1", {2024, 1, 1}}}, "");
    EXPECT_EQ(serials(customerAssets("", "CUST1", Today)), QStringList{"SN2"});
    // The product must match as a whole: PUM finds nothing, although SN1's PUMP begins with it.
    EXPECT_EQ(serials(customerAssets("PUM", "CUST1", Today)), QStringList{});
}

struct OwnCase {
    const char* name;
    std::vector<std::pair<const char*, bool>> customers;
    QStringList offered;
};

TEST_F(AssetChoice, OwnAssetsAreThoseOfEverySelfCustomer)
{
    const std::vector<OwnCase> cases = {
        {"two self customers", {{"FIRM1", true}, {"FIRM2", true}, {"CUST1", false}}, {"SN1", "SN2"}},
        {"one self customer", {{"FIRM1", false}, {"FIRM2", true}, {"CUST1", false}}, {"SN2"}},
        {"no self customer: nothing, not even the built-in code's", {{"FIRM1", false}, {"CUST1", false}}, {}},
    };
    for (const OwnCase& c : cases) {
        SCOPED_TRACE(c.name);
        fresh();
        for (const auto& [code, self] : c.customers)
            customer(code, self);
        asset("SN1", {{"FIRM1", {2024, 1, 1}}});
        asset("SN2", {{"FIRM2", {2024, 1, 1}}});
        asset("SN3", {{"CUST1", {2024, 1, 1}}});
        // The holder of SN4 has no TVKCUST row here, so no case expects it.
        asset("SN4", {{"WEMBA", {2024, 1, 1}}});
        // SN5 is reserved and SN6 passes to FIRM2 only tomorrow, so being held by a self customer
        // is not enough; the rules for today's period apply here too.
        asset("SN5", {{"FIRM1", {2024, 1, 1}, true, true}});
        asset("SN6", {{"FIRM2", Tomorrow}});
        EXPECT_EQ(serials(ownAssets("PUMP", Today)), c.offered);
    }
}

}  // namespace
