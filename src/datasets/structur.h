#pragma once
// The structure check after log-in: UPDATE_STRU opens the form STRUCTUR when the data set's
// structure version is not the program's. The form refuses a data set newer than the program
// (view-only from then on) or offers the upgrade (see upgrade.h) and runs it.

#include "common/forms.h"

class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace datasets {

// True when the data set in m.DATALOCATION has a version row whose value equals m.VERSION's, after
// the form has had its say: only then may the data set be opened.
bool UPDATE_STRU();

class STRUCTUR : public Form {
public:
    // `storedVersion`: the data set's version text, empty when it has no version row.
    explicit STRUCTUR(const QString& storedVersion, QWidget* parent = nullptr);

    // Esc does nothing: only the form's buttons end it.
    void reject() override {}

private:
    void upgrade();
    void addLine(const QString& line);

    QLabel* message_;
    QPlainTextEdit* log_;
    QPushButton* doIt_;
    QPushButton* dontDoIt_;
    QPushButton* done_;
};

}  // namespace datasets
