/*
 * Completes an order for printing by adding derived entries to its header and to each of its
 * lines, in place. The fields the order already has are read and left as they are, and the
 * header's total is the sum built up while going through the lines.
 */
#include "purchasing/orderprint.h"

#include "common/documentrules.h"
#include "common/printing.h"
#include "common/text.h"
#include "purchasing/narratives.h"
#include "report/report.h"
#include "store/decimal.h"

#include <QStringList>

namespace purchasing {

namespace {

// Empty, missing or unreadable text counts as zero, so one bad value does not stop the printout.
store::Decimal amount(const QVariant& shown)
{
    return store::Decimal::parse(shown.toString()).value_or(store::Decimal());
}

}  // namespace

void completeOrder(report::Document& document)
{
    QVariantMap& header = document.header;
    header.insert("CURRENCYNAME", currencyName(header.value("CURRENCY").toString()));

    QStringList documents;
    for (const Narrative& each : narratives())
        if (header.value(each.field).toBool())
            documents << each.tick;
    header.insert("DOCUMENTS", documents.join(u'\n'));
    header.insert("HASDOCUMENTS", !documents.isEmpty());

    store::Decimal total;
    for (QVariantMap& line : document.lines) {
        // The rate is the line's own and not the header's, so each item converts at the rate
        // stored with it.
        const store::Decimal rate = amount(line.value("RATE"));
        const store::Decimal lineTotal = currencyAmount(amount(line.value("TOTALCOST")), rate);
        line.insert("CURRUNIT", currencyAmount(amount(line.value("UNITCOST")), rate).toString(2));
        line.insert("CURRTOTAL", lineTotal.toString(2));
        line.insert("HASSERIALS", !line.value("SERIALNOS").toString().trimmed().isEmpty());
        line.insert("HASCOMMENTS", !line.value("COMMENTS").toString().trimmed().isEmpty());
        line.insert("HASDATEREQD", !line.value("DATEREQD").toString().isEmpty());
        // The sum takes the converted amounts themselves, not the two-place texts made for the
        // layout.
        total += lineTotal;
    }
    header.insert("ORDERTOTAL", total.toString(2));
    header.insert("NOLINES", document.lines.isEmpty());
    header.insert("HASCOMMENTS", !header.value("COMMENTS").toString().trimmed().isEmpty());
    header.insert("HASDELADDRESS", !header.value("DELADDRESS").toString().trimmed().isEmpty());
    // The approver's name stands for the approval: an empty name prints the order as not approved.
    header.insert("ISAPPROVED", !header.value("TMPAPPROVED_NAMEREF").toString().isEmpty());
}

}  // namespace purchasing
