#include "common/grid.h"

#include "common/datebox.h"
#include "common/globals.h"
#include "store/transaction.h"

#include <QHeaderView>
#include <QLineEdit>
#include <QRegularExpressionValidator>
#include <QResizeEvent>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QStyledItemDelegate>
#include <QTimer>

#include <algorithm>
#include <limits>
#include <optional>

namespace {

QString shownText(const store::Row& row, const store::Field& field)
{
    const store::Value value = row.value(field.name);
    switch (field.type) {
    case store::FieldType::Numeric:
        return value.number().toString(field.decimals);
    case store::FieldType::Character:
    case store::FieldType::Memo: {
        QString text = value.text();
        while (text.endsWith(u' '))
            text.chop(1);
        return text;
    }
    case store::FieldType::Date:
        return dateText(value.date());
    default:
        return {};
    }
}

// Editors that hold only what the column's pattern allows, and whose content is selected on entry.
class GridDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QWidget* editor = QStyledItemDelegate::createEditor(parent, option, index);
        auto* line = qobject_cast<QLineEdit*>(editor);
        if (!line)
            return editor;
        const auto* model = static_cast<const GridModel*>(index.model());
        const GridColumn& column = model->column(index.column());
        if (const store::Field* field = model->table().layout().field(column.field);
            field && field->type == store::FieldType::Character)
            line->setMaxLength(field->width);
        if (!column.pattern.isEmpty())
            line->setValidator(new QRegularExpressionValidator(QRegularExpression(column.pattern), line));
        if (column.upperCase)
            QObject::connect(line, &QLineEdit::textEdited, line, [line](const QString& text) {
                const int at = line->cursorPosition();
                line->setText(text.toUpper());
                line->setCursorPosition(at);
            });
        QTimer::singleShot(0, line, &QLineEdit::selectAll);
        return line;
    }
};

// Puts a table back where a read found it, end of file included.
class Place {
public:
    explicit Place(store::Table& table)
        : table_(table), order_(table.order()), recno_(table.recno()), atEnd_(table.eof())
    {
    }
    ~Place()
    {
        try {
            if (table_.order() != order_)
                table_.setOrder(order_);
            if (atEnd_) {
                if (!table_.eof()) {
                    table_.bottom();
                    table_.skip();
                }
            } else if (table_.recno() != recno_ && recno_ <= table_.recordCount()) {
                table_.go(recno_);
            }
        } catch (...) {
        }
    }
    Place(const Place&) = delete;
    Place& operator=(const Place&) = delete;

private:
    store::Table& table_;
    QString order_;
    std::int64_t recno_;
    bool atEnd_;
};

}  // namespace

GridModel::GridModel(store::Table& table, QList<GridColumn> columns, QObject* parent)
    : QAbstractTableModel(parent), table_(table), columns_(std::move(columns))
{
    for (const GridColumn& column : columns_) {
        const store::Field* field = table_.layout().field(column.field);
        logical_ << (!column.text && field && field->type == store::FieldType::Logical);
    }
    refresh();
}

void GridModel::setRowColour(std::function<QColor(const store::Row&)> colour)
{
    rowColour_ = std::move(colour);
    forgetRows();
}

void GridModel::setWindowRows(int rows) { windowRows_ = std::max(rows, 8); }

void GridModel::forgetRows()
{
    stale_ = true;
    if (rowCount() > 0)
        emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
}

void GridModel::moveBase(std::int64_t base) const
{
    base = std::clamp<std::int64_t>(base, 0, std::max<std::int64_t>(count_ - pageRows, 0));
    const std::int64_t by = base - base_;
    if (by == 0)
        return;
    auto* self = const_cast<GridModel*>(this);
    emit self->layoutAboutToBeChanged();
    const QModelIndexList from = persistentIndexList();
    QModelIndexList to;
    for (const QModelIndex& index : from) {
        const std::int64_t row = index.row() - by;
        to << (row >= 0 && row < rowCount() ? self->index(int(row), index.column()) : QModelIndex());
    }
    self->changePersistentIndexList(from, to);
    base_ = base;
    emit self->layoutChanged();
}

bool GridModel::isLogical(int column) const { return logical_.at(column); }

GridModel::Line GridModel::lineOf(const store::Row& row) const
{
    Line line{row.recno(), {}, {}, rowColour_ ? rowColour_(row) : QColor(Qt::white)};
    for (int c = 0; c < columns_.size(); ++c) {
        const GridColumn& column = columns_.at(c);
        const store::Field* field = table_.layout().field(column.field);
        line.texts << (column.text ? column.text(row) : field ? shownText(row, *field) : QString());
        line.ticks << (isLogical(c) && row.logical(column.field));
    }
    return line;
}

