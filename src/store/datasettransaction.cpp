/*
 * Attaches each named table file to one connection on the container, begins a transaction across
 * them and passes that connection on to layouts, table creation and cursors. The constructor gives
 * each table an attached-database name, and later calls look it up in the same map, so a table not
 * named at the start is refused. Both ways out, commit() and the destructor, finish in end(),
 * which gives up the connection and clears away files that attaching made but nothing filled.
 */
#include "store/datasettransaction.h"

#include "store/failure.h"
#include "store/schema.h"
#include "store/sqlite.h"

#include <QDir>
#include <QFile>
#include <QMap>

namespace store {

struct DataSetTransaction::Impl {
    QString folder;
    QString container;  // its name
    std::shared_ptr<detail::Connection> connection;
    QMap<QString, QByteArray> schemas;  // upper-case table name -> its attached database
    QMap<QByteArray, QString> paths;  // attached database -> its file
    // Set between BEGIN and a COMMIT that worked; when COMMIT throws it stays set, so the
    // destructor still rolls back.
    bool open = false;

    QByteArray schemaOf(const QString& table) const
    {
        const auto it = schemas.constFind(table.toUpper());
        if (it == schemas.constEnd())
            throw tarvik::Failure(tarvik::errors::TableNotOpen,
                                  QStringLiteral("Table '%1' is not part of the transaction.").arg(table), folder);
        return *it;
    }

    bool holdsATable(const QByteArray& schema) const
    {
        return detail::queryInt(connection->db(),
                                "SELECT count(*) FROM " + schema + ".sqlite_master WHERE name = '_TABLES'")
               > 0;
    }

    // Attaching a missing file made it: one that holds no table must not stay, or the table would
    // seem to exist. Runs after the transaction, and never fails.
    void end() noexcept
    {
        // After a commit the destructor comes here a second time and finds the connection already
        // gone.
        if (!connection)
            return;
        QStringList empty;
        for (auto it = schemas.constBegin(); it != schemas.constEnd(); ++it) {
            try {
                if (!holdsATable(*it))
                    empty.append(paths.value(*it));
            } catch (...) {
                // Not a database at all: not ours to remove.
            }
        }
        // The tables were looked for through this connection, so it goes only now, and before the
        // files are removed.
        connection.reset();
        for (const QString& path : empty) {
            QFile::remove(path);
            QFile::remove(path + QStringLiteral("-journal"));
        }
    }
};

DataSetTransaction::DataSetTransaction(const Database& database, const QStringList& tables)
    : d(std::make_unique<Impl>())
{
    d->folder = database.folder();
    d->container = database.name();
    const QString container = QDir(d->folder).filePath(Database::fileName(database.name()));
    if (!database.isExclusive())
        throw tarvik::Failure(tarvik::errors::ExclusiveRequired, QStringLiteral("File must be opened exclusively."),
                              container);
    d->connection = detail::Connection::openSeparate(container);
    try {
        for (const QString& table : tables) {
            detail::checkName(table, "table");
            if (d->schemas.contains(table.toUpper()))
                continue;
            const QByteArray schema = "F_" + table.toUpper().toUtf8();
            const QString path = QDir(d->folder).filePath(detail::tableFileName(table));
            detail::Statement attach(d->connection->db(), "ATTACH DATABASE ?1 AS " + schema);
            attach.bindText(1, path.toUtf8()).run();
            // Noted only once attached, so after a failure part way end() looks at attached files
            // alone.
            d->paths.insert(schema, path);
            d->schemas.insert(table.toUpper(), schema);
            d->connection->exec("PRAGMA " + schema + ".journal_mode=DELETE; PRAGMA " + schema + ".synchronous=FULL;");
        }
        // Takes the write lock on every attached file at once, so a lock held elsewhere fails here
        // and not halfway through the changes.
        detail::Statement(d->connection->db(), "BEGIN IMMEDIATE").run();
    } catch (...) {
        // No destructor runs for an object whose constructor throws, so the clean-up is done here.
        d->end();
        throw;
    }
    d->open = true;
}

DataSetTransaction::~DataSetTransaction()
{
    if (d->open)
        d->connection->rollback();
    d->end();
}

std::optional<Layout> DataSetTransaction::layout(const QString& table) const
{
    const QByteArray schema = d->schemaOf(table);
    if (!d->holdsATable(schema))
        return std::nullopt;
    return detail::readLayout(*d->connection, schema, table);
}

void DataSetTransaction::createTable(const Layout& layout)
{
    const QByteArray schema = d->schemaOf(layout.table);
    if (d->holdsATable(schema))
        throw tarvik::Failure(tarvik::errors::FileExists, QStringLiteral("File already exists."),
                              QDir(d->folder).filePath(detail::tableFileName(layout.table)));
    detail::createTableIn(*d->connection, schema, layout, false, "main");
    detail::recordContainer(*d->connection, schema, d->container);
}

Table DataSetTransaction::open(const QString& table)
{
    return Table::openAttached(d->connection, d->schemaOf(table), d->folder, d->container, table);
}

void DataSetTransaction::commit()
{
    if (!d->open)
        return;
    d->connection->exec("COMMIT");
    d->open = false;
    d->end();
}

}  // namespace store
