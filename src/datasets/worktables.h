#pragma once
// Empty work tables shaped like a data table of the program's own version.

#include "store/layout.h"

#include <QList>
#include <QString>

namespace datasets {

// Makes `workTable` in `folder` with the fields of `dataTable` as m.VERSION has them and only
// `tags`; fails with FileNotFound when there is no such data table.
void makeWorkTable(const QString& folder, const QString& dataTable, const QString& workTable,
                   const QList<store::Tag>& tags);

}  // namespace datasets
