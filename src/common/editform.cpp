/*
 * Builds entry forms as a column of labelled rows above a bar of buttons, and carries values
 * between the boxes and a table row. Each bind() call stores a pair of functions; fill() runs the
 * reading halves and values() the writing halves, whose result a form's save() can hand to
 * keyedWrite(). Save closes the form after a successful save(), while Save & Continue keeps it
 * open and goes back to the first box. Labels are tied to their boxes as buddies, which is also
 * how a row is found again when it is hidden or shown.
 */
#include "common/editform.h"

#include "common/datebox.h"
#include "common/globals.h"
#include "common/text.h"
#include "platform/services.h"
#include "store/transaction.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QEvent>
#include <QFont>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QRegularExpressionValidator>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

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

EditForm::EditForm(const QString& name, const QString& caption, const QString& heading, const QString& saveCaption,
                   QWidget* parent)
    : EditForm(FormMode::Editing, name, caption, heading, saveCaption, parent)
{
}

EditForm::EditForm(FormMode mode, const QString& name, const QString& caption, const QString& heading,
                   const QString& saveCaption, QWidget* parent)
    : Form(name, caption, parent), mode_(mode), fields_(new QFormLayout),
      save_(new QPushButton(accessKeys(saveCaption), this))
{
    save_->setObjectName(QStringLiteral("Save"));
    // Otherwise Enter pressed in a box could click Save as the dialog's automatic default button.
    save_->setAutoDefault(false);
    connect(save_, &QPushButton::clicked, this, [this] {
        // changed() comes before accept(), so the opener hears of the save while the form is still
        // open. A false answer skips both.
        if (save()) {
            changed();
            accept();
        }
    });
    // The bar must end with the stretch and then Quit, because addButton() counts its position
    // back from these two.
    buttons_ = new QHBoxLayout;
    buttons_->addWidget(save_);
    buttons_->addStretch();
    buttons_->addWidget(new QuitButton(this));

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(formHeading(heading, this));
    layout->addLayout(fields_);
    layout->addLayout(buttons_);
}

void EditForm::setVisible(bool visible)
{
    // Before the form takes its size.
    if (visible && !secondColumn_)
        flowIntoTwoColumns();
    Form::setVisible(visible);
}

void EditForm::flowIntoTwoColumns()
{
    // Room for the form's rows on a 1366x768 screen: less the title bar, the system menu and the
    // task bar.
    constexpr int Tallest = 680;
    auto* body = qobject_cast<QBoxLayout*>(layout());
    const int at = body ? body->indexOf(fields_) : -1;
    // Nothing is moved when the rows are not directly in the form's own box layout, when the form
    // is low enough, or when there is no second row to move.
    if (at < 0 || minimumSizeHint().height() <= Tallest || fields_->rowCount() < 2)
        return;
    // The rows' heights shared out about evenly; the later rows go right, so Tab still takes them
    // in their order: down the first column, then down the second.
    QList<int> heights;
    int total = 0;
    // A row is as high as its tallest part, label or field.
    for (int row = 0; row < fields_->rowCount(); ++row) {
        int height = 0;
        for (QFormLayout::ItemRole role : {QFormLayout::LabelRole, QFormLayout::FieldRole, QFormLayout::SpanningRole})
            if (QLayoutItem* item = fields_->itemAt(row, role))
                height = std::max(height, item->sizeHint().height());
        heights << height;
        total += height;
    }
    int first = 0;
    // A row stays left while its middle lies above half the total. Heights 30, 30, 100 and 40 give
    // a half of 100: the middles 15 and 45 pass, 60 + 50 = 110 does not, so two rows stay and two
    // move. Stopping at size() - 1 leaves at least the last row for the right.
    for (int above = 0; first < heights.size() - 1 && above + heights.at(first) / 2 < total / 2; ++first)
        above += heights.at(first);
    secondColumn_ = new QFormLayout;
    // The index is not advanced: taking a row out moves the next one up into its place. max()
    // keeps the first row on the left even when it alone is over half the height.
    for (int row = std::max(first, 1); row < fields_->rowCount();) {
        // takeRow() leaves the widgets alive, where removeRow() would delete them. The same label
        // widgets are used again, so their buddies still hold and setRowShown() works in both
        // columns.
        const QFormLayout::TakeRowResult taken = fields_->takeRow(row);
        QWidget* label = taken.labelItem ? taken.labelItem->widget() : nullptr;
        QLayoutItem* field = taken.fieldItem;
        if (field && field->widget())
            label ? secondColumn_->addRow(label, field->widget()) : secondColumn_->addRow(field->widget());
        else if (field && field->layout())
            label ? secondColumn_->addRow(label, field->layout()) : secondColumn_->addRow(field->layout());
        // The items that held widgets go; a row's own layout now sits in the second column.
        if (field && field->widget())
            delete field;
        delete taken.labelItem;
    }
    // A layout can be added to another only while it has no parent, so fields_ is detached before
    // it goes into the columns.
    body->removeItem(fields_);
    fields_->setParent(nullptr);
    auto* columns = new QHBoxLayout;
    columns->addLayout(fields_);
    columns->addSpacing(12);
    columns->addLayout(secondColumn_);
    body->insertLayout(at, columns);
}

