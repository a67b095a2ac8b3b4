#pragma once
// The project form MENUPROJ and RELOAD_PROJECT: the data set's identity record (the one row of
// TVKPJ) and the loading of the open data set's settings into the program-wide variables.

#include "common/forms.h"
#include "common/opentables.h"

#include <QDate>
#include <QString>

class QCheckBox;
class QLineEdit;
class QPushButton;

namespace datasets {
class LeavingBox;
}

// Loads the open data set's number, title and settings into m and sets the date order; may show
// the back-up warning. Opens TVKPJ and TVKPM when they are not open and closes only what it
// opened. Always true.
bool RELOAD_PROJECT();

// The rules RELOAD_PROJECT is made of, with TVKPM open.
// m.INHIBITDAYS: FIXDAYS when given, else "0"/"-2", else "SAT,SUN,".
void loadInhibitDays();
// Month first for a data set whose "0"/"DT" begins with "US", else day first.
void loadDateOrder();
// A back-up warning is due when the last back-up date, read in the date order in force, is more
// than seven days before today; an empty or unreadable date is always overdue.
bool backUpOverdue(const QString& lastBackUp, const QDate& today);

// "Select Database": for a data set with its record, takes it at once (the user marker is held
// first); for one without, proposes a number and title and waits for Save. Its result is m.PROJECT:
// empty means no data set was taken.
class MENUPROJ : public Form {
public:
    explicit MENUPROJ(QWidget* parent = nullptr);

    void done(int result) override;

protected:
    void reject() override;  // Quit, also Esc

private:
    void activate();
    void showRecordPresent();
    void save();
    void edit();
    void select();

    QLineEdit* message_;
    datasets::LeavingBox* number_;
    QLineEdit* title_;
    QPushButton* save_;
    QPushButton* edit_;
    QPushButton* select_;
    QCheckBox* modified_;
    TablesOpenedHere openedHere_;
};
