/*
 * Turns a Layout into the SQL that creates, walks, counts and rebuilds its table, and stores that
 * layout in tables of the same file. Names enter the SQL as text, so a layout has to pass
 * checkLayout() first; reading, creating and rebuilding call it themselves. Rows are ordered by
 * record number, or by a tag's key with the record number settling ties, and the key's text is
 * made in one place so that indexes and queries agree. Creating a file and rebuilding a table run
 * in a WriteScope, so rows, indexes, kept count and layout change together.
 */
#include "store/schema.h"

#include "store/failure.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>

namespace store::detail {

namespace {

QByteArray number(qint64 n) { return QByteArray::number(n); }

[[noreturn]] void invalid(const QString& what, const QString& details)
{
    throw tarvik::Failure(tarvik::errors::StoreFailure, what, details);
}

char typeLetter(FieldType type)
{
    switch (type) {
    case FieldType::Character:
        return 'C';
    case FieldType::Numeric:
        return 'N';
    case FieldType::Date:
        return 'D';
    case FieldType::Logical:
        return 'L';
    case FieldType::Memo:
        return 'M';
    case FieldType::Picture:
        return 'G';
    }
    return 'C';
}

// Reverses typeLetter(). An empty or unknown letter reads as Character instead of failing; the
// width stored with it must then still pass checkLayout().
FieldType typeOfLetter(const QString& letter)
{
    switch (letter.isEmpty() ? 'C' : letter.at(0).toLatin1()) {
    case 'N':
        return FieldType::Numeric;
    case 'D':
        return FieldType::Date;
    case 'L':
        return FieldType::Logical;
    case 'M':
        return FieldType::Memo;
    case 'G':
        return FieldType::Picture;
    default:
        return FieldType::Character;
    }
}

// The defaults are the blank value of each type, which is what a new field gets when a table is
// rebuilt. Keys are made by joining columns: a NULL would make the whole key NULL, and a short
// default would shift the parts after it. C(3) therefore defaults to three blanks.
QByteArray columnDefinition(const Field& field)
{
    const QByteArray name = quoted(field.name);
    switch (field.type) {
    case FieldType::Character:
        return name + " TEXT NOT NULL DEFAULT '" + QByteArray(field.width, ' ') + "'";
    case FieldType::Numeric:
        return name + " REAL NOT NULL DEFAULT 0";
    case FieldType::Date:
        return name + " TEXT NOT NULL DEFAULT '        '";
    case FieldType::Logical:
        return name + " INTEGER NOT NULL DEFAULT 0";
    case FieldType::Memo:
        return name + " TEXT NOT NULL DEFAULT ''";
    case FieldType::Picture:
        return name + " BLOB NOT NULL DEFAULT x''";
    }
    return name;
}

QByteArray createTableSql(const Layout& layout, const QString& tableName, const QByteArray& schema)
{
    // An INTEGER PRIMARY KEY is SQLite's own row number, which its indexes carry behind the key.
    // That is why ties in a key can be read in record order straight from the index.
    QByteArray sql = "CREATE TABLE " + tableRef(schema, tableName) + " (" + recnoColumn + " INTEGER PRIMARY KEY";
    for (const Field& field : layout.fields)
        sql += ", " + columnDefinition(field);
    sql += ", " + QByteArray(deletedColumn) + " INTEGER NOT NULL DEFAULT 0)";
    return sql;
}

// The value copied into `to` from the old field of the same name.
QByteArray copyExpression(const Field& from, const Field& to)
{
    const QByteArray name = quoted(from.name);
    // Pads by the full new width and then cuts. From width 3 to 5, 'AB ' becomes eight characters,
    // of which the first five are 'AB' and three blanks; from 5 to 3, 'ABCDE' becomes 'ABC'. Other
    // types, and an unchanged width, are copied as they are.
    if (to.type == FieldType::Character && to.width != from.width)
        return "substr(" + name + " || '" + QByteArray(to.width, ' ') + "', 1, " + number(to.width) + ")";
    return name;
}

}  // namespace

// Other code here leans on what the pattern shuts out: a double quote, which quoted() does not
// escape, and a plus sign, which joins the fields of a stored tag key. A leading underscore is
// refused too, so a table cannot take the name of _COUNTS, _TABLES or _REBUILD. SQLite keeps names
// beginning with sqlite_ for itself.
void checkName(const QString& name, const char* what)
{
    static const QRegularExpression pattern(QStringLiteral("^[A-Za-z][A-Za-z0-9_]{0,127}$"));
    if (!pattern.match(name).hasMatch() || name.startsWith(QLatin1StringView("sqlite_"), Qt::CaseInsensitive))
        invalid(QStringLiteral("Invalid %1 name.").arg(QLatin1StringView(what)), name);
}

void checkLayout(const Layout& layout)
{
    checkName(layout.table, "table");
    if (layout.fields.isEmpty())
        invalid(QStringLiteral("A table needs at least one field."), layout.table);
    // Duplicates are compared in upper case because SQLite treats column names that differ in case
    // as the same column.
    QSet<QString> names;
    for (const Field& field : layout.fields) {
        checkName(field.name, "field");
        if (names.contains(field.name.toUpper()))
            invalid(QStringLiteral("Field name is a duplicate."), field.name);
        names.insert(field.name.toUpper());
        const bool sized = field.type == FieldType::Character || field.type == FieldType::Numeric;
        if (sized && (field.width < 1 || field.width > 254))
            invalid(QStringLiteral("Invalid field width."), field.name);
        // Numbers are stored as binary doubles, which keep 15 significant digits exactly: a wider
        // field would lose digits without a word.
        const int digits = field.width - (field.decimals > 0 ? 1 : 0);
        // The point takes one character of the width but is no digit: N(16,2) has 15 digits and
        // passes, N(16,0) has 16 and is refused. Decimals must leave room for the point, so N(3,2)
        // passes and N(2,2) does not.
        if (field.type == FieldType::Numeric
            && (digits > maxNumericDigits || field.decimals < 0
                || (field.decimals > 0 && field.decimals >= field.width)))
            invalid(QStringLiteral("Invalid field width or decimals."), field.name);
    }
    QSet<QString> tags;
    for (const Tag& tag : layout.tags) {
        checkName(tag.name, "tag");
        if (tags.contains(tag.name.toUpper()))
            invalid(QStringLiteral("Tag name is a duplicate."), tag.name);
        tags.insert(tag.name.toUpper());
        if (tag.fields.isEmpty())
            invalid(QStringLiteral("A tag needs at least one field."), tag.name);
        for (const QString& name : tag.fields) {
            const Field* field = layout.field(name);
            if (!field)
                throw tarvik::Failure(tarvik::errors::FieldNotFound,
                                      QStringLiteral("Variable '%1' is not found.").arg(name), tag.name);
            // A key is compared as one joined text, which sorts properly when its parts have fixed
            // widths. Numbers turned into text would vary in length and sort 10 before 9.
            if (field->type != FieldType::Character && field->type != FieldType::Date)
                invalid(QStringLiteral("A tag key takes character and date fields only."), tag.name + u'.' + name);
        }
    }
}

// Does no escaping: the name must have passed checkName().
QByteArray quoted(const QString& name) { return '"' + name.toUtf8() + '"'; }

QByteArray tableRef(const QByteArray& schema, const QString& table)
{
    return schema == "main" ? quoted(table) : schema + '.' + quoted(table);
}

// Joins the key fields with || in tag order, so fields A and B give "A"||"B". SQLite uses an index
// on an expression when the query holds the same expression, so index and queries must both take
// it from here. The field's spelling in the layout is preferred to the tag's for that reason.
QByteArray keyExpression(const Layout& layout, const Tag& tag)
{
    QByteArray sql;
    for (const QString& name : tag.fields) {
        const Field* field = layout.field(name);
        if (!sql.isEmpty())
            sql += "||";
        sql += quoted(field ? field->name : name);
    }
    return sql;
}

QByteArray indexName(const Layout& layout, const Tag& tag)
{
    // Tables and indexes share one name space in SQLite, and some tags carry their table's name.
    if (tag.name.compare(layout.table, Qt::CaseInsensitive) == 0)
        return quoted(tag.name + QStringLiteral("_TAG"));
    return quoted(tag.name);
}

QByteArray indexRef(const QByteArray& schema, const Layout& layout, const Tag& tag)
{
    return schema == "main" ? indexName(layout, tag) : schema + '.' + indexName(layout, tag);
}

// SQLite wants the schema on the index name and none on the table after ON. The index is partial,
// so a query can use it when its own WHERE implies the same condition; visibleRows() supplies it.
// DESC applies to the whole joined key, not to its last field.
QByteArray createIndexSql(const Layout& layout, const Tag& tag, const QByteArray& schema)
{
    // Marked rows are left out of every index: no seek or step ever meets them.
    return "CREATE INDEX " + indexRef(schema, layout, tag) + " ON " + quoted(layout.table) + " ("
           + keyExpression(layout, tag) + (tag.descending ? " DESC" : "") + ") WHERE " + deletedColumn + " = 0";
}

namespace {

// The rows a query may meet: not marked, and within the key range when there is one.
QByteArray visibleRows(const Layout& layout, const Tag* tag, const QByteArray& schema, bool ranged)
{
    // The text ends inside a WHERE clause, so callers extend it with " AND ...". The key range
    // includes ?4 and excludes ?5, and is ignored without a tag, as there is no key to compare.
    QByteArray from = " FROM " + tableRef(schema, layout.table) + " WHERE " + deletedColumn + " = 0";
    if (ranged && tag) {
        const QByteArray key = keyExpression(layout, *tag);
        from += " AND " + key + " >= ?4 AND " + key + " < ?5";
    }
    return from;
}

}  // namespace

// Builds the statements that find one row by its place in the order. ?1 is a key and ?2 a record
// number, the two parts of a position. The row queries answer a record number and a key.
OrderSql orderSql(const Layout& layout, const Tag* tag, const QByteArray& schema, bool ranged)
{
    const QByteArray from = visibleRows(layout, tag, schema, ranged);
    const QByteArray recno = recnoColumn;
    OrderSql q;
    if (!tag) {
        // NULL fills the key's column, so results have the same shape with or without a tag.
        const QByteArray select = "SELECT " + recno + ", NULL" + from;
        q.top = select + " ORDER BY " + recno + " LIMIT 1";
        q.bottom = select + " ORDER BY " + recno + " DESC LIMIT 1";
        q.next = select + " AND " + recno + " > ?2 ORDER BY " + recno + " LIMIT 1";
        q.previous = select + " AND " + recno + " < ?2 ORDER BY " + recno + " DESC LIMIT 1";
        return q;
    }
    const QByteArray key = keyExpression(layout, *tag);
    const QByteArray select = "SELECT " + recno + ", " + key + from;
    // In the order's own direction and against it; ties always by record number.
    const QByteArray forward = tag->descending ? " DESC" : "";
    const QByteArray backward = tag->descending ? "" : " DESC";
    const QByteArray later = tag->descending ? " < " : " > ";
    const QByteArray earlier = tag->descending ? " > " : " < ";
    // The second search runs only when the first finds nothing; one statement is one read of
    // the file's lock instead of two.
    auto either = [](const QByteArray& first, const QByteArray& second) {
        // SQLite allows no ORDER BY or LIMIT on an inner part of a UNION, so each search is
        // wrapped in a subquery of its own. The outer LIMIT stops after the first row found.
        return "SELECT * FROM (" + first + ") UNION ALL SELECT * FROM (" + second + ") LIMIT 1";
    };
    // Leaves out the test for marked rows and the key range, so the key of a row outside the
    // visible set can still be read.
    q.keyOf = "SELECT " + key + " FROM " + tableRef(schema, layout.table) + " WHERE " + recno + " = ?2";
    q.top = select + " ORDER BY " + key + forward + ", " + recno + " LIMIT 1";
    q.bottom = select + " ORDER BY " + key + backward + ", " + recno + " DESC LIMIT 1";
    // Take the rows A:1, A:4 and B:2, written key:record. From A:1 the first search finds A:4.
    // From A:4 it finds nothing, and the second takes the lowest record of the next key, B:2. A
    // single test on the record number would miss B:2, since 2 is below 4.
    q.next = either(select + " AND " + key + " = ?1 AND " + recno + " > ?2 ORDER BY " + recno + " LIMIT 1",
                    select + " AND " + key + later + "?1 ORDER BY " + key + forward + ", " + recno + " LIMIT 1");
    q.previous =
        either(select + " AND " + key + " = ?1 AND " + recno + " < ?2 ORDER BY " + recno + " DESC LIMIT 1",
               select + " AND " + key + earlier + "?1 ORDER BY " + key + backward + ", " + recno + " DESC LIMIT 1");
    // Ascending: the first key at or above the value. Descending: the first key below the
    // smallest text above every key with that beginning.
    q.seek = select + " AND " + key + (tag->descending ? " < ?1" : " >= ?1") + " ORDER BY " + key + forward + ", "
             + recno + " LIMIT 1";
    return q;
}

// Builds the statements that count rows around a position or jump a number of rows. In the capped
// counts ?3 is the most rows to count, and in the jumps it is the number to skip. Both build on
// the same visible rows as orderSql(), so counts and steps agree on which rows exist.
PositionSql positionSql(const Layout& layout, const Tag* tag, const QByteArray& schema, bool ranged)
{
    const OrderSql order = orderSql(layout, tag, schema, ranged);
    const QByteArray from = visibleRows(layout, tag, schema, ranged);
    const QByteArray recno = recnoColumn;
    // Each part is a limited subquery, so a count near one end stops early; a key test on its own
    // (never a row-value comparison) keeps each part an index range.
    auto counted = [&](const QByteArray& where) {
        return "(SELECT count(*) FROM (SELECT 1" + from + " AND " + where + " LIMIT ?3))";
    };
    PositionSql q;
    // The row queries end in "LIMIT 1"; an offset picks the row so many places on.
    q.fromTop = order.top + " OFFSET ?3";
    q.fromBottom = order.bottom + " OFFSET ?3";
    q.rows = "SELECT (SELECT count(*) FROM (SELECT 1" + from + " LIMIT ?3))";
    if (!tag) {
        q.before = "SELECT " + counted(recno + " < ?2");
        q.after = "SELECT " + counted(recno + " > ?2");
        q.laterRow =
            "SELECT " + recno + ", NULL" + from + " AND " + recno + " >= ?2 ORDER BY " + recno + " LIMIT 1 OFFSET ?3";
        // Without a tag the whole table acts as a single key: all rows between two places lie in
        // this one range, and the statements for further keys are not filled in.
        q.betweenInKey = "SELECT count(*)" + from + " AND " + recno + " >= ?2 AND " + recno + " < ?4";
        return q;
    }
    const QByteArray key = keyExpression(layout, *tag);
    const QByteArray earlier = tag->descending ? " > " : " < ";
    const QByteArray later = tag->descending ? " < " : " > ";
    const QByteArray forward = tag->descending ? " DESC, " : ", ";
    // Adds the rows of earlier keys to the lower records of the same key. For A:1, A:4 and B:2,
    // the place A:4 has 0 + 1 rows before it and 1 + 0 after it. The cap holds for each part on
    // its own, so the sum can reach twice ?3.
    q.before = "SELECT " + counted(key + earlier + "?1") + " + " + counted(key + " = ?1 AND " + recno + " < ?2");
    q.after = "SELECT " + counted(key + later + "?1") + " + " + counted(key + " = ?1 AND " + recno + " > ?2");
    // The starting row itself counts here, and offset 0 in sameKeyRow is that row when it is
    // visible.
    q.sameKeyCount = "SELECT " + counted(key + " = ?1 AND " + recno + " >= ?2");
    q.sameKeyRow = "SELECT " + recno + ", " + key + from + " AND " + key + " = ?1 AND " + recno + " >= ?2 ORDER BY "
                   + recno + " LIMIT 1 OFFSET ?3";
    // Starts at the first row of the following key, whereas its form without a tag starts at the
    // given record. A jump past the current key must take off the rows left in that key first.
    q.laterRow = "SELECT " + recno + ", " + key + from + " AND " + key + later + "?1 ORDER BY " + key + forward + recno
                 + " LIMIT 1 OFFSET ?3";
    q.betweenInKey = "SELECT count(*)" + from + " AND " + key + " = ?1 AND " + recno + " >= ?2 AND " + recno + " < ?4";
    // Counts the rest of the starting key, the whole keys between, and the head of the ending key.
    // From A:4 to C:5 over A:1, A:4, B:2, C:3, C:5 that is 1 + 1 + 1 = 3: the start is included,
    // the end is not. The keys must differ, as equal ones would be counted from both sides;
    // betweenInKey serves that case.
    q.betweenKeys = "SELECT (SELECT count(*)" + from + " AND " + key + " = ?1 AND " + recno
                    + " >= ?2) + (SELECT count(*)" + from + " AND " + key + later + "?1 AND " + key + earlier
                    + "?3) + (SELECT count(*)" + from + " AND " + key + " = ?3 AND " + recno + " < ?4)";
    return q;
}

namespace {

// What a walk reads: (record number, key, every field) of the rows it may meet.
QByteArray walkedRows(const Layout& layout, const Tag* tag, const QByteArray& schema, bool ranged)
{
    // Record number and key always fill the first two columns, so the layout's field i is in
    // column i + 2, counted from 0.
    QByteArray sql =
        "SELECT " + QByteArray(recnoColumn) + ", " + (tag ? keyExpression(layout, *tag) : QByteArray("NULL"));
    for (const Field& field : layout.fields)
        sql += ", " + quoted(field.name);
    return sql + visibleRows(layout, tag, schema, ranged);
}

}  // namespace

QByteArray scanSql(const Layout& layout, const Tag* tag, bool fromTop, const QByteArray& schema, bool ranged)
{
    const QByteArray recno = recnoColumn;
    const QByteArray key = tag ? keyExpression(layout, *tag) : QByteArray("NULL");
    QByteArray sql = walkedRows(layout, tag, schema, ranged);
    // With a tag the start is set by key alone, so a walk begun at A:4 also delivers A:1. Without
    // a tag it begins at the record number, that row included. Descending order turns the
    // comparison round, because later keys are the smaller ones.
    if (!fromTop)
        sql += tag ? " AND " + key + (tag->descending ? " <= ?1" : " >= ?1") : " AND " + recno + " >= ?2";
    sql += " ORDER BY " + (tag ? key + (tag->descending ? " DESC, " : ", ") : QByteArray()) + recno;
    return sql;
}

QByteArray scanBackSql(const Layout& layout, const Tag* tag, const QByteArray& schema, bool ranged)
{
    const QByteArray recno = recnoColumn;
    const QByteArray select = walkedRows(layout, tag, schema, ranged);
    if (!tag)
        return select + " AND " + recno + " < ?2 ORDER BY " + recno + " DESC";
    // The starting key's earlier records, then the earlier keys: two index ranges, never a scan
    // over the rows of one key that lie after the start.
    const QByteArray key = keyExpression(layout, *tag);
    const QByteArray earlier = tag->descending ? " > " : " < ";
    const QByteArray backward = tag->descending ? "" : " DESC";
    // The starting row is left out. From B:6 over A:1, A:4, B:2, B:6 the first part gives B:2 and
    // the second A:4, then A:1. Nothing sorts the joined result again, so the two parts must stay
    // in this order.
    return "SELECT * FROM (" + select + " AND " + key + " = ?1 AND " + recno + " < ?2 ORDER BY " + recno
           + " DESC) UNION ALL SELECT * FROM (" + select + " AND " + key + earlier + "?1 ORDER BY " + key + backward
           + ", " + recno + " DESC)";
}

namespace {

constexpr const char* countsTable = "\"_COUNTS\"";
// The triggers of the kept count, by name, with the change each makes to it.
struct CountTrigger {
    const char* name;
    const char* event;
    const char* visible;
};
// A comparison is 1 or 0 in SQLite, so it can be added directly. Marking a row for deletion gives
// 0 - 1 = -1, taking the mark off gives 1 - 0 = +1, and editing a field of a visible row gives 1 -
// 1 = 0.
constexpr CountTrigger countTriggers[] = {
    {"_COUNTS_INSERT", "INSERT", "+ (NEW.\"_DELETED\" = 0)"},
    {"_COUNTS_DELETE", "DELETE", "- (OLD.\"_DELETED\" = 0)"},
    {"_COUNTS_UPDATE", "UPDATE", "+ (NEW.\"_DELETED\" = 0) - (OLD.\"_DELETED\" = 0)"},
};

}  // namespace

bool keepsCount(Connection& connection, const QByteArray& schema, const QString& table)
{
    Statement present(connection.db(),
                      "SELECT count(*) FROM " + schema
                          + ".sqlite_master WHERE (type = 'trigger' AND tbl_name = ?1 COLLATE NOCASE AND name IN "
                            "('_COUNTS_INSERT', '_COUNTS_DELETE', '_COUNTS_UPDATE')) OR (type = 'table' AND name = "
                            "'_COUNTS')");
    // The three triggers on this table and the _COUNTS table make 4. With fewer the answer is no,
    // and the query below, which would fail without the table, is not run.
    if (present.bindText(1, table.toUtf8()).single() != 4)
        return false;
    // One row, or the count is not what the triggers keep.
    return queryInt(connection.db(), "SELECT count(*) FROM " + schema + "." + countsTable) == 1;
}

void keepCount(Connection& connection, const QByteArray& schema, const QString& table)
{
    const QByteArray counts = schema + "." + countsTable;
    connection.exec("CREATE TABLE IF NOT EXISTS " + counts
                    + " (\"VISIBLE\" INTEGER NOT NULL, \"CHANGES\" INTEGER NOT NULL)");
    // The change number goes on from the old one, so someone who remembers 41 finds 42 after a
    // recount even when the number of visible rows is the same. _COUNTS is a table of its own and
    // so outlives the dropped table in a rebuild.
    const std::int64_t changes = queryInt(connection.db(), "SELECT max(\"CHANGES\") FROM " + counts);
    connection.exec("DELETE FROM " + counts + "; INSERT INTO " + counts + " SELECT count(*), " + number(changes + 1)
                    + " FROM " + tableRef(schema, table) + " WHERE " + deletedColumn + " = 0");
    // Dropping each trigger first lets this run again on a table that already has them; two sets
    // would count each change twice.
    for (const CountTrigger& trigger : countTriggers) {
        const QByteArray name = schema + ".\"" + trigger.name + '"';
        // A trigger names its table and the counts without a schema: both lie in its own file.
        connection.exec("DROP TRIGGER IF EXISTS " + name + "; CREATE TRIGGER " + name + " AFTER " + trigger.event
                        + " ON " + quoted(table) + " BEGIN UPDATE " + countsTable + " SET \"VISIBLE\" = \"VISIBLE\" "
                        + trigger.visible + ", \"CHANGES\" = \"CHANGES\" + 1; END");
    }
}

QByteArray keptCountSql(const QByteArray& schema)
{
    return "SELECT \"VISIBLE\", \"CHANGES\" FROM " + schema + "." + countsTable;
}

// Upper case in both names makes spellings that differ in case lead to one file and one lock, even
// on a file system that tells case apart.
QString tableFileName(const QString& table) { return table.toUpper() + QStringLiteral(".DBF"); }
QString tableLockName(const QString& table) { return table.toUpper() + QStringLiteral(".LCK"); }

void createLayoutTables(Connection& connection, const QByteArray& schema)
{
    // Fails when the layout tables already exist, so it suits a new file. POSITION in _TABLES is
    // given by SQLite on insertion, which makes it the order of listing. NOCASE on the table names
    // lets the other functions look them up in any case.
    connection.exec(
        "CREATE TABLE " + schema
        + ".\"_TABLES\" (\"POSITION\" INTEGER PRIMARY KEY, "
          "\"NAME\" TEXT NOT NULL UNIQUE COLLATE NOCASE, \"SCRATCH\" INTEGER NOT NULL DEFAULT 0);"
          "CREATE TABLE "
        + schema
        + ".\"_FIELDS\" (\"TABLENAME\" TEXT NOT NULL COLLATE NOCASE, "
          "\"POSITION\" INTEGER NOT NULL, \"NAME\" TEXT NOT NULL, \"TYPE\" TEXT NOT NULL, "
          "\"WIDTH\" INTEGER NOT NULL, \"DECIMALS\" INTEGER NOT NULL, PRIMARY KEY (\"TABLENAME\", \"POSITION\"));"
          "CREATE TABLE "
        + schema
        + ".\"_TAGS\" (\"TABLENAME\" TEXT NOT NULL COLLATE NOCASE, "
          "\"POSITION\" INTEGER NOT NULL, \"NAME\" TEXT NOT NULL, \"KEY\" TEXT NOT NULL, "
          "\"DESCENDING\" INTEGER NOT NULL, PRIMARY KEY (\"TABLENAME\", \"POSITION\"));");
}

// Replaces the stored fields and tags of one table. A table already listed keeps its row in
// _TABLES, and with it its position and scratch flag. Between the deletes and the last insert the
// layout is incomplete, so callers run this inside a write transaction.
void writeLayout(Connection& connection, const QByteArray& schema, const Layout& layout, bool scratch)
{
    sqlite3* db = connection.db();
    const QByteArray table = layout.table.toUtf8();
    Statement list(db, "INSERT INTO " + schema
                           + ".\"_TABLES\" (\"NAME\", \"SCRATCH\") SELECT ?1, ?2 WHERE NOT EXISTS "
                             "(SELECT 1 FROM "
                           + schema + ".\"_TABLES\" WHERE \"NAME\" = ?1)");
    list.bindText(1, table).bind(2, std::int64_t(scratch)).run();
    Statement clearFields(db, "DELETE FROM " + schema + ".\"_FIELDS\" WHERE \"TABLENAME\" = ?1");
    clearFields.bindText(1, table).run();
    Statement clearTags(db, "DELETE FROM " + schema + ".\"_TAGS\" WHERE \"TABLENAME\" = ?1");
    clearTags.bindText(1, table).run();

    Statement field(db, "INSERT INTO " + schema + ".\"_FIELDS\" VALUES (?1, ?2, ?3, ?4, ?5, ?6)");
    for (qsizetype i = 0; i < layout.fields.size(); ++i) {
        const Field& f = layout.fields[i];
        field.bindText(1, table).bind(2, std::int64_t(i + 1)).bindText(3, f.name.toUtf8());
        field.bindText(4, QByteArray(1, typeLetter(f.type))).bind(5, std::int64_t(f.width));
        field.bind(6, std::int64_t(f.decimals)).run();
    }
    Statement tag(db, "INSERT INTO " + schema + ".\"_TAGS\" VALUES (?1, ?2, ?3, ?4, ?5)");
    for (qsizetype i = 0; i < layout.tags.size(); ++i) {
        const Tag& t = layout.tags[i];
        tag.bindText(1, table).bind(2, std::int64_t(i + 1)).bindText(3, t.name.toUtf8());
        // Key fields A and B are stored as A+B, which readLayout() splits at the plus sign.
        tag.bindText(4, t.fields.join(u'+').toUtf8()).bind(5, std::int64_t(t.descending)).run();
    }
}

void removeLayout(Connection& connection, const QByteArray& schema, const QString& table)
{
    // Each text stops at the column to compare, and the " = ?1" added below completes the
    // condition.
    for (const char* meta :
         {"\"_TABLES\" WHERE \"NAME\"", "\"_FIELDS\" WHERE \"TABLENAME\"", "\"_TAGS\" WHERE \"TABLENAME\""}) {
        Statement remove(connection.db(), "DELETE FROM " + schema + "." + meta + " = ?1");
        remove.bindText(1, table.toUtf8()).run();
    }
}

Layout readLayout(Connection& connection, const QByteArray& schema, const QString& table)
{
    sqlite3* db = connection.db();
    Statement name(db, "SELECT \"NAME\" FROM " + schema + ".\"_TABLES\" WHERE \"NAME\" = ?1");
    name.bindText(1, table.toUtf8());
    if (!name.step())
        throw tarvik::Failure(tarvik::errors::FileNotFound, QStringLiteral("Table '%1' is not in the file.").arg(table),
                              connection.path());
    Layout layout;
    // Takes the stored spelling, which may differ in case from the name asked for.
    layout.table = name.text(0);
    // A statement left in mid-result would keep its read of the file open, so it is reset once its
    // row has been taken.
    name.reset();

    Statement fields(db, "SELECT \"NAME\", \"TYPE\", \"WIDTH\", \"DECIMALS\" FROM " + schema
                             + ".\"_FIELDS\" WHERE \"TABLENAME\" = ?1 ORDER BY \"POSITION\"");
    fields.bindText(1, table.toUtf8());
    while (fields.step())
        layout.fields.append(
            {fields.text(0), typeOfLetter(fields.text(1)), int(fields.int64(2)), int(fields.int64(3))});
    fields.reset();

    Statement tags(db, "SELECT \"NAME\", \"KEY\", \"DESCENDING\" FROM " + schema
                           + ".\"_TAGS\" WHERE \"TABLENAME\" = ?1 ORDER BY \"POSITION\"");
    tags.bindText(1, table.toUtf8());
    while (tags.step())
        layout.tags.append({tags.text(0), tags.text(1).split(u'+'), tags.int64(2) != 0});
    tags.reset();
    // The names become SQL: a file is trusted no more than a caller.
    checkLayout(layout);
    return layout;
}

bool isListed(Connection& connection, const QByteArray& schema, const QString& table)
{
    Statement listed(connection.db(), "SELECT count(*) FROM " + schema + ".\"_TABLES\" WHERE \"NAME\" = ?1");
    return listed.bindText(1, table.toUtf8()).single() > 0;
}

bool isScratch(Connection& connection)
{
    // One scratch table is enough to make the whole file a scratch file.
    return queryInt(connection.db(), "SELECT max(\"SCRATCH\") FROM main.\"_TABLES\"") != 0;
}

QStringList listedTables(Connection& connection, const QByteArray& schema)
{
    Statement names(connection.db(), "SELECT \"NAME\" FROM " + schema + ".\"_TABLES\" ORDER BY \"POSITION\"");
    QStringList result;
    while (names.step())
        result.append(names.text(0));
    names.reset();
    return result;
}

QString recordedContainer(Connection& connection, const QByteArray& schema)
{
    // A SELECT from a table that does not exist fails when it is prepared, so its presence is
    // looked up first. An empty answer means the file records no container.
    if (queryInt(connection.db(), "SELECT count(*) FROM " + schema + ".sqlite_master WHERE name = '_CONTAINER'") == 0)
        return {};
    Statement name(connection.db(), "SELECT \"NAME\" FROM " + schema + ".\"_CONTAINER\"");
    const QString container = name.step() ? name.text(0) : QString();
    name.reset();
    // It names a lock file beside the table: a file is trusted no more than a caller.
    if (!container.isEmpty())
        checkName(container, "container");
    return container;
}

void recordContainer(Connection& connection, const QByteArray& schema, const QString& container)
{
    checkName(container, "container");
    // Clearing the table before the insert leaves one row, which is all recordedContainer() reads.
    connection.exec("CREATE TABLE IF NOT EXISTS " + schema + ".\"_CONTAINER\" (\"NAME\" TEXT NOT NULL); DELETE FROM "
                    + schema + ".\"_CONTAINER\"");
    Statement insert(connection.db(), "INSERT INTO " + schema + ".\"_CONTAINER\" VALUES (?1)");
    insert.bindText(1, container.toUtf8()).run();
}

AttachedContainer::AttachedContainer(Connection& connection, const QString& containerPath) : connection_(connection)
{
    Statement attach(connection.db(), "ATTACH DATABASE ?1 AS \"container\"");
    attach.bindText(1, containerPath.toUtf8()).run();
}

AttachedContainer::~AttachedContainer()
{
    // The result is ignored, because a destructor must not throw. SQLite refuses to detach a
    // database that a transaction still uses, so a WriteScope over it has to end first.
    sqlite3_exec(connection_.db(), "DETACH DATABASE \"container\"", nullptr, nullptr, nullptr);
}

WriteScope::WriteScope(Connection& connection) : connection_(connection)
{
    endSharedRead(connection.db());
    // SQLite does not nest BEGIN, so a scope inside another becomes a savepoint. The counter gives
    // each its own name, and a rollback then reaches back to its own start and not to another
    // scope's.
    if (connection.inTransaction()) {
        static int counter = 0;
        savepoint_ = "\"SCOPE" + QByteArray::number(++counter) + '"';
        connection.exec("SAVEPOINT " + savepoint_);
    } else {
        // IMMEDIATE takes the write lock now, so a competing writer is met here and not halfway
        // through the changes.
        connection.exec("BEGIN IMMEDIATE");
    }
}

WriteScope::~WriteScope()
{
    if (!open_)
        return;
    if (savepoint_.isEmpty()) {
        connection_.rollback();
    } else {
        // ROLLBACK TO undoes the changes but leaves the savepoint in place; RELEASE takes it away.
        // The outer transaction goes on.
        const QByteArray sql = "ROLLBACK TO " + savepoint_ + "; RELEASE " + savepoint_;
        sqlite3_exec(connection_.db(), sql.constData(), nullptr, nullptr, nullptr);
    }
}

void WriteScope::commit()
{
    // For an inner scope this merges its changes into the outer one, which can still undo them.
    // The flag changes after the statement has succeeded, so a failed COMMIT is still rolled back
    // by the destructor.
    connection_.exec(savepoint_.isEmpty() ? QByteArray("COMMIT") : "RELEASE " + savepoint_);
    open_ = false;
}

// Expects a schema without layout tables and a transaction held by the caller, since a failure
// between these steps would leave a partial table. Indexes and triggers need the table, so it is
// made first. With a container schema, the same layout is written there as well.
void createTableIn(Connection& connection, const QByteArray& schema, const Layout& layout, bool scratch,
                   const QByteArray& containerSchema)
{
    checkLayout(layout);
    connection.exec(createTableSql(layout, layout.table, schema));
    for (const Tag& tag : layout.tags)
        connection.exec(createIndexSql(layout, tag, schema));
    keepCount(connection, schema, layout.table);
    createLayoutTables(connection, schema);
    writeLayout(connection, schema, layout, scratch);
    if (!containerSchema.isEmpty())
        writeLayout(connection, containerSchema, layout);
}

void createTableFile(const QString& path, const Layout& layout, bool scratch, const QString& containerPath)
{
    checkLayout(layout);
    // This test stands outside the try block: the handler removes the file at `path`, and must not
    // do so to one that was there before.
    if (QFile::exists(path))
        throw tarvik::Failure(tarvik::errors::FileExists, QStringLiteral("File already exists."), path);
    try {
        auto connection = Connection::open(path, true);
        if (scratch)
            connection->useScratchSettings();
        std::unique_ptr<AttachedContainer> container;
        if (!containerPath.isEmpty())
            container = std::make_unique<AttachedContainer>(*connection, containerPath);
        // Declared after the connection and the container, so it ends before them. On a failure
        // the changes are rolled back, the container is detached and the connection is let go
        // before the handler removes the file. The container's entry is undone by the same
        // rollback.
        WriteScope scope(*connection);
        createTableIn(*connection, "main", layout, scratch, container ? QByteArray("container") : QByteArray());
        if (container)
            recordContainer(*connection, "main", QFileInfo(containerPath).completeBaseName());
        scope.commit();
    } catch (...) {
        // A file left behind would make the table "exist".
        QFile::remove(path);
        throw;
    }
}

void rebuildTable(Connection& connection, const QByteArray& schema, const Layout& from, const Layout& to, bool pack,
                  const QByteArray& containerSchema)
{
    checkLayout(to);
    const QByteArray table = tableRef(schema, from.table);
    const QByteArray work = tableRef(schema, QStringLiteral("_REBUILD"));
    // Packing leaves out record number and mark, so SQLite numbers the kept rows afresh in their
    // old order: of records 1, 2 (marked) and 3, the last becomes 2. Otherwise both are copied and
    // record numbers stay as they are.
    QByteArray columns = pack ? QByteArray() : QByteArray(recnoColumn) + ", " + deletedColumn;
    QByteArray values = columns;
    for (const Field& field : to.fields) {
        const Field* old = from.field(field.name);
        if (!old)
            continue;  // a new field starts blank
        // Checked before the write begins, so a refusal leaves the file untouched.
        if (old->type != field.type)
            invalid(QStringLiteral("A field cannot change its type."), field.name);
        columns += (columns.isEmpty() ? "" : ", ") + quoted(field.name);
        values += (values.isEmpty() ? "" : ", ") + copyExpression(*old, field);
    }

    WriteScope scope(connection);
    connection.exec(createTableSql(to, QStringLiteral("_REBUILD"), schema));
    if (!columns.isEmpty())
        connection.exec("INSERT INTO " + work + " (" + columns + ") SELECT " + values + " FROM " + table
                        + (pack ? " WHERE " + QByteArray(deletedColumn) + " = 0" : QByteArray()) + " ORDER BY "
                        + recnoColumn);
    // SQLite does not enforce numeric widths, so changed fields are measured as they would be
    // written out. In N(5,2) the value 1234.5 becomes "1234.50", seven characters, and the rebuild
    // is refused. The old table still exists at this point, and leaving the scope removes the
    // copy.
    for (const Field& field : to.fields) {
        const Field* old = from.field(field.name);
        if (field.type != FieldType::Numeric || !old || (old->width == field.width && old->decimals == field.decimals))
            continue;
        const QByteArray tooWide = "SELECT count(*) FROM " + work + " WHERE length(printf('%." + number(field.decimals)
                                   + "f', " + quoted(field.name) + ")) > " + number(field.width);
        if (queryInt(connection.db(), tooWide) > 0)
            throw tarvik::Failure(tarvik::errors::NumericOverflow, QStringLiteral("Numeric overflow. Data was lost."),
                                  from.table + u'.' + field.name);
    }
    // The triggers of the kept count go with the old table; they are made again on the new one.
    connection.exec("DROP TABLE " + table);
    // The new table can take the name once the old one is dropped. Its indexes wait for the same
    // reason: their names are free when the old table's indexes have gone with it.
    connection.exec("ALTER TABLE " + work + " RENAME TO " + quoted(to.table));
    for (const Tag& tag : to.tags)
        connection.exec(createIndexSql(to, tag, schema));
    keepCount(connection, schema, to.table);
    // The stored layouts change in the same transaction as the rows, so a reader does not find new
    // columns under an old layout.
    writeLayout(connection, schema, to);
    if (!containerSchema.isEmpty())
        writeLayout(connection, containerSchema, to);
    scope.commit();
}

}  // namespace store::detail
