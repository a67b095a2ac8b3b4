#include "assets/assetwidgets.h"

#include "platform/services.h"

#include <QHBoxLayout>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWidget>

namespace assets {

void problem(const QString& text, const QString& title) { platform::tell(title, text); }

QDate today() { return platform::services().clock->today(); }

QToolButton* pictureButton(QWidget* parent, const QString& name, const QString& tip, QStyle::StandardPixmap picture)
{
    auto* button = new QToolButton(parent);
    button->setObjectName(name);
    button->setToolTip(tip);
    button->setIcon(parent->style()->standardIcon(picture));
    return button;
}

QHBoxLayout* bar(QVBoxLayout* layout)
{
    auto* row = new QHBoxLayout;
    layout->addLayout(row);
    return row;
}
}  // namespace assets
