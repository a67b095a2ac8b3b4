#include "common/forms.h"

#include <QCloseEvent>
#include <QFormLayout>
#include <QMenuBar>
#include <QSet>
#include <QTabWidget>

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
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

void collectTabStops(QWidget* root, QWidget* widget, QList<QWidget*>& stops);

void collectTabStops(QWidget* root, QLayout* layout, QList<QWidget*>& stops)
{
    if (auto* form = qobject_cast<QFormLayout*>(layout)) {
        // A form layout's items are in the order they were added, not by row.
        for (int row = 0; row < form->rowCount(); ++row)
            for (QFormLayout::ItemRole role :
                 {QFormLayout::LabelRole, QFormLayout::FieldRole, QFormLayout::SpanningRole})
                if (QLayoutItem* item = form->itemAt(row, role)) {
                    if (item->widget())
                        collectTabStops(root, item->widget(), stops);
                    else if (item->layout())
                        collectTabStops(root, item->layout(), stops);
                }
        return;
    }
    for (int i = 0; i < layout->count(); ++i) {
        QLayoutItem* item = layout->itemAt(i);
        if (item->widget())
            collectTabStops(root, item->widget(), stops);
        else if (item->layout())
            collectTabStops(root, item->layout(), stops);
    }
}

void collectTabStops(QWidget* root, QWidget* widget, QList<QWidget*>& stops)
{
    if (widget != root && widget->isWindow())
        return;
    if (auto* tabs = qobject_cast<QTabWidget*>(widget)) {
        stops << tabs;
        for (int page = 0; page < tabs->count(); ++page)
            collectTabStops(root, tabs->widget(page), stops);
        return;
    }
    // Tab skips a one-line box that cannot be typed in; a click still reaches it, to copy.
    if (auto* line = qobject_cast<QLineEdit*>(widget); line && line->isReadOnly()) {
        if (line->focusPolicy() != Qt::NoFocus)
            line->setFocusPolicy(Qt::ClickFocus);
        return;
    }
    if ((widget->focusPolicy() & Qt::TabFocus) == Qt::TabFocus) {
        stops << widget;
        return;
    }
    if (widget->layout())
        collectTabStops(root, widget->layout(), stops);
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

QString captionOf(QWidget* control)
{
    if (auto* button = qobject_cast<QAbstractButton*>(control))
        return button->text();
    if (auto* label = qobject_cast<QLabel*>(control))
        return label->buddy() ? label->text() : QString();
    return {};
}

void setCaption(QWidget* control, const QString& text)
{
    if (auto* button = qobject_cast<QAbstractButton*>(control))
        button->setText(text);
    else if (auto* label = qobject_cast<QLabel*>(control))
        label->setText(text);
}

}  // namespace

void setFormMenu(std::function<void(QMenuBar*)> fill) { formMenu() = std::move(fill); }

void shareAccessKeys(const QList<QWidget*>& controls)
{
    QSet<QChar> taken;
    for (QWidget* control : controls) {
        QString text = captionOf(control);
        const int at = accessKeyAt(text);
        if (at < 0)
            continue;
        const QChar key = text.at(at + 1).toLower();
        if (!taken.contains(key)) {
            taken.insert(key);
            continue;
        }
        text.remove(at, 1);
        int next = -1;
        for (int i = at; i < text.size() && next < 0; ++i)
            if (text.at(i).isLetterOrNumber() && !taken.contains(text.at(i).toLower())
                && !(i > 0 && text.at(i - 1) == u'&'))
                next = i;
        if (next >= 0) {
            taken.insert(text.at(next).toLower());
            text.insert(next, u'&');
        }
        setCaption(control, text);
    }
}

QList<QWidget*> Form::tabStops() const
{
    QList<QWidget*> laidOut;
    if (layout())
        collectTabStops(const_cast<Form*>(this), layout(), laidOut);
    QList<QWidget*> stops;
    for (QWidget* control : tabSequence_)
        if (laidOut.contains(control))
            stops << control;
    for (QWidget* control : laidOut)
        if (!stops.contains(control))
            stops << control;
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
    shareAccessKeys(keys);
    // A form that has not placed its focus opens on its first control.
    if (!focusWidget())
        for (QWidget* stop : tabStops())
            if (stop->isEnabled() && stop->isVisibleTo(this)) {
                stop->setFocus(Qt::OtherFocusReason);
                break;
            }
    if (formMenu() && !menu_ && layout()) {
        menu_ = new QMenuBar(this);
        menu_->setObjectName(QStringLiteral("SystemMenu"));
        formMenu()(menu_);
        layout()->setMenuBar(menu_);
    }
    QDialog::showEvent(event);
}

void Form::closeEvent(QCloseEvent* event)
{
    if (event->spontaneous())
        event->ignore();
    else
        QDialog::closeEvent(event);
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
