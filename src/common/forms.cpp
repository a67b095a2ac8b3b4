#include "common/forms.h"

#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSet>
#include <QStyle>
#include <QTabBar>
#include <QTabWidget>
#include <QTextEdit>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

QPushButton* formButton(QWidget* form, const QString& name, const QString& caption, std::function<void()> action)
{
    auto* button = new QPushButton(accessKeys(caption), form);
    button->setObjectName(name);
    button->setAutoDefault(false);
    QObject::connect(button, &QPushButton::clicked, form, std::move(action));
    return button;
}

QString accessKeys(const QString& caption)
{
    QString text = caption;
    text.replace(u'&', QStringLiteral("&&"));
    text.replace(QStringLiteral("\\<"), QStringLiteral("&"));
    return text;
}

Form::Form(const QString& name, const QString& caption, QWidget* parent) : QDialog(parent)
{
    setObjectName(name);
    setWindowTitle(caption);
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setModal(true);
}

namespace {

// The controls Tab reaches as they are laid out, and the picture buttons among them that sit just
// after a box in its row (a search or calendar button).
struct LaidOut {
    QList<QWidget*> stops;
    QSet<QWidget*> besideBox;
};

// A control a typist fills in: a box, a list, a tick box or an option.
bool isField(const QWidget* widget)
{
    return qobject_cast<const QLineEdit*>(widget) || qobject_cast<const QAbstractSpinBox*>(widget)
           || qobject_cast<const QComboBox*>(widget) || qobject_cast<const QPlainTextEdit*>(widget)
           || qobject_cast<const QTextEdit*>(widget) || qobject_cast<const QCheckBox*>(widget)
           || qobject_cast<const QRadioButton*>(widget);
}

bool isPictureButton(const QWidget* widget)
{
    return qobject_cast<const QToolButton*>(widget) && !dynamic_cast<const QuitButton*>(widget);
}

void collectTabStops(QWidget* root, QWidget* widget, LaidOut& laidOut);

void collectTabStops(QWidget* root, QLayout* layout, LaidOut& laidOut)
{
    if (auto* form = qobject_cast<QFormLayout*>(layout)) {
        // A form layout's items are in the order they were added, not by row.
        for (int row = 0; row < form->rowCount(); ++row)
            for (QFormLayout::ItemRole role :
                 {QFormLayout::LabelRole, QFormLayout::FieldRole, QFormLayout::SpanningRole})
                if (QLayoutItem* item = form->itemAt(row, role)) {
                    if (item->widget())
                        collectTabStops(root, item->widget(), laidOut);
                    else if (item->layout())
                        collectTabStops(root, item->layout(), laidOut);
                }
        return;
    }
    bool afterBox = false;
    for (int i = 0; i < layout->count(); ++i) {
        QLayoutItem* item = layout->itemAt(i);
        if (QWidget* widget = item->widget()) {
            if (isPictureButton(widget) && afterBox)
                laidOut.besideBox.insert(widget);
            else
                afterBox = isField(widget);
            collectTabStops(root, widget, laidOut);
        } else if (item->layout()) {
            afterBox = false;
            collectTabStops(root, item->layout(), laidOut);
        }
    }
}

void collectTabStops(QWidget* root, QWidget* widget, LaidOut& laidOut)
{
    if (widget != root && widget->isWindow())
        return;
    if (auto* tabs = qobject_cast<QTabWidget*>(widget)) {
        // The page tabs come after the pages' boxes: Tab from the box before the frame goes on
        // into the page, where the typist goes on typing.
        for (int page = 0; page < tabs->count(); ++page)
            collectTabStops(root, tabs->widget(page), laidOut);
        laidOut.stops << tabs->tabBar();
        return;
    }
    // Tab skips a one-line box that cannot be typed in; a click still reaches it, to copy.
    if (auto* line = qobject_cast<QLineEdit*>(widget); line && line->isReadOnly()) {
        if (line->focusPolicy() != Qt::NoFocus)
            line->setFocusPolicy(Qt::ClickFocus);
        return;
    }
    if ((widget->focusPolicy() & Qt::TabFocus) == Qt::TabFocus) {
        laidOut.stops << widget;
        return;
    }
    if (widget->layout())
        collectTabStops(root, widget->layout(), laidOut);
}

// Within each run of boxes, the picture buttons beside them come after the last box: Tab from a
// box reaches the next box, so what the typist types next is not lost on a button.
void putPictureButtonsAfterTheirBoxes(QList<QWidget*>& stops, const QSet<QWidget*>& besideBox)
{
    for (qsizetype start = 0; start < stops.size();) {
        qsizetype end = start;
        while (end < stops.size() && (isField(stops.at(end)) || besideBox.contains(stops.at(end))))
            ++end;
        if (end == start) {
            ++start;
            continue;
        }
        std::stable_partition(stops.begin() + start, stops.begin() + end,
                              [&](QWidget* stop) { return !besideBox.contains(stop); });
        start = end;
    }
}

std::function<void(QMenuBar*)>& formMenu()
{
    static std::function<void(QMenuBar*)> fill;
    return fill;
}

// The position of a caption's access key ("&x"), or -1.
int accessKeyAt(const QString& text)
{
    for (int i = 0; i + 1 < text.size(); ++i) {
        if (text.at(i) != u'&')
            continue;
        if (text.at(i + 1) != u'&')
            return i;
        ++i;
    }
    return -1;
}

// Gives out access keys one caption at a time: the first caption with a key keeps it, a later one
// takes the next letter of its caption that no caption has yet, or none when every one is taken.
class KeyShare {
public:
    QString take(QString text)
    {
        const int at = accessKeyAt(text);
        if (at < 0)
            return text;
        const QChar key = text.at(at + 1).toLower();
        if (!taken_.contains(key)) {
            taken_.insert(key);
            return text;
        }
        text.remove(at, 1);
        int next = -1;
        for (int i = at; i < text.size() && next < 0; ++i)
            if (text.at(i).isLetterOrNumber() && !taken_.contains(text.at(i).toLower())
                && !(i > 0 && text.at(i - 1) == u'&'))
                next = i;
        if (next >= 0) {
            taken_.insert(text.at(next).toLower());
            text.insert(next, u'&');
        }
        return text;
    }

private:
    QSet<QChar> taken_;
};

// Each caption of the control that carries an access key: a button's, a label's for its buddy,
// a page frame's tabs, a group's title.
void rekeyCaptions(QWidget* control, KeyShare& keys)
{
    if (auto* button = qobject_cast<QAbstractButton*>(control)) {
        button->setText(keys.take(button->text()));
    } else if (auto* label = qobject_cast<QLabel*>(control)) {
        if (label->buddy())
            label->setText(keys.take(label->text()));
    } else if (auto* tabs = qobject_cast<QTabBar*>(control)) {
        for (int page = 0; page < tabs->count(); ++page)
            tabs->setTabText(page, keys.take(tabs->tabText(page)));
    } else if (auto* group = qobject_cast<QGroupBox*>(control)) {
        group->setTitle(keys.take(group->title()));
    }
}

}  // namespace

