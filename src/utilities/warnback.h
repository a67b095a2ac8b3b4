#pragma once
// WARNBACK: the reminder that the loaded data set has not been backed up for more than a week.
// Ok is the only way out; with "Don't show me this again" ticked it switches the data set's
// back-up warning off ("0"/"BK" FLAG of the open TVKPM, where that row exists) and
// m.BACKUPWARNING with it.

#include "common/forms.h"

class QCheckBox;

namespace utilities {

// The reminder's text, with the day of the last back-up when one is stored.
QString backUpWarningText(const QString& lastBackUp);

class WARNBACK : public Form {
public:
    explicit WARNBACK(QWidget* parent = nullptr);

    // Esc does nothing.
    void reject() override {}

private:
    void ok();

    QCheckBox* dontShow_;
};

}  // namespace utilities
