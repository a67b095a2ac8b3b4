#pragma once
// A picture button without a caption, its tip saying what it does (First, Last, Search, the
// spell check, the moves): one look for every form.

#include <QString>
#include <QStyle>

class QToolButton;
class QWidget;

QToolButton* pictureButton(QWidget* parent, const QString& name, const QString& tip, QStyle::StandardPixmap picture);

// The search button beside a box that a picker fills.
QToolButton* searchButton(QWidget* parent, const QString& name, const QString& tip = QStringLiteral("Search"));
