#pragma once
// The job header forms ADDJOB and EDITJOB on the header form block, with what a job adds: the
// date required and the quotation it was raised from. number() hands the saved job's number back,
// "" after Quit.

#include "common/documentheader.h"

#include <QString>

namespace jobs {

enum class JobFormKind { Add, Edit, Copy };

class JobForm : public DocumentHeaderForm {
public:
    JobForm(JobFormKind kind, QWidget* parent = nullptr);

    // What leaving Copy From does: the quotation's header into the boxes.
    void copyFromLeft();
    // The quotation picker beside Copy From.
    void pickSource();

protected:
    bool save() override;

private:
    bool saveCopy();
    // Offers the quotation's items of the type and writes those taken under the job, in one
    // transaction.
    void copyItems(const QString& source, const QString& itemType);

    JobFormKind kind_;
    DocumentNumberBox* quoteNo_;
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
