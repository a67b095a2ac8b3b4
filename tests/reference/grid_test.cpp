// The grid building block: one read per refresh, row colours, and the current row following the
// table both ways.

#include "fixture.h"

#include "common/grid.h"

using referencetest::ReferenceTest;

namespace {

TEST_F(ReferenceTest, GridFollowsTheTableAndColoursItsRows)
{
    store::Table& employees = store::tables().open(folder(), "TVKEMPL");
    for (const char* code : {"CC", "AA", "BB"})
        employees.append({{"CODE", code}});
    employees.setOrder("TVKEMPL1");
    employees.seek("BB");

    Grid grid(employees, {{"CODE", "Inits", 60}, {"EMPLNAME", "Name", 200, true}});
    grid.gridModel()->setRowColour(
        [](const store::Row& row) { return row.text("CODE") == "CC  " ? QColor(192, 192, 192) : QColor(Qt::white); });
    GridModel* model = grid.gridModel();
    ASSERT_EQ(model->rowCount(), 3);
    EXPECT_EQ(grid.currentIndex().row(), 1);  // BB, in tag order
    EXPECT_EQ(employees.text("CODE"), "BB  ");  // a refresh keeps the table's place
    EXPECT_EQ(model->data(model->index(2, 0), Qt::BackgroundRole).value<QColor>(), QColor(192, 192, 192));
    EXPECT_EQ(model->data(model->index(2, 1), Qt::BackgroundRole).value<QColor>(), QColor(128, 255, 255));

    grid.setCurrentIndex(model->index(0, 1));
    EXPECT_EQ(employees.text("CODE"), "AA  ");

    employees.bottom();
    employees.skip();  // end of file: no current row
    grid.refresh();
    EXPECT_FALSE(grid.currentIndex().isValid());
    EXPECT_TRUE(employees.eof());

    // Another workstation's row shows at the next refresh.
    open("TVKEMPL").append({{"CODE", "DD"}});
    grid.refresh();
    EXPECT_EQ(model->rowCount(), 4);
}

}  // namespace
