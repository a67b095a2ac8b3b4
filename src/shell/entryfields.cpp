/*
 * Watches the events of the whole application through one filter: focus changes recolour fields,
 * key presses type the start-up date or overwrite a character, and right clicks open the shared
 * menu. The object of an event is first traced to its field by entryField(); the menu then works
 * on the control inside that field, found by menuControl() or, in a grid, by cellControl(). Small
 * helpers hide the differences between line edits, text edits and grids from the menu's bars. The
 * insert mode is shared by the fields, so a text edit takes it over again whenever it gets the
 * focus.
 */
#include "shell/entryfields.h"

#include "calendar/calendar.h"
#include "common/datebox.h"
#include "common/globals.h"
#include "common/insertmode.h"
#include "platform/services.h"

#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QDoubleValidator>
#include <QFocusEvent>
#include <QIntValidator>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTextEdit>

#include <functional>
#include <memory>

namespace {

const QColor FocusColour(255, 255, 0);
const QColor FieldColour(255, 255, 255);

bool plainKey(const QKeyEvent* event)
{
    // The keypad modifier is not tested, so Insert on the number pad counts as a plain key too.
    return (event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier)) == 0;
}

// The entry field that `object` is or belongs to: a spin box for its editor, a text edit for its
// viewport. Null for anything else.
QWidget* entryField(QObject* object)
{
    auto* widget = qobject_cast<QWidget*>(object);
    if (!widget)
        return nullptr;
    QWidget* parent = widget->parentWidget();
    // A spin box's editor is reported as the spin box, so that the whole box is coloured; the
    // editor of a combo box is reported as itself.
    if (qobject_cast<QLineEdit*>(widget))
        return qobject_cast<QAbstractSpinBox*>(parent) ? parent : widget;
    if (qobject_cast<QAbstractSpinBox*>(widget) || qobject_cast<QTextEdit*>(widget)
        || qobject_cast<QPlainTextEdit*>(widget))
        return widget;
    if (auto* combo = qobject_cast<QComboBox*>(widget))
        return combo->isEditable() ? combo : nullptr;
    // Mouse and context menu events of a text edit arrive at its viewport, which is traced back to
    // the edit here.
    auto* area = qobject_cast<QAbstractScrollArea*>(parent);
    if (area && area->viewport() == widget && (qobject_cast<QTextEdit*>(area) || qobject_cast<QPlainTextEdit*>(area)))
        return area;
    return nullptr;
}

// The control the menu works on for an entry field: the editor inside a spin box.
QWidget* menuControl(QWidget* field)
{
    if (auto* spin = qobject_cast<QAbstractSpinBox*>(field))
        return spin->findChild<QLineEdit*>();
    if (auto* combo = qobject_cast<QComboBox*>(field))
        return combo->lineEdit();
    return field;
}

// Text edits carry the mode themselves; line edits get it key by key in the filter.
void applyMode(QWidget* field)
{
    if (auto* text = qobject_cast<QTextEdit*>(field))
        text->setOverwriteMode(!insertMode());
    else if (auto* plain = qobject_cast<QPlainTextEdit*>(field))
        plain->setOverwriteMode(!insertMode());
}

void paintField(QWidget* field, const QColor& colour)
{
    QPalette palette = field->palette();
    palette.setColor(QPalette::Base, colour);
    field->setPalette(palette);
}

// A control that is no entry field but takes the focus colour too, and its own colour instead of
// white when it loses the focus (a tick box of Other Utilities): it carries "leaveColour".
QWidget* colouredControl(QObject* object)
{
    auto* widget = qobject_cast<QWidget*>(object);
    // Having the property is what marks the control; its value is read only when the focus leaves.
    return widget && widget->property("leaveColour").isValid() ? widget : nullptr;
}

void paintControl(QWidget* control, const QColor& colour)
{
    QPalette palette = control->palette();
    palette.setColor(QPalette::Window, colour);
    control->setPalette(palette);
    // Without this a child widget does not fill its background with the Window colour, and its
    // parent would show through.
    control->setAutoFillBackground(true);
}

// --- the control as the menu sees it ---------------------------------------------------------------

enum class ValueKind { Text, Date, Other };

