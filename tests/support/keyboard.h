#pragma once
// The keyboard order of every form built so far: the controls Tab reaches, from the first field
// round to Quit, in the order the form's fields are listed, then its buttons, then Quit; and the
// control that has the focus when the form opens, and what every form keeps. Form tests check a
// form they have built:
//
//     datasets::PICKDATA form;
//     support::expectKeyboard(&form);

#include <QString>

class QWidget;

namespace support {

struct Keyboard {
    QString chain;  // comma-separated objectNames (class names for controls without one)
    QString focus;
};

// The expected keyboard of the form named `form`; a form missing from the table fails the test.
Keyboard expectedKeyboard(const QString& form);

// Shows the form and checks its Tab chain and opening focus against the table, and what every
// form keeps (expectEveryFormKeeps).
void expectKeyboard(QWidget* form);

// What every form keeps, checked on each form whose Tab chain a test reads (support::tabChain):
// it fits a 1366x768 screen with its title bar and borders, and the system menu at its top takes
// no access key that a control of the form uses. Every test program that reads Tab chains shows
// its forms with the system menu's pads (the shell's own where a test installs it).
void expectEveryFormKeeps(QWidget* form);

}  // namespace support
