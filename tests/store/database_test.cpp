// The data-set container, tables outside it, layout changes, work tables and the registry.

#include "fixture.h"

#include "store/database.h"
#include "store/failure.h"
#include "store/registry.h"
#include "store/schema.h"
#include "store/sqlite.h"
#include "store/table.h"

#include <QDir>

#include <sqlite3.h>

#include <functional>

using namespace store;
using storetest::StoreTest;
using storetest::walk;

using storetest::failureNumber;

namespace {

// The tests below depend on the order and widths here. CODE is at position 0 and COMMENTS at 5, so
// an added field lands at 6. LIMIT, seven wide with two decimals, is exactly filled by "1234.50".
Layout customers()
{
    return {QStringLiteral("TVKCUST"),
            {character("CODE", 8), character("CUSTNAME", 30), character("CURRENCY", 2), character("NOMINAL", 2),
             numeric("LIMIT", 7, 2), memo("COMMENTS")},
            {{"TVKCUST1", {"CODE"}, false}}};
}

// The layout a table file records for itself, read past the store.
Layout fileLayout(const QString& folder, const QString& table)
{
    // Reads the file's own record of its layout without going through Table or Database, so it can
    // be compared with the copy the container keeps.
    auto connection = detail::Connection::open(QDir(folder).filePath(detail::tableFileName(table)));
    return detail::readLayout(*connection, "main", table);
}

TEST_F(StoreTest, ContainerListsTablesInStoredOrderWithTheirLayouts)
{
    Database db = Database::create(folder());
    // The tag has the same name as its table on purpose, which is the clash the suffix in the file
    // resolves.
    const Layout params{
        "TVKPM", {character("DESIGNATOR", 1), character("CODE", 2)}, {{"TVKPM", {"DESIGNATOR", "CODE"}, false}}};
    db.addTable(customers());
    db.addTable(params);
    EXPECT_EQ(db.tables(), QStringList({"TVKCUST", "TVKPM"}));
    EXPECT_EQ(db.layout("TVKPM"), params);
    EXPECT_EQ(fileLayout(folder(), "TVKPM"), params);
    EXPECT_TRUE(db.tableExists("TVKPM"));
    // Adding a table that is already there is refused, and not taken as a replacement.
    EXPECT_EQ(failureNumber([&] { db.addTable(params); }), tarvik::errors::FileExists);

    // The file reads plainly: the table under its name, a column per field, a tag per index
    // (the tag that carries its table's name gets a suffix: SQLite has one name space).
    Table pm = Table::open(folder(), "TVKPM");
    pm.append({{"DESIGNATOR", "0"}, {"CODE", "-1"}});
    pm.setOrder("TVKPM");
    // The key is the fields joined at their full widths: "0" for DESIGNATOR, then "-1" for CODE.
    // The order is still chosen by the tag's own name, not by the suffixed name in the file.
    EXPECT_TRUE(pm.seek("0-1"));
    // A plain SQLite connection shows what any other tool would see in the file.
    sqlite3* raw = nullptr;
    sqlite3_open(QDir(folder()).filePath("TVKPM.DBF").toUtf8().constData(), &raw);
    EXPECT_EQ(detail::queryInt(raw, "SELECT count(*) FROM TVKPM WHERE DESIGNATOR = '0' AND CODE = '-1'"), 1);
    EXPECT_EQ(detail::queryInt(raw, "SELECT count(*) FROM sqlite_schema WHERE type = 'index' AND name = 'TVKPM_TAG'"),
              1);
    sqlite3_close(raw);

    // Removing takes away the table's file as well as its entry, so both the list and
    // tableExists() must forget it.
    db.removeTable("TVKCUST");
    EXPECT_EQ(db.tables(), QStringList({"TVKPM"}));
    EXPECT_FALSE(db.tableExists("TVKCUST"));

    // No companion file may look like the back-ups and archives that pack and upgrade erase.
    for (const QString& file : QDir(folder()).entryList(QDir::Files)) {
        EXPECT_FALSE(QDir::match(QStringList({"*.TB*", "*.BAK", "*.ZIP"}), file)) << file.toStdString();
    }
}

TEST_F(StoreTest, ATableOutsideTheContainerOpensByFolderAndName)
{
    Database db = Database::create(folder());
    const Layout block{"TVKBLOCK", {character("CODE", 8)}, {}};
    createTable(folder(), block);
    // The two questions differ: contains() asks whether the container lists the table,
    // tableExists() whether the folder has it.
    EXPECT_FALSE(db.contains("TVKBLOCK"));
    EXPECT_TRUE(tableExists(folder(), "TVKBLOCK"));
    // No container knows this table, so the layout can only come from the table's own file.
    EXPECT_EQ(Table::open(folder(), "TVKBLOCK").layout(), block);
    EXPECT_EQ(failureNumber([&] { Table::open(folder(), "TVKNONE"); }), tarvik::errors::FileNotFound);
}

// The data-set list keeps its own container, TVKFiles, in a folder that may hold a data set too.
TEST_F(StoreTest, AFolderHoldsAContainerOfAnotherName)
{
    const Layout list{"TVKFiles", {character("DESC", 60), character("PATH", 250)}, {}};
    // Without a name given, the container gets its default one, so the two can lie side by side in
    // one folder.
    Database dataSet = Database::create(folder());
    dataSet.addTable(customers());
    Database files = Database::create(folder(), Access::Shared, "TVKFiles");
    files.addTable(list);
    EXPECT_TRUE(QFile::exists(QDir(folder()).filePath("TVKFiles.DBC")));
    EXPECT_TRUE(Database::exists(folder(), "TVKFiles"));
    EXPECT_EQ(files.name(), "TVKFiles");
    EXPECT_EQ(files.tables(), QStringList({"TVKFiles"}));
    // Each container lists only what was added to it, although the files of both share the folder.
    EXPECT_EQ(dataSet.tables(), QStringList({"TVKCUST"}));
    // Opens the container a second time while the first is still in use, which shared access
    // allows.
    EXPECT_EQ(Database::open(folder(), Access::Shared, "TVKFiles").layout("TVKFiles"), list);
    EXPECT_EQ(failureNumber([&] { Database::open(folder(), Access::Shared, "TVKNONE"); }),
              tarvik::errors::FileNotFound);

    // Opened by folder and name alone, alongside its open container, the table changes that
    // container's copy of its layout.
    {
        // Exclusive use covers the table's file only, so the container may stay open. The block
        // closes the table again, without which the shared open further down would be refused.
        Table table = Table::open(folder(), "TVKFiles", Access::Exclusive);
        table.append({{"DESC", "OFFICE"}});
        table.addTag({"DTAFILES", {"DESC"}, false});
        table.addField(character("NOTE", 10));
    }
    // The container object was opened before the change and must still answer with the new layout,
    // the same as the one in the table's file.
    EXPECT_EQ(files.layout("TVKFiles"), fileLayout(folder(), "TVKFiles"));
    EXPECT_EQ(files.layout("TVKFiles").tags.size(), 1);
    EXPECT_FALSE(dataSet.contains("TVKFiles"));
    Table table = Table::open(folder(), "TVKFiles");
    EXPECT_EQ(walk(table, "DESC"), QStringList({"OFFICE"}));
}

// A list written before it had a container is taken into one without losing its rows.
TEST_F(StoreTest, AContainerTakesOverATableThatLayAlone)
{
    const Layout list{"TVKFiles", {character("DESC", 60)}, {{"DTAFILES", {"DESC"}, false}}};
    createTable(folder(), list);
    // The table is a temporary and closes at the end of this statement, so it does not stand in
    // the way of the adoption.
    Table::open(folder(), "TVKFiles").append({{"DESC", "OFFICE"}});
    Database files = Database::create(folder(), Access::Shared, "TVKFiles");
    {
        Table open = Table::open(folder(), "TVKFiles");
        // Adoption needs the table to itself. When it is refused, no entry may stay behind in the
        // container.
        EXPECT_EQ(failureNumber([&] { files.adoptTable("TVKFiles"); }), tarvik::errors::CannotOpenExclusively);
        EXPECT_FALSE(files.contains("TVKFiles"));
    }
    EXPECT_EQ(failureNumber([&] { files.adoptTable("TVKNONE"); }), tarvik::errors::FileNotFound);
    // The same call succeeds once the block above has closed the table.
    files.adoptTable("TVKFiles");
    EXPECT_EQ(files.tables(), QStringList({"TVKFiles"}));
    EXPECT_EQ(files.layout("TVKFiles"), list);
    {
        Table table = Table::open(folder(), "TVKFiles");
        // The tag and the row both come through: the order can still be chosen, and the seek finds
        // the old row by it.
        table.setOrder("DTAFILES");
        EXPECT_TRUE(table.seek("OFFICE"));
    }
    // It belongs to a container now: another cannot take it.
    Database other = Database::create(folder(), Access::Shared, "Other");
    EXPECT_EQ(failureNumber([&] { other.adoptTable("TVKFiles"); }), tarvik::errors::StoreFailure);
    EXPECT_FALSE(other.contains("TVKFiles"));
}

TEST_F(StoreTest, NamesThatAreNotPlainAreRefused)
{
    // Each name is tried as a table, a field and a container. They cover a statement separator, a
    // leading digit, the store's own record-number column, the prefix SQLite reserves for itself,
    // a quote and an empty name.
    for (const char* name : {"X; DROP TABLE Y", "1ABC", "_RECNO", "sqlite_master", "A\"B", ""}) {
        EXPECT_THROW(createTable(folder(), {name, {character("CODE", 1)}, {}}), tarvik::Failure) << name;
        EXPECT_THROW(createTable(folder(), {"T", {character(name, 1)}, {}}), tarvik::Failure) << name;
        EXPECT_THROW(Database::create(folder(), Access::Shared, name), tarvik::Failure) << name;
    }
    // A container's name also forms a file name, so one that leads out of the folder is refused.
    EXPECT_THROW(Database::create(folder(), Access::Shared, "../Tarvik"), tarvik::Failure);
    // SQLite ignores case in column names, so "A" and "a" would be the same column.
    EXPECT_THROW(createTable(folder(), {"T", {character("A", 1), character("a", 1)}, {}}), tarvik::Failure);
    // A tag may not use a numeric field, nor, in the next line, a field the layout does not have.
    EXPECT_THROW(createTable(folder(), {"T", {numeric("N", 5)}, {{"T1", {"N"}, false}}}), tarvik::Failure);
    EXPECT_THROW(createTable(folder(), {"T", {character("A", 1)}, {{"T1", {"B"}, false}}}), tarvik::Failure);
}

// Numbers are kept as doubles: a field is only as wide as a double holds exactly, and a field at
// that width gives back every value it took, to the last digit.
TEST_F(StoreTest, NumericFieldsAreNoWiderThanTheirValuesSurviveExactly)
{
    // The width includes the decimal point, so 17 with two decimals means 16 digits. A double
    // keeps any 15 decimal digits but not any 16, so each of these is one digit or more too wide.
    for (const Field& wide : {numeric("N", 16), numeric("N", 17, 2), numeric("N", 20, 2)}) {
        EXPECT_THROW(createTable(folder(), {"T", {wide}, {}}), tarvik::Failure) << wide.width;
        // The refusal comes before anything is created, so no file is left behind.
        EXPECT_FALSE(tableExists(folder(), "T"));
    }
    createTable(folder(), {"T", {numeric("WHOLE", 15), numeric("MONEY", 16, 2), numeric("SMALL", 3)}, {}});
    Table table = Table::open(folder(), "T", Access::Exclusive);
    // Adding and widening a field are held to the same limit as creating one; otherwise it could
    // be passed later.
    EXPECT_THROW(table.addField(numeric("WIDE", 16)), tarvik::Failure);
    EXPECT_THROW(table.resizeField("SMALL", 16), tarvik::Failure);
    // The values fill their fields. A sign takes one place, leaving fourteen digits in WHOLE, and
    // "9999999999999.99" is sixteen characters with fifteen digits.
    for (const char* whole : {"999999999999999", "-99999999999999", "900719925474099"})
        for (const char* money : {"9999999999999.99", "-999999999999.99", "1234567890123.45", "0.01"}) {
            table.append();
            table.put("WHOLE", Decimal::fromString(QString::fromLatin1(whole)));
            table.put("MONEY", Decimal::fromString(QString::fromLatin1(money)));
            // Compared as text, so a last digit changed on the way through the double would show.
            EXPECT_EQ(table.number("WHOLE").toString(), whole);
            EXPECT_EQ(table.number("MONEY").toString(), money);
        }
}

// One change to a customers table, with what must be true of the changed field afterwards. For a
// removal, field is the old definition, which must no longer be found.
struct LayoutChange {
    const char* name;
    std::function<void(Table&)> change;
    Field field;  // the changed field as it ends up
    int position;  // its place in the layout; -1: removed
    Value firstRow;  // its value in the first row
    const char* code;  // the visible row's CODE afterwards
};

class ChangeLayout : public StoreTest, public ::testing::WithParamInterface<LayoutChange> {};

TEST_P(ChangeLayout, KeepsEveryRowAndBothCopiesOfTheLayout)
{
    const LayoutChange& c = GetParam();
    Database db = Database::create(folder());
    db.addTable(customers());
    Values before;
    {
        // This shared use has to end with the block, since the exclusive open after it would
        // otherwise be refused.
        Table t = Table::open(folder(), "TVKCUST");
        t.append({{"CODE", "BBB"},
                  {"CUSTNAME", "Second Ltd"},
                  {"CURRENCY", "GB"},
                  {"NOMINAL", "40"},
                  {"LIMIT", Decimal::fromString(u"1234.50")},
                  {"COMMENTS", "kept"}});
        // Taken while the first row is current, before the second is appended.
        before = t.scatter();
        t.append({{"CODE", "AAA"}, {"CUSTNAME", "First plc"}});
        t.remove();  // marks travel with their rows
    }
    Table t = Table::open(folder(), "TVKCUST", Access::Exclusive);
    c.change(t);

    // indexOf compares whole fields, so a right name with a wrong width or type also gives -1. For
    // a removed field, -1 is the answer wanted.
    const qsizetype position = t.layout().fields.indexOf(c.field);
    EXPECT_EQ(position, c.position);
    // The layout exists in the container, in the table's file and in the open table. A change has
    // to reach all three.
    EXPECT_EQ(db.layout("TVKCUST"), t.layout());
    EXPECT_EQ(fileLayout(folder(), "TVKCUST"), t.layout());
    // Two rows in all but one visible: had the change dropped the mark, count() would give 2.
    EXPECT_EQ(t.recordCount(), 2);
    EXPECT_EQ(t.count(), 1);
    t.setOrder("TVKCUST1");
    // Walking by the tag shows that it matches the changed rows. After CODE is narrowed to two,
    // "BBB" is found as "BB".
    EXPECT_EQ(walk(t, "CODE"), QStringList({c.code}));

    t.go(1);
    const Values after = t.scatter();
    if (c.position >= 0) {
        EXPECT_EQ(after.value(c.field.name), c.firstRow);
    }
    // The loop goes over the fields left after the change, so a removed one is not looked for. The
    // changed field was checked above; every other value must be just as it was.
    for (auto it = after.begin(); it != after.end(); ++it) {
        if (it.key() != c.field.name) {
            EXPECT_EQ(it.value(), before.value(it.key())) << it.key().toStdString();
        }
    }
}

// Text is padded or cut to its new width: "GB" becomes "GB " at three, and "Second Ltd" becomes
// "Second" at six. A widened number keeps its two decimals and its value.
INSTANTIATE_TEST_SUITE_P(
    Steps, ChangeLayout,
    ::testing::Values(
        LayoutChange{"WidenCharacter", [](Table& t) { t.resizeField("CURRENCY", 3); }, character("CURRENCY", 3), 2,
                     "GB ", "BBB"},
        LayoutChange{"NarrowCharacterCuts", [](Table& t) { t.resizeField("CUSTNAME", 6); }, character("CUSTNAME", 6), 1,
                     "Second", "BBB"},
        LayoutChange{"NarrowKeyFieldRebuildsTheTag", [](Table& t) { t.resizeField("CODE", 2); }, character("CODE", 2),
                     0, "BB", "BB"},
        LayoutChange{"WidenNumber", [](Table& t) { t.resizeField("LIMIT", 12); }, numeric("LIMIT", 12, 2), 4,
                     Decimal::fromString(u"1234.50"), "BBB"},
        LayoutChange{"AddFieldAfterTheLastStartsBlank", [](Table& t) { t.addField(character("SALENOM", 2)); },
                     character("SALENOM", 2), 6, "  ", "BBB"},
        LayoutChange{
            "RemoveField", [](Table& t) { t.removeField("NOMINAL"); }, character("NOMINAL", 2), -1, {}, "BBB"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(StoreTest, NarrowingANumberThatNoLongerFitsChangesNothing)
{
    createTable(folder(), customers());
    Table t = Table::open(folder(), "TVKCUST", Access::Exclusive);
    t.append({{"LIMIT", Decimal::fromString(u"1234.50")}});
    // "1234.50" needs seven places. Unlike text, a number is not cut to fit, so the whole change
    // is refused, and the layout and the value stay as they were.
    EXPECT_EQ(failureNumber([&] { t.resizeField("LIMIT", 6); }), tarvik::errors::NumericOverflow);
    EXPECT_EQ(t.layout(), customers());
    t.top();
    EXPECT_EQ(t.number("LIMIT").toString(), "1234.50");
}

TEST_F(StoreTest, TagsAreAddedReplacedAndDropped)
{
    Database db = Database::create(folder());
    db.addTable(customers());
    Table t = Table::open(folder(), "TVKCUST", Access::Exclusive);
    t.append({{"CODE", "B"}, {"CUSTNAME", "Zeta"}});
    t.append({{"CODE", "A"}, {"CUSTNAME", "Alpha"}});

    t.addTag({"BYNAME", {"CUSTNAME"}, false});
    // Chosen before the tag is replaced, to show that the current order survives the replacement
    // and takes the new direction at once.
    t.setOrder("BYNAME");
    EXPECT_EQ(walk(t, "CUSTNAME"), QStringList({"Alpha", "Zeta"}));
    t.addTag({"BYNAME", {"CUSTNAME"}, true});  // replaces the tag of that name
    EXPECT_EQ(t.order(), "BYNAME");
    EXPECT_EQ(walk(t, "CUSTNAME"), QStringList({"Zeta", "Alpha"}));
    // Two tags, TVKCUST1 and BYNAME: the second addTag did not leave a double entry.
    EXPECT_EQ(db.layout("TVKCUST").tags.size(), 2);

    t.dropTag("BYNAME");
    // Dropping the tag in use puts the table back in record order and leaves no name behind that
    // means nothing.
    EXPECT_EQ(t.order(), "");
    EXPECT_EQ(db.layout("TVKCUST"), customers());
    EXPECT_EQ(failureNumber([&] { t.dropTag("BYNAME"); }), tarvik::errors::TagNotFound);
}

TEST_F(StoreTest, LayoutChangesNeedExclusiveUse)
{
    createTable(folder(), customers());
    Table t = Table::open(folder(), "TVKCUST");
    EXPECT_EQ(failureNumber([&] { t.addField(logical("SELF")); }), tarvik::errors::ExclusiveRequired);
    // zap() removes rows, not fields, but is held to the same rule as a change of layout.
    EXPECT_EQ(failureNumber([&] { t.zap(); }), tarvik::errors::ExclusiveRequired);
    // One program's shared use refuses another's exclusive use, even inside this program.
    EXPECT_EQ(failureNumber([&] { Table::open(folder(), "TVKCUST", Access::Exclusive); }),
              tarvik::errors::CannotOpenExclusively);
}

TEST_F(StoreTest, ZapEmptiesTheTableAndNumbersStartAgain)
{
    createTable(folder(), customers());
    Table t = Table::open(folder(), "TVKCUST", Access::Exclusive);
    t.append({{"CODE", "A"}});
    t.append({{"CODE", "B"}});
    // Unlike remove(), which keeps a marked row and its number, this takes the rows out at once.
    // The next append therefore gets 1 and not 3.
    t.zap();
    EXPECT_TRUE(t.eof());
    EXPECT_EQ(t.recordCount(), 0);
    t.append();
    EXPECT_EQ(t.recno(), 1);
}

TEST_F(StoreTest, WorkTablesAreMadeEmptyReplacingTheOldOne)
{
    const QString temp = QDir(folder()).filePath("TEMP");
    const Layout work{
        "TMPCONT", {character("CTYPE", 2), character("REFNO", 8)}, {{"TMPCONT", {"CTYPE", "REFNO"}, false}}};
    createWorkTable(temp, work);
    {
        Table t = Table::open(temp, "TMPCONT", Access::Exclusive);
        t.append({{"CTYPE", "CU"}});
        EXPECT_EQ(t.recordCount(), 1);
        // Still open: it cannot be replaced.
        EXPECT_EQ(failureNumber([&] { createWorkTable(temp, work); }), tarvik::errors::FileInUse);
    }
    createWorkTable(temp, work);
    Table t = Table::open(temp, "TMPCONT");
    EXPECT_EQ(t.recordCount(), 0);
    t.setOrder("TMPCONT");
    // Choosing an order in an empty table is no failure; the cursor is simply at end of file.
    EXPECT_TRUE(t.eof());
    // The open table's own connection: no syncing, the journal in memory.
    auto connection = detail::Connection::open(QDir(temp).filePath("TMPCONT.DBF"));
    // SQLite keeps this setting with the connection and not in the file, so it must be read on one
    // the store has set up. 0 is OFF: a crash may lose the table, which matters little for one
    // that is made afresh.
    EXPECT_EQ(detail::queryInt(connection->db(), "PRAGMA synchronous"), 0);
    detail::Statement journal(connection->db(), "PRAGMA journal_mode");
    ASSERT_TRUE(journal.step());
    EXPECT_EQ(journal.text(0), "memory");
}

TEST_F(StoreTest, DataTablesAreDurable)
{
    createTable(folder(), customers());
    Table t = Table::open(folder(), "TVKCUST");
    auto connection = detail::Connection::open(QDir(folder()).filePath("TVKCUST.DBF"));
    // 2 is FULL: SQLite waits for the disk at each commit. The "delete" journal below is a file
    // that lets an interrupted change be rolled back, which one in memory could not do after a
    // crash.
    EXPECT_EQ(detail::queryInt(connection->db(), "PRAGMA synchronous"), 2);
    detail::Statement journal(connection->db(), "PRAGMA journal_mode");
    ASSERT_TRUE(journal.step());
    EXPECT_EQ(journal.text(0), "delete");
}

TEST_F(StoreTest, RegistryKeepsTheProgramsOpenTablesByAlias)
{
    createTable(folder(), customers());
    // The registry belongs to the program and not to this test, so all that is opened here is
    // closed again at the end.
    Registry& registry = tables();
    Table& cust = registry.open(folder(), "TVKCUST");
    // With no alias given, the table's name is used, so a second opening of the same table needs
    // an alias of its own.
    Table& again = registry.open(folder(), "TVKCUST", "OTHERCUST");
    // Aliases are found whatever their case. find() answers null for an unknown one, while get()
    // throws, so get() suits callers that cannot go on without the table.
    EXPECT_EQ(registry.find("tvkcust"), &cust);
    EXPECT_EQ(&registry.get("OTHERCUST"), &again);
    EXPECT_EQ(failureNumber([&] { registry.open(folder(), "TVKCUST"); }), tarvik::errors::AliasInUse);

    // Two aliases of one file see each other's writes at once.
    cust.append({{"CODE", "C1"}});
    // The second handle keeps its own cursor, so it has to move before it stands on the row the
    // first one added.
    again.bottom();
    EXPECT_EQ(again.text("CODE").trimmed(), "C1");

    registry.close("OTHERCUST");
    EXPECT_EQ(registry.find("OTHERCUST"), nullptr);
    EXPECT_EQ(failureNumber([&] { registry.get("OTHERCUST"); }), tarvik::errors::TableNotOpen);
    registry.closeAll();
    EXPECT_TRUE(registry.aliases().isEmpty());
}

}  // namespace
