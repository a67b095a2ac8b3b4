// Creating a data set, packing one, and the lock file that guards both.

#include "fixture.h"

#include "datasets/datafolder.h"
#include "datasets/schema.h"
#include "store/failure.h"
#include "store/heldfile.h"

#include <QFile>

using datasets::MakeResult;
using datasetstest::column;
using datasetstest::DataSetTest;
using datasetstest::MakeRecorder;
using datasetstest::recordCount;
using datasetstest::versionOf;

namespace {

// The order matters: a table's position here is the number of its progress box, and the container
// must list the tables in the same sequence.
const QStringList BaseTables{"TVKPJ",   "TVKPM",    "TVKCUST", "TVKCONT", "TVKSUPP", "TVKEMPL", "TVKROLES",
                             "TVKCURR", "TVKRATES", "TVKPROD", "TVKQUOT", "TVKQSDT", "TVKJOBS", "TVKJSDT",
                             "TVKDESP", "TVKDDT",   "TVKUSER", "TVKHOL",  "TVKATTS"};

// Tables a 1.19 data set has beyond the base ones. They come after the base tables in the
// container, and the shared progress box names them in this order.
const QStringList LaterTables{"TVKORDR",  "TVKODT",   "TVKASST", "TVKASOW", "TVKRCPT", "TVKRCDT", "TVKRETN", "TVKRTDT",
                              "TVKSALES", "TVKPURCH", "TVKINV",  "TVKINDT", "TVKHEAD", "TVKEXPT", "TVKCERT", "TVKRUNS"};

class Creation : public DataSetTest {
protected:
    // Creates or packs, depending on what folder() already holds. An empty defaults path means no
    // rows are copied in, and "SECRET" becomes the password of the first user when a users table
    // is made.
    MakeResult make(const QString& defaults = {})
    {
        return datasets::makeTables(folder(), defaults, "SECRET", progress);
    }
    // Returns the texts one table's box has shown, oldest first, and an empty list if the box was
    // never used.
    QStringList box(const QString& table) const { return progress.boxes.value(BaseTables.indexOf(table)); }

