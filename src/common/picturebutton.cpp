/*
 * Makes tool buttons with a standard picture of the parent's style and a tip, but no caption; the
 * parent owns each button and deletes it.
 */
#include "common/picturebutton.h"

#include <QToolButton>
#include <QWidget>

QToolButton* pictureButton(QWidget* parent, const QString& name, const QString& tip, QStyle::StandardPixmap picture)
{
    auto* button = new QToolButton(parent);
    button->setObjectName(name);
    button->setToolTip(tip);
    button->setIcon(parent->style()->standardIcon(picture));
    return button;
}

QToolButton* searchButton(QWidget* parent, const QString& name, const QString& tip)
{
    return pictureButton(parent, name, tip, QStyle::SP_FileDialogContentsView);
}
