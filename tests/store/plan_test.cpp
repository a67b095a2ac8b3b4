// Every cursor query must be answered from the tag's index (or the record number), never by a
// scan of the table or a sort: a step is an index search, whatever the table's size.

#include "fixture.h"

#include "store/schema.h"
#include "store/sqlite.h"
#include "store/table.h"

#include <QDir>

using namespace store;
using storetest::StoreTest;

namespace {

QString plan(sqlite3* db, const QByteArray& sql)
{
    detail::Statement explain(db, "EXPLAIN QUERY PLAN " + sql);
    QStringList lines;
    while (explain.step())
        lines.append(explain.text(3));
    return lines.join(u'\n');
}

TEST_F(StoreTest, CursorQueriesSearchTheTagIndex)
{
    const Layout layout{"TVKROLES",
                        {character("EMPLNO", 4), character("ROLE", 30), date("STARTDT"), date("ENDDT")},
                        {{"TVKROLES1", {"EMPLNO", "STARTDT", "ROLE"}, false},
                         {"TVKROLES2", {"EMPLNO", "ROLE", "STARTDT"}, false},
                         {"NEWEST", {"EMPLNO", "STARTDT"}, true},
                         {"BYROLE", {"ROLE"}, false}}};
    createTable(folder(), layout);
    auto connection = detail::Connection::open(QDir(folder()).filePath("TVKROLES.DBF"));

    // Every part of the plan that reads the table must search the tag's index; none may sort.
    auto searchesOnly = [&](const QByteArray& sql, const QString& how) {
        const QString p = plan(connection->db(), sql);
        QStringList reads;
        for (const QString& line : p.split(u'\n'))
            if (line.contains("TVKROLES"))
                reads.append(line);
        EXPECT_FALSE(reads.isEmpty()) << p.toStdString();
        for (const QString& line : reads)
            EXPECT_TRUE(line.startsWith(how)) << p.toStdString() << "\n" << sql.toStdString();
        EXPECT_FALSE(p.contains("TEMP B-TREE")) << p.toStdString();
    };
    for (const Tag& tag : layout.tags) {
        const QString search = "SEARCH TVKROLES USING INDEX " + tag.name + " (";
        for (bool ranged : {false, true}) {
            SCOPED_TRACE(ranged ? "within a key range" : "every row");
            const detail::OrderSql sql = detail::orderSql(layout, &tag, "main", ranged);
            const detail::PositionSql places = detail::positionSql(layout, &tag, "main", ranged);
            for (const QByteArray& step :
                 {sql.next, sql.previous, sql.seek, detail::scanSql(layout, &tag, false, "main", ranged),
                  detail::scanBackSql(layout, &tag, "main", ranged), places.before, places.after, places.sameKeyCount,
                  places.sameKeyRow, places.laterRow, places.betweenInKey, places.betweenKeys})
                searchesOnly(step, search);
            // The ends of the order read the index from one end (LIMIT 1 stops at once); within a
            // range, from the range's end.
            for (const QByteArray& end : {sql.top, sql.bottom, detail::scanSql(layout, &tag, true, "main", ranged)})
                searchesOnly(end, (ranged ? "SEARCH" : "SCAN") + QString(" TVKROLES USING INDEX ") + tag.name);
            if (ranged)
                searchesOnly(places.rows, search);
        }
    }

    const detail::OrderSql records = detail::orderSql(layout, nullptr);
    const detail::PositionSql recordPlaces = detail::positionSql(layout, nullptr);
    for (const QByteArray& step : {records.next, records.previous, detail::scanBackSql(layout, nullptr),
                                   recordPlaces.laterRow, recordPlaces.betweenInKey})
        searchesOnly(step, "SEARCH TVKROLES USING INTEGER PRIMARY KEY");
}

}  // namespace
