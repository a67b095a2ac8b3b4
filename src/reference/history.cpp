#include "reference/history.h"

#include "common/globals.h"
#include "datasets/worktables.h"
#include "store/keepplace.h"
#include "store/transaction.h"

void refreshDatedHistory(store::Table& rows, const QString& tag, const QString& ownerField, const QString& owner,
                         store::Table& work)
{
    work.zap();
    QList<std::int64_t> records;
    QList<QDate> starts;
    {
        store::KeepPlace place(rows);
        rows.setOrder(tag);
        if (rows.seek(owner))
            rows.scan([&](const store::Row& row) {
                if (row.text(ownerField) != owner)
                    return false;
                records << row.recno();
                starts << row.date("STARTDT");
                return true;
            });
    }
    store::Transaction transaction(rows);
    for (int i = 0; i < records.size(); ++i) {
        const bool last = i + 1 == records.size();
        const QDate end = last || starts.at(i + 1).isNull() ? QDate() : starts.at(i + 1).addDays(-1);
        rows.go(records.at(i));
        rows.put("ENDDT", end);
        work.append(rows.scatter());
    }
    transaction.commit();
    work.bottom();
}

void makeHistoryTable(const QString& table, const QString& work, const QStringList& fields)
{
    datasets::makeWorkTable(m.TEMPDIR, table, work, {{work, fields}});
}
