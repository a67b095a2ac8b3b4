#pragma once
// The job header forms ADDJOB and EDITJOB, on the register's open tables and its current job.
// number() hands the saved job's number back, "" after Quit.

#include "common/documentheader.h"
#include "common/editform.h"

#include <QString>

#include <cstdint>

class DateBox;
class QComboBox;

namespace jobs {

struct JobStatus {
    QString code;  // stored
    QString name;  // shown
};
const QList<JobStatus>& jobStatuses();

// The customer and contact pickers of the job forms.
CompanyPickers jobPickers();

enum class JobFormKind { Add, Edit };

class JobForm : public EditForm {
public:
    JobForm(JobFormKind kind, QWidget* parent = nullptr);

    QString number() const { return number_; }
    DocumentHeader& header() const { return *header_; }

protected:
    bool save() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool checked();
    bool saveNew();
    bool saveEdit();
    store::Values headerValues() const;

    JobFormKind kind_;
    QString number_;
    DocumentHeader* header_;
    DocumentNumberBox* code_;
    DocumentNumberBox* quoteNo_;
    DateBox* dateRaised_;
    QComboBox* status_;
    QLineEdit* custRef_;
    std::int64_t record_ = 0;  // the edited row, and what it held when the form opened
    store::Values opened_;
};

class ADDJOB : public JobForm {
public:
    explicit ADDJOB(QWidget* parent = nullptr) : JobForm(JobFormKind::Add, parent) {}
};

class EDITJOB : public JobForm {
public:
    explicit EDITJOB(QWidget* parent = nullptr) : JobForm(JobFormKind::Edit, parent) {}
};

}  // namespace jobs
