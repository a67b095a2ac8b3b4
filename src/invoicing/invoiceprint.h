#pragma once
// What the INVOICE layout needs beyond the header, its lines and the firm's block that every
// layout is handed (common/printing.h): the amounts in the invoice's currency, each rental line's
// period with its days, the VAT of each band and rate with the invoice's net, VAT and total as
// stored (invoicetotals.h), the currency's name and symbol, and the firm's payment terms.

namespace report {
struct Document;
}

namespace invoicing {

void completeInvoice(report::Document& document);

}  // namespace invoicing
