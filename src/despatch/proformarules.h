#pragma once
// The pro forma invoice of a despatch note, without widgets. Pricing: every line not priced yet
// (a line is priced once it has a currency) takes its job line's currency, rate, 'Total Price'
// basis and unit cost, and is ticked when its quantity is above 0; a blank currency becomes "GBP"
// at rate 1. Every line's total follows the money rule for the note's own quantity (the unit
// cost on the 'Total Price' basis, else unit cost times quantity), so a note carrying 3 of a job
// line's 10 at 5.00 is 15.00, and a quantity changed since the last pricing is priced again. The
// first pricing of a note also takes the job's currency and rate onto the header, ticks it as a
// pro forma and stores the net total of the ticked lines. Totals that do not fit N(12,2) are
// refused before anything is written.

#include "store/decimal.h"
#include "store/table.h"
#include "store/value.h"

#include <QString>

#include <optional>

namespace despatch {

// Prices the note current in the open TVKDESP (lines in TVKDDT, job lines and jobs read from the
// open TVKJSDT and TVKJOBS) in one write. Answers why nothing was written, "" when it was priced.
QString priceProforma();

// The sum of the totals of the ticked lines of a note's lines (TMPPROF); nothing when it does not
// fit N(12,2).
std::optional<store::Decimal> proformaNetTotal(store::Table& lines);

// Stores the net total of `lines` in NETCOST of the note current in the open TVKDESP. Answers why
// nothing was written, "" when it was.
QString storeProformaNetTotal(store::Table& lines);

// Writes `changes` over the TVKDDT line that the current row of `copy` (a copy taken of it) stands
// for, only while the line is as the copy holds it, and copies the line as written into the copy.
// Answers why nothing was written, "" when it was.
QString writeProformaLine(store::Table& copy, const store::Values& changes);

}  // namespace despatch
