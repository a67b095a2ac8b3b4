#include "store/transaction.h"

#include "store/claims.h"
#include "store/sqlite.h"

namespace store {

Transaction::Transaction(Table& table) : connection_(table.connection())
{
    // A read of the file that a ReadTogether began ends here: what is written is committed with
    // this transaction, never with the read.
    detail::endSharedRead(connection_->db());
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

ReadTogether::ReadTogether() { detail::openSharedReads(); }

ReadTogether::ReadTogether(const Table& table)
{
    detail::openSharedReads();
    try {
        detail::beginSharedRead(table.connection()->db());
    } catch (...) {
        detail::closeSharedReads();
        throw;
    }
}

ReadTogether::~ReadTogether() { detail::closeSharedReads(); }

}  // namespace store
