#pragma once
// A grid over an open store table: the rows the table shows (its order and filter), read with one
// scan per refresh; the current row follows the table's record and moves it. Editable cells are
// cyan and write what is typed or ticked to the row at once.
//
//     Grid* grid = new Grid(table, {{"CODE", "Code", 50}, {"DESCRIP", "Description", 220, true}});

#include "store/table.h"

#include <QAbstractTableModel>
#include <QColor>
#include <QList>
#include <QString>
#include <QTableView>
#include <QVariant>

#include <cstdint>
#include <functional>

struct GridColumn {
    QString field;
    QString caption;
    int width = 80;
    bool editable = false;
    // The cell's text; without one the field's value, trailing blanks dropped (numbers at their
    // field's decimals). Logical fields show a tick box instead.
    std::function<QString(const store::Row&)> text = {};
    Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter;
    // What an edit may hold while it is typed (a regular expression); empty: anything that fits.
    QString pattern = {};
    bool upperCase = false;
    // Writes an edit instead of the plain put of the field; the table stands on the edited row.
    std::function<void(store::Table&, const store::Value&)> write = {};
};

class GridModel : public QAbstractTableModel {
public:
    GridModel(store::Table& table, QList<GridColumn> columns, QObject* parent = nullptr);

    // Reads the table's rows again, keeping its place.
    void refresh();
    // The background of a row's read-only cells; white without one.
    void setRowColour(std::function<QColor(const store::Row&)> colour);

    std::int64_t recnoAt(int row) const;
    int rowOf(std::int64_t recno) const;  // -1 when the record is not shown
    const GridColumn& column(int column) const { return columns_.at(column); }
    store::Table& table() const { return table_; }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;

private:
    struct Line {
        std::int64_t recno;
        QStringList texts;
        QList<bool> ticks;
        QColor colour;
    };

    bool isLogical(int column) const;

    store::Table& table_;
    QList<GridColumn> columns_;
    std::function<QColor(const store::Row&)> rowColour_;
    QList<Line> lines_;
};

class Grid : public QTableView {
public:
    Grid(store::Table& table, QList<GridColumn> columns, QWidget* parent = nullptr);

    GridModel* gridModel() const { return model_; }
    // Reads the rows again and puts the cursor on the table's current record.
    void refresh();
    // Makes the table's record the grid's current row (without reading again).
    void followTable();

private:
    GridModel* model_;
    bool following_ = false;
};

// Marks the current row deleted; the row before it becomes current, or the new first row when it
// was the first.
void removeKeepingNeighbour(store::Table& table);