    MakeRecorder progress;
};

TEST_F(Creation, AnEmptyFolderGetsTheNineteenTablesTheContainerAndTheFirstRows)
{
    ASSERT_EQ(make(), MakeResult::Done);

    QDir dir(data.path());
    // Both lists are sorted before they are compared, because a directory listing does not follow
    // the order of creation. The container's own list is compared unsorted further down.
    QStringList tableFiles = dir.entryList({"*.DBF"}, QDir::Files);
    QStringList expectedFiles;
    for (const QString& table : BaseTables)
        expectedFiles.append(table + ".DBF");
    tableFiles.sort();
    expectedFiles.sort();
    EXPECT_EQ(tableFiles, expectedFiles);
    EXPECT_TRUE(QFile::exists(file("Tarvik.DBC")));
    // The lock file exists during the work and must be gone after a successful run, or the next
    // run would return LockPresent.
    EXPECT_TRUE(datasets::lockFileIn(folder()).isEmpty());

    const store::Database database = store::Database::open(folder());
    EXPECT_EQ(database.tables(), BaseTables);
    // Each layout is checked in two places, as the container records it and as the table itself
    // reports it, because the two are stored separately and must agree.
    for (const store::Layout& layout : datasets::creationLayouts()) {
        EXPECT_EQ(database.layout(layout.table), layout);
        EXPECT_EQ(store::Table::open(folder(), layout.table).layout(), layout);
    }

    // The row with designator "0" and code "-1" is the version row, and its DESCRIP holds the
    // version of the data set.
    EXPECT_EQ(column(folder(), "TVKPM", "DESIGNATOR"), QStringList({"0"}));
    EXPECT_EQ(column(folder(), "TVKPM", "CODE"), QStringList({"-1"}));
    EXPECT_EQ(versionOf(folder()), "1.00");
    store::Table users = store::Table::open(folder(), "TVKUSER");
    ASSERT_EQ(users.count(), 1);
    // Fields come back padded to their width, eight characters for the name and ten for the
    // password, so comparisons must include the blanks or trim them.
    EXPECT_EQ(users.text("NAMEREF"), "ADMIN   ");
    EXPECT_EQ(users.text("PASSWORD"), "SECRET    ");
    EXPECT_EQ(users.text("FORENAME").trimmed(), "Tarvik");
    EXPECT_EQ(users.text("SURNAME").trimmed(), "Admin");
    EXPECT_TRUE(users.logical("SUPERUSER"));
    EXPECT_FALSE(users.logical("SIGNATORY"));
    EXPECT_EQ(users.text("EMAIL").trimmed(), "");
    // TVKPM starts with its version row and TVKUSER with its administrator. The other base tables
    // start empty.
    for (const QString& table : BaseTables) {
        if (table != "TVKPM" && table != "TVKUSER") {
            EXPECT_EQ(recordCount(folder(), table), 0) << table.toStdString();
        }
    }

    EXPECT_EQ(progress.messages, QStringList({"Creating Database", "Creating Tables"}));
    // The shared box stays unused because the later tables are not part of a new data set.
    EXPECT_FALSE(progress.boxes.contains(datasets::OthersBox));
}

TEST_F(Creation, EachBoxShowsItsTextsInTurn)
{
    struct BoxCase {
        const char* table;
        QStringList texts;
    };
    // The whole list is compared, so a missing, extra or reordered text fails. TVKCUST and TVKDDT
    // show their own name and no indexing text, unlike the other tables here.
    const BoxCase cases[] = {
        {"TVKPJ", {"Creating...", "Indexing...", "Done:       0 Records"}},
        {"TVKPM", {"Creating...", "Indexing TVKPM...", "Done:       1 Records"}},
        {"TVKCUST", {"TVKCUST...", "Done:       0 Records"}},
        {"TVKDDT", {"TVKDDT...", "Done:       0 Records"}},
        {"TVKUSER", {"Creating...", "Indexing TVKUSER...", "Done:       1 Records"}},
        {"TVKHOL", {"Creating...", "Indexing...", "Done:       0 Records"}},
        {"TVKATTS", {"Creating Attachments...", "Indexing TVKATTS...", "Done:       0 Records"}},
    };
    ASSERT_EQ(make(), MakeResult::Done);
    for (const BoxCase& c : cases)
        EXPECT_EQ(box(c.table), c.texts) << c.table;
}

TEST_F(Creation, TheDefaultsSeedParametersAndDaysOffAndTheFirstVersionRowReadsTheFirstVersion)
{
    QTemporaryDir defaults;
    // The defaults are in the 1.19 layout while the new data set starts at 1.00, so the rows are
    // copied from a later layout into the first one.
    store::createTable(defaults.path(), *datasets::layoutAt("TVKPM", "1.19"));
    // The middle row is a version row that says 1.17. It must not carry that version into the new
    // data set, whose tables are in the first layout, so it has to read 1.00 afterwards.
    datasetstest::appendRows(defaults.path(), "TVKPM",
                             {{{"DESIGNATOR", "V"}, {"CODE", "S"}, {"DESCRIP", "Standard"}},
                              {{"DESIGNATOR", "0"}, {"CODE", "-1"}, {"DESCRIP", "1.17"}},
                              {{"DESIGNATOR", "0"}, {"CODE", "SV"}, {"PARAMTEXT1", "03"}}});
    store::createTable(defaults.path(), *datasets::layoutAt("TVKHOL", "1.19"));
    datasetstest::appendRows(defaults.path(), "TVKHOL",
                             {{{"HDATE", QDate(2024, 12, 25)}}, {{"HDATE", QDate(2024, 12, 26)}}});

    ASSERT_EQ(make(defaults.path()), MakeResult::Done);

    EXPECT_EQ(versionOf(folder()), "1.00");
    EXPECT_EQ(column(folder(), "TVKPM", "DESCRIP"), QStringList({"Standard", "1.00", ""}));
    EXPECT_EQ(column(folder(), "TVKPM", "PARAMTEXT1"), QStringList({"", "", "03"}));
    // The version row added first and deleted stays in the file until the next pack.
    EXPECT_EQ(box("TVKPM").last(), "Done:       4 Records");
    // column() gives dates as year, month and day without separators, so 25 December 2024 reads
    // "20241225".
    EXPECT_EQ(column(folder(), "TVKHOL", "HDATE"), QStringList({"20241225", "20241226"}));
}

// A data set at 1.19 with a deleted row in tables of every kind.
class Packing : public Creation {
protected:
    void SetUp() override
    {
        Creation::SetUp();
        datasetstest::makeDataSetAt(folder(), "1.19");
        // A sample of base and later tables, as the two groups report their progress differently
        // but must both lose their deleted rows.
        for (const char* table : {"TVKCUST", "TVKORDR", "TVKCERT", "TVKRUNS", "TVKEXPT"})
            addKeptAndDeleted(table);
        // KEPT is added before ADMIN is deleted, so the users table is never without a live row
        // and the pack has one to keep.
        datasetstest::appendRows(folder(), "TVKUSER", {{{"NAMEREF", "KEPT"}}});
        datasetstest::deleteRows(folder(), "TVKUSER", "NAMEREF", "ADMIN");
        // Both jobs have the same quotation number and are written with the higher code first.
        // File order and index order therefore differ, which lets a test tell whether the index
        // was rebuilt.
        datasetstest::appendRows(
            folder(), "TVKJOBS",
            {{{"CODE", "00000002"}, {"QUOTENO", "00000009"}}, {{"CODE", "00000001"}, {"QUOTENO", "00000009"}}});
    }

