#include "store/transaction.h"

#include "store/claims.h"
#include "store/sqlite.h"

namespace store {

Transaction::Transaction(Table& table) : connection_(table.connection())
{
    if (connection_->inTransaction()) {
        static int counter = 0;
        savepoint_ = "\"SAVE" + QByteArray::number(++counter) + '"';
        connection_->exec("SAVEPOINT " + savepoint_);
    } else {
        if (isDataSetFolder(table.folder()))
            claim_ = std::make_unique<WriteClaim>(table.folder());
        // Through a statement, so that a busy file is waited for and tried again.
        detail::Statement(connection_->db(), "BEGIN IMMEDIATE").run();
    }
}

Transaction::~Transaction()
{
    if (!open_)
        return;
    if (savepoint_.isEmpty()) {
        connection_->rollback();
    } else {
        const QByteArray sql = "ROLLBACK TO " + savepoint_ + "; RELEASE " + savepoint_;
        sqlite3_exec(connection_->db(), sql.constData(), nullptr, nullptr, nullptr);
    }
}

void Transaction::commit()
{
    if (!open_)
        return;
    connection_->exec(savepoint_.isEmpty() ? QByteArray("COMMIT") : "RELEASE " + savepoint_);
    open_ = false;
    claim_.reset();
}

ReadTogether::ReadTogether(const Table& table)
{
    std::shared_ptr<detail::Connection> connection = table.connection();
    if (connection->inTransaction())
        return;
    connection->exec("BEGIN DEFERRED");
    connection_ = std::move(connection);
}

ReadTogether::~ReadTogether()
{
    // Only reads should have run; a commit keeps anything else that did.
    if (connection_ && connection_->inTransaction()
        && sqlite3_exec(connection_->db(), "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK)
        connection_->rollback();
}

}  // namespace store
