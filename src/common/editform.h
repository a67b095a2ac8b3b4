#pragma once
// The shape of an add or edit form: the heading, labelled entry fields, a Save button and Quit
// (also Esc), which closes and writes nothing. save() answers whether the form may close; a
// refused save leaves the form open with what was typed.

#include "common/forms.h"

#include <QLineEdit>
#include <QPushButton>
#include <QString>

#include <functional>

class DateBox;
class QFormLayout;
class QHBoxLayout;
class QLabel;

class EditForm : public Form {
public:
    EditForm(const QString& name, const QString& caption, const QString& heading, const QString& saveCaption,
             QWidget* parent = nullptr);

    // A text field: at most `width` characters, typed letters turned to capitals when `upperCase`.
    QLineEdit* addText(const QString& name, const QString& label, int width, bool upperCase = false);
    // A field holding only what the regular expression allows while typing; content selected on entry.
    QLineEdit* addMasked(const QString& name, const QString& label, const QString& pattern);
    // A field shown in bold that cannot be changed.
    QLineEdit* addFixed(const QString& name, const QString& label);
    // A date box with the calendar picture button SCalendar beside it.
    DateBox* addDate(const QString& name, const QString& label);
    // A further button beside Save.
    QPushButton* addButton(const QString& name, const QString& caption, std::function<void()> action);
    // Any other widget, labelled.
    void addRow(const QString& label, QWidget* widget);

    // The "missing required field" test: when the field is blank, shows `message` in a box titled
    // `title`, gives the field the focus and answers false.
    static bool required(QLineEdit* field, const QString& message, const QString& title = QStringLiteral("Problem"));

    QPushButton* saveButton() const { return save_; }

protected:
    virtual bool save() = 0;

private:
    QFormLayout* fields_;
    QPushButton* save_;
    QHBoxLayout* buttons_;
};

// The large heading at the top of a list or edit form (objectName FormTitle).
QLabel* formHeading(const QString& text, QWidget* parent);

// A field's text without its trailing blanks, as a form shows it.
QString shown(const QString& text);
