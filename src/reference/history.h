#pragma once
// The work tables of the dated histories (exchange rates of a currency, roles of an employee);
// refreshDatedHistory (common/periods.h) fills them.

#include "common/periods.h"
#include "store/table.h"

#include <QString>

// A work table in m.TEMPDIR, empty, with the layout of `table` and one tag named after itself on
// `fields`.
void makeHistoryTable(const QString& table, const QString& work, const QStringList& fields);
