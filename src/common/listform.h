#pragma once
// The shape of a list form: the heading, a grid over an open table, and a bar of buttons ending
// with Quit. Each time the form becomes active again (after a child form it opened) the grid is
// read again and takes the focus.

#include "common/forms.h"
#include "common/grid.h"

#include <QPushButton>
#include <QString>

#include <functional>

class QHBoxLayout;
class QVBoxLayout;
class QLabel;

class ListForm : public Form {
public:
    ListForm(const QString& name, const QString& caption, const QString& heading, store::Table& table,
             QList<GridColumn> columns, QWidget* parent = nullptr);

    Grid* grid() const { return grid_; }
    store::Table& table() const { return table_; }

    // A button of the bar, before Quit; the caption's "\<x" is its access key.
    QPushButton* addButton(const QString& name, const QString& caption, std::function<void()> action);
    // The print button: a printer picture without a caption.
    QToolButton* addPrintButton(std::function<void()> action);
    // Opens a child form (`open` runs it modally), then reads the grid again.
    void openChild(const std::function<void()>& open);
    // Reads the grid again and gives it the focus.
    void redraw();
    // A further part of the form between the grid and the buttons.
    void addBelowGrid(QWidget* widget);
    // A label just above the grid whose "\<x" access key takes the focus to the grid.
    void addGridLabel(const QString& caption);

private:
    store::Table& table_;
    QLabel* heading_;
    Grid* grid_;
    QHBoxLayout* buttons_;
    QVBoxLayout* body_;
};
