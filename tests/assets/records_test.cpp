// The rules behind the register's further forms, on the tables the register keeps open:
// certification codes, certificates and the certificates due soon, run records and their totals,
// series of serial numbers (two programs at once among them), the asset search and the rows of
// the register spreadsheet.

#include "fixture.h"

#include "assets/assetrules.h"
#include "assets/certificationrules.h"
#include "assets/registersheetrules.h"
#include "assets/runrules.h"
#include "assets/searchrules.h"
#include "assets/seriesrules.h"
#include "common/opentables.h"
#include "datasets/worktables.h"
#include "support/child_role.h"

#include <QProcessEnvironment>
#include <QSet>

using assettest::AssetTest;

namespace {

// Puts the register's tables into the shared set store::tables() for the length of a test. Tests
// then reach a table in two ways: table() gives the shared one, whose position, order and filter
// carry over from one call to the next, while open() gives a separate handle, used to add rows
// past the rules or to check what they stored.
class RecordsTest : public AssetTest {
protected:
    void SetUp() override
    {
        // The base set-up comes first and the base tear-down last, so the shared tables are opened
        // and closed while what the base class prepares is in place.
        AssetTest::SetUp();
        opened_.openTables(assettest::Tables, m.DATALOCATION);
    }
    void TearDown() override
    {
        opened_.closeTables();
        AssetTest::TearDown();
    }
    static store::Table& table(const char* name) { return store::tables().get(name); }
    // ASSETNO and CODE are left out on purpose: addCertificate takes the asset as an argument and
    // issues the number, and the due-soon test inserts both by hand. Without a third argument
    // RENEW is a null date, which stands for a certificate with no renewal.
    static store::Values certificate(const QString& type, const QDate& date, const QDate& renew = {})
    {
        return {{"CTYPE", type}, {"DATE", date}, {"RENEW", renew}, {"COMMENTS", ""}};
    }
    // The technician's text is more than a name: FULL REDRESS in it marks the record after which
    // recent runs are counted, so a test picks the kind of run through this argument.
    static store::Values run(const QDate& date, int runs, const QString& technician = "JOE")
    {
        return {{"DATE", date}, {"RUNS", store::Decimal(runs)}, {"TECHNICIAN", technician}, {"WELL", "W1"}};
    }
    // REFNO is the key of the record the attachment hangs on: the certificate's number for kind
    // CER, runKey() of asset and date for kind RUN. One such row is enough to hold back a
    // deletion.
    void attachment(const QString& kind, const QString& key)
    {
        open("TVKATTS").append({{"ATTTYPE", kind}, {"REFNO", key}, {"ATTNO", "00000001"}});
    }

