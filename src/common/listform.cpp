#include "common/listform.h"

#include "common/editform.h"

#include <QFont>
#include <QHBoxLayout>
#include <QLabel>
#include <QStyle>
#include <QVBoxLayout>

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
}

QPushButton* ListForm::addButton(const QString& name, const QString& caption, std::function<void()> action)
{
    QPushButton* button = formButton(this, name, caption, std::move(action));
    buttons_->insertWidget(buttons_->count() - 2, button);
    return button;
}

QToolButton* ListForm::addPrintButton(std::function<void()> action)
{
    auto* button = new QToolButton(this);
    button->setObjectName(QStringLiteral("PrintBtn"));
    button->setToolTip(QStringLiteral("Print"));
    button->setIcon(QIcon::fromTheme(QStringLiteral("document-print"), style()->standardIcon(QStyle::SP_FileIcon)));
    button->setIconSize(QSize(32, 32));
    connect(button, &QToolButton::clicked, this, std::move(action));
    buttons_->insertWidget(buttons_->count() - 2, button);
    return button;
}

void ListForm::openChild(const std::function<void()>& open)
{
    open();
    redraw();
}

void ListForm::addBelowGrid(QWidget* widget) { body_->insertWidget(body_->count() - 1, widget, 1); }

void ListForm::addGridLabel(const QString& caption)
{
    auto* label = new QLabel(accessKeys(caption), this);
    label->setBuddy(grid_);
    body_->insertWidget(body_->indexOf(grid_), label);
}

void ListForm::redraw()
{
    grid_->refresh();
    grid_->setFocus();
}
