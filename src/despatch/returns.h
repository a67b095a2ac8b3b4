#pragma once
// The rental return register RENTALRETURNS, opened by the main menu after it has built the
// register's work tables, and the job's return list JOBRENTALRETURNS, opened by the job register
// after it has filled TMPRETN with the job's notes:
//
//     forms.RENTALRETURNS = {[] { despatch::RENTALRETURNS().exec(); }, despatch::RENTALRETURNS::workTables()};
//     jobs::jobDocumentLists().JOBRENTALRETURNS = [] { despatch::JOBRENTALRETURNS().exec(); };
//
// Both open the same header and line forms, delete and renumber the same way and move the job
// lines' RETURNED alike; the job's list shows only that job's notes and raises new ones for it.

#include "common/documentregister.h"
#include "datasets/worktables.h"

namespace report {
struct Document;
}

namespace despatch {

// What RETURNNOTE reads beyond the note and its lines: which lines carry condition notes, the
// quantity returned in all, whether there are lines, comments and a VAT number.
void completeReturnNote(report::Document& document);

// The register's shape: its columns, its one grid of rental lines, what stops a delete.
RegisterKind returnRegister();
// The job's list: the same kind over TMPRETN, without the finder, attachments or raiser column.
RegisterKind jobReturnsRegister();

// What the register and the job's list share: the header, line, delete, renumber and print
// buttons, and what raising a note does.
class ReturnList : public DocumentRegister {
public:
    // A note raised here: CREATERENTALRETURN for the job given (empty: the user names one).
    void addReturn();
    void editReturn();

protected:
    ReturnList(RegisterKind kind, QString job, QWidget* parent);
    // The buttons, each group where the kind's form wants it.
    void addHeaderButtons();
    void addLineButtons();
    void addPrinting();

private:
    QString job_;
};

class RENTALRETURNS : public ReturnList {
public:
    explicit RENTALRETURNS(QWidget* parent = nullptr);

    static datasets::WorkTables workTables() { return datasets::registers::Returns; }
};

class JOBRENTALRETURNS : public ReturnList {
public:
    // On the job register's current job (TVKJOBS), its notes in TMPRETN.
    explicit JOBRENTALRETURNS(QWidget* parent = nullptr);
};

}  // namespace despatch
