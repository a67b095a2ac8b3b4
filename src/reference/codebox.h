#pragma once
// Code boxes of the company and contact forms, with a drop-down list of codes beside what they
// stand for.

#include "common/forms.h"

#include <QComboBox>
#include <QString>

class QLineEdit;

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
