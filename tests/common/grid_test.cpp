// The grid over a table larger than a screen: it reads a window of rows by their place in the
// order, finds the table's record wherever it lies, and shows what other workstations wrote.

#include "common/grid.h"

#include "store/table.h"
#include "store/transaction.h"

#include "support/widgets.h"

#include <QCoreApplication>
#include <QDir>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cstdlib>
#include <vector>

namespace {

constexpr int Rows = 1500;

class GridTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        store::createTable(dir.path(), {QStringLiteral("ITEMS"),
                                        {store::character("CODE", 6), store::character("NOTE", 10)},
                                        {{"BYCODE", {"CODE"}, false}, {"NEWEST", {"CODE"}, true}}});
        table = std::make_unique<store::Table>(store::Table::open(dir.path(), "ITEMS"));
        // Codes out of record order, some twice, and a marked row that no count or place may meet.
        store::Transaction transaction(*table);
        for (int i = 0; i < Rows; ++i)
            table->append({{"CODE", QStringLiteral("C%1").arg((i * 7919) % 1000, 4, 10, QLatin1Char('0'))},
                           {"NOTE", QStringLiteral("n%1").arg(i)}});
        transaction.commit();
        table->go(10);
        table->remove();
        table->setOrder("BYCODE");
        table->top();
    }

    // What a walk of the order sees: the bare truth the grid must agree with.
    std::vector<std::int64_t> walked()
    {
        std::vector<std::int64_t> recnos;
        const std::int64_t at = table->recno();
        table->forEach([&](const store::Row& row) {
            recnos.push_back(row.recno());
            return true;
        });
        if (at <= table->recordCount())
            table->go(at);
        return recnos;
    }

    // Another workstation: its own connection to the file.
    void elsewhere(const char* sql)
    {
        sqlite3* other = nullptr;
        ASSERT_EQ(sqlite3_open(QDir(dir.path()).filePath("ITEMS.DBF").toUtf8().constData(), &other), SQLITE_OK);
        ASSERT_EQ(sqlite3_exec(other, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(other);
        sqlite3_close(other);
    }

    static QString cell(Grid& grid, int row, int column = 1)
    {
        return grid.gridModel()->data(grid.gridModel()->index(row, column), Qt::DisplayRole).toString();
    }

    QTemporaryDir dir;
    std::unique_ptr<store::Table> table;
};

TEST_F(GridTest, ReadsOnlyAWindowWhereverTheRowsShownLie)
{
    int read = 0;  // rows read: the row colour is asked once for each
    Grid grid(*table, {{"CODE", "Code", 60}, {"NOTE", "Note", 100}});
    grid.gridModel()->setRowColour([&](const store::Row&) {
        ++read;
        return QColor(Qt::white);
    });
    grid.gridModel()->setWindowRows(40);
    const std::vector<std::int64_t> order = walked();
    GridModel* model = grid.gridModel();
    ASSERT_EQ(model->rowCount(), Rows - 1);

    for (int row : {0, 5, 700, 699, 1497, Rows - 2, 300}) {
        SCOPED_TRACE(row);
        read = 0;
        EXPECT_EQ(model->recnoAt(row), order[row]);
        table->go(order[row]);
        EXPECT_EQ(cell(grid, row), table->text("NOTE").trimmed());
        EXPECT_LE(read, 40);
    }
    EXPECT_EQ(model->recnoAt(Rows - 1), 0);  // past the rows shown
    EXPECT_EQ(cell(grid, Rows - 1), "");

    // Shown at its last rows, the grid paints what it read there.
    grid.resize(200, 300);
    table->bottom();
    grid.refresh();
    grid.show();
    support::grabPng(&grid, QDir::tempPath() + "/tarvik-common", "GRID-LAST");
    EXPECT_EQ(grid.rowAt(grid.viewport()->height() - 1), Rows - 2);
    EXPECT_LE(read, 80);
}

TEST_F(GridTest, TheGridFindsTheTablesRecordInEveryOrderAndFilter)
{
    Grid grid(*table, {{"CODE", "Code", 60}, {"NOTE", "Note", 100}});
    grid.gridModel()->setWindowRows(30);
    const struct {
        const char* order;
        bool filtered;
        const char* range;
    } cases[] = {{"BYCODE", false, ""}, {"NEWEST", false, ""},    {"", false, ""},
                 {"BYCODE", true, ""},  {"BYCODE", false, "C05"}, {"NEWEST", false, "C0"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.order) + (c.filtered ? " filtered " : " ") + c.range);
        table->setOrder(c.order);
        table->setFilter(c.filtered ? std::function<bool(const store::Row&)>(
                             [](const store::Row& row) { return row.text("CODE").endsWith("3 "); })
                                    : std::function<bool(const store::Row&)>());
        table->setKeyRange(c.range);
        const std::vector<std::int64_t> order = walked();
        ASSERT_GT(order.size(), 100u);
        for (std::size_t at : {std::size_t(0), order.size() / 3, order.size() - 2, order.size() - 1}) {
            table->go(order[at]);
            grid.refresh();
            ASSERT_EQ(grid.gridModel()->rowCount(), int(order.size()));
            EXPECT_EQ(grid.currentIndex().row(), int(at));
            EXPECT_EQ(table->recno(), order[at]);  // a refresh keeps the table's place
            // Last, as a Last button does: a move and the grid following it.
            table->bottom();
            grid.followTable();
            EXPECT_EQ(grid.currentIndex().row(), int(order.size()) - 1);
            table->go(order[at]);
        }
        table->setKeyRange({});
    }
    table->setFilter({});
}

