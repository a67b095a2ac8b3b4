#pragma once
// The despatch note register DESPATCHES, opened by the main menu after it has built the
// register's work tables, and JOBDESPATCHES, the same register over the notes of the job current
// in the job register, opened by its Despatch Notes button:
//
//     forms.DESPATCHES = {[] { despatch::DESPATCHES().exec(); }, despatch::DESPATCHES::workTables()};
//     jobs::jobDocumentLists().JOBDESPATCHES = [] { despatch::JOBDESPATCHES().exec(); };

#include "common/documentregister.h"
#include "datasets/worktables.h"

#include <QString>

class QPushButton;

namespace despatch {

// The register's shape: its grids, texts and what a line's delete moves.
RegisterKind despatchRegister();
// The list of one job's notes (TMPDESP, filled by the job register).
RegisterKind jobDespatchesRegister();

class DESPATCHES : public DocumentRegister {
public:
    explicit DESPATCHES(QWidget* parent = nullptr);

    static datasets::WorkTables workTables() { return datasets::registers::Despatches; }

    // The current note priced as a pro forma and its form opened.
    void proforma();
    QPushButton* proformaButton() const { return proforma_; }

private:
    // The Pro Forma caption that follows the current note.
    void followNote();

    QPushButton* proforma_;
};

class JOBDESPATCHES : public DocumentRegister {
public:
    // On the job current in the open TVKJOBS.
    explicit JOBDESPATCHES(QWidget* parent = nullptr);

    // A new note for the job, with the job's remaining items when the user takes them.
    void addDespatch();
    const QString& jobNo() const { return jobNo_; }

private:
    QString jobNo_;
};

}  // namespace despatch
