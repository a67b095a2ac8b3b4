#pragma once
// An asset's run history (RUNHISTORY) and its run records (ADDRUNRECORD, EDITRUNRECORD). The rules
// they keep are in runrules.h.

#include "common/editform.h"
#include "common/listform.h"

#include <QDate>
#include <QString>

class DateBox;

namespace assets {

// Over TMPRUNS, which the register built with the asset's run records.
class RUNHISTORY : public ListForm {
public:
    RUNHISTORY(const QString& asset, const QString& serial, QWidget* parent = nullptr);

    QString totalRuns() const;
    QString recentRuns() const;

    void addRun();
    void editRun();
    void deleteRun();
    void attachments();
    void spreadsheet();
    // The totals worked out again; the latest record current.
    void showTotals();

private:
    void followRow();

    QString asset_;
    QString serial_;
    QLineEdit* total_;
    QLineEdit* recent_;
    QPushButton* attachments_;
};

class RunForm : public EditForm {
public:
    RunForm(FormMode mode, const QString& asset, RUNHISTORY* history);

protected:
    bool save() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QString asset_;
    RUNHISTORY* history_;
    QDate openedDate_;  // the edited record's day
    DateBox* date_;
    QLineEdit* runs_;
    QLineEdit* technician_;
};

class ADDRUNRECORD : public RunForm {
public:
    ADDRUNRECORD(const QString& asset, RUNHISTORY* history) : RunForm(FormMode::Adding, asset, history) {}
};

class EDITRUNRECORD : public RunForm {
public:
    EDITRUNRECORD(const QString& asset, RUNHISTORY* history) : RunForm(FormMode::Editing, asset, history) {}
};

}  // namespace assets
