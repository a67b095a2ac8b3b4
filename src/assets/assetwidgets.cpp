/*
 * Passes messages and date requests on to the platform services, and gives forms a new row for
 * buttons in their layout.
 */
#include "assets/assetwidgets.h"

#include "platform/services.h"

#include <QHBoxLayout>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWidget>

namespace assets {

void problem(const QString& text, const QString& title) { platform::tell(title, text); }

QDate today() { return platform::services().clock->today(); }

QHBoxLayout* bar(QVBoxLayout* layout)
{
    auto* row = new QHBoxLayout;
    layout->addLayout(row);
    return row;
}
}  // namespace assets
