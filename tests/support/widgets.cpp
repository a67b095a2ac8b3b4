/*
 * Drives forms the way a user would, by clicks and key presses, and reads back what they show: tab
 * order, focus, grid cells, headings and pictures. Names come from one helper, so tabChain and
 * focusName report the same control alike. Both tabChain and grabPng also run the checks every
 * form must pass.
 */
#include "support/widgets.h"

#include "support/keyboard.h"
#include "support/modal_driver.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QHeaderView>
#include <QLineEdit>
#include <QPixmap>
#include <QStyleOptionHeader>
#include <QTest>

namespace support {

bool clickButton(const QWidget* parent, const QString& nameOrCaption)
{
    // An objectName wins over a caption. Among captions the first match is taken, with "&" dropped
    // on both sides, so "&Save" and "Save" are equal.
    auto* button = parent->findChild<QAbstractButton*>(nameOrCaption);
    if (!button) {
        for (QAbstractButton* candidate : parent->findChildren<QAbstractButton*>()) {
            if (candidate->text().remove('&') == QString(nameOrCaption).remove('&')) {
                button = candidate;
                break;
            }
        }
    }
    if (!button) {
        ADD_FAILURE() << "No button \"" << nameOrCaption.toStdString() << "\"";
        return false;
    }
    // A disabled button is no test failure by itself, so the caller has to look at the result.
    if (!button->isEnabled())
        return false;
    button->click();
    return true;
}

void typeInto(const QWidget* parent, const QString& editName, const QString& text)
{
    QLineEdit* edit = child<QLineEdit>(parent, editName);
    if (!edit)
        return;
    // Focus moves, and the box left runs its leave step, only in the active window: a form shown
    // a moment ago (a modal one the driver has just met) is made active now, as the user's click
    // into it would.
    QWidget* window = edit->window();
    // Left alone while another modal widget is open, since that one blocks input to this window.
    if (window->isVisible() && !window->isActiveWindow()
        && (!QApplication::activeModalWidget() || QApplication::activeModalWidget() == window))
        QApplication::setActiveWindow(window);
    edit->setFocus();
    // With everything selected, the first key typed replaces the old text. An empty text has no
    // key to do that, so Delete clears the box instead.
    edit->selectAll();
    if (text.isEmpty())
        QTest::keyClick(edit, Qt::Key_Delete);
    else
        QTest::keyClicks(edit, text);
}

void pressKey(QWidget* target, Qt::Key key, Qt::KeyboardModifiers modifiers)
{
    QTest::keyClick(target, key, modifiers);
}

namespace {

QString nameOf(const QWidget* widget)
{
    // The editor inside a drop-down list or spin box stands for its box.
    if (auto* box = widget->parentWidget();
        box && (qobject_cast<QComboBox*>(box) || qobject_cast<QAbstractSpinBox*>(box)))
        widget = box;
    return widget->objectName().isEmpty() ? QString::fromLatin1(widget->metaObject()->className())
                                          : widget->objectName();
}

// The focus chain also holds labels, hidden widgets and those of other windows, which Tab passes
// over. A widget with a focus proxy is left out because focus goes on to its proxy.
bool tabStop(const QWidget* widget, const QWidget* form)
{
    return (widget->focusPolicy() & Qt::TabFocus) == Qt::TabFocus && widget->isVisibleTo(form) && widget->isEnabled()
           && widget->window() == form && !widget->focusProxy();
}

}  // namespace

QStringList tabChain(QWidget* form)
{
    if (!form->isVisible())
        form->show();
    QStringList chain;
    QWidget* first = form->nextInFocusChain();
    // The chain is a ring, so coming back to the form means that nothing in it takes Tab.
    while (first != form && !tabStop(first, form))
        first = first->nextInFocusChain();
    if (first == form)
        return chain;
    QWidget* at = first;
    do {
        chain << nameOf(at);
        do
            at = at->nextInFocusChain();
        while (at != first && !tabStop(at, form));
    } while (at != first && chain.size() < 100);
    // Round from just after Quit, which ends the chain.
    const qsizetype quit = chain.indexOf(QStringLiteral("Quit"));
    // Save, Quit, Name, Date has Quit at 1 and becomes Name, Date, Save, Quit. Without a Quit the
    // order stays as walked.
    if (quit >= 0)
        chain = chain.mid(quit + 1) + chain.mid(0, quit + 1);
    expectEveryFormKeeps(form);
    return chain;
}

QString focusName(const QWidget* form)
{
    QWidget* focus = form->focusWidget();
    // Follows proxies to the last one, as tabChain never lists a widget that has a proxy.
    while (focus && focus->focusProxy())
        focus = focus->focusProxy();
    return focus ? nameOf(focus) : QString();
}

QWidget* focusOf(QWidget* form)
{
    // A window that never becomes active still has its own focus to tell.
    static_cast<void>(QTest::qWaitForWindowActive(form, 5000 * slowdown()));
    return form->focusWidget();
}

QString cell(const QAbstractItemView* grid, int row, int column)
{
    return grid->model()->data(grid->model()->index(row, column), Qt::DisplayRole).toString();
}

QStringList clippedHeadings(const QTableView* grid)
{
    QStringList clipped;
    const QHeaderView* header = grid->horizontalHeader();
    QFont bold = header->font();
    bold.setBold(true);
    for (int i = 0; i < header->count(); ++i) {
        QStyleOptionHeader heading;
        heading.initFrom(header);
        heading.section = i;
        heading.text = grid->model()->headerData(i, Qt::Horizontal).toString();
        heading.fontMetrics = QFontMetrics(bold);
        // The style works out the width from the bold metrics set above, margins included. A
        // heading that needs 80 pixels is listed at 79 but not at 80.
        if (header->sectionSize(i)
            < header->style()->sizeFromContents(QStyle::CT_HeaderSection, &heading, {}, header).width())
            clipped << heading.text;
    }
    return clipped;
}

QString grabPng(QWidget* widget, const QString& folder, const QString& name)
{
    // Only whole windows are checked; a picture of a single control skips this.
    if (widget->isWindow())
        expectEveryFormKeeps(widget);
    QDir().mkpath(folder);
    const QString path = QDir(folder).filePath(name + ".png");
    if (!widget->grab().save(path))
        ADD_FAILURE() << "Could not save " << path.toStdString();
    return path;
}

}  // namespace support
