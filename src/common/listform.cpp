/*
 * Builds list dialogs from a master grid, optional line grids below it and a bar of buttons, and
 * keeps them in step. A row change in the master reaches rowChanged, which refills the line grids,
 * runs the registered steps and then sets the controls that need a row. Child forms and line
 * buttons that ask for a refill come back through redraw, which rereads the master and takes the
 * same path. Widgets are placed by counting from the end of a layout, so the order of the add
 * calls decides the order on screen.
 */
#include "common/listform.h"

#include "common/editform.h"
#include "common/globals.h"

#include <QFont>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

// Sums the columns' current widths, so the columns must have their widths before this is called.
// The result is only a minimum: a layout may still stretch the grid.
void fitGrid(Grid* grid, int rows)
{
    int width = 0;
    for (int c = 0; c < grid->gridModel()->columnCount(); ++c)
        width += grid->columnWidth(c);
    grid->setMinimumSize(width + 24, grid->verticalHeader()->defaultSectionSize() * rows);
}

LineGrid::LineGrid(ListForm* form, const QString& name, const QString& label, store::Table& table,
                   QList<GridColumn> columns, std::function<void()> refill)
    : QWidget(form), form_(form), grid_(new Grid(table, std::move(columns), this)), row_(new QHBoxLayout),
      refill_(std::move(refill))
{
    setObjectName(name + QStringLiteral("Lines"));
    grid_->setObjectName(name);
    fitGrid(grid_, 6);
    auto* caption = new QLabel(accessKeys(label), this);
    caption->setBuddy(grid_);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(caption);
    layout->addWidget(grid_, 1);
    layout->addLayout(row_);
    connect(grid_->selectionModel(), &QItemSelectionModel::currentChanged, this, [this] { updateControls(); });
}

// With LinesAfter::Refill the whole form is redrawn, so the master and all line grids are read
// again. Otherwise only this grid is reread and its refill function does not run.
QPushButton* LineGrid::addButton(const QString& name, const QString& caption, std::function<void()> action,
                                 LinesAfter after)
{
    QPushButton* button = formButton(form_, name, caption, [this, action = std::move(action), after] {
        action();
        if (after == LinesAfter::Refill)
            form_->redraw();
        else
            reread();
        // Must come last: the form's redraw puts the focus on the master grid, and this brings it
        // back to the lines.
        grid_->setFocus();
    });
    row_->addWidget(button);
    return button;
}

void LineGrid::addToRow(QWidget* widget, bool atRight)
{
    if (atRight)
        row_->addStretch();
    row_->addWidget(widget);
}

// Sets the control at once, since no row change may follow; later changes reach it through
// updateControls.
void LineGrid::needsRow(QWidget* control)
{
    needRow_ << control;
    control->setEnabled(!table().eof());
}

// Runs the refill function before the grid is reread, so the grid shows the new contents. Without
// a function the table is simply read again.
void LineGrid::refill()
{
    if (refill_)
        refill_();
    reread();
}

// The controls are set here as well as on a row change, because the table can become empty or gain
// its first row without the selection reporting it.
void LineGrid::reread()
{
    grid_->refresh();
    updateControls();
}

void LineGrid::updateControls()
{
    for (QWidget* control : needRow_)
        control->setEnabled(!table().eof());
}

ListForm::ListForm(const QString& name, const QString& caption, const QString& heading, store::Table& table,
                   QList<GridColumn> columns, QWidget* parent)
    : Form(name, caption, parent), table_(table), heading_(formHeading(heading, this)),
      grid_(new Grid(table, std::move(columns), this)), buttons_(new QHBoxLayout)
{
    int width = 0;
    for (int c = 0; c < grid_->gridModel()->columnCount(); ++c)
        width += grid_->columnWidth(c);
    grid_->setMinimumSize(width + 24, 260);

    buttons_->addStretch();
    buttons_->addWidget(new QuitButton(this));
    body_ = new QVBoxLayout(this);
    body_->addWidget(heading_);
    body_->addWidget(grid_, 1);
    body_->addLayout(buttons_);
    grid_->setFocus();
    // Runs after the grid has moved the table to the row the user chose.
    connect(grid_->selectionModel(), &QItemSelectionModel::currentChanged, this, [this] { rowChanged(); });
}

// The bar ends with a stretch and the quit button, so count - 2 is the stretch's place. With one
// button already there the count is 3 and the next goes in at 1: after that button, before the
// stretch.
QPushButton* ListForm::addButton(const QString& name, const QString& caption, std::function<void()> action)
{
    QPushButton* button = formButton(this, name, caption, std::move(action));
    buttons_->insertWidget(buttons_->count() - 2, button);
    return button;
}

// The row is made on first use, directly above the main bar. Its only fixed item is the stretch at
// the end, hence count - 1 here.
QPushButton* ListForm::addButtonOnSecondRow(const QString& name, const QString& caption, std::function<void()> action)
{
    if (!secondRow_) {
        secondRow_ = new QHBoxLayout;
        secondRow_->addStretch();
        body_->insertLayout(body_->indexOf(buttons_), secondRow_);
    }
    QPushButton* button = formButton(this, name, caption, std::move(action));
    secondRow_->insertWidget(secondRow_->count() - 1, button);
    return button;
}

QToolButton* ListForm::addPrintButton(std::function<void()> action)
{
    return addPictureButton(
        QStringLiteral("PrintBtn"), QStringLiteral("Print"),
        QIcon::fromTheme(QStringLiteral("document-print"), style()->standardIcon(QStyle::SP_FileIcon)),
        std::move(action));
}

