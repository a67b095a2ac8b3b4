#pragma once
// Dated history: an owner's rows (exchange rates of a currency, roles of an employee) keyed by the
// owner's code and then the start date. Each row ends the day before the owner's next row starts;
// the latest is open.

#include "store/table.h"

#include <QString>

// Stores the end dates of the owner's rows in `rows` (read in the order of `tag`, whose key
// begins with `ownerField` and the start date) and makes `work` hold copies of them and nothing
// else, standing on the latest. `owner` is given at its field's width.
void refreshDatedHistory(store::Table& rows, const QString& tag, const QString& ownerField, const QString& owner,
                         store::Table& work);

// A work table in m.TEMPDIR, empty, with the layout of `table` and one tag named after itself on
// `fields`.
void makeHistoryTable(const QString& table, const QString& work, const QStringList& fields);
