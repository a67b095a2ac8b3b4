#pragma once
// The shape of a list form: the heading, a master grid over an open table, optional grids of
// lines below it (each with its label and button row, refilled whenever the master row moves),
// and a bar of buttons ending with Quit. Each time a child form it opened reports a write or
// closes, every grid is read again and the master grid takes the focus.
//
//     LineGrid* rates = addLines("History", "Exchange Rate History", opened("TMPRATES"), columns,
//                                [this] { refreshRateHistory(table().text("CODE")); });
//     rates->addButton("AddRate", "Add Rate", [this] { openChild<ADDRATE>(); });
//     needsRow(addButton("DeleteCurrency", "\\<Delete Currency", [this] { deleteCurrency(); }));
//
// A picker is a list form with a Select button (addPicker): Select or a double-click hands the
// current row over through the caller's hand-over variable (common/handover.h) and closes; Quit
// and Esc leave it as the caller set it, or say that nothing was chosen.

#include "common/forms.h"
#include "common/grid.h"

#include <QIcon>
#include <QPushButton>
#include <QString>

#include <functional>
#include <utility>

class ListForm;
class QHBoxLayout;
class QVBoxLayout;
class QLabel;

// What a line button does after its action: the whole form redrawn (the lines refilled from the
// master row), or only the lines read again (the action has placed the lines' table itself, on
// the row it wrote, and the master row is as it was).
enum class LinesAfter { Refill, Reread };

// A grid of lines under the master grid, with its own label and row of buttons.
class LineGrid : public QWidget {
public:
    LineGrid(ListForm* form, const QString& name, const QString& label, store::Table& table, QList<GridColumn> columns,
             std::function<void()> refill);

    Grid* grid() const { return grid_; }
    store::Table& table() const { return grid_->gridModel()->table(); }

    // A button of the lines' row; after its action the lines are read again and take the focus.
    QPushButton* addButton(const QString& name, const QString& caption, std::function<void()> action,
                           LinesAfter after = LinesAfter::Refill);
    // Any further widget of the lines' row (a stretch first puts it at the right).
    void addToRow(QWidget* widget, bool atRight = false);
    // The control is enabled only while the lines have a current row.
    void needsRow(QWidget* control);

    // Refills the lines from the master row and reads them again.
    void refill();
    // Reads the lines again (without refilling) and brings the controls up to date.
    void reread();
    void updateControls();

private:
    ListForm* form_;
    Grid* grid_;
    QHBoxLayout* row_;
    std::function<void()> refill_;
    QList<QWidget*> needRow_;
};

// The picker part of a list form.
struct Picker {
    QString name = QStringLiteral("Select");
    QString caption = QStringLiteral("Select");
    // Hands the current row over; false when there is nothing to hand over (the list stays).
    std::function<bool()> select;
    // On Quit and Esc, before the list closes: what the hand-over holds when nothing was chosen.
    std::function<void()> nothingChosen = {};
    // Which double-clicks on the master grid select; without it, every one.
    std::function<bool(const QModelIndex&)> doubleClickSelects = {};
};

class ListForm : public Form {
public:
    ListForm(const QString& name, const QString& caption, const QString& heading, store::Table& table,
             QList<GridColumn> columns, QWidget* parent = nullptr);

    Grid* grid() const { return grid_; }
    store::Table& table() const { return table_; }
    bool hasRow() const { return !table_.eof(); }

    // A button of the bar, before Quit; the caption's "\<x" is its access key.
    QPushButton* addButton(const QString& name, const QString& caption, std::function<void()> action);
    // A button of a second row just above the bar, for a list whose actions do not fit one row.
    QPushButton* addButtonOnSecondRow(const QString& name, const QString& caption, std::function<void()> action);
    // The print button: a printer picture without a caption.
    QToolButton* addPrintButton(std::function<void()> action);
    // The preview, PDF and printer picture buttons of a printing form, named as given: each runs
    // `print` with "PREVIEW", "ACROBAT" or "PRINTER". The PDF button is hidden for the form's life
    // when no PDF printer is set as it opens. Answers the three in that order.
    QList<QToolButton*> addPrintButtons(const QString& preview, const QString& pdf, const QString& print,
                                        std::function<void(const QString& mode)> action);
    // Any other picture button of the bar, before Quit; `tip` names it.
    QToolButton* addPictureButton(const QString& name, const QString& tip, const QIcon& picture,
                                  std::function<void()> action);
    // Any other part of the bar (a finder), between the buttons and Quit.
    void addToBar(QWidget* widget);
    // The Select button of a picker, next in the bar; a double-click on the grid selects too.
    QPushButton* addPicker(Picker picker);

    // A grid of lines below what is there so far; `refill` fills its table from the master row.
    LineGrid* addLines(const QString& name, const QString& label, store::Table& table, QList<GridColumn> columns,
                       std::function<void()> refill);
    const QList<LineGrid*>& lines() const { return lines_; }

    // The control is enabled only while the master grid has a current row.
    void needsRow(QWidget* control);
    // A step run each time the master row moves and at each redraw, after the lines are refilled.
    void onRowChanged(std::function<void()> step);

    // Opens a child form modally: each write it reports (Form::changed) and its closing redraw
    // the list.
    void openChild(Form& child);
    template <class Child, class... Args>
    void openChild(Args&&... args)
    {
        Child child(std::forward<Args>(args)..., this);
        openChild(child);
    }
    // Runs a step that may write (a question, a delete), then redraws the list.
    void openChild(const std::function<void()>& open);
    // Reads every grid again (the lines refilled) and gives the master grid the focus.
    void redraw();
    // A further part of the form between the grids and the buttons.
    void addBelowGrid(QWidget* widget);
    // A label just above the grid whose "\<x" access key takes the focus to the grid.
    void addGridLabel(const QString& caption);

    void reject() override;

protected:
    // The bar's buttons keep their access keys before those of the lines' buttons.
    QList<QWidget*> accessKeysFirst() const override;

private:
    void rowChanged();

    store::Table& table_;
    QLabel* heading_;
    Grid* grid_;
    QHBoxLayout* buttons_;
    QHBoxLayout* secondRow_ = nullptr;
    QVBoxLayout* body_;
    QList<LineGrid*> lines_;
    QList<QWidget*> needRow_;
    QList<std::function<void()>> rowSteps_;
    std::function<void()> nothingChosen_;
};

// A grid's minimum width: its columns side by side, and `rows` rows high.
void fitGrid(Grid* grid, int rows);
