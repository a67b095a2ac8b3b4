/*
 * Checks whether a folder's files form a usable data set and answers with the first fault as text,
 * or nothing. dataSetFault() works outward: SQLite's integrity check on each file, then the
 * container and its layouts, then each table file against its own layout and the container's, and
 * last a reading pass through Database and Table. Failures raised by the helpers on the way become
 * answers too. settleJournals() is separate: it lets SQLite undo interrupted writes and names the
 * journals that remain.
 */
#include "store/filecheck.h"

#include "store/database.h"
#include "store/failure.h"
#include "store/schema.h"
#include "store/sqlite.h"
#include "store/table.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QRegularExpression>
#include <QSet>

#include <memory>

namespace store {

namespace {

using detail::Connection;
using detail::Statement;

struct Closer {
    void operator()(sqlite3* db) const { sqlite3_close_v2(db); }
};
using RawHandle = std::unique_ptr<sqlite3, Closer>;

// SQLite keeps retrying a locked file for this long, ten seconds, before the call reports it busy.
constexpr int busyMilliseconds = 10000;

// Collects the first column of each row in the query's order; a null bound means that the SQL has
// no parameter to fill.
QStringList namesOf(Connection& connection, const QByteArray& sql, const QString& bound = {})
{
    Statement statement(connection.db(), sql);
    if (!bound.isNull())
        statement.bindText(1, bound.toUtf8());
    QStringList names;
    while (statement.step())
        names << statement.text(0);
    statement.reset();
    return names;
}

// The declared type a field's column must have, in upper case because tableFault() compares it
// with upper(type). The switch has no default, so a compiler can warn when a field type is added
// and not handled here.
QString columnType(FieldType type)
{
    switch (type) {
    case FieldType::Numeric:
        return QStringLiteral("REAL");
    case FieldType::Logical:
        return QStringLiteral("INTEGER");
    case FieldType::Picture:
        return QStringLiteral("BLOB");
    case FieldType::Character:
    case FieldType::Date:
    case FieldType::Memo:
        break;
    }
    return QStringLiteral("TEXT");
}

// The table's columns and tags are those its layout names.
std::optional<QString> tableFault(Connection& connection, const Layout& layout, const QString& file)
{
    // These two columns belong to every table file but are not fields of a layout, so they are
    // added by hand.
    QMap<QString, QString> expected{{QStringLiteral("_RECNO"), QStringLiteral("INTEGER")},
                                    {QStringLiteral("_DELETED"), QStringLiteral("INTEGER")}};
    for (const Field& field : layout.fields)
        expected.insert(field.name.toUpper(), columnType(field.type));
    QMap<QString, QString> found;
    Statement columns(connection.db(), "SELECT upper(name), upper(type) FROM pragma_table_info(?1)");
    columns.bindText(1, layout.table.toUtf8());
    while (columns.step())
        found.insert(columns.text(0), columns.text(1));
    columns.reset();
    // Both maps are keyed by upper-case name, so column order does not matter, but a missing,
    // extra or differently typed column is a fault.
    if (found != expected)
        return QStringLiteral("%1: the table's columns are not those of its layout.").arg(file);
    for (const Tag& tag : layout.tags) {
        // sqlite_master holds the bare name and it is compared as a bound value, so quotes meant
        // for SQL text must go.
        const QString index = QString::fromUtf8(detail::indexName(layout, tag)).remove(u'"');
        Statement indexed(connection.db(),
                          "SELECT count(*) FROM sqlite_master WHERE type = 'index' AND name = ?1 AND tbl_name = ?2");
        if (indexed.bindText(1, index.toUtf8()).bindText(2, layout.table.toUtf8()).single() == 0)
            return QStringLiteral("%1: the tag %2 has no index.").arg(file, tag.name);
    }
    return std::nullopt;
}

// Opens every table as the program does and reads its first row in each order.
void readAsTheProgramDoes(const QString& folder, const QStringList& tables)
{
    // Opening the container is part of the test; a Failure raised here or in the loop is turned
    // into an answer by dataSetFault().
    const Database database = Database::open(folder);
    for (const QString& name : tables) {
        Table table = Table::open(folder, name);
        for (const Tag& tag : table.layout().tags) {
            table.setOrder(tag.name);
            table.top();
        }
        table.setOrder({});
        table.top();
        table.scatter();
    }
}

}  // namespace

std::optional<QString> fileFault(const QString& path)
{
    sqlite3* opened = nullptr;
    // Without the create flag a missing file is a fault and is not made. Opening does not yet read
    // the content, so a file that is no database shows up only in the statements below.
    const int rc = sqlite3_open_v2(QFile::encodeName(path).constData(), &opened, SQLITE_OPEN_READONLY, nullptr);
    // SQLite usually gives a handle even when opening fails; owning it at once closes it on each
    // return, after the message has been copied.
    const RawHandle db(opened);
    if (rc != SQLITE_OK)
        return QString::fromUtf8(opened ? sqlite3_errmsg(opened) : sqlite3_errstr(rc));
    sqlite3_busy_timeout(opened, busyMilliseconds);
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(opened, "PRAGMA integrity_check", -1, &statement, nullptr) != SQLITE_OK)
        return QString::fromUtf8(sqlite3_errmsg(opened));
    QString answer;
    // A sound file answers with the single row "ok"; otherwise the first row describes a problem,
    // and that one is enough.
    if (sqlite3_step(statement) == SQLITE_ROW)
        answer = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(statement, 0)));
    else
        answer = QString::fromUtf8(sqlite3_errmsg(opened));
    sqlite3_finalize(statement);
    if (answer != u"ok")
        return answer;
    return std::nullopt;
}