    void addKeptAndDeleted(const QString& table)
    {
        // Using the first field of the table's own layout lets one helper serve tables with
        // different fields. The values are single letters so that they fit a narrow field.
        const QString field = datasets::layoutAt(table, "1.19")->fields.front().name;
        datasetstest::appendRows(folder(), table, {{{field, "G"}}, {{field, "K"}}});
        // The row is only marked as deleted. recordCount() still counts it, so it gives 2 before a
        // pack and 1 after.
        datasetstest::deleteRows(folder(), table, field, "G");
    }
};

TEST_F(Packing, RemovesDeletedRowsFromEveryTableAndLeavesTheVersion)
{
    ASSERT_EQ(make(), MakeResult::Done);

    for (const char* table : {"TVKCUST", "TVKORDR", "TVKCERT", "TVKRUNS", "TVKEXPT", "TVKUSER"}) {
        SCOPED_TRACE(table);
        EXPECT_EQ(recordCount(folder(), table), 1);
    }
    // No user "ADMIN" is added to a users table that has none left.
    EXPECT_EQ(column(folder(), "TVKUSER", "NAMEREF"), QStringList({"KEPT"}));
    // A pack is not an upgrade: the version stays at 1.19, and the layouts checked below stay
    // those of 1.19.
    EXPECT_EQ(versionOf(folder()), "1.19");
    const store::Database database = store::Database::open(folder());
    EXPECT_EQ(database.tables(), BaseTables + LaterTables);
    for (const QString& table : database.tables())
        EXPECT_EQ(database.layout(table), *datasets::layoutAt(table, "1.19")) << table.toStdString();
    store::Table jobs = store::Table::open(folder(), "TVKJOBS");
    // In this order jobs with an equal quotation number follow their code, so 00000001 comes first
    // although it was written second.
    jobs.setOrder("TVKJOBS3");
    jobs.top();
    EXPECT_EQ(jobs.text("CODE"), "00000001");

    // The two general messages belong to creating a data set. A pack reports through the boxes
    // alone.
    EXPECT_TRUE(progress.messages.isEmpty());
    EXPECT_EQ(box("TVKUSER"),
              QStringList({"Writing To Disc...", "Packing...", "Indexing TVKUSER...", "Done:       1 Records"}));
    EXPECT_EQ(box("TVKCUST"), QStringList({"Packing...", "Done:       1 Records"}));
    EXPECT_EQ(box("TVKATTS"), QStringList({"Packing Attachments...", "Indexing TVKATTS...", "Done:       0 Records"}));
    // The later tables share one box, which shows each table's name in turn and no count of
    // records.
    QStringList others;
    for (const QString& table : LaterTables)
        others.append(table + "...");
    EXPECT_EQ(progress.boxes.value(datasets::OthersBox), others);
    EXPECT_TRUE(datasets::lockFileIn(folder()).isEmpty());
}

TEST_F(Packing, ErasesBackupCopiesAndArchivesWhateverTheirCase)
{
    // The extension decides, in capitals, small letters or a mixture. "ZIP.TXT" stays because ZIP
    // is its name and not its extension, and TVKJOBS.DBF stays although TVKJOBS.TBK goes.
    const QStringList erased{"TVKJOBS.TBK", "old.tbk", "Notes.BAK", "b.bak", "Backup.ZIP", "restore.Zip"};
    const QStringList kept{"notes.txt", "ZIP.TXT"};
    for (const QString& name : erased + kept) {
        // Opening for writing creates the empty file, and the QFile closes it at the end of each
        // pass, so the test holds none of them open when the pack erases them.
        QFile f(file(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    ASSERT_EQ(make(), MakeResult::Done);
    for (const QString& name : erased)
        EXPECT_FALSE(QFile::exists(file(name))) << name.toStdString();
    for (const QString& name : kept)
        EXPECT_TRUE(QFile::exists(file(name))) << name.toStdString();
    EXPECT_TRUE(QFile::exists(file("TVKJOBS.DBF")));
}

struct MissingCase {
    const char* name;
    const char* version;  // of the data set
    const char* table;  // the table removed before the pack
    const char* field;  // a field that shows which layout it was made in
    // False where the field came into the layout after the case's version: a TVKQUOT made at 1.12
    // must not have DEAD.
    bool hasField;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// MissingCase. Without it a failure would print the struct as raw bytes.
void PrintTo(const MissingCase& c, std::ostream* out) { *out << c.name; }

// Derives from Creation and not from Packing, because each case makes a data set at its own
// version.
class MissingBaseTable : public Creation, public testing::WithParamInterface<MissingCase> {};

TEST_P(MissingBaseTable, IsMadeInTheLayoutOfTheDataSetsVersion)
{
    const MissingCase& c = GetParam();
    datasetstest::makeDataSetAt(folder(), c.version);
    {
        // The block closes the container before make() runs. The pack needs the data set to itself
        // and would fail while this handle was open.
        store::Database database = store::Database::open(folder(), store::Access::Exclusive);
        database.removeTable(c.table);
    }
    ASSERT_EQ(make(), MakeResult::Done);

    store::Table made = store::Table::open(folder(), c.table);
    // The field tells the layouts apart. SALENOM must be there for a table made at 1.19, and
    // NOMINAL for one made at 1.00.
    EXPECT_EQ(made.layout().field(c.field) != nullptr, c.hasField);
    EXPECT_EQ(store::Database::open(folder()).layout(c.table), made.layout());
    // The version is stored in TVKPM itself, so without that table it cannot be read. The new
    // TVKPM gets the creation layout, found at index 1 as in BaseTables, and the data set reads
    // 1.00 from then on.
    if (QString(c.table) == "TVKPM") {
        EXPECT_EQ(made.layout(), datasets::creationLayouts()[1]);
        EXPECT_EQ(versionOf(folder()), "1.00");
    } else {
        EXPECT_EQ(versionOf(folder()), c.version);
    }
    // The first text must be the one for creating, which shows that the missing table was made and
    // not treated as one to pack.
    EXPECT_EQ(box(c.table).first(), datasets::baseTables()[BaseTables.indexOf(c.table)].creating);
}

INSTANTIATE_TEST_SUITE_P(Packing, MissingBaseTable,
                         testing::Values(MissingCase{"CustomersAtLatest", "1.19", "TVKCUST", "SALENOM", true},
                                         MissingCase{"CustomersAtFirst", "1.00", "TVKCUST", "NOMINAL", true},
                                         MissingCase{"QuotationsAt112", "1.12", "TVKQUOT", "DEAD", false},
                                         MissingCase{"QuotationsAtLatest", "1.19", "TVKQUOT", "HIDETOTALS", true},
                                         // With TVKPM the version is lost too: its new version row says "1.00".
                                         MissingCase{"ParametersAtLatest", "1.19", "TVKPM", "DESCRIP", true}),
                         [](const testing::TestParamInfo<MissingCase>& info) { return std::string(info.param.name); });

// Differs from the pack of a users table that exists but has lost its ADMIN: the administrator is
// added only when the table itself has to be made.
TEST_F(Packing, AMissingUsersTableGetsItsAdminAgain)
{
    {
        store::Database database = store::Database::open(folder(), store::Access::Exclusive);
        database.removeTable("TVKUSER");
    }
    ASSERT_EQ(make(), MakeResult::Done);
    EXPECT_EQ(column(folder(), "TVKUSER", "NAMEREF"), QStringList({"ADMIN"}));
}

TEST_F(Packing, ALockFileThereChangesNothingEachTime)
{
    // The file is closed again at once, so its mere presence stops the work, whether or not a
    // program holds it.
    QFile stale(file("locked.dct"));
    ASSERT_TRUE(stale.open(QIODevice::WriteOnly));
    stale.close();

    EXPECT_EQ(make(), MakeResult::LockPresent);
    // The second call shows that the first neither removed the lock nor took it over. The count of
    // 2 below proves that the deleted row was not packed away.
    EXPECT_EQ(make(), MakeResult::LockPresent);
    EXPECT_EQ(recordCount(folder(), "TVKCUST"), 2);
    EXPECT_TRUE(QFile::exists(file("locked.dct")));
    EXPECT_TRUE(progress.boxes.isEmpty());
}

TEST_F(Packing, AnotherProgramWithTheDataSetOpenMakesThePackFailAndLeavesTheLockBehind)
{
    datasetstest::Peer peer("hold-dataset", folder());
    ASSERT_TRUE(peer.ready());
    // A data set in use is reported by a thrown Failure and not by a MakeResult, so reaching the
    // line after make() counts as an error.
    try {
        make();
        ADD_FAILURE() << "the pack ran";
    } catch (const tarvik::Failure& failure) {
        EXPECT_EQ(failure.number(), tarvik::errors::CannotOpenExclusively);
    }
    EXPECT_EQ(recordCount(folder(), "TVKCUST"), 2);
    const QString lock = datasets::lockFileIn(folder());
    // The lock file is still on disk after the failure, but no longer held open. The customers
    // still have both records, so the pack stopped before it reached them.
    ASSERT_FALSE(lock.isEmpty());
    EXPECT_FALSE(store::isHeld(lock));
}

}  // namespace
