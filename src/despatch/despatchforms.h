#pragma once
// The despatch header forms on the header form block. CREATEDESPATCH raises a note, for a given
// job (its number fixed) or for the job typed or chosen in its Job No. box, and offers to take the
// job's remaining items; the note, its number and the lines taken go in as one write. EDITDESPATCH
// changes the current note's header; its number, customer and job stay. Both take the job's
// currency and rate at every save. number() hands the saved note's number back, "" after Quit.

#include "common/documentheader.h"

#include <QString>

namespace despatch {

class DespatchForm : public DocumentHeaderForm {
public:
    // Adding for `jobNo` (empty: any job), or editing the current TVKDESP row.
    DespatchForm(FormMode mode, const QString& jobNo, QWidget* parent = nullptr);

protected:
    bool save() override;
    store::Values headerValues() const override;
};

class CREATEDESPATCH : public DespatchForm {
public:
    explicit CREATEDESPATCH(QWidget* parent = nullptr) : DespatchForm(FormMode::Adding, {}, parent) {}
    CREATEDESPATCH(const QString& jobNo, QWidget* parent) : DespatchForm(FormMode::Adding, jobNo, parent) {}
};

class EDITDESPATCH : public DespatchForm {
public:
    explicit EDITDESPATCH(QWidget* parent = nullptr) : DespatchForm(FormMode::Editing, {}, parent) {}
};

}  // namespace despatch
