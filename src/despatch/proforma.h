#pragma once
// The pro forma invoice of the despatch register's current note: the Pro Forma button prices the
// note's lines (proformarules.h) and opens PROFORMA over TMPPROF, a copy of every line of the
// note. There the lines are ticked in or out (each tick written at once), re-priced one at a time
// in EDITPROFORMA and printed through the layout PROFORMA, ticked lines only. The note's net total
// is stored again from the ticked lines when the form is left and before every print.

#include "common/editform.h"
#include "common/listform.h"

#include <QString>

class QCheckBox;

namespace despatch {

// Prices the current TVKDESP note and opens PROFORMA on it; a refused pricing is said and opens
// nothing.
void openProforma(QWidget* parent);

// Builds TMPPROF afresh in m.TEMPDIR from the current note's lines and opens it for this
// workstation alone; closes it again when the form goes.
class ProformaLines {
protected:
    ProformaLines();
    ~ProformaLines();
};

class PROFORMA : private ProformaLines, public ListForm {
public:
    explicit PROFORMA(QWidget* parent = nullptr);

    void editDetails();
    // The print routine: "PREVIEW", "ACROBAT" or "PRINTER", ticked lines only.
    void print(const QString& mode);
    // Leaving stores the net total first.
    void reject() override;
};

class EDITPROFORMA : public EditForm {
public:
    // On the current row of TMPPROF.
    explicit EDITPROFORMA(QWidget* parent = nullptr);

    // The total from the boxes: the unit cost on the 'Total Price' basis, else times the quantity.
    void recalculate();

protected:
    bool save() override;

private:
    QCheckBox* include_;
    QLineEdit* quantity_;
    QLineEdit* unitCost_;
    QCheckBox* fixedPrice_;
    QLineEdit* totalCost_;
};

}  // namespace despatch