ValueKind kindOf(QWidget* control)
{
    if (qobject_cast<DateBox*>(control))
        return ValueKind::Date;
    if (auto* line = qobject_cast<QLineEdit*>(control)) {
        const QValidator* validator = line->validator();
        // A line edit holds a number if it sits in a spin box or has an integer or decimal
        // validator; only the Text kind is spell checked.
        const bool number = qobject_cast<QAbstractSpinBox*>(line->parentWidget())
                            || qobject_cast<const QIntValidator*>(validator)
                            || qobject_cast<const QDoubleValidator*>(validator);
        return number ? ValueKind::Other : ValueKind::Text;
    }
    if (qobject_cast<QTextEdit*>(control) || qobject_cast<QPlainTextEdit*>(control))
        return ValueKind::Text;
    return ValueKind::Other;
}

// Types not tested here count as read-only. That includes a spin or combo box passed as such
// rather than as its editor, so readOnlyBox() excepts those two before it asks.
bool isReadOnly(QWidget* control)
{
    if (auto* line = qobject_cast<QLineEdit*>(control))
        return line->isReadOnly();
    if (auto* text = qobject_cast<QTextEdit*>(control))
        return text->isReadOnly();
    if (auto* plain = qobject_cast<QPlainTextEdit*>(control))
        return plain->isReadOnly();
    return true;  // a grid cell that cannot be edited
}

// For a grid this is the text of the current cell, empty when there is none.
QString textOf(QWidget* control)
{
    if (auto* line = qobject_cast<QLineEdit*>(control))
        return line->text();
    if (auto* text = qobject_cast<QTextEdit*>(control))
        return text->toPlainText();
    if (auto* plain = qobject_cast<QPlainTextEdit*>(control))
        return plain->toPlainText();
    if (auto* grid = qobject_cast<QAbstractItemView*>(control))
        return grid->currentIndex().data().toString();
    return {};
}

void putText(QWidget* control, const QString& value)
{
    if (auto* line = qobject_cast<QLineEdit*>(control))
        line->setText(value);
    else if (auto* text = qobject_cast<QTextEdit*>(control))
        text->setPlainText(value);
    else if (auto* plain = qobject_cast<QPlainTextEdit*>(control))
        plain->setPlainText(value);
}

bool hasSelection(QWidget* control)
{
    if (auto* line = qobject_cast<QLineEdit*>(control))
        return line->hasSelectedText();
    if (auto* text = qobject_cast<QTextEdit*>(control))
        return text->textCursor().hasSelection();
    if (auto* plain = qobject_cast<QPlainTextEdit*>(control))
        return plain->textCursor().hasSelection();
    // A current cell counts as a selection, which enables Copy on a grid.
    if (auto* grid = qobject_cast<QAbstractItemView*>(control))
        return grid->currentIndex().isValid();
    return false;
}

void copySelection(QWidget* control)
{
    // Line and text edits each have a copy slot but no common base declaring it, hence the call by
    // name; for a grid the cell's text is placed on the clipboard directly.
    if (auto* grid = qobject_cast<QAbstractItemView*>(control))
        QApplication::clipboard()->setText(textOf(grid));
    else
        QMetaObject::invokeMethod(control, "copy");
}

// The main loop stores "MULTIPLE" instead of a folder when it gives up a data set, so that value
// counts as none open.
bool dataSetOpen() { return !m.DATALOCATION.isEmpty() && m.DATALOCATION != QLatin1String("MULTIPLE"); }

void openCalendar(QWidget* control)
{
    auto* box = qobject_cast<DateBox*>(control);
    if (!dataSetOpen() || !box || !box->isEnabled() || box->isReadOnly())
        return;
    box->openCalendar();
}

void spellCheck(QWidget* control)
{
    if (!control || kindOf(control) != ValueKind::Text || !control->isEnabled() || isReadOnly(control))
        return;
    m.CCAPTION = QStringLiteral("Checking Spelling '") + control->objectName() + u'\'';
    const QString text = textOf(control);
    const platform::SpellResult checked = platform::services().spell->check(text, m.CCAPTION);
    // An abandoned check must not alter the field, and setting an unchanged text again would
    // needlessly lose the cursor position and the undo history.
    if (!checked.endedNormally || checked.text == text)
        return;
    putText(control, checked.text);
    control->setFocus(Qt::OtherFocusReason);
}

// --- grid cells ------------------------------------------------------------------------------------