QLineEdit* EditForm::addText(const QString& name, const QString& label, int width, bool upperCase)
{
    auto* edit = new QLineEdit(this);
    edit->setObjectName(name);
    edit->setMaxLength(width);
    // Half the width of that many Ms, plus 20, counting at most 40. With an M of 12 pixels, width
    // 3 gives 36 / 2 + 20 = 38 and width 100 gives 480 / 2 + 20 = 260; the limit on typing is
    // still the full width.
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
    // A line edit does not own its validator, so the edit is made its parent. The validator checks
    // typing only: setText(), and so fill(), can put in text that does not match.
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
    // Without focus the box is passed over by Tab and by firstBox(); it can still be bound and
    // filled.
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
    // The row is a layout holding the box and its button, so addRow(), which takes a single
    // widget, does not serve here. The label's buddy is the box itself.
    fields_->addRow(caption, date.row);
    return date.box;
}

QPushButton* EditForm::addButton(const QString& name, const QString& caption, std::function<void()> action)
{
    QPushButton* button = formButton(this, name, caption, std::move(action));
    // Goes in just before the stretch. With Save, stretch and Quit the count is 3 and the place is
    // 1; the next button finds a count of 4 and goes to 2, so buttons stand in the order they were
    // added.
    buttons_->insertWidget(buttons_->count() - 2, button);
    return button;
}

void EditForm::placeBeforeSave(QPushButton* button)
{
    buttons_->removeWidget(button);
    // Save's place is looked up after the removal, when the bar has closed up. Buttons moved one
    // after another keep their order, each landing next to Save.
    buttons_->insertWidget(buttons_->indexOf(save_), button);
}

void EditForm::addRow(const QString& label, QWidget* widget)
{
    auto* caption = new QLabel(accessKeys(label), this);
    // The buddy serves the label's access key and is what setRowShown() searches for, so a label
    // without one would stay visible when its row is hidden.
    caption->setBuddy(widget);
    fields_->addRow(caption, widget);
}

void EditForm::setRowShown(QWidget* widget, bool shown)
{
    for (QLabel* caption : findChildren<QLabel*>())
        if (caption->buddy() == widget)
            caption->setVisible(shown);
    widget->setVisible(shown);
}

bool EditForm::required(QLineEdit* field, const QString& message, const QString& title)
{
    // Blanks alone count as empty.
    if (!field->text().trimmed().isEmpty())
        return true;
    platform::tell(title, message, platform::Icon::Exclamation);
    field->setFocus();
    return false;
}

QPushButton* EditForm::addSaveAndContinue(const QString& caption, const QString& name, std::function<void()> then)
{
    return addButton(name, caption, [this, then = std::move(then)] {
        if (!save())
            return;
        // The order matters: the opener is told before `then` may empty the boxes, and
        // startEntry() comes last so that it selects what `then` left there.
        changed();
        if (then)
            then();
        startEntry();
    });
}

