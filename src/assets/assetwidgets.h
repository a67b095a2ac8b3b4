#pragma once
// Small parts the asset forms share: the refusal box, today's date and the picture buttons (the
// one pictureButton of common).

#include "common/picturebutton.h"

#include <QDate>
#include <QString>
#include <QStyle>

class QHBoxLayout;
class QToolButton;
class QVBoxLayout;
class QWidget;

namespace assets {

// A refusal or a missing entry: warning icon, OK.
void problem(const QString& text, const QString& title = QStringLiteral("Problem"));

QDate today();

// A new row of buttons at the foot of `layout`.
QHBoxLayout* bar(QVBoxLayout* layout);

}  // namespace assets
