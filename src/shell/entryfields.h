#pragma once
// How every entry field of the program behaves, through one filter on the application: yellow
// while it has the focus and white after, F8 typing the start-up date, and a right click opening
// the shared menu SHORTCUT (text boxes, edit boxes, spin and combo boxes, grid cells).

#include <QPoint>

class QApplication;
class QMenu;
class QWidget;

// Installs the filter for the rest of the run; it also makes the date boxes open CALENDAR.
void installEntryFields(QApplication& application);

// The right-click menu on the control (a line edit, text edit or grid), shown at the point; runs
// the bar chosen.
void SHORTCUT(QWidget* control, const QPoint& globalPos);
// The menu that SHORTCUT shows; the caller owns it.
QMenu* shortcutMenu(QWidget* control);
// Removes the selected text of a line or text edit without placing it onto the clipboard.
void removeSelection(QWidget* control);