TEST_F(GridTest, OtherWorkstationsWritesShowAtTheNextRefreshOrMove)
{
    Grid grid(*table, {{"CODE", "Code", 60}, {"NOTE", "Note", 100}});
    table->top();
    grid.refresh();
    const std::int64_t first = table->recno();
    EXPECT_EQ(cell(grid, 0), "n" + QString::number(first - 1));

    elsewhere("UPDATE \"ITEMS\" SET \"NOTE\" = 'changed' WHERE \"_RECNO\" = 2");
    const int row2 = grid.gridModel()->rowOf(2);
    grid.setCurrentIndex(grid.gridModel()->index(3, 0));  // a move reads the window again
    EXPECT_EQ(cell(grid, row2), "changed");

    // A row before the window shifts the rows shown; a refresh counts them again.
    elsewhere("INSERT INTO \"ITEMS\" (\"CODE\", \"NOTE\") VALUES ('A', 'first')");
    grid.refresh();
    EXPECT_EQ(grid.gridModel()->rowCount(), Rows);
    EXPECT_EQ(cell(grid, 0), "first");
    EXPECT_EQ(grid.currentIndex().row(), 4);  // the same record, one row down

    elsewhere("UPDATE \"ITEMS\" SET \"_DELETED\" = 1 WHERE \"CODE\" = 'A'");
    grid.refresh();
    EXPECT_EQ(grid.gridModel()->rowCount(), Rows - 1);
    EXPECT_EQ(cell(grid, 0), "n" + QString::number(first - 1));
}

// After another workstation's write the rows' places may be estimated from places counted before;
// the current row shows the table's record at once, and moves to where the record truly stands
// once rows read from the top show the difference.
TEST_F(GridTest, ARowPlacedByAnEstimateMovesWhereItStandsWhenTheRowsAboveItAreRead)
{
    Grid grid(*table, {{"CODE", "Code", 60}, {"NOTE", "Note", 100}});
    GridModel* model = grid.gridModel();
    model->setWindowRows(30);
    const std::int64_t record = walked()[700];
    table->go(record);
    grid.refresh();
    ASSERT_EQ(grid.currentIndex().row(), 700);

    elsewhere("INSERT INTO \"ITEMS\" (\"CODE\", \"NOTE\") VALUES ('A', 'first')");
    grid.refresh();
    ASSERT_EQ(walked()[701], record);
    const int shown = grid.currentIndex().row();
    EXPECT_LE(std::abs(shown - 701), 1);
    EXPECT_EQ(model->recnoAt(shown), record);
    EXPECT_EQ(table->recno(), record);

    // Painting the rows above, up to the top.
    for (int row = shown; row >= 0; --row)
        ASSERT_NE(model->recnoAt(row), 0) << row;
    EXPECT_EQ(cell(grid, 0), "first");
    for (int turns = 0; turns < 100 && grid.currentIndex().row() != 701; ++turns)
        QCoreApplication::processEvents();
    EXPECT_EQ(grid.currentIndex().row(), 701);
    EXPECT_EQ(model->recnoAt(701), record);
    EXPECT_EQ(table->recno(), record);
}

TEST_F(GridTest, AnEditOfTheKeyMovesTheRowAndTheGridFollowsIt)
{
    Grid grid(*table, {{"CODE", "Code", 60, true}, {"NOTE", "Note", 100, true}});
    table->top();
    grid.refresh();
    const std::int64_t edited = table->recno();
    GridModel* model = grid.gridModel();
    ASSERT_TRUE(model->setData(model->index(0, 1), "noted", Qt::EditRole));
    EXPECT_EQ(cell(grid, 0), "noted");
    ASSERT_TRUE(model->setData(model->index(0, 0), "Z", Qt::EditRole));
    EXPECT_EQ(table->recno(), edited);
    EXPECT_EQ(grid.currentIndex().row(), Rows - 2);
    EXPECT_EQ(cell(grid, Rows - 2), "noted");
}

