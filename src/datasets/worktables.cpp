#include "datasets/worktables.h"

#include "common/errors.h"
#include "common/files.h"
#include "common/globals.h"
#include "datasets/schema.h"
#include "store/table.h"

namespace datasets {

void makeWorkTable(const QString& folder, const QString& dataTable, const QString& workTable,
                   const QList<store::Tag>& tags)
{
    std::optional<store::Layout> layout = layoutAt(dataTable, m.VERSION);
    if (!layout)
        throw tarvik::Failure(tarvik::errors::FileNotFound, QStringLiteral("No table '%1'.").arg(dataTable));
    layout->table = workTable;
    layout->tags = tags;
    store::createWorkTable(folder, *layout);
}

void makeWorkTables(const WorkTables& tables)
{
    for (const WorkTable& work : tables)
        makeWorkTable(localPath(m.TEMPDIR), work.structureOf, work.name, {{work.name, work.key}});
}

}  // namespace datasets
