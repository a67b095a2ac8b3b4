#pragma once
// The shape of an add or edit form: the heading, labelled entry fields, a Save button and Quit
// (also Esc), which closes and writes nothing. save() answers whether the form may close; a
// refused save leaves the form open with what was typed.
//
// Fields are bound to a table's fields: fill() puts a row into the boxes, values() gives the
// boxes' values for an append or a gather, and keyedSave() is the one save by key:
//
//     code_ = addText("Code", "Code", 3, true);
//     bind("CODE", code_);
//     bind("DESCRIP", addText("Description", "Description", 30));
//     fill(store::tables().get("TVKCURR"));
//     ...
//     bool save() override
//     {
//         return keyedSave({currencies, fieldKey(code_->text(), 3), values()},
//                          {"Sorry - Code Already exists", "Sorry - Code Has Vanished!"});
//     }

#include "common/forms.h"
#include "store/table.h"

#include <QLineEdit>
#include <QPushButton>
#include <QString>

#include <functional>
#include <optional>

class DateBox;
class QCheckBox;
class QFormLayout;
class QHBoxLayout;
class QLabel;
class QPlainTextEdit;

enum class FormMode { Adding, Editing };

// How a bound line edit reads and writes its field.
struct TextField {
    bool upperCase = false;  // the value written is in capitals
    int decimals = -1;  // a number shown at these decimals; -1: a text field
};

// How a bound multi-line box stores its line breaks.
enum class LineBreaks { AsTyped, CarriageReturns };

// One keyed write: the row whose key (in the table's current order) is `key` is gathered from
// `values` when editing; when adding, a row is appended from `values` and `keyValues`, unless the
// key is taken.
struct KeyedWrite {
    store::Table& table;
    QString key;
    store::Values values;
    store::Values keyValues = {};
};

// What keyedSave says when the key test refuses the write.
struct KeyRefusal {
    QString exists;  // adding, the key is taken
    QString vanished;  // editing, the row has gone
    QString title = QStringLiteral("Error");
};

class EditForm : public Form {
public:
    EditForm(const QString& name, const QString& caption, const QString& heading, const QString& saveCaption,
             QWidget* parent = nullptr);
    EditForm(FormMode mode, const QString& name, const QString& caption, const QString& heading,
             const QString& saveCaption, QWidget* parent = nullptr);

    bool adding() const { return mode_ == FormMode::Adding; }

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
    // Moves a button of the bar before Save (in the bar and in the Tab order).
    void placeBeforeSave(QPushButton* button);
    // Any other widget, labelled.
    void addRow(const QString& label, QWidget* widget);
    // Shows or hides a row added with its label: the widget and the label beside it.
    void setRowShown(QWidget* widget, bool shown);

    // "Save & Continue Adding": saves, tells the opener, and starts the next entry in the first
    // box with its text selected; `then` runs between (a form that empties its boxes).
    QPushButton* addSaveAndContinue(const QString& caption = QStringLiteral("Save & \\<Continue Adding"),
                                    const QString& name = QStringLiteral("CONTINUE"), std::function<void()> then = {});

    // Binding of boxes to the fields of a table.
    void bind(const QString& field, QLineEdit* box, TextField how = {});
    void bind(const QString& field, QPlainTextEdit* box, LineBreaks breaks = LineBreaks::AsTyped);
    void bind(const QString& field, QCheckBox* box);
    void bind(const QString& field, DateBox* box);
    void bind(const QString& field, std::function<void(const store::Row&)> fill, std::function<store::Value()> value);
    // Fills every bound box from the row.
    void fill(const store::Row& row);
    // The bound fields' values, but those named in `except`.
    store::Values values(const QStringList& except = {}) const;

    // The keyed save: the key test and the write run in one transaction against other
    // workstations. Answers the row written, or nothing when the test refused it (the refusal
    // told, the opener not told).
    std::optional<store::Values> keyedWrite(const KeyedWrite& write, const KeyRefusal& refusal);
    bool keyedSave(const KeyedWrite& write, const KeyRefusal& refusal)
    {
        return keyedWrite(write, refusal).has_value();
    }

    // The "missing required field" test: when the field is blank, shows `message` in a box titled
    // `title`, gives the field the focus and answers false.
    static bool required(QLineEdit* field, const QString& message, const QString& title = QStringLiteral("Problem"));

    QPushButton* saveButton() const { return save_; }
    // The first box of the form that takes the focus: the entry box when one is set, else the
    // first in the Tab order.
    QWidget* firstBox() const;
    void setEntryBox(QWidget* box) { entryBox_ = box; }
    // The first box takes the focus with its text selected, so typing replaces it.
    void startEntry();

protected:
    virtual bool save() = 0;
    // The first time the form is shown, rows that would make it taller than a 768-line screen
    // go on in a second column beside the first.
    void setVisible(bool visible) override;

private:
    void flowIntoTwoColumns();

    struct Binding {
        QString field;
        std::function<void(const store::Row&)> fill;
        std::function<store::Value()> value;
    };

    FormMode mode_;
    QFormLayout* fields_;
    QFormLayout* secondColumn_ = nullptr;
    QPushButton* save_;
    QHBoxLayout* buttons_;
    QList<Binding> bindings_;
    QWidget* entryBox_ = nullptr;
};

// The large heading at the top of a list or edit form (objectName FormTitle).
QLabel* formHeading(const QString& text, QWidget* parent);
