#include "common/grid.h"

#include "common/datebox.h"
#include "common/globals.h"
#include "store/transaction.h"

#include <QHeaderView>
#include <QLineEdit>
#include <QRegularExpressionValidator>
#include <QResizeEvent>
#include <QStyledItemDelegate>
#include <QTimer>

#include <algorithm>
#include <limits>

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
    if (count_ > 0)
        emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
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
        } else if (!counted_ || version != version_ || !filtered_.empty() || countedFiltered_) {
            filtered_.clear();
            const std::int64_t count = table_.count();
            count_ = count;
        }
        counted_ = true;
        countedFiltered_ = table_.hasFilter();
        version_ = version;
        stale_ = true;
    }
    endResetModel();
}

void GridModel::readWindow(int first) const
{
    first = int(std::clamp<std::int64_t>(first, 0, std::max<std::int64_t>(count_ - 1, 0)));
    QList<Line> lines;
    const store::ReadTogether together(table_);
    const std::uint64_t version = table_.version();
    if (count_ > 0) {
        Place place(table_);
        if (table_.hasFilter()) {
            for (std::int64_t row = first; row < std::min<std::int64_t>(count_, first + windowRows_); ++row) {
                table_.go(filtered_[row]);
                lines << lineOf(table_);
            }
        } else {
            // A row already read is reached with a go while the file is as it was then; any other
            // by its place from the nearer end.
            const int known = first - first_;
            if (known >= 0 && known < lines_.size() && version == linesVersion_ && table_.order() == linesOrder_)
                table_.go(lines_.at(known).recno);
            else
                table_.goPosition(first <= count_ / 2 ? first : first - count_);
            if (!table_.eof())
                table_.scan([&](const store::Row& row) {
                    lines << lineOf(row);
                    return lines.size() < windowRows_;
                });
        }
    }
    first_ = first;
    lines_ = std::move(lines);
    linesVersion_ = version;
    linesOrder_ = table_.order();
    stale_ = false;
}

const GridModel::Line* GridModel::line(int row) const
{
    if (row < 0 || row >= count_)
        return nullptr;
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

int GridModel::rowOf(std::int64_t recno) const
{
    if (recno <= 0 || count_ == 0)
        return -1;
    const store::ReadTogether together(table_);
    // Rows read while the file was as it is now still stand where they were.
    if (stale_ && !(table_.version() == linesVersion_ && table_.order() == linesOrder_ && !table_.hasFilter()))
        readWindow(first_);
    for (int at = 0; at < lines_.size(); ++at)
        if (lines_.at(at).recno == recno)
            return first_ + at;
    if (table_.hasFilter()) {
        const auto found = std::find(filtered_.begin(), filtered_.end(), recno);
        return found == filtered_.end() ? -1 : int(found - filtered_.begin());
    }
    if (recno > table_.recordCount())
        return -1;
    Place place(table_);
    table_.go(recno);
    if (table_.isDeleted())
        return -1;
    // Counted from the nearer end: a short count shows when the row is near the bottom.
    const std::int64_t after = table_.rowsAfter(windowRows_);
    const std::int64_t row = after < windowRows_ ? count_ - 1 - after : table_.rowsBefore();
    return int(std::clamp<std::int64_t>(row, 0, count_ - 1));
}

void GridModel::setHeld(bool held)
{
    beginResetModel();
    held_ = held;
    stale_ = true;
    endResetModel();
}

int GridModel::currentRow() const { return table_.eof() ? -1 : rowOf(table_.recno()); }

int GridModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() || held_ ? 0 : int(std::min<std::int64_t>(count_, std::numeric_limits<int>::max()));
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
    connect(model_, &QAbstractItemModel::modelReset, this, &Grid::followTable);
    // Each move reads the rows on screen again, so what others wrote since shows.
    connect(selectionModel(), &QItemSelectionModel::currentChanged, this, [this](const QModelIndex& current) {
        if (following_ || !current.isValid())
            return;
        if (const std::int64_t recno = model_->recnoAt(current.row()))
            model_->table().go(recno);
        model_->forgetRows();
    });
    followTable();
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
