/*
 * Makes the work table of a dated history, its own name doubling as the tag's name.
 */
#include "reference/history.h"

#include "common/globals.h"
#include "datasets/worktables.h"
#include "store/keepplace.h"
#include "store/transaction.h"

void makeHistoryTable(const QString& table, const QString& work, const QStringList& fields)
{
    datasets::makeWorkTable(m.TEMPDIR, table, work, {{work, fields}});
}
