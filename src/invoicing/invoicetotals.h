#pragma once
// An invoice's totals from its lines, the one rule for every place that stores or reads them (the
// registers on row entry, the accounts export, the printed invoice): the net of each VAT band and
// rate is the sum of its lines' TOTALCOST, its VAT that net times the rate in percent, exact; the
// invoice's net is the sum of the lines, its VAT the bands' VAT added up and rounded once to two
// decimals (halves away from zero), its total net plus the unrounded VAT, rounded the same way.
// Lines of both item types count, whatever the invoice's type.
//
//     const invoicing::InvoiceTotals totals = invoicing::totalsOfInvoice(opened("TVKINDT"), code);
//     invoicing::storeTotals(opened("TVKINV"), totals);     // on the current TVKINV row

#include "store/decimal.h"
#include "store/table.h"

#include <QList>
#include <QString>

namespace invoicing {

struct InvoiceLine {
    store::Decimal total;  // TOTALCOST
    QString band;  // VATBAND
    store::Decimal rate;  // VATRATE, in percent
};

struct BandTotal {
    QString band;
    store::Decimal rate;
    store::Decimal net;
    store::Decimal vat;  // exact: net x rate / 100, not rounded
};

struct InvoiceTotals {
    QList<BandTotal> bands;  // in the order the bands first occur among the lines
    // As stored in TVKINV: NETCOST, VATCOST, TOTALCOST, each to two decimals.
    store::Decimal net;
    store::Decimal vat;
    store::Decimal total;
};

InvoiceTotals invoiceTotals(const QList<InvoiceLine>& lines);

// The totals of the invoice's lines in TVKINDT (tag TVKINDT1), keeping the table's place.
InvoiceTotals totalsOfInvoice(store::Table& invoiceLines, const QString& invoiceNo);

// Writes NETCOST, VATCOST and TOTALCOST of the current TVKINV row where they differ from the
// totals; true when anything was written.
bool storeTotals(store::Table& invoices, const InvoiceTotals& totals);

}  // namespace invoicing
