#pragma once
// NEWPROJ: the three ways of adding data sets to the list open as DTAFILES. On return m.OPTION is
// 0 after Quit, else the way taken: 1 added a row for a new folder under m.BASE_PATH (now the
// list's current row), 2 asks the list to open a row for entry by hand, 3 scanned a folder.

#include "common/forms.h"

class QButtonGroup;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;

namespace datasets {

class NEWPROJ : public Form {
public:
    explicit NEWPROJ(QWidget* parent = nullptr);

    void reject() override;  // Quit, also taken by Esc

private:
    void chooseWay(int way);
    void abbreviationLeft();
    void carryOut();
    bool addNewFolder();
    bool scan();

    QButtonGroup* ways_;
    QLabel* explanation_;
    QLineEdit* subDir_;
    QLineEdit* desc_;
    QLineEdit* dataPath_;
    QToolButton* getDataPath_;
    QLineEdit* message_;
    QPushButton* select_;
};

}  // namespace datasets
