#pragma once
// How a layout becomes SQL and back: names, column definitions, tag indexes, the layout rows kept
// in the container and in each table file, and the rebuild of a table for a layout change.
// SQL is only ever built from a layout's own (checked) names. Used only inside src/store.

#include "store/layout.h"
#include "store/sqlite.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace store::detail {

// Letters, digits and underscores, beginning with a letter: the only names that reach SQL.
void checkName(const QString& name, const char* what);
void checkLayout(const Layout& layout);

QByteArray quoted(const QString& name);
// A table's name in SQL. `schema` names the database of the connection that holds the table:
// "main" (the connection's own file, where the name stands alone) or an attached table file.
QByteArray tableRef(const QByteArray& schema, const QString& table);
// The fields of a tag concatenated at their stored widths ("CTYPE"||"REFNO"||"CODE"): a query uses
// the tag's index only when it names this very expression.
QByteArray keyExpression(const Layout& layout, const Tag& tag);
QByteArray indexName(const Layout& layout, const Tag& tag);
QByteArray indexRef(const QByteArray& schema, const Layout& layout, const Tag& tag);
QByteArray createIndexSql(const Layout& layout, const Tag& tag, const QByteArray& schema = "main");

// The queries of one order (tag, or record order when null). Each answers rows of (record
// number, key); ?1 binds a key, ?2 a record number. `ranged`: only the rows of a tag whose key
// lies from ?4 up to ?5 (a blob for ?5: no end), in these and the queries below. A step to the next row is two index
// searches in one statement (a later row of the same key, else the first row of the next key), never a row-value
// comparison: SQLite answers `(key, recno) > (?, ?)` by scanning the whole index. Record order has no key (keyOf stays
// empty).
struct OrderSql {
    QByteArray keyOf, top, bottom, next, previous, seek;
};
OrderSql orderSql(const Layout& layout, const Tag* tag, const QByteArray& schema = "main", bool ranged = false);
// Places in one order, counted over its index without reading rows: `before` and `after` count
// the visible rows before and after the row at (?1, ?2), stopping at ?3 (-1: no limit); `fromTop`
// and `fromBottom` answer (record number, key) of the row ?3 places from either end; `rows`
// counts the rows, up to ?3.
struct PositionSql {
    QByteArray before, after, fromTop, fromBottom, rows;
    // From a place in the order (?1 key, ?2 record number) on, for the sparse places of the order:
    // `sameKeyCount` counts the rows of that key from that record on (up to ?3), `sameKeyRow` and
    // `laterRow` answer the row ?3 places on among them and among the later keys (record order:
    // among the rows from that record on). `betweenInKey` and `betweenKeys` count the rows from
    // the place up to the row (?3 key, ?4 record number), that row left out.
    QByteArray sameKeyCount, sameKeyRow, laterRow, betweenInKey, betweenKeys;
};
PositionSql positionSql(const Layout& layout, const Tag* tag, const QByteArray& schema = "main", bool ranged = false);
// A walk: (record number, key, every field) from the top, or from the row at (?1, ?2) on, to the
// end of the order.
QByteArray scanSql(const Layout& layout, const Tag* tag, bool fromTop, const QByteArray& schema = "main",
                   bool ranged = false);
// The same columns from the row before (?1, ?2) back to the top of the order.
QByteArray scanBackSql(const Layout& layout, const Tag* tag, const QByteArray& schema = "main", bool ranged = false);

// The visible rows of a table and the changes to its rows, kept in its file (`_COUNTS`) by
// triggers on the table: every writer — another program, an older version of this one, a bare
// SQLite tool — keeps them in the same transaction as its write, so a crash rolls both back
// together. A file made before, or rebuilt by a program that dropped the triggers with the
// table, lacks them until keepCount() runs.
bool keepsCount(Connection& connection, const QByteArray& schema, const QString& table);
// Counts the rows once and (re)makes the triggers, inside the caller's transaction; the change
// count goes on from where it stood.
void keepCount(Connection& connection, const QByteArray& schema, const QString& table);
// Answers (visible rows, changes).
QByteArray keptCountSql(const QByteArray& schema);

QString tableFileName(const QString& table);  // TVKJOBS -> TVKJOBS.DBF
QString tableLockName(const QString& table);  // TVKJOBS -> TVKJOBS.LCK
inline constexpr const char* recnoColumn = "\"_RECNO\"";
inline constexpr const char* deletedColumn = "\"_DELETED\"";

// Layout rows. `schema` is "main" or "container" (the data set's container attached to a table
// file's connection, so that both change in one transaction).
void createLayoutTables(Connection& connection, const QByteArray& schema);
void writeLayout(Connection& connection, const QByteArray& schema, const Layout& layout, bool scratch = false);
void removeLayout(Connection& connection, const QByteArray& schema, const QString& table);
Layout readLayout(Connection& connection, const QByteArray& schema, const QString& table);
bool isListed(Connection& connection, const QByteArray& schema, const QString& table);
bool isScratch(Connection& connection);
QStringList listedTables(Connection& connection, const QByteArray& schema);

// The name of the container a table file was made in or taken into (the one-row _CONTAINER);
// empty when it records none: a free table, or one made before files recorded it.
QString recordedContainer(Connection& connection, const QByteArray& schema);
void recordContainer(Connection& connection, const QByteArray& schema, const QString& container);

// Attaches a data set's container to a table file's connection for its lifetime.
class AttachedContainer {
public:
    AttachedContainer(Connection& connection, const QString& containerPath);
    ~AttachedContainer();
    AttachedContainer(const AttachedContainer&) = delete;
    AttachedContainer& operator=(const AttachedContainer&) = delete;

private:
    Connection& connection_;
};

// All or nothing: a transaction, or a savepoint when the connection is inside one already (so an
// outer transaction is never ended here). Rolls back unless committed.
class WriteScope {
public:
    explicit WriteScope(Connection& connection);
    ~WriteScope();
    WriteScope(const WriteScope&) = delete;
    WriteScope& operator=(const WriteScope&) = delete;
    void commit();

private:
    Connection& connection_;
    QByteArray savepoint_;  // empty for a transaction of its own
    bool open_ = true;
};

// Makes a new table file holding the empty table, its tags and its layout; when containerPath is
// given, the container lists the table too, in the same transaction, and the file records it.
void createTableFile(const QString& path, const Layout& layout, bool scratch, const QString& containerPath = {});
// Makes the empty table, its tags and its layout rows in the empty database `schema`; with a
// containerSchema, that database lists the table too. Runs inside the caller's transaction.
void createTableIn(Connection& connection, const QByteArray& schema, const Layout& layout, bool scratch,
                   const QByteArray& containerSchema = {});

// Rebuilds the table of `from` (in database `schema`) as `to` all or nothing, copying each field of
// `to` from the field of the same name (character values cut or padded to the new width; a number
// that no longer fits refuses the whole change). Pack drops the marked rows and numbers the rest
// 1..n; otherwise record numbers and marks are kept. With a containerSchema, the container's copy
// of the layout changes with it.
void rebuildTable(Connection& connection, const QByteArray& schema, const Layout& from, const Layout& to, bool pack,
                  const QByteArray& containerSchema = {});

}  // namespace store::detail
