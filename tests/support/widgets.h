#pragma once
// Small helpers for driving and looking at forms in tests. Each records a test failure when the
// widget it is told to use is not there.

#include <QAbstractItemView>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QTableView>
#include <QWidget>

#include <gtest/gtest.h>

namespace support {

template <class T = QWidget>
T* child(const QObject* parent, const QString& objectName)
{
    T* found = parent->findChild<T*>(objectName);
    if (!found)
        ADD_FAILURE() << "No " << T::staticMetaObject.className() << " named \"" << objectName.toStdString() << "\"";
    return found;
}

// Clicks the button with this objectName, or else with this caption (an "&" marking the shortcut
// key is ignored). False when there is none or it is disabled.
bool clickButton(const QWidget* parent, const QString& nameOrCaption);
// Replaces the text of the named line edit by typing, key by key, as the user would.
void typeInto(const QWidget* parent, const QString& editName, const QString& text);
void pressKey(QWidget* target, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
// The controls Tab reaches, from the form's first in its focus chain round to where it began:
// each by its objectName (its class name when it has none). A form is shown for it, and checked
// for what every form keeps (support::expectEveryFormKeeps).
QStringList tabChain(QWidget* form);
// The name of the control that has the form's focus ("" for none).
QString focusName(const QWidget* form);
// The control that has the form's focus, asked of the form itself, once the form is the active
// window (waited for): a form shown a moment ago on a busy machine may not be active yet, so the
// application's focus widget is still none.
QWidget* focusOf(QWidget* form);
// What a grid cell shows.
QString cell(const QAbstractItemView* grid, int row, int column);
// The column headings of the grid that do not show whole with their margins, measured bold as they
// are drawn while a row is chosen.
QStringList clippedHeadings(const QTableView* grid);
// Saves a picture of the widget as <folder>/<name>.png and gives its path; a window is checked
// for what every form keeps (support::expectEveryFormKeeps).
QString grabPng(QWidget* widget, const QString& folder, const QString& name);

}  // namespace support
