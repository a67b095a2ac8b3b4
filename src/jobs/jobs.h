#pragma once
// The job register JOBLIST, opened by the main menu after it has built the register's work
// tables:
//
//     forms.JOBLIST = {[] { jobs::JOBLIST().exec(); }, jobs::JOBLIST::workTables()};
//
// The rows are coloured by JOBCOLOR and the despatch cells show JOBDESPIMAGE's picture; the four
// job document buttons open the lists their subsystems hand in (jobDocumentLists()), each after
// its work tables are built with the job's documents.

#include "common/documentheader.h"
#include "common/documentkind.h"
#include "common/documentregister.h"
#include "datasets/worktables.h"
#include "jobs/jobrules.h"

#include <QPixmap>
#include <QString>

class QPushButton;

namespace jobs {

// The job as a kind of document: its tables, work tables, word and layout.
DocumentKind jobDocument();
// The register's shape: its grids and what stops a delete or a renumbering.
RegisterKind jobRegister();

// The job statuses, code stored and name shown, in the drop-down's order.
const QList<CodeAndName>& jobStatuses();

// The pictures of the despatch cells: "IMAGE1" the part parcel, "IMAGE2" the parcel; none else.
QPixmap despatchPicture(const QString& control);

class JOBLIST : public DocumentRegister {
public:
    explicit JOBLIST(QWidget* parent = nullptr);

    static datasets::WorkTables workTables() { return datasets::registers::Jobs; }

    void openDocuments(const JobDocumentKind& kind);

    QPushButton* documentButton(const QString& name) const;

private:
    // The captions that follow the current job.
    void followJob();

    QList<QPushButton*> documents_;
};

}  // namespace jobs