void EditForm::bind(const QString& field, QLineEdit* box, TextField how)
{
    bind(
        field,
        [box, field, how](const store::Row& row) {
            box->setText(how.decimals >= 0 ? row.number(field).toString(how.decimals)
                                           : withoutTrailingBlanks(row.text(field)));
        },
        [box, how]() -> store::Value {
            // Text that does not parse as a number, an empty box included, is written as a default
            // Decimal without any message. upperCase plays no part for numbers.
            if (how.decimals >= 0)
                return store::Decimal::parse(box->text()).value_or(store::Decimal());
            return how.upperCase ? box->text().toUpper() : box->text();
        });
}

void EditForm::bind(const QString& field, QPlainTextEdit* box, LineBreaks breaks)
{
    bind(
        field,
        [box, field, breaks](const store::Row& row) {
            box->setPlainText(breaks == LineBreaks::CarriageReturns ? withLineFeeds(row.text(field)) : row.text(field));
        },
        [box, breaks]() -> store::Value {
            QString text = box->toPlainText();
            // The box gives its lines separated by single line feeds. Each becomes m.CRLF for
            // storing, and withLineFeeds() undoes this when the row is shown.
            return breaks == LineBreaks::CarriageReturns ? text.replace(u'\n', m.CRLF) : text;
        });
}

void EditForm::bind(const QString& field, QCheckBox* box)
{
    bind(
        field, [box, field](const store::Row& row) { box->setChecked(row.logical(field)); },
        [box]() -> store::Value { return box->isChecked(); });
}

void EditForm::bind(const QString& field, DateBox* box)
{
    bind(
        field, [box, field](const store::Row& row) { box->setDate(row.date(field)); },
        [box]() -> store::Value { return box->date(); });
}

void EditForm::bind(const QString& field, std::function<void(const store::Row&)> fill,
                    std::function<store::Value()> value)
{
    // The functions hold plain pointers to their boxes, so a bound box must live as long as fill()
    // or values() may be called.
    bindings_ << Binding{field, std::move(fill), std::move(value)};
}

void EditForm::fill(const store::Row& row)
{
    for (const Binding& binding : std::as_const(bindings_))
        binding.fill(row);
}

store::Values EditForm::values(const QStringList& except) const
{
    store::Values values;
    for (const Binding& binding : bindings_)
        if (!except.contains(binding.field))
            values.insert(binding.field, binding.value());
    return values;
}

std::optional<store::Values> EditForm::keyedWrite(const KeyedWrite& write, const KeyRefusal& refusal)
{
    store::Table& table = write.table;
    std::optional<store::Values> written;
    {
        store::Transaction transaction(table);
        // Found while editing, or not found while adding, lets the write go on; the other two
        // cases leave `written` empty. The test sits inside the transaction so that the answer
        // still holds when the row is written.
        if (table.seek(write.key) != adding()) {
            if (adding()) {
                store::Values row = write.values;
                row.insert(write.keyValues);
                table.append(row);
            } else {
                // Writes to the row that seek() has just found, so nothing may move the table in
                // between. keyValues is not used here.
                table.gather(write.values);
            }
            // Read back before the commit, so the caller gets the row as the table holds it, not
            // just the values passed in.
            written = table.scatter();
            transaction.commit();
        }
    }
    // The transaction's block has ended by now, so it is not held open while the message waits for
    // the user.
    if (!written)
        platform::tell(refusal.title, adding() ? refusal.exists : refusal.vanished);
    return written;
}

QWidget* EditForm::firstBox() const
{
    if (entryBox_)
        return entryBox_;
    // The focus chain is a ring, so coming back to the form ends the search. Check boxes are
    // buttons too and are passed over; a form that should start on one needs setEntryBox().
    for (QWidget* widget = const_cast<EditForm*>(this)->nextInFocusChain(); widget != this;
         widget = widget->nextInFocusChain())
        if ((widget->focusPolicy() & Qt::TabFocus) && widget->isEnabled() && !qobject_cast<QAbstractButton*>(widget))
            if (widget->window() == this)
                return widget;
    return nullptr;
}

void EditForm::startEntry()
{
    QWidget* box = firstBox();
    if (!box)
        return;
    box->setFocus(Qt::TabFocusReason);
    // Selected explicitly, because a box that already has the focus gets no focus event from
    // setFocus().
    if (auto* line = qobject_cast<QLineEdit*>(box))
        line->selectAll();
}
