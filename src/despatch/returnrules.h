#pragma once
// The rental return note as a kind of document, and its rules that need no window: every line is
// a rental line ("BRE") serving the job's rental line of its JOBNO and JOBITEMNO, whose RETURNED it
// moves; take-remaining brings back what went out and has not come back yet.

#include "common/documentkind.h"
#include "common/takeremaining.h"
#include "store/decimal.h"
#include "store/table.h"

namespace despatch {

// TVKRETN and its lines TVKRTDT, one grid of rental lines (TMPRTDT), the finder's TMPRETN.
DocumentKind returnDocument();
// A return line serves the job line JOBNO + "BRE" + JOBITEMNO and moves its RETURNED.
LineLink returnLink();
// What a job's rental line still has out with the customer: DELIVERED less RETURNED; nothing when
// that is not above 0. Goods that never left are never brought back.
store::Decimal stillOut(const store::Row& jobLine);
// A new return note takes each of the job's rental lines with something still out and a product
// that may be sent (none, one the catalogue lacks, or a despatchable one), its quantity still out.
TakeRemaining returnTakeRemaining();

}  // namespace despatch
