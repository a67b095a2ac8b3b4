/*
 * A cell's palette is the only record of its state: clear and fill colour cells through paint,
 * isFilled reads the colour back, and show turns an amount of work into a cell number for fill.
 */
#include "utilities/progressrow.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace utilities {

namespace {

const QColor White(255, 255, 255);
const QColor Blue(0, 0, 255);

void paint(QFrame* cell, const QColor& colour)
{
    QPalette palette = cell->palette();
    palette.setColor(QPalette::Window, colour);
    cell->setPalette(palette);
    cell->repaint();
}

}  // namespace

ProgressRow::ProgressRow(QWidget* parent) : QWidget(parent)
{
    setObjectName("Progress");
    auto* row = new QHBoxLayout;
    row->setSpacing(2);
    for (int i = 0; i < Cells; ++i) {
        auto* cell = new QFrame(this);
        cell->setObjectName(QStringLiteral("Cell%1").arg(i + 1));
        cell->setFrameShape(QFrame::Box);
        cell->setFixedSize(16, 16);
        // Without this the frame would not draw its Window colour, and white and blue cells would
        // look alike.
        cell->setAutoFillBackground(true);
        cells_[i] = cell;
        row->addWidget(cell);
    }
    row->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new QLabel("Progress", this));
    layout->addLayout(row);
    clear();
}

void ProgressRow::clear()
{
    for (QFrame* cell : cells_)
        paint(cell, White);
}

void ProgressRow::fill(int cell)
{
    if (cell >= 1 && cell <= Cells)
        paint(cells_[cell - 1], Blue);
}

bool ProgressRow::isFilled(int cell) const
{
    return cell >= 1 && cell <= Cells && cells_[cell - 1]->palette().color(QPalette::Window) == Blue;
}

void ProgressRow::show(qint64 done, qint64 total)
{
    // Whole-number division: 30 of 100 gives cell 6, while 4 of 100 gives 0, which fill ignores.
    // Just that one cell is filled, and a zero total never reaches the division.
    if (total > 0)
        fill(int(done * Cells / total));
}

}  // namespace utilities