void GridModel::refresh()
{
    beginResetModel();
    {
        const store::ReadTogether together(table_);
        const std::uint64_t version = table_.version();
        if (table_.hasFilter()) {
            // A filter is the program's own test of a row: the rows must be walked to know which show.
            Place place(table_);
            filtered_.clear();
            lines_.clear();
            table_.forEach([&](const store::Row& row) {
                filtered_.push_back(row.recno());
                return true;
            });
            count_ = std::int64_t(filtered_.size());
        } else {
            // Read from the file, or counted over a key range's index: taken at every refresh.
            filtered_.clear();
            count_ = table_.count();
        }
        version_ = version;
        base_ = std::clamp<std::int64_t>(base_, 0, std::max<std::int64_t>(count_ - pageRows, 0));
        // The page is put around the table's record now, while the view takes its rows afresh.
        if (count_ > pageRows && !table_.eof())
            if (const std::optional<Known> known = placeOf(table_.recno())) {
                anchor_ = *known;
                if (known->row < base_ || known->row >= base_ + pageRows)
                    base_ = std::clamp<std::int64_t>(known->row - pageRows / 2, 0, count_ - pageRows);
            }
        stale_ = true;
        // The view's rows are made again from the table's record: a correction still waiting is
        // made here.
        moveAnchor();
    }
    endResetModel();
}

void GridModel::readWindow(int first) const
{
    first = int(std::clamp<std::int64_t>(first, 0, std::max<std::int64_t>(count_ - 1, 0)));
    QList<Line> lines;
    const store::ReadTogether together(table_);
    const std::uint64_t version = table_.version();
    Placed placed{first, true, true};
    if (count_ > 0) {
        Place place(table_);
        if (table_.hasFilter()) {
            for (std::int64_t row = first; row < std::min<std::int64_t>(count_, first + windowRows_); ++row) {
                table_.go(filtered_[row]);
                lines << lineOf(table_);
            }
        } else {
            placed = readRows(first, version, lines);
        }
    }
    first_ = placed.row;
    lines_ = std::move(lines);
    linesExact_ = placed.exact;
    linesAnchored_ = placed.anchored;
    linesVersion_ = version;
    linesOrder_ = table_.order();
    stale_ = false;
}

GridModel::Placed GridModel::readRows(int first, std::uint64_t version, QList<Line>& lines) const
{
    const QString& order = table_.order();
    const bool anchored = anchor_.recno && anchor_.version == version && anchor_.order == order;
    // A row within the rows wanted whose place is known: one read before while the file was as
    // it is, or the view's current row.
    Known known;
    bool knownAnchored = false;
    if (version == linesVersion_ && order == linesOrder_ && !lines_.isEmpty()) {
        const int at = first >= first_ && first < first_ + lines_.size() ? first - first_ : 0;
        if (first_ + at >= first && first_ + at < first + windowRows_) {
            known = {first_ + at, lines_.at(at).recno, linesExact_, version, order};
            knownAnchored = linesAnchored_;
        }
    }
    if (!known.recno && anchored && anchor_.row >= first && anchor_.row < first + windowRows_) {
        known = anchor_;
        knownAnchored = true;
    }

    bool atTop = false;
    bool exactStart = false;
    if (known.recno) {
        // Back from the known row, then on from it: each one statement.
        if (const int wanted = known.row - first; wanted > 0) {
            table_.go(known.recno);
            table_.scanBack([&](const store::Row& row) {
                lines.prepend(lineOf(row));
                return lines.size() < wanted;
            });
            atTop = lines.size() < wanted;
        }
        table_.go(known.recno);
    } else {
        exactStart = table_.goNearPosition(first) == 0;
    }
    const int before = int(lines.size());
    if (!table_.eof())
        table_.scan([&](const store::Row& row) {
            lines << lineOf(row);
            return lines.size() < windowRows_;
        });
    const bool atEnd = table_.eof();
    if (lines.isEmpty())
        return {first, exactStart, false};

    // Where the first line stands as the view's rows put it: by the current row, or the known row.
    std::optional<int> byAnchor;
    if (anchored)
        for (int at = 0; at < lines.size(); ++at)
            if (lines.at(at).recno == anchor_.recno)
                byAnchor = anchor_.row - at;
    const std::optional<int> byKnown = known.recno ? std::optional(known.row - before) : std::nullopt;
    const std::optional<int> implied = byAnchor ? byAnchor : byKnown;
    const bool frameOfAnchor = byAnchor || (byKnown && knownAnchored);
    // And where it truly stands, when that is known.
    const bool counted = version == version_;
    std::optional<int> truth;
    if (atTop)
        truth = 0;
    else if (atEnd && counted)
        truth = int(count_ - lines.size());
    else if (byKnown && known.exact)
        truth = byKnown;
    else if (byAnchor && anchor_.exact)
        truth = byAnchor;
    else if (!known.recno && exactStart)
        truth = first;
    int placed = truth ? *truth : implied ? *implied : first;
    if (!truth) {
        // Lines reaching either end are counted from it: a short count.
        const int limit = 4 * windowRows_;
        if (placed <= 0) {
            table_.go(lines.first().recno);
            if (const std::int64_t n = table_.rowsBefore(limit); n < limit)
                truth = int(n);
        } else if (counted && placed + lines.size() >= count_) {
            table_.go(lines.last().recno);
            if (const std::int64_t n = table_.rowsAfter(limit); n < limit)
                truth = int(count_ - 1 - n - (lines.size() - 1));
        }
    }
    if (!truth)
        return {placed, false, frameOfAnchor};
    // The view's current row was placed by an estimate a few rows from where it stands: it moves.
    if (frameOfAnchor && *implied != *truth && !anchor_.exact)
        correctPlaces(*implied - *truth);
    return {*truth, true, frameOfAnchor || (anchored && anchor_.exact)};
}

