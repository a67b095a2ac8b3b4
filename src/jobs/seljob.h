#pragma once
// The pickers of the despatch, invoicing and purchasing forms: SELJOB chooses a job (of the
// caller's customer, when it names one) and SELJOBITEM one line of a job of one item type.
//
//     SELJOB picker(jobBox->text().isEmpty() ? NothingChosenMarker : jobBox->text(), customer, this);
//     picker.exec();
//     if (!picker.chosen().isEmpty()) ...
//
// Each reads through cursors and work tables of its own, so a register below it (the job
// register's current job, its TMPJSDT) stays as it was.

#include "common/listform.h"
#include "store/table.h"

#include <QString>

namespace jobs {

class OwnJobCursor {
protected:
    OwnJobCursor();
    store::Table jobs_;
};

class SELJOB : private OwnJobCursor, public ListForm {
public:
    // `jobNo` the caller's job box (or the nothing-chosen marker); `customer` its customer as
    // stored, or empty to allow every job.
    SELJOB(const QString& jobNo, const QString& customer, QWidget* parent = nullptr);

    // The chosen job's CODE; "" after Quit.
    const QString& chosen() const { return chosen_; }
    QPushButton* selectButton() const { return select_; }

private:
    bool selectable() const;

    QString customer_;
    QString chosen_;
    QPushButton* select_;
};

// The picker's own list of one job's lines of one type, built anew in m.TEMPDIR for each opening
// and closed with it.
inline const QString JobItemList = QStringLiteral("TMPSELJSDT");

class JobItemListTable {
protected:
    JobItemListTable(const QString& jobNo, const QString& itemType);
    ~JobItemListTable();
};

class SELJOBITEM : private JobItemListTable, public ListForm {
public:
    SELJOBITEM(const QString& jobNo, const QString& itemType, QWidget* parent = nullptr);

    // The chosen line's ITEMNO; "" after Quit or from an empty list.
    const QString& chosen() const { return chosen_; }

private:
    QString chosen_;
};

}  // namespace jobs
