#pragma once
// A grid over an open store table: the rows the table shows (its order and filter). Only a window
// of rows around what is on screen is read, with one statement each way from a row whose place is
// known (the table's record, or a row read before), else from a place in the order; the count is
// the one the file keeps. A row's place comes from the store at once: exact near either end, and
// elsewhere perhaps a row or two out after writes, until a read from an end shows the difference
// and the grid moves its current row to where it truly stands. The window is read again at each
// refresh and each move, so other workstations' writes show. The current row follows the table's
// record and moves it. Editable cells are cyan and write what is typed or ticked to the row at once.
//
//     Grid* grid = new Grid(table, {{"CODE", "Code", 50}, {"DESCRIP", "Description", 220, true}});

#include "store/table.h"

#include <QAbstractTableModel>
#include <QColor>
#include <QList>
#include <QScrollBar>
#include <QString>
#include <QTableView>
#include <QVariant>

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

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

    // Reads the rows shown again (counting them again when the file was written), keeping the
    // table's place.
    void refresh();
    // The background of a row's read-only cells; white without one.
    void setRowColour(std::function<QColor(const store::Row&)> colour);

    // The view is shown at most pageRows rows at a time (a view's header keeps a size for every
    // row it is shown): of a longer table, the rows from base() on. Rows below are the view's.
    static constexpr int pageRows = 50000;
    std::int64_t rows() const { return count_; }
    std::int64_t base() const { return base_; }
    // Shows the rows from `base` on (kept within the table), the view's current row and
    // selection staying on their records.
    void moveBase(std::int64_t base) const;

    std::int64_t recnoAt(int row) const;  // 0 past the rows shown
    int rowOf(std::int64_t recno) const;  // -1 when the record is not shown
    // The row of the table's current record, moving the rows shown to it when it lies beyond
    // them; -1 at end of file. The view's current row.
    int currentRow() const;
    // The view's current row moved there: the table goes to its record.
    void setCurrentRow(int row);
    // Rows read at a time: about two screens.
    void setWindowRows(int rows);
    // Drops the rows read, so the next look reads them again (after a move or a write).
    void forgetRows();
    // Shows no rows while held (a view's header then changes at no cost per row).
    void setHeld(bool held);
    // Called when rows placed by an estimate turned out to stand elsewhere: the view puts its
    // current row on the table's record again.
    void whenPlacesCorrected(std::function<void()> step) { placesCorrected_ = std::move(step); }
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

    // A row whose place is known while the file stays as it was: the view's current row.
    struct Known {
        int row = 0;
        std::int64_t recno = 0;
        bool exact = false;
        std::uint64_t version = 0;
        QString order;
    };
    // Where lines read were put: their first row, whether that is exact, and whether it agrees
    // with the view's current row.
    struct Placed {
        int row = 0;
        bool exact = false;
        bool anchored = false;
    };

    bool isLogical(int column) const;
    Line lineOf(const store::Row& row) const;
    // The line of a row, reading the window around it when it is not held.
    const Line* line(int row) const;
    void readWindow(int first) const;
    // Reads the rows from `first` on into `lines`, answering where they go.
    Placed readRows(int first, std::uint64_t version, QList<Line>& lines) const;
    std::optional<Known> placeOf(std::int64_t recno) const;
    // The table's record was placed `shift` rows from where it stands: moved once control is
    // back in the event loop, when the view is told (whenPlacesCorrected).
    void correctPlaces(int shift) const;
    void moveAnchor() const;
    void applyCorrection();
    // Reads the rows again after a write to one of them.
    void afterWrite();

    store::Table& table_;
    QList<GridColumn> columns_;
    QList<bool> logical_;  // a tick box instead of a text, by column
    std::function<QColor(const store::Row&)> rowColour_;
    std::int64_t count_ = 0;
    mutable std::int64_t base_ = 0;
    std::uint64_t version_ = 0;
    bool held_ = false;
    int windowRows_ = 64;
    // The window: lines_ are the rows from first_ on; stale ones are kept only as a place to
    // start the next read from.
    mutable int first_ = 0;
    mutable QList<Line> lines_;
    mutable bool stale_ = true;
    mutable std::uint64_t linesVersion_ = 0;
    mutable QString linesOrder_;
    mutable bool linesExact_ = false;
    mutable bool linesAnchored_ = false;
    mutable Known anchor_;  // the view's current row
    mutable bool correcting_ = false;  // a correction waiting for the event loop
    mutable int shift_ = 0;
    std::function<void()> placesCorrected_;
    // A filtered table is walked once per count: the record numbers of its rows in order.
    std::vector<std::int64_t> filtered_;
};

class Grid : public QTableView {
public:
    Grid(store::Table& table, QList<GridColumn> columns, QWidget* parent = nullptr);

    GridModel* gridModel() const { return model_; }
    // Reads the rows again and puts the cursor on the table's current record.
    void refresh();
    // Makes the table's record the grid's current row, reading only the rows around it.
    void followTable();
    // The height of every row (the header's default section size), set at no cost per row.
    void setRowHeight(int height);

protected:
    void resizeEvent(QResizeEvent* event) override;
    QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override;

private:
    void showPaging();
    // The table's scroll bar at the place of the rows in view.
    void showTablePlace();
    void followScroll(int value);
    void scrollTable(int top);

    GridModel* model_;
    QScrollBar* tableBar_ = nullptr;  // while the table is longer than a page
    bool paged_ = false;
    bool following_ = false;
    bool moving_ = false;
};

// Marks the current row deleted; the row before it becomes current, or the new first row when it
// was the first.
void removeKeepingNeighbour(store::Table& table);