void GridModel::correctPlaces(int shift) const
{
    if (!correcting_)
        QTimer::singleShot(0, const_cast<GridModel*>(this),
                           [model = const_cast<GridModel*>(this)] { model->applyCorrection(); });
    correcting_ = true;
    shift_ = shift;
}

void GridModel::moveAnchor() const
{
    if (!std::exchange(correcting_, false))
        return;
    anchor_.row -= std::exchange(shift_, 0);
    anchor_.exact = true;
}

void GridModel::applyCorrection()
{
    if (!correcting_)
        return;
    moveAnchor();
    if (placesCorrected_)
        placesCorrected_();
}

const GridModel::Line* GridModel::line(int row) const
{
    if (row < 0 || row >= rowCount())
        return nullptr;
    row += int(base_);
    // A window that came back short (rows gone since the count) still covers its rows, as blanks.
    if (stale_ || row < first_ || row >= first_ + windowRows_)
        readWindow(row < first_ ? row - windowRows_ * 3 / 4 : row - windowRows_ / 4);
    const int at = row - first_;
    return at >= 0 && at < lines_.size() ? &lines_.at(at) : nullptr;
}

std::int64_t GridModel::recnoAt(int row) const
{
    const Line* found = line(row);
    return found ? found->recno : 0;
}

std::optional<GridModel::Known> GridModel::placeOf(std::int64_t recno) const
{
    if (recno <= 0 || count_ == 0)
        return std::nullopt;
    const store::ReadTogether together(table_);
    const std::uint64_t version = table_.version();
    const QString& order = table_.order();
    // Rows read, or placed, while the file was as it is now still stand where they were.
    if (version == linesVersion_ && order == linesOrder_)
        for (int at = 0; at < lines_.size(); ++at)
            if (lines_.at(at).recno == recno)
                return Known{first_ + at, recno, linesExact_, version, order};
    if (anchor_.recno == recno && anchor_.version == version && anchor_.order == order)
        return anchor_;
    if (table_.hasFilter()) {
        const auto found = std::find(filtered_.begin(), filtered_.end(), recno);
        if (found == filtered_.end())
            return std::nullopt;
        return Known{int(found - filtered_.begin()), recno, true, version, order};
    }
    if (recno > table_.recordCount())
        return std::nullopt;
    Place place(table_);
    table_.go(recno);
    if (table_.isDeleted())
        return std::nullopt;
    const store::Table::Place found = table_.place();
    return Known{int(std::clamp<std::int64_t>(found.before, 0, count_ - 1)), recno, found.drift == 0, version, order};
}

int GridModel::rowOf(std::int64_t recno) const
{
    const std::optional<Known> known = placeOf(recno);
    if (!known || known->row < base_ || known->row >= base_ + rowCount())
        return -1;
    return int(known->row - base_);
}

int GridModel::currentRow() const
{
    const std::optional<Known> known = table_.eof() ? std::nullopt : placeOf(table_.recno());
    if (!known)
        return -1;
    anchor_ = *known;
    // The rows shown are moved to have it in their middle when it lies beyond them.
    if (known->row < base_ || known->row >= base_ + rowCount())
        moveBase(known->row - pageRows / 2);
    return int(known->row - base_);
}