// The control for a right click on a grid cell: the cell's editor, opened for an editable cell, or
// the grid itself for a cell that cannot be edited. Null outside the cells.
QWidget* cellControl(QAbstractItemView* grid, const QPoint& position)
{
    const QModelIndex cell = grid->indexAt(position);
    if (!cell.isValid())
        return nullptr;
    // The menu's text and Copy read the grid's current cell, so the clicked cell has to become
    // current first.
    grid->setCurrentIndex(cell);
    if (!(cell.flags() & Qt::ItemIsEditable) || grid->editTriggers() == QAbstractItemView::NoEditTriggers)
        return grid;
    // edit() does not return the editor it opens, so it is looked for among the viewport's direct
    // children as a visible widget overlapping the cell. If none is found the grid itself is used,
    // for which the editing bars are disabled.
    grid->edit(cell);
    const QRect place = grid->visualRect(cell);
    for (QWidget* editor : grid->viewport()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (editor->isVisible() && editor->geometry().intersects(place))
            return menuControl(entryField(editor) ? entryField(editor) : editor);
    }
    return grid;
}

// --- the filter ------------------------------------------------------------------------------------

// An editable drop-down list or a spin box is typed in through its own editor.
bool readOnlyBox(QWidget* field)
{
    return !qobject_cast<QComboBox*>(field) && !qobject_cast<QAbstractSpinBox*>(field) && isReadOnly(field);
}

// Sees each event before its receiver does. Returning true ends the event here, as for a menu
// shown, an Insert that toggled the mode or a date typed; otherwise the control goes on to handle
// it as usual.
class EntryFieldFilter : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* object, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::FocusIn:
            if (QWidget* field = entryField(object)) {
                // A box that cannot be typed in keeps its own colour.
                if (!readOnlyBox(field))
                    paintField(field, FocusColour);
                applyMode(field);
            } else if (QWidget* control = colouredControl(object)) {
                paintControl(control, FocusColour);
            }
            break;
        case QEvent::FocusOut:
            if (QWidget* control = colouredControl(object))
                paintControl(control, control->property("leaveColour").value<QColor>());
            // The right-click menu takes the focus only while it is shown.
            if (QWidget* field = entryField(object);
                field && static_cast<QFocusEvent*>(event)->reason() != Qt::PopupFocusReason)
                paintField(field, FieldColour);
            break;
        case QEvent::ContextMenu:
            return contextMenu(object, static_cast<QContextMenuEvent*>(event));
        case QEvent::KeyPress:
            // A key used up by typeStartupDate() does not reach typeInMode().
            return typeStartupDate(object, static_cast<QKeyEvent*>(event))
                   || typeInMode(object, static_cast<QKeyEvent*>(event));
        default:
            break;
        }
        return false;
    }

private:
    static bool contextMenu(QObject* object, QContextMenuEvent* event)
    {
        QWidget* control = nullptr;
        if (QWidget* field = entryField(object)) {
            // A field, or below a grid, with a context menu policy of its own keeps its own menu.
            if (field->contextMenuPolicy() != Qt::DefaultContextMenu)
                return false;
            control = menuControl(field);
        } else if (auto* viewport = qobject_cast<QWidget*>(object)) {
            auto* grid = qobject_cast<QAbstractItemView*>(viewport->parentWidget());
            if (!grid || grid->viewport() != viewport || grid->contextMenuPolicy() != Qt::DefaultContextMenu)
                return false;
            // The event came to the viewport, so its position is already in the coordinates that
            // indexAt() expects.
            control = cellControl(grid, event->pos());
        }
        if (!control)
            return false;
        // Returns when the menu is closed; the true that follows keeps the control from opening
        // its standard menu as well.
        SHORTCUT(control, event->globalPos());
        return true;
    }

    // Insert toggles the mode; in overwrite mode a character typed into a line edit replaces the
    // one after the cursor (a selection is replaced as in either mode).
    static bool typeInMode(QObject* object, QKeyEvent* event)
    {
        QWidget* field = entryField(object);
        // Only a key sent to the field itself counts. One seen at an inner part, such as a spin
        // box's editor, is passed over, so a press handed on from there to the field cannot toggle
        // the mode twice.
        if (!field || field != object)
            return false;
        if (event->key() == Qt::Key_Insert && plainKey(event)) {
            // The mode changes for the whole program but is applied to this field only; other text
            // edits get it at their next FocusIn.
            setInsertMode(!insertMode());
            applyMode(field);
            return true;
        }
        auto* line = qobject_cast<QLineEdit*>(field);
        // Backspace and Return carry control characters as their text, and Ctrl or Alt makes a
        // command of a key; none of these may select a character.
        const bool printable = !event->text().isEmpty() && event->text().at(0).isPrint()
                               && !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier));
        // Selecting the next character lets the line edit replace it when it handles the key
        // itself. With "1234" and the cursor after the 1, typing 9 selects the 2 and gives "1934";
        // at the end of the text nothing is selected and the character is appended. A line edit
        // with an input mask overwrites by itself, so it is left out.
        if (!insertMode() && line && printable && !line->isReadOnly() && !line->hasSelectedText()
            && line->inputMask().isEmpty() && line->cursorPosition() < line->text().size())
            line->setSelection(line->cursorPosition(), 1);
        return false;
    }

    // F8 in a text field; date boxes type it themselves.
    static bool typeStartupDate(QObject* object, QKeyEvent* event)
    {
        if (event->key() != Qt::Key_F8 || !plainKey(event))
            return false;
        QWidget* field = entryField(object);
        if (!field || qobject_cast<DateBox*>(field) || isReadOnly(field))
            return false;
        // Inserting puts the date at the cursor in place of any selection; a line edit also checks
        // the result against its validator.
        if (auto* line = qobject_cast<QLineEdit*>(field))
            line->insert(startupDateText());
        else if (auto* text = qobject_cast<QTextEdit*>(field))
            text->insertPlainText(startupDateText());
        else if (auto* plain = qobject_cast<QPlainTextEdit*>(field))
            plain->insertPlainText(startupDateText());
        else
            return false;
        return true;
    }
};

}  // namespace

