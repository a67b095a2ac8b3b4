#include "despatch/despatchprint.h"

#include "common/documentkind.h"
#include "common/documentrules.h"
#include "common/params.h"
#include "common/text.h"
#include "report/report.h"
#include "store/decimal.h"
#include "store/keepplace.h"
#include "store/registry.h"

#include <QStringList>

namespace despatch {

namespace {

bool present(const QVariant& value) { return !value.toString().trimmed().isEmpty(); }

store::Decimal amount(const QVariant& value)
{
    return store::Decimal::parse(value.toString()).value_or(store::Decimal());
}

// A data-set setting's text, tidied as it is shown; empty without the parameter table.
QString setting(const QString& code)
{
    if (!store::tables().find("TVKPM"))
        return {};
    return MEMOTRIM(GETPARAMTEXT1BYREF("0", code), true).replace("\r\n", "\n");
}

QString customerField(const QString& customer, const QString& field)
{
    store::Table* customers = store::tables().find("TVKCUST");
    if (!customers || customer.trimmed().isEmpty())
        return {};
    store::KeepPlace keep(*customers);
    customers->setOrder("TVKCUST1");
    return customers->seek(fieldKey(customer, 8)) ? withoutTrailingBlanks(customers->text(field)).replace("\r\n", "\n")
                                                  : QString();
}

// The serial numbers one to a line, without the blanks that pad them.
QString serialList(const QString& serials)
{
    QStringList kept;
    for (const QString& each : serials.split(u'\n'))
        if (!each.trimmed().isEmpty())
            kept << each.trimmed();
    return kept.join(u'\n');
}

// What every line of both layouts has: its kind, where the sale and rental lines start, its
// serials and comments.
void markLines(report::Document& document)
{
    QString previousType;
    for (QVariantMap& line : document.lines) {
        const QString type = line.value("ITEMTYPE").toString();
        line.insert("STARTSSALES", type == SaleItems && previousType != type);
        line.insert("STARTSRENTALS", type == RentalItems && previousType != type);
        const QString serials = serialList(line.value("SERIALNOS").toString());
        line.insert("SERIALLIST", serials);
        line.insert("HASSERIALS", !serials.isEmpty());
        line.insert("HASCOMMENTS", present(line.value("COMMENTS")));
        previousType = type;
    }
    QVariantMap& header = document.header;
    header.insert("NOLINES", document.lines.isEmpty());
    header.insert("HASCOMMENTS", present(header.value("COMMENTS")));
    header.insert("HASCUSTREF", present(header.value("CUSTREF")));
    header.insert("INVADDRESS", customerField(header.value("CUSTOMER").toString(), "INVADDRESS"));
}

}  // namespace

void completeDespatchNote(report::Document& document)
{
    markLines(document);
    QVariantMap& header = document.header;
    const QString narrative = setting("DE");
    header.insert("NARRATIVE", narrative);
    header.insert("HASNARRATIVE", !narrative.isEmpty());
    const QString freeCirculation = header.value("FREECIRC").toBool() ? setting("FC") : QString();
    header.insert("FREECIRCNOTES", freeCirculation);
    header.insert("HASFREECIRCNOTES", !freeCirculation.isEmpty());
}

void completeProforma(report::Document& document)
{
    markLines(document);
    QVariantMap& header = document.header;
    // One currency on the invoice: the note's, at its rate. The total is that of the amounts
    // printed, so the invoice adds up to the cent.
    const store::Decimal rate = amount(header.value("RATE"));
    store::Decimal total;
    for (QVariantMap& line : document.lines) {
        const store::Decimal lineTotal = currencyAmount(amount(line.value("TOTALCOST")), rate);
        line.insert("CURRUNIT", currencyAmount(amount(line.value("UNITCOST")), rate).toString(2));
        line.insert("CURRTOTAL", lineTotal.toString(2));
        total = total + lineTotal;
    }
    header.insert("CURRTOTAL", total.toString(2));
    const QString notes = setting("PF");
    header.insert("PROFORMANOTES", notes);
    header.insert("HASPROFORMANOTES", !notes.isEmpty());
}

}  // namespace despatch
