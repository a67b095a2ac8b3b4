#pragma once
// The order item forms ADDPURCHASE and EDITPURCHASE on the line form block, on the register's open
// tables: the current TVKORDR row is the order, the current TMPODT row the item an edit changes.
// What an order item adds: the link to a sale or rental line of the order's job (two job-line
// searches, the job-line type kept in JOBITEMTYPE, Clear...), a unit cost that is typed, Required
// By, and serial numbers stored 15 characters a line, which the seeding rule
// (orderItemAssets().seeding) turns into assets inside the line's own write. RECEIVED is the
// receipts': an edit neither writes nor compares it.

#include "common/lineform.h"

#include <QString>

class QLineEdit;
class QPushButton;

namespace purchasing {

LineKind orderItemKind(const QString& itemType, FormMode mode);

// The job-line link of an order item: Job No. (the order's, or the item's own), Job Item No. and
// Type, filled by "Sales Items" and "Rental Items" and emptied (the number only) by "Clear...".
// Which searches show follows the order's job (GETJOBTYPE): sale lines, rental lines, both, or
// none, when no job-line control shows at all.
class OrderJobLinkPart : public LinePart {
public:
    OrderJobLinkPart() : LinePart(LineSlot::AfterItemNumber) {}
    void build(LineForm& form) override;
    void start(LineForm& form, const store::Table& header) override;
    QStringList keptAsStored() const override;
    QWidget* opening(LineForm& form) override;
    void next(LineForm& form) override;

    // A search: the job's lines of the type in the job-line picker; a chosen line's number and
    // type taken, and its product and description.
    void pickJobLine(LineForm& form, const QString& type);
    // What leaving Job Item No. does: the job line's product and description, when there is one.
    void jobItemLeft(LineForm& form);
    void clear();

    QLineEdit* jobItemBox() const { return jobItem_; }
    QLineEdit* typeBox() const { return type_; }

private:
    QLineEdit* jobNo_ = nullptr;
    QLineEdit* jobItem_ = nullptr;
    QLineEdit* type_ = nullptr;
    QPushButton* sales_ = nullptr;
    QPushButton* rentals_ = nullptr;
    bool shown_ = true;
};

using ADDPURCHASE = LineFormOf<&orderItemKind, false, FormMode::Adding>;
using EDITPURCHASE = LineFormOf<&orderItemKind, false, FormMode::Editing>;

}  // namespace purchasing
