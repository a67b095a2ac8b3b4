/*
 * Adds invoice lines up into net, VAT and total, and writes those three back to an invoice row. A
 * first pass gathers the lines by VAT band and rate, and VAT is worked out in a second pass on the
 * finished nets, so nothing is rounded until the end. The table reader only collects lines and
 * leaves the arithmetic to the list version.
 */
#include "invoicing/invoicetotals.h"

#include "common/text.h"
#include "store/keepplace.h"

namespace invoicing {

namespace {

const store::Decimal OneHundredth = store::Decimal::fromUnits(1, 2);

}  // namespace

InvoiceTotals invoiceTotals(const QList<InvoiceLine>& lines)
{
    InvoiceTotals totals;
    store::Decimal exactVat;
    for (const InvoiceLine& line : lines) {
        // Band and rate must both match: band A at 20 and band A at 5 become two entries, since
        // one net cannot take two rates.
        auto band = std::find_if(totals.bands.begin(), totals.bands.end(),
                                 [&](const BandTotal& b) { return b.band == line.band && b.rate == line.rate; });
        if (band == totals.bands.end()) {
            totals.bands.append({line.band, line.rate, {}, {}});
            band = std::prev(totals.bands.end());
        }
        band->net += line.total;
        totals.net += line.total;
    }
    for (BandTotal& band : totals.bands) {
        band.vat = band.net * band.rate * OneHundredth;
        exactVat += band.vat;
    }
    // Taken before net is overwritten by its rounded value. With net 10.004 and VAT 2.002 the
    // total is 12.006, so 12.01, although the rounded parts add up to 12.00.
    totals.total = (totals.net + exactVat).rounded(2);
    totals.net = totals.net.rounded(2);
    totals.vat = exactVat.rounded(2);
    return totals;
}

InvoiceTotals totalsOfInvoice(store::Table& invoiceLines, const QString& invoiceNo)
{
    store::KeepPlace keep(invoiceLines);
    invoiceLines.setOrder("TVKINDT1");
    // The scan compares whole field texts, so the number is brought to the field's width first.
    const QString key = fieldKey(invoiceNo, 8);
    QList<InvoiceLine> lines;
    if (invoiceLines.seek(key))
        invoiceLines.scan([&](const store::Row& line) {
            if (line.text("INVOICENO") != key)
                return false;
            lines.append({line.number("TOTALCOST"), line.text("VATBAND"), line.number("VATRATE")});
            return true;
        });
    return invoiceTotals(lines);
}

bool storeTotals(store::Table& invoices, const InvoiceTotals& totals)
{
    bool written = false;
    const std::pair<const char*, store::Decimal> fields[] = {
        {"NETCOST", totals.net}, {"VATCOST", totals.vat}, {"TOTALCOST", totals.total}};
    for (const auto& [field, value] : fields)
        if (invoices.number(field) != value) {
            invoices.put(field, value);
            written = true;
        }
    return written;
}

}  // namespace invoicing
