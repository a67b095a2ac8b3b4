#pragma once
// FINDDATA: moves the list open as DTAFILES to a row whose description starts with, ends with or
// contains a text; when none matches the list stays where it was.

#include "common/forms.h"

class QButtonGroup;
class QLineEdit;

namespace datasets {

class FINDDATA : public Form {
public:
    explicit FINDDATA(QWidget* parent = nullptr);

private:
    void search(bool fromFirst);

    QLineEdit* desc_;
    QButtonGroup* option_;
    QLineEdit* message_;
};

}  // namespace datasets