void GridModel::setCurrentRow(int row)
{
    const std::int64_t recno = recnoAt(row);
    if (recno == 0)
        return;
    table_.go(recno);
    const int place = int(base_) + row;
    const int at = place - first_;
    anchor_ = {place, recno, linesExact_ && at >= 0 && at < lines_.size(), linesVersion_, linesOrder_};
}

void GridModel::setHeld(bool held)
{
    beginResetModel();
    held_ = held;
    stale_ = true;
    endResetModel();
}

int GridModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() || held_ ? 0 : int(std::min<std::int64_t>(count_, pageRows));
}
int GridModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : int(columns_.size()); }

QVariant GridModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid())
        return {};
    const GridColumn& column = columns_.at(index.column());
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole: {
        if (isLogical(index.column()))
            return {};
        const Line* line = this->line(index.row());
        return line ? QVariant(line->texts.at(index.column())) : QVariant(QString());
    }
    case Qt::CheckStateRole: {
        if (!isLogical(index.column()))
            return {};
        const Line* line = this->line(index.row());
        return line && line->ticks.at(index.column()) ? Qt::Checked : Qt::Unchecked;
    }
    case Qt::BackgroundRole: {
        if (column.editable)
            return m.PCOLOR;
        const Line* line = this->line(index.row());
        return line ? line->colour : QColor(Qt::white);
    }
    case Qt::TextAlignmentRole:
        return int(column.alignment);
    default:
        return {};
    }
}

QVariant GridModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole)
        return columns_.at(section).caption;
    return {};
}

Qt::ItemFlags GridModel::flags(const QModelIndex& index) const
{
    Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (columns_.at(index.column()).editable)
        flags |= isLogical(index.column()) ? Qt::ItemIsUserCheckable : Qt::ItemIsEditable;
    return flags;
}

bool GridModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    const GridColumn& column = columns_.at(index.column());
    const store::Field* field = table_.layout().field(column.field);
    if (!column.editable || !field)
        return false;
    store::Value written;
    if (isLogical(index.column())) {
        if (role != Qt::CheckStateRole)
            return false;
        written = value.toInt() == Qt::Checked;
    } else if (role == Qt::EditRole) {
        const QString text = column.upperCase ? value.toString().toUpper() : value.toString();
        if (field->type == store::FieldType::Numeric)
            written = store::Decimal::parse(text.trimmed()).value_or(store::Decimal());
        else
            written = text;
    } else {
        return false;
    }
    const std::int64_t recno = recnoAt(index.row());
    if (recno == 0)
        return false;
    table_.go(recno);
    if (column.write)
        column.write(table_, written);
    else
        table_.put(field->name, written);
    afterWrite();
    return true;
}

void GridModel::afterWrite()
{
    // A write may take a row out of the filter or, through another row (a column's own write),
    // add or remove rows: count again.
    if (table_.hasFilter() || count_ != table_.count()) {
        refresh();
        return;
    }
    // Without counting again: the grid finds the table's record (moved when a key field was
    // written) in the window it reads again, as after a refresh.
    beginResetModel();
    stale_ = true;
    endResetModel();
}

Grid::Grid(store::Table& table, QList<GridColumn> columns, QWidget* parent)
    : QTableView(parent), model_(new GridModel(table, columns, this))
{
    setObjectName(QStringLiteral("Grid"));
    // Sized before the rows come: a header resizes every one of its sections at a change of size.
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    setModel(model_);
    setItemDelegate(new GridDelegate(this));
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
                    | QAbstractItemView::AnyKeyPressed | QAbstractItemView::SelectedClicked);
    verticalHeader()->hide();
    for (int c = 0; c < columns.size(); ++c)
        setColumnWidth(c, columns.at(c).width);
    // The row the user moves to becomes the table's record; a refresh rebuilds the rows, so it
    // keeps the record the table is on.
    connect(model_, &QAbstractItemModel::modelReset, this, &Grid::showPaging);
    connect(model_, &QAbstractItemModel::modelReset, this, &Grid::followTable);
    // Of a longer table the view has a page of rows: its own scroll bar stands for the page, the
    // table's for the whole table.
    connect(verticalScrollBar(), &QScrollBar::valueChanged, this, &Grid::followScroll);
    connect(verticalScrollBar(), &QScrollBar::rangeChanged, this, &Grid::showTablePlace);
    connect(model_, &QAbstractItemModel::layoutChanged, this, &Grid::showTablePlace);
    // The table's record turned out to stand elsewhere: the current row goes there, the rows on
    // screen staying where they are.
    model_->whenPlacesCorrected([this] {
        const bool scrolls = hasAutoScroll();
        setAutoScroll(false);
        followTable();
        setAutoScroll(scrolls);
    });
    // Each move reads the rows on screen again, so what others wrote since shows.
    connect(selectionModel(), &QItemSelectionModel::currentChanged, this, [this](const QModelIndex& current) {
        if (following_ || !current.isValid())
            return;
        model_->setCurrentRow(current.row());
        model_->forgetRows();
    });
    showPaging();
    followTable();
}

