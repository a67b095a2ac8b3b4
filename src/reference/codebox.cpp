/*
 * An editable combo box whose drop-down list is a two-column table over a model of its own. The
 * text in its line edit is the value: code() and setCode() work on that text, not on the selected
 * row. The box can therefore hold a code absent from the list, and addCode() can fill the list
 * without disturbing the value.
 */
#include "reference/codebox.h"

#include <QEvent>
#include <QHeaderView>
#include <QLineEdit>
#include <QStandardItemModel>
#include <QTableView>
#include <QTimer>

CodeBox::CodeBox(const QString& name, int width, QWidget* parent) : QComboBox(parent)
{
    setObjectName(name);
    setModel(new QStandardItemModel(0, 2, this));
    auto* view = new QTableView(this);
    view->horizontalHeader()->hide();
    view->verticalHeader()->hide();
    view->setSelectionBehavior(QAbstractItemView::SelectRows);
    view->setShowGrid(false);
    setView(view);
    setModelColumn(0);
    setEditable(true);
    setInsertPolicy(QComboBox::NoInsert);
    // What is typed is the value: a completion would put another code in the box.
    setCompleter(nullptr);
    lineEdit()->setMaxLength(width);
    forceCapitals(lineEdit());
    setFixedWidth(fontMetrics().horizontalAdvance(QString(width + 2, u'M')) + 24);
}

void CodeBox::addCode(const QString& code, const QString& description)
{
    // The first row added would otherwise become the box's value.
    const QString typed = currentText();
    auto* items = static_cast<QStandardItemModel*>(model());
    items->appendRow({new QStandardItem(code), new QStandardItem(description)});
    setCurrentIndex(-1);
    setEditText(typed);
    auto* table = static_cast<QTableView*>(view());
    table->resizeColumnsToContents();
    table->setMinimumWidth(table->horizontalHeader()->length() + 24);
}

void CodeBox::focusInEvent(QFocusEvent* event)
{
    QComboBox::focusInEvent(event);
    // Selecting waits for the next turn of the event loop, as a mouse press that gives the focus
    // would place the cursor and undo it.
    QTimer::singleShot(0, lineEdit(), &QLineEdit::selectAll);
}

QString CodeBox::code() const { return currentText(); }

void CodeBox::setCode(const QString& code) { setEditText(code); }
