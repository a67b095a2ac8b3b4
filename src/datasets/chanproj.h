#pragma once
// CHANPROJ: gives the open data set (m.PROJECT in m.DATALOCATION) a new number and, when its
// folder's own name holds the old number, offers to move the folder to the name with the new one
// and points this workstation's list at it. A completed change ends the program.

#include "common/forms.h"

class QLineEdit;

namespace datasets {

// A typed data-set number as it is stored: trailing blanks dropped, blanks and & / \ + . turned
// into "_", cut or blank-padded to ten characters.
QString projectNumber(const QString& typed);

class CHANPROJ : public Form {
public:
    explicit CHANPROJ(QWidget* parent = nullptr);

private:
    void change();
    bool writeNumber(const QString& number);
    void offerMove(const QString& number);

    QLineEdit* newNumber_;
    QLineEdit* message_;
};

}  // namespace datasets
