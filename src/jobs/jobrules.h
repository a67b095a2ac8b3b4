#pragma once
// The rules of jobs that need no window: the kinds of documents raised below a job, the work
// tables their lists open with, and what stops a job line's delete or the renumbering of a job.

#include "datasets/worktables.h"
#include "store/table.h"

#include <QList>
#include <QString>

#include <functional>

namespace jobs {

// The job document lists, by the kind's button; a list not handed in leaves its button disabled.
struct JobDocumentLists {
    std::function<void()> JOBPURCHASEORDERS;
    std::function<void()> JOBDESPATCHES;
    std::function<void()> JOBRENTALRETURNS;
    std::function<void()> JOBINVOICES;
};
JobDocumentLists& jobDocumentLists();

// One kind of the job's documents: the button, the header table and its tag by job, the work
// tables its list opens.
struct JobDocumentKind {
    QString button;  // Despatches
    QString caption;  // Despatch Notes ("*Despatch Notes" when the job has one)
    QString headers;  // TVKDESP, looked up on `tag` (JOBNO + CODE)
    QString tag;
    QString headerWork;  // TMPDESP, copies of the job's headers
    datasets::WorkTables lineWork;  // TMPDSDT, TMPDRDT: empty
    std::function<void()> JobDocumentLists::*list;  // JOBDESPATCHES
};
const QList<JobDocumentKind>& jobDocumentKinds();

// Builds the kind's work tables in m.TEMPDIR anew: the line tables empty, the header table with
// copies of the job's documents; all closed.
void prepareJobDocuments(const JobDocumentKind& kind, const QString& jobNo);

// Whether a job has a document of the kind (an index seek on the kind's tag).
bool hasJobDocument(const JobDocumentKind& kind, const QString& jobNo);

// What stops renumbering a job's lines: its documents, "" when none.
QString renumberRefusal(const QString& jobNo);
// What stops deleting a job line (the TVKJSDT row given): its counters, or lines of other
// documents naming it.
QString jobLineDeleteRefusal(const store::Row& line);

}  // namespace jobs