void setFormMenu(std::function<void(QMenuBar*)> fill) { formMenu() = std::move(fill); }

void shareAccessKeys(const QList<QWidget*>& controls)
{
    KeyShare keys;
    for (QWidget* control : controls)
        rekeyCaptions(control, keys);
}

QList<QWidget*> Form::tabStops() const
{
    LaidOut laidOut;
    if (layout())
        collectTabStops(const_cast<Form*>(this), layout(), laidOut);
    QList<QWidget*> stops;
    for (QWidget* control : tabSequence_)
        if (laidOut.stops.contains(control))
            stops << control;
    for (QWidget* control : laidOut.stops)
        if (!stops.contains(control))
            stops << control;
    putPictureButtonsAfterTheirBoxes(stops, laidOut.besideBox);
    // Quit is never between two fields.
    std::stable_partition(stops.begin(), stops.end(), [](QWidget* stop) { return !dynamic_cast<QuitButton*>(stop); });
    return stops;
}

void Form::orderTabs()
{
    const QList<QWidget*> stops = tabStops();
    for (int i = 1; i < stops.size(); ++i)
        setTabOrder(stops.at(i - 1), stops.at(i));
}

void Form::setVisible(bool visible)
{
    // The menu is in place before the form takes its size, or it would take its height from the
    // form's texts.
    if (visible && formMenu() && !menu_ && layout()) {
        menu_ = new QMenuBar(this);
        menu_->setObjectName(QStringLiteral("SystemMenu"));
        formMenu()(menu_);
        for (QAction* pad : menu_->actions())
            pad->setProperty("caption", pad->text());
        layout()->setMenuBar(menu_);
    }
    QDialog::setVisible(visible);
}