QList<QToolButton*> ListForm::addPrintButtons(const QString& preview, const QString& pdf, const QString& print,
                                              std::function<void(const QString& mode)> action)
{
    const struct {
        QString name;
        QString mode;
        QString tip;
        QString theme;
        QStyle::StandardPixmap fallback;
    } buttons[] = {
        {preview, "PREVIEW", "Preview", "document-print-preview", QStyle::SP_FileDialogDetailedView},
        {pdf, "ACROBAT", "PDF", "application-pdf", QStyle::SP_DriveFDIcon},
        {print, "PRINTER", "Print", "document-print", QStyle::SP_FileIcon},
    };
    QList<QToolButton*> added;
    for (const auto& each : buttons) {
        QToolButton* button =
            addPictureButton(each.name, each.tip, QIcon::fromTheme(each.theme, style()->standardIcon(each.fallback)),
                             [action, mode = each.mode] { action(mode); });
        // A hidden button still goes into the list, so callers find preview, PDF and print at the
        // same positions whatever the setting.
        if (each.mode == "ACROBAT" && m.ACROBAT.isEmpty())
            button->hide();
        added << button;
    }
    return added;
}

QToolButton* ListForm::addPictureButton(const QString& name, const QString& tip, const QIcon& picture,
                                        std::function<void()> action)
{
    auto* button = new QToolButton(this);
    button->setObjectName(name);
    button->setToolTip(tip);
    button->setIcon(picture);
    button->setIconSize(QSize(32, 32));
    connect(button, &QToolButton::clicked, this, std::move(action));
    buttons_->insertWidget(buttons_->count() - 2, button);
    return button;
}

// Puts a second stretch in front of the widget, which then stands between two stretches, away from
// the buttons added before it. Buttons added later follow it directly.
void ListForm::addToBar(QWidget* widget)
{
    buttons_->insertStretch(buttons_->count() - 2);
    buttons_->insertWidget(buttons_->count() - 2, widget);
}

// The button and a double click share one select function; when it answers false the form stays
// open. A form keeps one nothingChosen step, so a second picker replaces the first one's.
QPushButton* ListForm::addPicker(Picker picker)
{
    std::function<bool()> select = std::move(picker.select);
    QPushButton* button = formButton(this, picker.name, picker.caption, [this, select] {
        if (select())
            accept();
    });
    buttons_->insertWidget(buttons_->count() - 2, button);
    nothingChosen_ = std::move(picker.nothingChosen);
    connect(grid_, &QAbstractItemView::doubleClicked, this,
            [this, select, selects = std::move(picker.doubleClickSelects)](const QModelIndex& index) {
                // Without this test a double click on any cell selects.
                if (selects && !selects(index))
                    return;
                // Makes the clicked row current before select runs, so that select works on that
                // row.
                grid_->setCurrentIndex(index);
                if (select())
                    accept();
            });
    return button;
}

LineGrid* ListForm::addLines(const QString& name, const QString& label, store::Table& table, QList<GridColumn> columns,
                             std::function<void()> refill)
{
    // With lines below it the master grid shares the height of a 768-line screen: it starts at
    // eight rows and grows with the form.
    if (lines_.isEmpty())
        grid_->setMinimumHeight(grid_->verticalHeader()->defaultSectionSize() * 8);
    // The refill function is not run here: it first runs at the next row change or redraw.
    auto* lines = new LineGrid(this, name, label, table, std::move(columns), std::move(refill));
    lines_ << lines;
    addBelowGrid(lines);
    return lines;
}

void ListForm::needsRow(QWidget* control)
{
    needRow_ << control;
    control->setEnabled(hasRow());
}

void ListForm::onRowChanged(std::function<void()> step) { rowSteps_ << std::move(step); }

// The order matters: the steps find the line tables already filled for the new row, and the
// controls are set after anything the steps did.
void ListForm::rowChanged()
{
    for (LineGrid* lines : std::as_const(lines_))
        lines->refill();
    for (const auto& step : std::as_const(rowSteps_))
        step();
    for (QWidget* control : std::as_const(needRow_))
        control->setEnabled(hasRow());
}

// Redraws while the child is open, each time it reports a change, and once more after it closes,
// whether or not it reported any.
void ListForm::openChild(Form& child)
{
    child.whenChanged([this] { redraw(); });
    child.exec();
    redraw();
}

void ListForm::openChild(const std::function<void()>& open)
{
    open();
    redraw();
}

// Inserts above the second row if there is one, otherwise above the bar, so line grids stack
// downwards in the order they are added.
void ListForm::addBelowGrid(QWidget* widget)
{
    body_->insertWidget(body_->indexOf(secondRow_ ? secondRow_ : buttons_), widget, 1);
}

void ListForm::addGridLabel(const QString& caption)
{
    auto* label = new QLabel(accessKeys(caption), this);
    label->setBuddy(grid_);
    body_->insertWidget(body_->indexOf(grid_), label);
}

// The master is refreshed first, since the lines depend on its current row. rowChanged is called
// directly because a refresh that stays on the same row need not signal a change.
void ListForm::redraw()
{
    grid_->refresh();
    rowChanged();
    grid_->setFocus();
}

// Lists the main bar before the second row, which is null until a button needs it. Stretches have
// no widget and are skipped.
QList<QWidget*> ListForm::accessKeysFirst() const
{
    QList<QWidget*> bar;
    for (QHBoxLayout* row : {buttons_, secondRow_})
        for (int i = 0; row && i < row->count(); ++i)
            if (QWidget* widget = row->itemAt(i)->widget())
                bar << widget;
    return bar;
}

// Runs the nothing-chosen step before the form closes, so its result is in place when the caller
// continues. Accepting a choice does not pass through here.
void ListForm::reject()
{
    if (nothingChosen_)
        nothingChosen_();
    Form::reject();
}