    TablesOpenedHere opened_;
};

TEST_F(RecordsTest, CertificationCodesAreUniqueAndStayWhileACertificateCarriesThem)
{
    store::Table& codes = table("TVKPM");
    // The table is narrowed to designator C before the rules get it. The current row, the row that
    // follows a deletion and the count are therefore those of the certification codes alone.
    codes.setFilter([](const store::Row& row) { return row.text("DESIGNATOR") == "C"; });
    EXPECT_EQ(assets::addCertificationCode(codes, "lo", "Load test"), assets::CodeRefusal::None);
    EXPECT_EQ(codes.text("CODE"), "LO");
    // The first code was typed as "lo" and stored as "LO", so this add meets the stored capitals
    // and is refused.
    EXPECT_EQ(assets::addCertificationCode(codes, "LO", "Again"), assets::CodeRefusal::Exists);
    EXPECT_EQ(assets::addCertificationCode(codes, "PT", "Pressure test"), assets::CodeRefusal::None);
    // A "V" row of the same code is another designator's.
    open("TVKPM").append({{"DESIGNATOR", "V"}, {"CODE", "ZZ"}});
    EXPECT_EQ(assets::addCertificationCode(codes, "ZZ", "Zone"), assets::CodeRefusal::None);

    open("TVKCERT").append({{"CODE", "00000001"}, {"ASSETNO", "00000009"}, {"CTYPE", "PT"}});
    open("TVKCERT").append({{"CODE", "00000002"}, {"ASSETNO", "00000009"}, {"CTYPE", "LO"}});
    // Removes certificate 00000002, the one carrying LO. LO is left with a deleted certificate
    // only, while PT keeps a live one, and the two deletions below depend on that difference.
    store::Table certificates = open("TVKCERT");
    certificates.setOrder("TVKCERT1");
    ASSERT_TRUE(certificates.seek("00000002"));
    certificates.remove();

    // In this order the key is the designator followed by the code, so "CPT" finds code PT of
    // designator C. A refused deletion must leave that row current.
    codes.setOrder("TVKPM");
    ASSERT_TRUE(codes.seek("CPT"));
    EXPECT_EQ(assets::deleteCertificationCode(codes), assets::CodeRefusal::InUse);
    EXPECT_EQ(codes.text("CODE"), "PT");
    // Used only by a deleted certificate: it goes, and the code before it becomes current.
    ASSERT_TRUE(codes.seek("CZZ"));
    EXPECT_EQ(assets::deleteCertificationCode(codes), assets::CodeRefusal::None);
    EXPECT_EQ(codes.text("CODE"), "PT");
    // No code stands before LO, so after its deletion the one that follows, PT, becomes current
    // instead.
    codes.top();
    EXPECT_EQ(assets::deleteCertificationCode(codes), assets::CodeRefusal::None);  // LO, the first
    EXPECT_EQ(codes.text("CODE"), "PT");
    // The V row is still in the table; the count of 1 is PT alone, seen through the filter.
    EXPECT_EQ(codes.count(), 1);
    // The filter sits on the shared table and not on a copy of this test's own, so it is taken off
    // before the tables are closed.
    codes.setFilter({});
}

TEST_F(RecordsTest, CertificatesAreOnePerAssetTypeAndDateAndShareOneNumbering)
{
    // Opens TMPCERT for asset 00000001, with asset, type and date as the fields that tell its
    // certificates apart. It has to be there before the adds, as the test expects each stored
    // certificate to turn up in it too.
    assets::openAssetRows("TMPCERT", "TVKCERT", {"ASSETNO", "CTYPE", "DATE"}, "TVKCERT2", "00000001");
    const QDate march{2024, 3, 1};
    struct Case {
        const char* name;
        const char* asset;
        store::Values values;
        assets::CertificateRefusal refusal;
        const char* code;
    };
    // The cases build on one another, so their order matters. A refused add uses up no number:
    // after 00000001 and one refusal the next certificate gets 00000002. An empty date counts as a
    // date like any other, so a second undated PT is refused, and "pt" and "PT" are the same type.
    const std::vector<Case> cases = {
        {"the first of the data set", "00000001", certificate("pt", march), assets::CertificateRefusal::None,
         "00000001"},
        {"same type and date", "00000001", certificate("PT", march), assets::CertificateRefusal::Taken, ""},
        {"another date", "00000001", certificate("PT", {2024, 4, 1}), assets::CertificateRefusal::None, "00000002"},
        {"undated", "00000001", certificate("PT", {}), assets::CertificateRefusal::None, "00000003"},
        {"a second undated", "00000001", certificate("PT", {}), assets::CertificateRefusal::Taken, ""},
        {"another asset shares the numbering", "00000002", certificate("PT", march), assets::CertificateRefusal::None,
         "00000004"},
    };
    for (const Case& c : cases) {
        const assets::CertificateWrite written = assets::addCertificate(c.asset, c.values);
        EXPECT_EQ(written.refusal, c.refusal) << c.name;
        EXPECT_EQ(written.code, QString(c.code)) << c.name;
    }
    // Four of the six cases were stored. TMPCERT shows the same four, the one of asset 00000002
    // included, although it was opened for asset 00000001.
    EXPECT_EQ(open("TVKCERT").count(), 4);
    EXPECT_EQ(table("TMPCERT").count(), 4);

    // Editing: the renewal alone is no test; moving onto another certificate's date is refused.
    EXPECT_EQ(assets::rewriteCertificate("00000001", "PT", march, certificate("PT", march, {2025, 3, 1})),
              assets::CertificateRefusal::None);
    // The record is found by its old asset, type and date, and the new values are then held
    // against the other certificates. 1 April already belongs to 00000002, so the move is refused.
    EXPECT_EQ(assets::rewriteCertificate("00000001", "PT", march, certificate("PT", {2024, 4, 1})),
              assets::CertificateRefusal::Taken);
    // The asset has no certificate of type XX, so there is nothing to rewrite, even though the
    // wanted date is free.
    EXPECT_EQ(assets::rewriteCertificate("00000001", "XX", march, certificate("XX", {2020, 1, 1})),
              assets::CertificateRefusal::Vanished);

    // Attachments keep a certificate; the highest number, deleted, is issued again.
    attachment("CER", "00000004");
    EXPECT_EQ(assets::deleteCertificate("00000004"), assets::CertificateRefusal::AttachmentsExist);
    store::Table attachments = open("TVKATTS");
    attachments.top();
    attachments.remove();
    EXPECT_EQ(assets::deleteCertificate("00000004"), assets::CertificateRefusal::None);
    // With 00000004 gone the highest number left is 00000003, and the next one follows from that,
    // again regardless of the asset.
    EXPECT_EQ(assets::addCertificate("00000003", certificate("LO", march)).code, "00000004");
}

TEST_F(RecordsTest, CertificatesDueSoonByTheLatestOfEachType)
{
    // Thirty days from 31 March is 30 April, the last renewal date that still counts as due soon;
    // 1 May is day 31 and falls outside.
    const QDate today{2024, 3, 31};
    struct Case {
        const char* name;
        std::vector<store::Values> certificates;
        bool due;
    };
    // For each type only the certificate with the latest DATE is looked at. In the second case the
    // 2023 one, whose renewal passed on 1 June 2023, would be due by itself, but the 2024 one
    // takes its place and renews too late to count. There is no lower limit, so a renewal long
    // past is due, and one type being due is enough for the asset.
    const std::vector<Case> cases = {
        {"none", {}, false},
        {"latest renews in 31 days, an older one renewed last year",
         {certificate("PT", {2023, 1, 1}, {2023, 6, 1}), certificate("PT", {2024, 1, 1}, {2024, 5, 1})},
         false},
        {"latest renews in 30 days", {certificate("PT", {2024, 1, 1}, {2024, 4, 30})}, true},
        {"renewal already past", {certificate("PT", {2023, 1, 1}, {2024, 1, 1})}, true},
        {"latest without a renewal hides the older one",
         {certificate("PT", {2023, 1, 1}, {2023, 6, 1}), certificate("PT", {2024, 1, 1})},
         false},
        {"another type is due",
         {certificate("PT", {2024, 1, 1}, {2025, 1, 1}), certificate("LO", {2022, 1, 1}, {2024, 4, 2})},
         true},
    };
    int asset = 0;
    for (const Case& c : cases) {
        // Every case gets an asset of its own, 00000001 onwards, so certificates left by earlier
        // cases cannot sway the result.
        const QString code = QString("%1").arg(++asset, 8, 10, QChar('0'));
        int number = 0;
        // Taken by value because the asset and the number are inserted into it, and the cases are
        // const.
        for (store::Values values : c.certificates) {
            values.insert("ASSETNO", code);
            values.insert("CODE", code.left(4) + QString("%1").arg(++number, 4, 10, QChar('0')));
            open("TVKCERT").append(values);
        }
        EXPECT_EQ(assets::certificatesDueSoon(code, today), c.due) << c.name;
    }
}

TEST_F(RecordsTest, RunTotalsCountFromTheLatestFullRedressAndRefuseWhatDoesNotFit)
{
    assets::openAssetRows("TMPRUNS", "TVKRUNS", {"ASSETNO", "DATE"}, "TVKRUNS1", "00000001");
    const QString asset = "00000001";
    // An asset without any run record has a total of 0, not an error.
    EXPECT_EQ(assets::runTotals(asset).total, 0);
    const std::vector<std::pair<int, const char*>> days = {
        {5, "JOE"}, {3, "JOE"}, {2, "full redress by ann"}, {4, "JOE"}, {1, "JOE"}};
    // The runs fall on 1 to 5 January, one record a day. The total is 5 + 3 + 2 + 4 + 1 = 15. The
    // redress is the record of 3 January, and the recent runs are those after it, 4 + 1 = 5; the 2
    // runs on the redress record itself are left out.
    for (int i = 0; i < int(days.size()); ++i)
        ASSERT_EQ(assets::addRun(asset, run(QDate(2024, 1, 1 + i), days[i].first, QString(days[i].second).toUpper())),
                  assets::RunRefusal::None);
    EXPECT_EQ(assets::runTotals(asset).total, 15);
    EXPECT_EQ(assets::runTotals(asset).recent, 5);
    EXPECT_EQ(table("TMPRUNS").count(), 5);

    // A date is taken per asset: 2 January is refused for this asset and accepted for 00000002 on
    // the next line.
    EXPECT_EQ(assets::addRun(asset, run({2024, 1, 2}, 1)), assets::RunRefusal::DateTaken);
    EXPECT_EQ(assets::addRun("00000002", run({2024, 1, 2}, 1)), assets::RunRefusal::None);
    // One record holds at most 99999 runs. This limit is separate from the one on the total, which
    // is still far off here with 15.
    EXPECT_EQ(assets::addRun(asset, run({2024, 2, 1}, 100000)), assets::RunRefusal::TooManyRuns);
    for (int day = 1; day <= 9; ++day)
        EXPECT_EQ(assets::addRun(asset, run({2024, 2, day}, 99999)), assets::RunRefusal::None);
    // 15 + 9 × 99999 + 99993 is the most "Total Runs" shows; one more run would not fit.
    EXPECT_EQ(assets::addRun(asset, run({2024, 2, 10}, 99993)), assets::RunRefusal::None);
    EXPECT_EQ(assets::runTotals(asset).total, 999999);
    EXPECT_EQ(assets::addRun(asset, run({2024, 2, 11}, 1)), assets::RunRefusal::TotalTooLarge);
    // The old figure is taken out before the new one is added: 999999 - 99993 + 99994 = 1000000,
    // one too many. With 5 runs the total becomes 900011 and the record is accepted; its own date
    // does not count as taken.
    EXPECT_EQ(assets::rewriteRun(asset, {2024, 2, 10}, run({2024, 2, 10}, 99994)), assets::RunRefusal::TotalTooLarge);
    EXPECT_EQ(assets::rewriteRun(asset, {2024, 2, 10}, run({2024, 2, 10}, 5)), assets::RunRefusal::None);

    // A latest full redress leaves no recent runs; a record with attachments stays.
    EXPECT_EQ(assets::addRun(asset, run({2024, 3, 1}, 7, "FULL REDRESS")), assets::RunRefusal::None);
    EXPECT_EQ(assets::runTotals(asset).recent, 0);
    // A run record is known by asset and date, so runKey() joins the two into the reference that
    // its attachments carry.
    attachment("RUN", assets::runKey(asset, {2024, 3, 1}));
    EXPECT_EQ(assets::deleteRun(asset, {2024, 3, 1}), assets::RunRefusal::AttachmentsExist);
    EXPECT_EQ(assets::deleteRun(asset, {2024, 2, 10}), assets::RunRefusal::None);
    // The same call succeeded before the deletion; now the record to rewrite is gone, and it must
    // not be created anew.
    EXPECT_EQ(assets::rewriteRun(asset, {2024, 2, 10}, run({2024, 2, 10}, 5)), assets::RunRefusal::Vanished);
}

TEST_F(RecordsTest, NextSeriesSerials)
{
    struct Case {
        const char* name;
        QStringList serials;
        const char* prefix;
        int step;
        // Holds no value when the letters run out, so that case cannot be mistaken for a serial.
        std::optional<QString> next;
    };
    // The result lies a whole step further on, so for a series of ten it is the last serial and
    // not the first: from nothing, A1000 is the first and A1009 the tenth. The digits run from
    // 1000 to 9999 under a letter. From A9995 ten steps use A9996 to A9999, which is four, and
    // then B1000 to B1005, which is six. A serial such as SN-12345 is also counted on, here to
    // SN-12346.
    const std::vector<Case> cases = {
        {"no serial of the prefix", {"SN-A5000"}, "WEMBA-", 1, "WEMBA-A1000"},
        {"ten from nothing", {}, "WEMBA-", 10, "WEMBA-A1009"},
        {"one on", {"SN-A9995"}, "SN-", 1, "SN-A9996"},
        {"past 9999 under the next letter", {"SN-A9995"}, "SN-", 10, "SN-B1005"},
        {"another form still counts", {"SN-12345"}, "SN-", 1, "SN-12346"},
        {"fewer than four digits are passed over", {"SN-A99"}, "SN-", 1, "SN-A1000"},
        {"and do not hide the serial before", {"SN-A1000", "SN-A99"}, "SN-", 1, "SN-A1001"},
        {"nothing after Z", {"SN-Z9999"}, "SN-", 1, std::nullopt},
        {"Z runs to its end", {"SN-Z9990"}, "SN-", 9, "SN-Z9999"},
    };
    for (const Case& c : cases) {
        // The local name does not hide the namespace: before "::" C++ looks up only namespaces,
        // types and templates, so assets::nextSeriesSerial still resolves.
        store::Table& assets = table("TVKASST");
        // Goes back to the top after every removal, so the loop ends only when no asset is left,
        // and each case starts from an empty register.
        for (assets.top(); !assets.eof(); assets.top())
            assets.remove();
        // Static, so the codes go on counting through the cases and none is given twice, not even
        // one that a removed asset had.
        static int code = 0;
        for (const QString& serial : c.serials)
            assets.append({{"CODE", QString::number(++code).rightJustified(8, '0')}, {"SERIALNO", serial}});
        EXPECT_EQ(assets::nextSeriesSerial(assets, c.prefix, c.step), c.next) << c.name;
    }
}

TEST_F(RecordsTest, ASeriesIsConsecutiveAndStopsBeforeZRunsOut)
{
    // Sets both starting points: the series goes on from serial A9995 and from code 00000007, so
    // its ten assets get the codes 00000008 to 00000017.
    asset("00000007", "SN-A9995");
    store::Table& assets = table("TVKASST");
    const assets::SeriesResult made =
        assets::createSeries(assets, "SN-", 10, {{"PRODUCTNO", "PUMP"}, {"DESCRIP", "New pump"}});
    EXPECT_EQ(made.outcome, assets::SeriesResult::Outcome::Done);
    EXPECT_EQ(made.made, 10);
    EXPECT_EQ(made.lastCode, "00000017");
    EXPECT_EQ(assets.text("SERIALNO").trimmed(), "SN-B1005");  // the last one made is current
    QStringList serials;
    store::Table stored = open("TVKASST");
    // In code order the serials come out in the order they were made, which shows that codes and
    // serials rise together.
    stored.setOrder("TVKASST1");
    stored.forEach([&](const store::Row& row) {
        serials << row.text("SERIALNO").trimmed();
        return true;
    });
    EXPECT_EQ(serials, (QStringList{"SN-A9995", "SN-A9996", "SN-A9997", "SN-A9998", "SN-A9999", "SN-B1000", "SN-B1001",
                                    "SN-B1002", "SN-B1003", "SN-B1004", "SN-B1005"}));
    // The first asset made: it carries the values passed in, has no owner, and no ownership record
    // was written for it.
    EXPECT_TRUE(stored.seek("00000008"));
    EXPECT_EQ(stored.text("PRODUCTNO").trimmed(), "PUMP");
    EXPECT_EQ(stored.text("OWNER").trimmed(), "");
    EXPECT_EQ(open("TVKASOW").count(), 0);

    // Leaves room for one serial, Z9999. The series of three stores that one, then stops and
    // reports it; the asset already made is kept.
    asset("00000020", "WEMBA-Z9998");
    const assets::SeriesResult last = assets::createSeries(assets, "WEMBA-", 3, {{"PRODUCTNO", "PUMP"}});
    EXPECT_EQ(last.outcome, assets::SeriesResult::Outcome::PastLastLetter);
    EXPECT_EQ(last.made, 1);
}

TEST_F(RecordsTest, TwoProgramsMakingSeriesUnderOneStubNeverStoreASerialTwice)
{
    // This process lets go of the tables first, so the two child programs have the data to
    // themselves. They share it through the folder named in the environment.
    opened_.closeTables();
    // Both children are set up before either is waited for, so their work can overlap; waiting for
    // the first before creating the second would test nothing about two programs at once.
    support::ChildRole one("RecordsPeer.DISABLED_MakeSeries", {{"TARVIK_PEER_FOLDER", folder()}});
    support::ChildRole two("RecordsPeer.DISABLED_MakeSeries", {{"TARVIK_PEER_FOLDER", folder()}});
    ASSERT_TRUE(one.finished(90000));
    ASSERT_TRUE(two.finished(90000));
    QSet<QString> serials;
    QSet<QString> codes;
    store::Table stored = open("TVKASST");
    stored.forEach([&](const store::Row& row) {
        serials.insert(row.text("SERIALNO"));
        codes.insert(row.text("CODE"));
        return true;
    });
    // Two programs make five series of ten each, which is 100 assets. A set drops repeats, so its
    // size equals the row count only if no serial and no code occurs twice.
    EXPECT_EQ(stored.count(), 100);
    EXPECT_EQ(serials.size(), 100);
    EXPECT_EQ(codes.size(), 100);
    // The hundredth serial from SN-A1000 is SN-A1099. With 100 different serials stored, its
    // presence speaks for a run without gaps. serialKey() gives the form in which the table holds
    // a serial, as the rows are read untrimmed.
    EXPECT_TRUE(serials.contains(assets::serialKey("SN-A1099")));
}

// The work of one child program. GoogleTest skips names that begin with DISABLED_ unless told
// otherwise, so an ordinary run passes it by. It is a plain TEST because the fixture's set-up must
// not run here: the folder belongs to the parent.
TEST(RecordsPeer, DISABLED_MakeSeries)
{
    AssetTest::useFolder(QProcessEnvironment::systemEnvironment().value("TARVIK_PEER_FOLDER"));
    store::Table& assets = store::tables().open(m.DATALOCATION, "TVKASST");
    int made = 0;
    for (int i = 0; i < 5; ++i)
        made += assets::createSeries(assets, "SN-", 10, {{"PRODUCTNO", "PUMP"}}).made;
    // Fewer than 50 would mean that a clash with the other program had cut a series short.
    EXPECT_EQ(made, 50);
    // There is no fixture to close the tables here, so the child does it itself.
    store::tables().closeAll();
}

TEST_F(RecordsTest, SearchByTextOwnerAndSecondTerm)
{
    // The words begin after 250 letters and a blank, beyond the 240 characters of the description
    // that a result row keeps.
    const QString longText = QString(250, 'x') + " HIDDEN WORD";
    asset("00000001", "A1", "PUMP", longText);
    asset("00000002", "A2", "VALVE", "gate valve");
    asset("00000003", "B1", "PUMP", "spare");
    period("00000001", "ABCO", {2024, 1, 1}, "Rig 7");
    period("00000002", "WEMBA", {2024, 1, 1}, "Yard");
    // B1 passed from ABCO to ZED on 1 March, so on 31 March a search for ABCO as current owner
    // must not find it.
    period("00000003", "ABCO", {2023, 1, 1}, "Rig 9");
    period("00000003", "ZED", {2024, 3, 1}, "Rig 9");
    store::Table& assets = table("TVKASST");
    // Serial order; the search walks the assets in the order set here.
    assets.setOrder("TVKASST2");
    store::Table& results = datasets::openAssetFinderTable();
    struct Case {
        const char* name;
        const char* first;
        const char* second;
        QStringList found;
    };
    // After "CURRENT OWNER:" the rest is matched against the start of today's owner code and
    // nothing else, so "AB" finds ABCO's A1, while " AB" with its blank finds nothing. Without a
    // code the term stands for WEMBA. A plain term also looks at the description, product, owner
    // and location, ignoring capitals.
    const std::vector<Case> cases = {
        {"an empty term finds nothing", "", "", {}},
        {"beyond the 240th character", "HIDDEN", "", {"A1"}},
        {"the location today", "RIG 9", "", {"B1"}},
        {"the owner today", "WEMBA", "", {"A2"}},
        {"narrowed by the second term", "PUMP", "SPARE", {"B1"}},
        {"owner prefix", "CURRENT OWNER:AB", "", {"A1"}},
        {"a blank after the colon is part of the code", "CURRENT OWNER: AB", "", {}},
        {"the firm's own code", "CURRENT OWNER:", "", {"A2"}},
    };
    for (const Case& c : cases) {
        const int hits = assets::searchAssets(assets, results, {c.first, c.second, true, {2024, 3, 31}});
        QStringList found;
        results.forEach([&](const store::Row& row) {
            found << row.text("SERIALNO").trimmed();
            return true;
        });
        // The list must equal this case's finds alone, so each search has to clear the rows of the
        // one before.
        EXPECT_EQ(found, c.found) << c.name;
        EXPECT_EQ(hits, c.found.size()) << c.name;
    }
    EXPECT_EQ(assets::currentOwnerTerm("CURRENT OWNER:"), "CURRENT OWNER:WEMBA");
    assets::searchAssets(assets, results, {"HIDDEN", "", true, {2024, 3, 31}});
    results.top();
    // The match was made on the full description, yet the result row holds its first 240
    // characters only.
    EXPECT_EQ(results.text("DESCRIP").size(), 240);
    EXPECT_EQ(results.text("OWNER").trimmed(), "ABCO");
    EXPECT_EQ(results.text("LOCATION").trimmed(), "Rig 7");

    // Stopped after the first asset: which one depends on the direction.
    const auto firstOnly = [](int, int position) { return position == 1; };
    // The callback gets the position of the asset just dealt with, and returning true ends the
    // search. With true as the third argument the walk starts at the last serial, so B1 is found;
    // with false it starts at A1.
    assets::searchAssets(assets, results, {"PUMP", "", true, {2024, 3, 31}, firstOnly});
    results.top();
    EXPECT_EQ(results.text("SERIALNO").trimmed(), "B1");
    assets::searchAssets(assets, results, {"PUMP", "", false, {2024, 3, 31}, firstOnly});
    results.top();
    EXPECT_EQ(results.text("SERIALNO").trimmed(), "A1");
    EXPECT_EQ(results.count(), 1);
}

TEST_F(RecordsTest, RegisterRowsOfOneOwnerTodayWithOrderQuantityAndReceipt)
{
    asset("00000001", "B1", "PUMP");
    asset("00000002", "A1", "VALVE");
    asset("00000003", "C1", "ANCHOR");
    asset("00000004", "D1", "PUMP");
    period("00000001", "ACME", {2024, 1, 1}, "Rig 7");
    period("00000002", "ACME", {2024, 1, 1}, "Yard");
    period("00000003", "ACME", {2024, 1, 1});
    period("00000003", "OTHER", {2024, 3, 1});  // ACME's last month, not today
    // SERIALNOS holds one serial to a line, padded to 15 characters. This order is added before
    // the one with the lower number, so taking the first row stored would give 00000020.
    open("TVKODT").append({{"ORDERNO", "00000020"},
                           {"ITEMTYPE", "ASA"},
                           {"ITEMNO", "001"},
                           {"QTY", store::Decimal(3)},
                           {"SERIALNOS", "B1             \r\n"}});
    open("TVKODT").append({{"ORDERNO", "00000010"},
                           {"ITEMTYPE", "ASA"},
                           {"ITEMNO", "001"},
                           {"QTY", store::Decimal(2)},
                           {"SERIALNOS", "XB1\r\nB1             \r\n"}});
    open("TVKODT").append({{"ORDERNO", "00000011"},
                           {"ITEMTYPE", "ASA"},
                           {"ITEMNO", "001"},
                           {"QTY", store::Decimal(1)},
                           {"SERIALNOS", "A1             \r\n"}});
    // Only B1 has been received. Its date is reached in two steps: this item gives the receipt
    // number, and the receipt of that code gives DATERAISED.
    open("TVKRCDT").append(
        {{"RECEIPTNO", "00000005"}, {"ITEMTYPE", "ASA"}, {"ITEMNO", "001"}, {"SERIALNOS", "B1             \r\n"}});
    open("TVKRCPT").append({{"CODE", "00000005"}, {"DATERAISED", QDate(2024, 2, 2)}});

    // Brings each row down to one line of text, so that a failed comparison shows whole rows. An
    // invalid date turns into an empty text.
    const auto summary = [](const std::vector<store::Values>& rows) {
        QStringList lines;
        for (const store::Values& row : rows)
            lines << QStringList{row.value("SERIALNO").text().trimmed(),
                                 row.value("OWNER").text().trimmed(),
                                 row.value("LOCATION").text().trimmed(),
                                 row.value("ORDERNO").text(),
                                 row.value("QTY").number().toString(0),
                                 row.value("DATERECD").date().toString("dd/MM/yyyy")}
                         .join("|");
        return lines;
    };
    // The item with the lowest order number wins; an order not yet received has no received date.
    EXPECT_EQ(summary(assets::registerRows("ACME    ", false, {2024, 3, 31})),
              (QStringList{"B1|ACME|Rig 7|00000010|2|02/02/2024", "A1|ACME|Yard|00000011|1|"}));
    // With true the rows come in serial order, A1 before B1; with false they come in product
    // order, PUMP before VALVE. The owner is found with or without trailing blanks, and C1 is
    // missing from both lists because OTHER has held it since 1 March.
    EXPECT_EQ(summary(assets::registerRows("ACME", true, {2024, 3, 31})),
              (QStringList{"A1|ACME|Yard|00000011|1|", "B1|ACME|Rig 7|00000010|2|02/02/2024"}));
    EXPECT_EQ(assets::registerRows("NOBODY", false, {2024, 3, 31}).size(), 0u);
    // A blank owner: every asset, one without an owner today too.
    EXPECT_EQ(assets::registerRows("", false, {2024, 3, 31}).size(), 4u);
}

}  // namespace