void Form::showEvent(QShowEvent* event)
{
    orderTabs();
    for (QPushButton* button : findChildren<QPushButton*>())
        if (!button->isDefault())
            button->setAutoDefault(false);
    QList<QWidget*> keys = accessKeysFirst();
    for (QWidget* control : tabStops())
        if (!keys.contains(control))
            keys << control;
    // Labels give their keys to their buddies: they take their place after them.
    for (QLabel* label : findChildren<QLabel*>())
        if (label->buddy() && label->window() == this) {
            const qsizetype at = keys.indexOf(label->buddy());
            if (at >= 0)
                keys.insert(at, label);
            else
                keys << label;
        }
    for (QGroupBox* group : findChildren<QGroupBox*>())
        if (group->window() == this)
            keys << group;
    KeyShare shared;
    for (QWidget* control : keys)
        rekeyCaptions(control, shared);
    // The menu's pads come last: the form's own controls keep their keys.
    if (menu_)
        for (QAction* pad : menu_->actions())
            pad->setText(shared.take(pad->property("caption").toString()));
    // A wrapped text needs more height at the form's width than its size hint gave it.
    if (layout() && layout()->hasHeightForWidth()) {
        const int needed = layout()->totalHeightForWidth(width());
        if (height() < needed)
            resize(width(), needed);
    }
    // A form that has not placed its focus opens on its first control.
    if (!focusWidget())
        for (QWidget* stop : tabStops())
            if (stop->isEnabled() && stop->isVisibleTo(this)) {
                stop->setFocus(Qt::OtherFocusReason);
                break;
            }
    QDialog::showEvent(event);
}

QAbstractButton* Form::quitButton() const
{
    // QuitButton has no meta-object of its own: findChild would take any tool button.
    for (QToolButton* button : findChildren<QToolButton*>())
        if (dynamic_cast<QuitButton*>(button) && button->window() == this)
            return button;
    auto* quit = findChild<QAbstractButton*>(QStringLiteral("Quit"));
    return quit && quit->window() == this ? quit : nullptr;
}

void Form::keyPressEvent(QKeyEvent* event)
{
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (enter && (event->modifiers() & ~Qt::KeypadModifier) == 0) {
        // Enter presses the button that has the focus; elsewhere, the default button.
        QWidget* focus = focusWidget();
        if ((qobject_cast<QPushButton*>(focus) || qobject_cast<QToolButton*>(focus)) && focus->isEnabled()) {
            static_cast<QAbstractButton*>(focus)->click();
            return;
        }
    }
    QDialog::keyPressEvent(event);
}

void Form::closeEvent(QCloseEvent* event)
{
    if (!event->spontaneous()) {
        QDialog::closeEvent(event);
        return;
    }
    // The window's own close (its title-bar button, Alt+F4) is the form's Quit; a form without
    // one is not closed that way.
    event->ignore();
    if (QAbstractButton* quit = quitButton(); quit && quit->isEnabled() && quit->isVisibleTo(this))
        quit->click();
}

QuitButton::QuitButton(QDialog* form) : QToolButton(form)
{
    setObjectName(QStringLiteral("Quit"));
    setText(QStringLiteral("Quit"));
    setToolTip(QStringLiteral("Quit"));
    setIcon(style()->standardIcon(QStyle::SP_DialogCloseButton));
    setIconSize(QSize(32, 32));
    setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    connect(this, &QToolButton::clicked, form, &QDialog::reject);
}

StatusBox::StatusBox(const QString& name, const QString& label, QWidget* parent)
    : QWidget(parent), label_(new QLabel(label, this)), box_(new QLineEdit(this))
{
    box_->setObjectName(name);
    box_->setReadOnly(true);
    box_->setFocusPolicy(Qt::NoFocus);
    box_->setMinimumWidth(box_->fontMetrics().horizontalAdvance(QStringLiteral("Done:12345678 Records")) + 16);
    label_->setBuddy(box_);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    layout->addWidget(label_);
    layout->addWidget(box_);
}

void StatusBox::setText(const QString& text)
{
    box_->setText(text);
    box_->setCursorPosition(0);  // a text wider than the box shows its beginning
    box_->repaint();
}

QString StatusBox::text() const { return box_->text(); }
QString StatusBox::label() const { return label_->text(); }

namespace {

// Q_OBJECT: findChild tells it from the box's other children by its own meta-object.
class SelectOnEntry : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    bool onClick = false;
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::FocusIn || (onClick && event->type() == QEvent::MouseButtonRelease))
            QTimer::singleShot(0, watched, [edit = static_cast<QLineEdit*>(watched)] { edit->selectAll(); });
        return false;
    }
};

}  // namespace

void forceCapitals(QLineEdit* edit)
{
    QObject::connect(edit, &QLineEdit::textEdited, edit, [edit](const QString& text) {
        const int at = edit->cursorPosition();
        edit->setText(text.toUpper());
        edit->setCursorPosition(at);
    });
}

void selectOnEntry(QLineEdit* edit, bool alsoOnClick)
{
    // A second call on the same box only adds the click: one selection per focus.
    auto* filter = edit->findChild<SelectOnEntry*>(QString(), Qt::FindDirectChildrenOnly);
    if (!filter) {
        filter = new SelectOnEntry(edit);
        edit->installEventFilter(filter);
    }
    filter->onClick |= alsoOnClick;
}

#include "forms.moc"
