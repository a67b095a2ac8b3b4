#pragma once
// EDITPROJ: the data-set details of m.PROJECT — the identity record in TVKPJ and the data set's
// settings in TVKPM — on three pages. The pictures are stored the moment they change; every other
// field only by Save, which also sets m.PROJECT, m.PROJTITLE, m.SAGEVERSION and m.YEAREND. The
// caller reloads the rest of the settings into the running program. Uses the caller's TVKPJ and
// TVKPM, or opens them for as long as it is open.

#include "common/forms.h"
#include "common/opentables.h"

#include <array>

class DateBox;
class QButtonGroup;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace datasets {

class LeavingBox;
class PictureBox;

// A typed year-end month as it is kept: "01" to "12", anything below one "01", above twelve "12".
QString yearEndMonth(const QString& typed);

// The non-working days kept in "0"/"-2" for the seven days from Sunday (true = working): each
// day not worked as its name and a comma, or "NONE" when every day is worked.
QString nonWorkingDays(const std::array<bool, 7>& working);

class EDITPROJ : private TablesOpenedHere, public Form {
public:
    explicit EDITPROJ(QWidget* parent = nullptr);

    void done(int result) override;

private:
    QWidget* logoPage();
    QWidget* datesPage();
    QWidget* notesPage();
    void showDay(int day);
    void changePicture(const QString& field, PictureBox* box);
    void clearPicture(const QString& field, PictureBox* box);
    bool save();

    QLineEdit* projectNo_;
    QLineEdit* projTitle_;
    PictureBox* logo_;
    PictureBox* footer_;
    std::array<QPushButton*, 7> days_{};
    std::array<QLabel*, 7> dayLabels_{};
    QLineEdit* noDays_;
    QPlainTextEdit* address_;
    QLineEdit* vatNo_;
    QLineEdit* companyNo_;
    QButtonGroup* sageVersion_;
    QCheckBox* backUpWarning_;
    QButtonGroup* dateFormat_;
    QLineEdit* copies_;
    DateBox* earlySage_;
    LeavingBox* yearEnd_;
    std::array<QPlainTextEdit*, 6> notes_{};
};

}  // namespace datasets
