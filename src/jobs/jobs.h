#pragma once
// The job register JOBLIST, opened by the main menu after it has built the register's work
// tables:
//
//     forms.JOBLIST = {[] { jobs::JOBLIST().exec(); }, jobs::JOBLIST::workTables()};
//
// The rows are coloured by JOBCOLOR and the despatch cells show JOBDESPIMAGE's picture; the four
// job document buttons open the lists their subsystems hand in (jobDocumentLists()), each after
// its work tables are built with the job's documents.

#include "common/documentregister.h"
#include "datasets/worktables.h"

#include <QPixmap>
#include <QString>

#include <functional>

class QPushButton;
class QToolButton;

namespace jobs {

// The register's shape: tables, grids and what stops a delete.
DocumentKind jobKind();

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

// The pictures of the despatch cells: "IMAGE1" the part parcel, "IMAGE2" the parcel; none else.
QPixmap despatchPicture(const QString& control);

class JOBLIST : public DocumentRegister {
public:
    explicit JOBLIST(QWidget* parent = nullptr);

    static datasets::WorkTables workTables() { return datasets::registers::Jobs; }

    void addJob();
    void editJob();
    void addSaleItem();
    void findJob();
    // PrintProcess: "PREVIEW", "ACROBAT" or "PRINTER".
    void printProcess(const QString& mode);
    void openDocuments(const JobDocumentKind& kind);

    QPushButton* documentButton(const QString& name) const;

private:
    // The captions and the Renumber button that follow the current job.
    void followJob();

    QPushButton* renumber_;
    QToolButton* pdf_;
    QList<QPushButton*> documents_;
};

}  // namespace jobs
