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

enum class JobFormKind { Add, Edit, Copy };

class JobForm : public EditForm {
public:
    JobForm(JobFormKind kind, QWidget* parent = nullptr);

    QString number() const { return number_; }
    DocumentHeader& header() const { return *header_; }

    // What leaving Copy From does: the quotation's header into the boxes.
    void copyFromLeft();
    // The quotation picker beside Copy From.
    void pickSource();

protected:
    bool save() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool checked();
    bool saveNew();
    bool saveEdit();
    bool saveCopy();
    // Offers the quotation's items of the type and writes those taken under the job, in one
    // transaction.
    void copyItems(const QString& source, const QString& itemType);
    store::Values headerValues() const;

    JobFormKind kind_;
    QString number_;
    DocumentHeader* header_;
    DocumentNumberBox* code_;  // Copy From on the copy form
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
