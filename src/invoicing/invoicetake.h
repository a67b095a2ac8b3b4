#pragma once
// A new invoice's take-remaining as the document blocks run it (common/takeremaining.h): a sales
// invoice takes from each sale line of its job what takeremaining.h says it still owes and raises
// INVOICED by as much; a rental invoice charges each hired line's periods by the day. It runs inside
// the write that appends the invoice's header, so the header, the lines and every INVOICED go in
// together or not at all:
//
//     takeRemaining(invoicing::invoiceTakeRemaining(invoice), invoiceDocument(), number, jobNo);
//
// A line the rules refuse (a total too large, no date to end a hire) gives up the whole take with
// TakeRemainingRefused, whose reason the form shows.

#include "common/documentkind.h"
#include "common/takeremaining.h"
#include "store/value.h"

#include <QString>

namespace invoicing {

// An invoice line serves the job line of its JOBNO, its ITEMTYPE and JOBITEMNO; only sale lines
// move that line's INVOICED.
LineLink invoiceLink();

// The rule for the new invoice `invoice` (its INVTYPE, DATERAISED, CURRENCY, RATE and VATBAND):
// every new line carries the invoice's currency, rate, band and the band's rate.
TakeRemaining invoiceTakeRemaining(const store::Values& invoice);

// Stores the invoice's totals (NETCOST, VATCOST, TOTALCOST) from its lines on its TVKINV row, and
// on its copy in the open TMPINV when there is one; in the caller's write when there is one. The
// tables' places are kept. False when the invoice is not there.
bool storeInvoiceTotals(const QString& invoiceNo);

}  // namespace invoicing
