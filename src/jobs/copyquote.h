#pragma once
// Raising a job from a quotation: COPYQUOTETOJOB is the job header form with a Copy From box;
// SELQUOTEITEMS offers one type of the quotation's items, on a work table of its own, for the
// user to complete the quantities to take.

#include "common/listform.h"
#include "jobs/jobforms.h"

namespace jobs {

// The offer's own work table, built in m.TEMPDIR for as long as the offer lives.
inline const QString OfferedItems = QStringLiteral("TMPQTOJ");

class OfferedItemsTable {
protected:
    OfferedItemsTable();
    ~OfferedItemsTable();
};

class SELQUOTEITEMS : private OfferedItemsTable, public ListForm {
public:
    // Offers the quotation's items of the type, numbered from 001 with their own quantities.
    SELQUOTEITEMS(const QString& quoteNo, const QString& itemType, QWidget* parent = nullptr);

    // The rows to take, in item order, with the quantities completed; none after Quit.
    QList<store::Values> taken() const { return taken_; }
    // Every quantity 0 (the "Select None" button).
    void selectNone();

private:
    QList<store::Values> taken_;
};

class COPYQUOTETOJOB : public JobForm {
public:
    explicit COPYQUOTETOJOB(QWidget* parent = nullptr) : JobForm(JobFormKind::Copy, parent) {}
};

}  // namespace jobs