void Grid::showPaging()
{
    const bool paged = model_->rows() > GridModel::pageRows;
    if (paged && !tableBar_) {
        tableBar_ = new QScrollBar(Qt::Vertical, this);
        tableBar_->setObjectName(QStringLiteral("TableScrollBar"));
        addScrollBarWidget(tableBar_, Qt::AlignBottom);
        connect(tableBar_, &QScrollBar::valueChanged, this, &Grid::scrollTable);
    }
    if (paged == paged_)
        return;
    paged_ = paged;
    // The page's bar keeps moving the view, folded away; the table's takes its place.
    setVerticalScrollBarPolicy(paged ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAsNeeded);
    verticalScrollBar()->setMaximumHeight(paged ? 0 : QWIDGETSIZE_MAX);
    tableBar_->setVisible(paged);
    showTablePlace();
}

void Grid::showTablePlace()
{
    if (!paged_)
        return;
    const QScrollBar* page = verticalScrollBar();
    const QSignalBlocker quiet(tableBar_);
    // The page's bar ends where its last rows are in view; the table's where the table's are.
    tableBar_->setRange(0, int(page->maximum() + model_->rows() - model_->rowCount()));
    tableBar_->setPageStep(page->pageStep());
    tableBar_->setValue(int(model_->base() + page->value()));
}

void Grid::followScroll(int value)
{
    if (!paged_ || moving_)
        return;
    // Near an end of the page with more rows beyond it, the page moves on with the same rows in view.
    const int margin = GridModel::pageRows / 4;
    const std::int64_t top = model_->base() + value;
    const bool more = (value < margin && model_->base() > 0)
                      || (value > model_->rowCount() - margin && model_->base() + model_->rowCount() < model_->rows());
    if (more) {
        moving_ = true;
        model_->moveBase(top - GridModel::pageRows / 2);
        verticalScrollBar()->setValue(int(top - model_->base()));
        moving_ = false;
    }
    showTablePlace();
}

void Grid::scrollTable(int top)
{
    moving_ = true;
    const int shown = verticalScrollBar()->pageStep();
    if (top < model_->base() || top > model_->base() + model_->rowCount() - shown)
        model_->moveBase(top - GridModel::pageRows / 2);
    verticalScrollBar()->setValue(int(top - model_->base()));
    moving_ = false;
}

QModelIndex Grid::moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers)
{
    if (paged_) {
        const int column = std::max(currentIndex().column(), 0);
        // To the first or last row of the table, not of the page.
        if ((modifiers & Qt::ControlModifier) && (action == MoveHome || action == MoveEnd)) {
            model_->moveBase(action == MoveHome ? 0 : model_->rows());
            return model_->index(action == MoveHome ? 0 : model_->rowCount() - 1, column);
        }
        // The current row left the page with the rows in view: a key moves on from it again.
        if (!currentIndex().isValid())
            followTable();
    }
    return QTableView::moveCursor(action, modifiers);
}

void Grid::refresh() { model_->refresh(); }

void Grid::setRowHeight(int height)
{
    // A header resizes each of its sections at a change of size: changed while it has none.
    model_->setHeld(true);
    verticalHeader()->setDefaultSectionSize(height);
    model_->setHeld(false);
}

void Grid::resizeEvent(QResizeEvent* event)
{
    QTableView::resizeEvent(event);
    // The rows on screen and a few more, so a step past the last one needs no read.
    const int rowHeight = std::max(verticalHeader()->defaultSectionSize(), 1);
    model_->setWindowRows(viewport()->height() / rowHeight + 9);
}

void Grid::followTable()
{
    const int row = model_->currentRow();
    following_ = true;
    const int column = currentIndex().isValid() ? currentIndex().column() : 0;
    if (row >= 0)
        setCurrentIndex(model_->index(row, column));
    else
        setCurrentIndex({});
    following_ = false;
}

void removeKeepingNeighbour(store::Table& table)
{
    const std::int64_t removed = table.recno();
    table.skip(-1);
    const bool wasFirst = table.bof();
    const std::int64_t above = table.recno();
    table.go(removed);
    table.remove();
    if (wasFirst)
        table.top();
    else
        table.go(above);
}