TEST_F(GridTest, AnEmptiedTableShowsNoRows)
{
    store::createWorkTable(dir.path() + "/work", table->layout());
    store::Table work = store::Table::open(dir.path() + "/work", "ITEMS", store::Access::Exclusive);
    work.append({{"CODE", "ONE"}});
    Grid workGrid(work, {{"CODE", "Code", 60}});
    ASSERT_EQ(workGrid.gridModel()->rowCount(), 1);
    work.zap();
    workGrid.refresh();
    EXPECT_EQ(workGrid.gridModel()->rowCount(), 0);
    EXPECT_FALSE(workGrid.currentIndex().isValid());
    work.append({{"CODE", "TWO"}});
    workGrid.refresh();
    EXPECT_EQ(cell(workGrid, 0, 0), "TWO");
}

// A table longer than the view is shown: the view has a page of it, the table's own scroll bar
// stands for the whole table, and the page moves on wherever the rows in view go.
class LongGridTest : public ::testing::Test {
protected:
    static constexpr int Rows = 120000;

    void SetUp() override
    {
        store::createTable(dir.path(), {QStringLiteral("ITEMS"),
                                        {store::character("CODE", 6), store::character("NOTE", 10)},
                                        {{"BYCODE", {"CODE"}, false}}});
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(QDir(dir.path()).filePath("ITEMS.DBF").toUtf8().constData(), &db), SQLITE_OK);
        // Codes out of record order, each once.
        const QByteArray fill = "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < "
                                + QByteArray::number(Rows)
                                + ") INSERT INTO \"ITEMS\" (\"CODE\", \"NOTE\") SELECT printf('%06d', i * 7919 % "
                                  "1000000), printf('%-10s', 'n' || i) FROM n";
        ASSERT_EQ(sqlite3_exec(db, fill.constData(), nullptr, nullptr, nullptr), SQLITE_OK);
        sqlite3_close(db);
        table = std::make_unique<store::Table>(store::Table::open(dir.path(), "ITEMS"));
        table->setOrder("BYCODE");
        table->forEach([&](const store::Row& row) {
            order.push_back(row.recno());
            return true;
        });
        table->top();
    }

    QTemporaryDir dir;
    std::unique_ptr<store::Table> table;
    std::vector<std::int64_t> order;
};

TEST_F(LongGridTest, TheViewHasAPageOfTheTableAndTheTablesScrollBarForAllOfIt)
{
    Grid grid(*table, {{"CODE", "Code", 60}, {"NOTE", "Note", 100}});
    grid.resize(300, 400);
    grid.show();
    GridModel* model = grid.gridModel();
    const auto* bar = grid.findChild<QScrollBar*>("TableScrollBar");
    ASSERT_TRUE(bar);
    EXPECT_TRUE(bar->isVisible());
    EXPECT_EQ(model->rowCount(), GridModel::pageRows);
    const int shown = grid.verticalScrollBar()->pageStep();
    EXPECT_EQ(bar->maximum(), Rows - shown);
    support::grabPng(&grid, QDir::tempPath() + "/tarvik-common", "GRID-LONG");
    auto topRecord = [&] { return model->recnoAt(grid.rowAt(0)); };
    auto currentRecord = [&] { return model->recnoAt(grid.currentIndex().row()); };

    // Last, as a Last button does.
    table->bottom();
    grid.followTable();
    EXPECT_EQ(currentRecord(), order.back());
    EXPECT_EQ(bar->value(), bar->maximum());

    // The table's bar taken to the middle.
    const_cast<QScrollBar*>(bar)->setValue(60000);
    EXPECT_EQ(topRecord(), order[60000]);
    EXPECT_EQ(model->base() + grid.verticalScrollBar()->value(), 60000);

    // Scrolled on near the end of the page: the page moves on, the same rows in view.
    const std::int64_t top = model->base() + GridModel::pageRows - 100;
    grid.verticalScrollBar()->setValue(GridModel::pageRows - 100);
    EXPECT_EQ(topRecord(), order[top]);
    EXPECT_EQ(bar->value(), top);
    EXPECT_GT(grid.verticalScrollBar()->value(), GridModel::pageRows / 4);

    // A record far away, as a quick find finds it.
    table->go(order[100000]);
    grid.refresh();
    EXPECT_EQ(currentRecord(), order[100000]);
    EXPECT_LE(std::abs(bar->value() - 100000), shown);

    // Ctrl+Home: the table's first row, not the page's.
    grid.setFocus();
    QTest::keyClick(&grid, Qt::Key_Home, Qt::ControlModifier);
    EXPECT_EQ(currentRecord(), order.front());
    EXPECT_EQ(table->recno(), order.front());
    EXPECT_EQ(bar->value(), 0);
    QTest::keyClick(&grid, Qt::Key_End, Qt::ControlModifier);
    EXPECT_EQ(table->recno(), order.back());
    EXPECT_EQ(bar->value(), bar->maximum());
}

}  // namespace
