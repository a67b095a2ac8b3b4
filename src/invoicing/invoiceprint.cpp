/*
 * Completes an invoice's print document with the values its layout shows. The header and line
 * fields are read as text, amounts are converted at the invoice's rate, and the results go in
 * under new keys beside the originals. One pass over the lines fills each line and gathers its
 * total, band and VAT rate; the bands and the invoice's totals are then made from that list. The
 * header's and lines' own fields must therefore be in the document before the call.
 */
#include "invoicing/invoiceprint.h"

#include "common/documentrules.h"
#include "common/lookups.h"
#include "common/params.h"
#include "common/printing.h"
#include "common/text.h"
#include "invoicing/invoicetotals.h"
#include "report/report.h"

#include <QDate>

namespace invoicing {

namespace {

// Text that does not parse becomes a default Decimal, so one unreadable field does not stop the
// print.
store::Decimal amount(const QVariant& shown)
{
    return store::Decimal::parse(shown.toString()).value_or(store::Decimal());
}

}  // namespace

void completeInvoice(report::Document& document)
{
    QVariantMap& header = document.header;
    const store::Decimal rate = amount(header.value("RATE"));
    // Trimmed so that a field of blanks counts as no currency in HASCURRENCY; the symbol's look-up
    // gets its three-character key back from fieldKey.
    const QString currency = header.value("CURRENCY").toString().trimmed();
    header.insert("CURRENCYNAME", currencyName(currency));
    // A currency without a symbol is named by its code.
    const QString symbol = GETCURRSYMBOLBYREF(fieldKey(currency, 3));
    header.insert("CURRENCYSYMBOL", symbol.isEmpty() ? currency : symbol);
    header.insert("HASCURRENCY", !currency.isEmpty());
    // Any type but "ASA" prints as a rental, an empty one included, as in invoiceTypeName. A line
    // is tested the other way round: it is a rental only when its ITEMTYPE is "BRE".
    const bool rental = header.value("INVTYPE").toString() != "ASA";
    header.insert("RENTAL", rental);

    QList<InvoiceLine> totalled;
    for (QVariantMap& line : document.lines) {
        const store::Decimal total = amount(line.value("TOTALCOST"));
        // The totals are gathered from the unconverted amounts, and only the finished sums are
        // converted, so rounding each line's conversion does not creep into them.
        totalled.append({total, line.value("VATBAND").toString(), amount(line.value("VATRATE"))});
        line.insert("CURRUNIT", currencyAmount(amount(line.value("UNITCOST")), rate).toString(2));
        line.insert("CURRTOTAL", currencyAmount(total, rate).toString(2));
        line.insert("HASCOMMENTS", !line.value("COMMENTS").toString().trimmed().isEmpty());
        line.insert("RENTAL", line.value("ITEMTYPE").toString() == "BRE");
        const store::Decimal other = amount(line.value("MOBCOST"));
        line.insert("HASMOBCOST", !other.isZero());
        line.insert("CURRMOBCOST", currencyAmount(other, rate).toString(2));
        line.insert("HASRENTNOTES", !line.value("RENTNOTES").toString().trimmed().isEmpty());
        const QDate start = QDate::fromString(line.value("STARTDT").toString(), "dd/MM/yyyy");
        const QDate end = QDate::fromString(line.value("ENDDT").toString(), "dd/MM/yyyy");
        line.insert("HASPERIOD", start.isValid() || end.isValid());
        // Both end days count: from the 1st to the 3rd daysTo gives 2, and DAYS is 3. With just
        // one valid date HASPERIOD is still true but DAYS stays empty.
        line.insert("DAYS", start.isValid() && end.isValid() ? QString::number(start.daysTo(end) + 1) : QString());
    }
    // The VAT of each band as the stored totals have it, shown in the invoice's currency.
    const InvoiceTotals totals = invoiceTotals(totalled);
    QVariantList bands;
    for (const BandTotal& band : totals.bands)
        bands << QVariantMap{{"BAND", band.band.trimmed()},
                             {"RATE", band.rate.toString(2)},
                             {"NET", currencyAmount(band.net, rate).toString(2)},
                             {"VAT", currencyAmount(band.vat, rate).toString(2)}};
    header.insert("BANDS", bands);
    const store::Decimal net = currencyAmount(totals.net, rate);
    const store::Decimal vat = currencyAmount(totals.vat, rate);
    header.insert("CURRNET", net.toString(2));
    header.insert("CURRVAT", vat.toString(2));
    // Adds the two converted figures instead of converting the total, so that the printed net and
    // VAT add up to the printed total whatever the rounding.
    header.insert("CURRTOTALDUE", (net + vat).toString(2));
    // Only a total below zero makes a credit; an invoice of exactly zero prints as an ordinary
    // one.
    header.insert("CREDIT", totals.total.sign() < 0);
    header.insert("HASCOMMENTS", !header.value("COMMENTS").toString().trimmed().isEmpty());
    const QString terms = withoutTrailingBlanks(GETPARAMTEXT1BYREF("0", "PT"));
    header.insert("PAYMENTTERMS", withLineFeeds(terms));
    header.insert("HASPAYMENTTERMS", !terms.trimmed().isEmpty());
}

}  // namespace invoicing
