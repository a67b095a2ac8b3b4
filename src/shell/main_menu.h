#pragma once
// The main menu MENUMAIN: eleven buttons, each building the empty work tables of its list form in
// m.TEMPDIR and opening it, and Quit. Every table is closed whenever the menu is back in front.

#include "common/forms.h"

#include <QPointer>

class QLabel;
class QLineEdit;

class MENUMAIN : public Form {
public:
    // `mainWindow` carries the caption with the data set's number and title.
    explicit MENUMAIN(QWidget* mainWindow, QWidget* parent = nullptr);

    // The main loop's way in: the opening, then the menu until the program ends.
    static void run(QWidget* mainWindow);

    // The project form when no data set is taken yet, then the first activation. False when the
    // program has ended on the way.
    bool openingSteps();
    // What happens each time the menu is back in front: every table closed, the caption, the
    // non-working weekdays reloaded. False when the program has ended (no data-set number).
    bool activate();

protected:
    void reject() override;  // Quit, also Esc

private:
    void status(const QString& text);

    QPointer<QWidget> mainWindow_;
    QLineEdit* status_;
    QLabel* version_;
    QLabel* project_;
};
