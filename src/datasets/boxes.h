#pragma once
// Entry boxes shared by the data-set forms.

#include <QLineEdit>

#include <functional>

namespace datasets {

// Letters typed into the box turn into capitals as they are typed.
void forceCapitals(QLineEdit* edit);

// A line edit that says when it loses the focus.
class LeavingBox : public QLineEdit {
public:
    using QLineEdit::QLineEdit;
    std::function<void()> left;

protected:
    void focusOutEvent(QFocusEvent* event) override;
};

}  // namespace datasets
