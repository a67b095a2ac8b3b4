#pragma once
// Entry boxes of the company and contact forms: one-line boxes that select their whole text on
// entry, and code boxes with a drop-down list of codes beside what they stand for.

#include <QComboBox>
#include <QString>

class QLineEdit;

// The box selects its whole text each time it takes the focus, so typing replaces it.
void selectOnEntry(QLineEdit* box);

// Typed letters turn to capitals as they are typed.
void capitals(QLineEdit* box);

// The box holds a code of at most `width` characters, typed in capitals, taken as typed or from
// the drop-down list, whose rows show the code and its description.
class CodeBox : public QComboBox {
public:
    CodeBox(const QString& name, int width, QWidget* parent = nullptr);

    void addCode(const QString& code, const QString& description);
    QString code() const;
    void setCode(const QString& code);

protected:
    // The line edit gets its focus through the box, so the box selects its text.
    void focusInEvent(QFocusEvent* event) override;
};