std::optional<QString> dataSetFault(const QString& folder, const QStringList& files)
{
    const QDir dir(folder);
    const QString containerFile = Database::fileName();
    if (!files.contains(containerFile))
        return QStringLiteral("It holds no %1.").arg(containerFile);
    for (const QString& file : files)
        if (const std::optional<QString> fault = fileFault(dir.filePath(file)))
            return QStringLiteral("%1: %2").arg(file, *fault);
    // Names what is being examined, so that a Failure caught below can be reported with its file.
    QString at = containerFile;
    try {
        QMap<QString, Layout> listed;
        {
            // Closed at the end of this block, before the table files are opened; only the layouts
            // are carried on.
            const std::shared_ptr<Connection> container = Connection::openSeparate(dir.filePath(containerFile));
            QStringList own = namesOf(*container, "SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY name");
            // The query sorts by name, so the list must stand in that order here; any further
            // table also disqualifies the file.
            if (own != QStringList{"_FIELDS", "_TABLES", "_TAGS"})
                return QStringLiteral("%1 is not a data set's container.").arg(containerFile);
            for (const QString& table : detail::listedTables(*container, "main"))
                listed.insert(table, detail::readLayout(*container, "main", table));
        }
        QStringList tables;
        for (const QString& file : files) {
            if (file == containerFile)
                continue;
            at = file;
            const QString table = QFileInfo(file).completeBaseName();
            // The name built back from the table must equal the file's: NOTES.TXT gives the table
            // NOTES, whose file would be NOTES.DBF, so it is refused.
            if (file != detail::tableFileName(table))
                return QStringLiteral("%1 is not a table file.").arg(file);
            detail::checkName(table, "table");
            const std::shared_ptr<Connection> connection = Connection::openSeparate(dir.filePath(file));
            // Asked first, so that the list of tables is read only where _TABLES exists; it must
            // then name this one table and no other.
            if (namesOf(*connection, "SELECT name FROM sqlite_master WHERE type = 'table' AND name = '_TABLES'")
                    .isEmpty()
                || detail::listedTables(*connection, "main") != QStringList{table})
                return QStringLiteral("%1 does not hold the table %2.").arg(file, table);
            const Layout layout = detail::readLayout(*connection, "main", table);
            if (const std::optional<QString> fault = tableFault(*connection, layout, file))
                return fault;
            const QString recorded = detail::recordedContainer(*connection, "main");
            // A listed table may record this container or none, and its layout must equal the
            // container's. An unlisted one passes only when it records none, as a table outside
            // any container.
            if (listed.contains(table)) {
                if (!recorded.isEmpty() && recorded != Database::dataSetName())
                    return QStringLiteral("%1 belongs to another container.").arg(file);
                if (listed.value(table) != layout)
                    return QStringLiteral("%1: its layout differs from the one %2 holds.").arg(file, containerFile);
            } else if (!recorded.isEmpty()) {
                return QStringLiteral("%1 is not listed in %2.").arg(file, containerFile);
            }
            tables << table;
        }
        // The opposite direction: the loop above saw only files that are there, so a listed table
        // without one is found here.
        for (const QString& table : listed.keys())
            if (!tables.contains(table))
                return QStringLiteral("The table %1 is missing.").arg(table);
        at = folder;
        // Comes last, when the connections used above are closed, and covers the unlisted tables
        // as well.
        readAsTheProgramDoes(folder, tables);
    } catch (const tarvik::Failure& failure) {
        // Details may be empty, hence the trimming. Exceptions of other types pass on to the
        // caller.
        return QStringLiteral("%1: %2 %3").arg(at, failure.nature(), failure.details()).trimmed();
    }
    return std::nullopt;
}

// Knows both kinds SQLite leaves: a file's own journal, as in TVKPM.DBF-journal, and the
// super-journal of a commit over several files, whose name ends in -mj and hex digits, as in
// Tarvik.DBC-mj0A1B.
bool isJournalName(const QString& name)
{
    static const QRegularExpression super(QStringLiteral("-mj[0-9A-Fa-f]+$"));
    return name.endsWith(QStringLiteral("-journal"), Qt::CaseInsensitive) || super.match(name).hasMatch();
}

QStringList settleJournals(const QString& folder, const QStringList& files)
{
    const QDir dir(folder);
    for (const QString& file : files) {
        if (!QFileInfo::exists(dir.filePath(file + QStringLiteral("-journal"))))
            continue;
        sqlite3* opened = nullptr;
        // Read-write, so that the first read may roll the journal back.
        const int rc =
            sqlite3_open_v2(QFile::encodeName(dir.filePath(file)).constData(), &opened, SQLITE_OPEN_READWRITE, nullptr);
        const RawHandle db(opened);
        if (rc == SQLITE_OK) {
            sqlite3_busy_timeout(opened, busyMilliseconds);
            // Opening alone touches nothing; a statement has to read the file before SQLite looks
            // at the journal. The result is ignored, since the folder listing below shows whether
            // it worked.
            sqlite3_exec(opened, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr);
        }
    }
    QStringList left;
    // Listed anew after the handles are closed, and over the whole folder, so journals of files
    // not in the given list are reported too.
    for (const QString& name : dir.entryList(QDir::Files | QDir::Hidden, QDir::Name))
        if (isJournalName(name))
            left << name;
    return left;
}

}  // namespace store
