/*
 * Builds empty scratch tables from the structure of real data tables at the program's version. A
 * layout is fetched, renamed, given its own tags and then created as a file; the asset finder's
 * table is also widened and opened.
 */
#include "datasets/worktables.h"

#include "common/errors.h"
#include "common/files.h"
#include "common/globals.h"
#include "datasets/schema.h"
#include "store/registry.h"
#include "store/table.h"

namespace datasets {

namespace {

store::Layout layoutOf(const QString& dataTable)
{
    std::optional<store::Layout> layout = layoutAt(dataTable, m.VERSION);
    if (!layout)
        throw tarvik::Failure(tarvik::errors::FileNotFound, QStringLiteral("No table '%1'.").arg(dataTable));
    return *layout;
}

}  // namespace

void makeWorkTable(const QString& folder, const QString& dataTable, const QString& workTable,
                   const QList<store::Tag>& tags)
{
    // A copy of its own, so the new name and tags do not touch the data table's layout.
    store::Layout layout = layoutOf(dataTable);
    layout.table = workTable;
    layout.tags = tags;
    store::createWorkTable(folder, layout);
}

void makeWorkTables(const WorkTables& tables)
{
    for (const WorkTable& work : tables)
        makeWorkTable(localPath(m.TEMPDIR), work.structureOf, work.name, {{work.name, work.key}});
}

store::Table& openAssetFinderTable()
{
    store::Layout layout = layoutOf(QStringLiteral("TVKASST"));
    layout.table = QStringLiteral("TMPASST");
    // Replaced in place, so the two fields keep their position among the others.
    for (store::Field& field : layout.fields)
        if (field.name == u"DESCRIP" || field.name == u"COMMENTS")
            field = store::character(field.name, 240);
    layout.tags = {{QStringLiteral("TMPASST1"), {QStringLiteral("CODE")}},
                   {QStringLiteral("TMPASST2"), {QStringLiteral("SERIALNO"), QStringLiteral("CODE")}}};
    store::createWorkTable(localPath(m.TEMPDIR), layout);
    // The file has to be created before it can be opened, and the order can only be set on the
    // open table.
    store::Table& finder = store::tables().open(localPath(m.TEMPDIR), layout.table, {}, store::Access::Exclusive);
    finder.setOrder(QStringLiteral("TMPASST2"));
    return finder;
}

}  // namespace datasets
