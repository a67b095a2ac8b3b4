/*
 * Builds the Edit and About pads from actions that find their target when they are triggered, not
 * when the menu is made. That lets the same fill function serve the main window's bar and the bar
 * of each form, without knowing which controls these contain.
 */
#include "shell/system_menu.h"

#include "common/forms.h"
#include "shell/entryfields.h"
#include "shell/main_loop.h"

#include <QApplication>
#include <QMainWindow>
#include <QMenuBar>

namespace {

// Line edits, text edits and the editors inside spin boxes and combo boxes all have these slots.
void onFocusedControl(const char* slot)
{
    // The slot is looked up by name in the control's meta-object, so no common base class is
    // needed. "cut" is searched for as "cut()", the signature without arguments. With no focus, or
    // a control lacking the slot, the command does nothing.
    QWidget* control = QApplication::focusWidget();
    if (control && control->metaObject()->indexOfMethod(QByteArray(slot) + "()") >= 0)
        QMetaObject::invokeMethod(control, slot);
}

// Qt reports null when no control has the focus, and that is passed on as it is.
void clearSelection() { removeSelection(QApplication::focusWidget()); }

// The pad owns the action, and the action is also the connection's context, so the handler goes
// when the pad does. An empty key leaves the bar without a shortcut.
QAction* addBar(QMenu* pad, const QString& caption, const QKeySequence& key, const QString& status,
                std::function<void()> act)
{
    QAction* bar = pad->addAction(caption);
    bar->setShortcut(key);
    bar->setStatusTip(status);
    QObject::connect(bar, &QAction::triggered, bar, std::move(act));
    return bar;
}

}  // namespace

void fillSystemMenu(QMenuBar* bar)
{
    // Makes refilling a bar harmless: the old pads go instead of appearing twice.
    bar->clear();

    QMenu* edit = bar->addMenu(QStringLiteral("&Edit"));
    edit->setObjectName(QStringLiteral("Edit"));
    edit->menuAction()->setStatusTip(QStringLiteral("Edits text or current selection"));
    addBar(edit, QStringLiteral("Cu&t"), QKeySequence(Qt::CTRL | Qt::Key_X),
           QStringLiteral("Removes the selection and places it onto the Clipboard"), [] { onFocusedControl("cut"); });
    addBar(edit, QStringLiteral("&Copy"), QKeySequence(Qt::CTRL | Qt::Key_C),
           QStringLiteral("Copies the selection onto the Clipboard"), [] { onFocusedControl("copy"); });
    addBar(edit, QStringLiteral("&Paste"), QKeySequence(Qt::CTRL | Qt::Key_V),
           QStringLiteral("Pastes the contents of the Clipboard"), [] { onFocusedControl("paste"); });
    addBar(edit, QStringLiteral("Cle&ar"), {},
           QStringLiteral("Removes the selection and does not place it onto the Clipboard"), clearSelection);
    edit->addSeparator();
    addBar(edit, QStringLiteral("Se&lect All"), QKeySequence(Qt::CTRL | Qt::Key_A),
           QStringLiteral("Selects all text or items in the current window"), [] { onFocusedControl("selectAll"); });

    // An action placed directly on the bar, so a click opens the box without a menu dropping down.
    QAction* about = bar->addAction(QStringLiteral("&About"));
    about->setObjectName(QStringLiteral("About"));
    QObject::connect(about, &QAction::triggered, about, [] {
        // Tested at each click, so the form can be registered after the menu is built; until then
        // About does nothing.
        if (shellForms().ABOUTTARVIK)
            shellForms().ABOUTTARVIK();
    });
}

void installSystemMenu(QMainWindow& window)
{
    fillSystemMenu(window.menuBar());
    // The main window is behind every modal form: each form carries the same menu.
    setFormMenu(&fillSystemMenu);
}