void installEntryFields(QApplication& application)
{
    installCalendar();
    // Being a child of the application, the filter is deleted with it.
    application.installEventFilter(new EntryFieldFilter(&application));
}

QMenu* shortcutMenu(QWidget* control)
{
    auto* menu = new QMenu;
    menu->setObjectName(QStringLiteral("SHORTCUT"));
    // The control may be destroyed before a bar runs, as a grid's cell editor can be when it
    // closes; the bar then does nothing.
    const QPointer<QWidget> target(control);
    // Which bars are enabled is settled once, when the menu is built, so a menu is made afresh for
    // each right click. The control must not be null.
    const bool editable = control->isEnabled() && !isReadOnly(control);
    const bool selection = hasSelection(control);
    auto addBar = [&](const QString& caption, bool enabled, std::function<void(QWidget*)> act) {
        QAction* bar = menu->addAction(caption);
        bar->setEnabled(enabled);
        // `act` is captured by value because the bar is chosen long after addBar has returned.
        QObject::connect(bar, &QAction::triggered, menu, [target, act] {
            if (target)
                act(target);
        });
    };
    addBar(QStringLiteral("&Select All"), !textOf(control).isEmpty(), [](QWidget* c) {
        c->setFocus(Qt::OtherFocusReason);
        QMetaObject::invokeMethod(c, "selectAll");
    });
    addBar(QStringLiteral("Cu&t"), editable && selection, [](QWidget* c) { QMetaObject::invokeMethod(c, "cut"); });
    addBar(QStringLiteral("&Copy"), selection, copySelection);
    addBar(QStringLiteral("&Paste"), editable && !QApplication::clipboard()->text().isEmpty(),
           [](QWidget* c) { QMetaObject::invokeMethod(c, "paste"); });
    addBar(QStringLiteral("Cle&ar"), editable && selection, removeSelection);
    // The calendar and the spell check are always offered; they do nothing where they do not apply.
    addBar(QStringLiteral("Ca&lendar"), true, openCalendar);
    addBar(QStringLiteral("Spell&check"), true, spellCheck);
    return menu;
}

void SHORTCUT(QWidget* control, const QPoint& globalPos)
{
    if (!control)
        return;
    // The menu has no parent, so it is freed here, after exec() has returned and the chosen bar
    // has run.
    const std::unique_ptr<QMenu> menu(shortcutMenu(control));
    menu->exec(globalPos);
}

void removeSelection(QWidget* control)
{
    if (auto* line = qobject_cast<QLineEdit*>(control)) {
        // Without a selection del() would erase the character after the cursor.
        if (line->hasSelectedText())
            line->del();
    } else if (auto* text = qobject_cast<QTextEdit*>(control)) {
        // textCursor() returns a copy, but removing through it changes the document itself; with
        // no selection it does nothing.
        text->textCursor().removeSelectedText();
    } else if (auto* plain = qobject_cast<QPlainTextEdit*>(control)) {
        plain->textCursor().removeSelectedText();
    }
}
