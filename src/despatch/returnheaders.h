#pragma once
// The return note's header forms on the header form block: CREATERENTALRETURN raises a note for a
// job (the job given by the job's list, or typed or picked) and offers to take the job's hired
// items still out; EDITRENTALRETURN changes the current note's header, its number, customer and
// job fixed. number() hands the saved note's number back, "" after Quit.

#include "common/documentheader.h"

#include <QString>

namespace despatch {

class CREATERENTALRETURN : public DocumentHeaderForm {
public:
    // `jobNo` the job's list's job, fixed; empty for the register, where the user names one.
    explicit CREATERENTALRETURN(const QString& jobNo = {}, QWidget* parent = nullptr);

protected:
    bool save() override;
};

class EDITRENTALRETURN : public DocumentHeaderForm {
public:
    explicit EDITRENTALRETURN(QWidget* parent = nullptr);
};

}  // namespace despatch
