#include "common/editform.h"

#include "common/datebox.h"
#include "common/text.h"
#include "platform/services.h"

#include <QEvent>
#include <QFont>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QRegularExpressionValidator>
#include <QTimer>
#include <QVBoxLayout>

QLabel* formHeading(const QString& text, QWidget* parent)
{
    auto* heading = new QLabel(text, parent);
    heading->setObjectName(QStringLiteral("FormTitle"));
    QFont font = heading->font();
    font.setPointSizeF(font.pointSizeF() * 1.6);
    font.setBold(true);
    heading->setFont(font);
    heading->setAlignment(Qt::AlignCenter);
    return heading;
}

QString shown(const QString& text) { return withoutTrailingBlanks(text); }

EditForm::EditForm(const QString& name, const QString& caption, const QString& heading, const QString& saveCaption,
                   QWidget* parent)
    : Form(name, caption, parent), fields_(new QFormLayout), save_(new QPushButton(accessKeys(saveCaption), this))
{
    save_->setObjectName(QStringLiteral("Save"));
    save_->setAutoDefault(false);
    connect(save_, &QPushButton::clicked, this, [this] {
        if (save())
            accept();
    });
    buttons_ = new QHBoxLayout;
    buttons_->addWidget(save_);
    buttons_->addStretch();
    buttons_->addWidget(new QuitButton(this));

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(formHeading(heading, this));
    layout->addLayout(fields_);
    layout->addLayout(buttons_);
}

QLineEdit* EditForm::addText(const QString& name, const QString& label, int width, bool upperCase)
{
    auto* edit = new QLineEdit(this);
    edit->setObjectName(name);
    edit->setMaxLength(width);
    edit->setMinimumWidth(edit->fontMetrics().horizontalAdvance(QString(std::min(width, 40), u'M')) / 2 + 20);
    if (upperCase)
        forceCapitals(edit);
    addRow(label, edit);
    return edit;
}

QLineEdit* EditForm::addMasked(const QString& name, const QString& label, const QString& pattern)
{
    auto* edit = new QLineEdit(this);
    edit->setObjectName(name);
    edit->setValidator(new QRegularExpressionValidator(QRegularExpression(pattern), edit));
    selectOnEntry(edit);
    edit->setMaximumWidth(edit->fontMetrics().horizontalAdvance(QStringLiteral("0000000000")) + 16);
    addRow(label, edit);
    return edit;
}

QLineEdit* EditForm::addFixed(const QString& name, const QString& label)
{
    auto* edit = new QLineEdit(this);
    edit->setObjectName(name);
    edit->setReadOnly(true);
    edit->setFocusPolicy(Qt::NoFocus);
    QFont font = edit->font();
    font.setBold(true);
    edit->setFont(font);
    addRow(label, edit);
    return edit;
}

DateBox* EditForm::addDate(const QString& name, const QString& label)
{
    const DateRow date = dateRow(name, this);
    selectOnEntry(date.box);
    auto* caption = new QLabel(accessKeys(label), this);
    caption->setBuddy(date.box);
    fields_->addRow(caption, date.row);
    return date.box;
}

QPushButton* EditForm::addButton(const QString& name, const QString& caption, std::function<void()> action)
{
    QPushButton* button = formButton(this, name, caption, std::move(action));
    buttons_->insertWidget(buttons_->count() - 2, button);
    return button;
}

void EditForm::addRow(const QString& label, QWidget* widget)
{
    auto* caption = new QLabel(accessKeys(label), this);
    caption->setBuddy(widget);
    fields_->addRow(caption, widget);
}

bool EditForm::required(QLineEdit* field, const QString& message, const QString& title)
{
    if (!field->text().trimmed().isEmpty())
        return true;
    platform::tell(title, message, platform::Icon::Exclamation);
    field->setFocus();
    return false;
}
