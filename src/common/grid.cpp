#include "common/grid.h"

#include "common/globals.h"
#include "common/datebox.h"
#include "store/keepplace.h"

#include <QHeaderView>
#include <QLineEdit>
#include <QRegularExpressionValidator>
#include <QStyledItemDelegate>
#include <QTimer>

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

}  // namespace

GridModel::GridModel(store::Table& table, QList<GridColumn> columns, QObject* parent)
    : QAbstractTableModel(parent), table_(table), columns_(std::move(columns))
{
    refresh();
}

void GridModel::setRowColour(std::function<QColor(const store::Row&)> colour)
{
    rowColour_ = std::move(colour);
    refresh();
}

bool GridModel::isLogical(int column) const
{
    const store::Field* field = table_.layout().field(columns_.at(column).field);
    return !columns_.at(column).text && field && field->type == store::FieldType::Logical;
}

void GridModel::refresh()
{
    QList<Line> lines;
    {
        store::KeepPlace place(table_);
        table_.forEach([&](const store::Row& row) {
            Line line{row.recno(), {}, {}, rowColour_ ? rowColour_(row) : QColor(Qt::white)};
            for (int c = 0; c < columns_.size(); ++c) {
                const GridColumn& column = columns_.at(c);
                const store::Field* field = table_.layout().field(column.field);
                line.texts << (column.text ? column.text(row) : field ? shownText(row, *field) : QString());
                line.ticks << (isLogical(c) && row.logical(column.field));
            }
            lines << line;
            return true;
        });
    }
    beginResetModel();
    lines_ = std::move(lines);
    endResetModel();
}

std::int64_t GridModel::recnoAt(int row) const { return row >= 0 && row < lines_.size() ? lines_.at(row).recno : 0; }

int GridModel::rowOf(std::int64_t recno) const
{
    for (int row = 0; row < lines_.size(); ++row)
        if (lines_.at(row).recno == recno)
            return row;
    return -1;
}

int GridModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : int(lines_.size()); }
int GridModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : int(columns_.size()); }

QVariant GridModel::data(const QModelIndex& index, int role) const
{
    const Line& line = lines_.at(index.row());
    const GridColumn& column = columns_.at(index.column());
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
        return isLogical(index.column()) ? QVariant() : QVariant(line.texts.at(index.column()));
    case Qt::CheckStateRole:
        if (isLogical(index.column()))
            return line.ticks.at(index.column()) ? Qt::Checked : Qt::Unchecked;
        return {};
    case Qt::BackgroundRole:
        return column.editable ? m.PCOLOR : line.colour;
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
    table_.go(recnoAt(index.row()));
    if (column.write)
        column.write(table_, written);
    else
        table_.put(field->name, written);
    refresh();
    return true;
}

Grid::Grid(store::Table& table, QList<GridColumn> columns, QWidget* parent)
    : QTableView(parent), model_(new GridModel(table, columns, this))
{
    setObjectName(QStringLiteral("Grid"));
    setModel(model_);
    setItemDelegate(new GridDelegate(this));
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                    QAbstractItemView::AnyKeyPressed | QAbstractItemView::SelectedClicked);
    verticalHeader()->hide();
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    for (int c = 0; c < columns.size(); ++c)
        setColumnWidth(c, columns.at(c).width);
    // The row the user moves to becomes the table's record; a refresh rebuilds the rows, so it
    // keeps the record the table is on.
    connect(model_, &QAbstractItemModel::modelReset, this, &Grid::followTable);
    connect(selectionModel(), &QItemSelectionModel::currentChanged, this, [this](const QModelIndex& current) {
        if (!following_ && current.isValid())
            model_->table().go(model_->recnoAt(current.row()));
    });
    followTable();
}

void Grid::refresh() { model_->refresh(); }

void Grid::followTable()
{
    store::Table& table = model_->table();
    const int row = table.eof() ? -1 : model_->rowOf(table.recno());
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
