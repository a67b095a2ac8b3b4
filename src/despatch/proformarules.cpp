/*
 * Holds the pricing and storing rules behind the pro forma form, without widgets. priceProforma
 * gives unpriced lines their job line's prices and, the first time, marks the note's header;
 * writeProformaLine carries one change from the form to the stored line and its copy;
 * storeProformaNetTotal puts the sum of the ticked lines in the header. Each checks, once its
 * write has begun, that the row is still the one meant, and returns before the commit if not. An
 * empty string means success, any other text is the reason for the refusal.
 */
#include "despatch/proformarules.h"

#include "common/documentrules.h"
#include "common/opentables.h"
#include "common/text.h"
#include "despatch/despatchkind.h"
#include "store/keepplace.h"
#include "store/transaction.h"

#include <QList>

namespace despatch {

namespace {

// Used with a rate of 1 where the job line or job is not found or names no currency.
const QString HomeCurrency = QStringLiteral("GBP");
const QString TooLarge = QStringLiteral(" would be above 999999999.99");

QString itemName(const store::Row& line)
{
    return QString(line.text("ITEMTYPE") == RentalItems ? "Rental" : "Sale") + " Item No. " + line.text("ITEMNO");
}

bool fits(const store::Decimal& total)
{
    // Twelve characters with two decimals hold at most 999999999.99, nine digits, the point and
    // two more; 1000000000.00 would need thirteen. The limit in TooLarge has to change with this
    // width.
    static const store::Field net{QStringLiteral("NETCOST"), store::FieldType::Numeric, 12, 2};
    return store::fits(net, total);
}

}  // namespace

QString priceProforma()
{
    const DocumentKind kind = despatchDocument();
    const LineLink link = despatchLink();
    store::Table& headers = opened(kind.headers);
    store::Table& lines = opened(kind.lines);
    store::Table& jobLines = opened(link.table);
    store::Table& jobs = opened("TVKJOBS");
    if (headers.eof())
        return "There is no current " + kind.word + " - nothing was priced";
    // Record and number are noted before the write begins and compared after it, so a note deleted
    // meanwhile, or a record now holding another number, is refused.
    const std::int64_t record = headers.recno();
    const QString number = headers.text("CODE");
    store::KeepPlace linesPlace(lines);
    store::KeepPlace jobLinesPlace(jobLines);
    store::KeepPlace jobsPlace(jobs);

    WriteTogether write({&headers, &lines});
    headers.go(record);
    if (headers.isDeleted() || headers.text("CODE") != number)
        return "This " + kind.word + " has been deleted at another workstation - nothing was priced";
    // Read before the header is written below, where the same field is set.
    const bool first = !headers.logical("PROFORMA");
    lines.setOrder(kind.lineTag);
    jobLines.setOrder(link.tag);
    // The record numbers are gathered first and the lines priced in a second loop, so no line is
    // written while the scan is still walking the table.
    QList<std::int64_t> records;
    if (lines.seek(number))
        lines.scan([&](const store::Row& row) {
            if (row.text(kind.documentField) != number)
                return false;
            records << row.recno();
            return true;
        });
    store::Decimal net;
    for (const std::int64_t each : std::as_const(records)) {
        lines.go(each);
        store::Values priced;
        const store::Decimal quantity = lines.number("QTY");
        store::Decimal unitCost = lines.number("UNITCOST");
        bool totalPrice = lines.logical("FIXEDPRICE");
        bool ticked = lines.logical("PROFORMA");
        // A blank CURRENCY is the mark of an unpriced line. Pricing always fills it, if need be
        // with the home currency, so on a later run the line keeps the cost, basis and tick the
        // user gave it and only its total is worked out again.
        if (lines.text("CURRENCY").trimmed().isEmpty()) {
            // Not priced yet: the job line's prices, or none when it has gone.
            const QString served = link.servedKey(lines);
            const bool found = !served.isEmpty() && jobLines.seek(served);
            QString currency = found ? jobLines.text("CURRENCY") : QString();
            store::Decimal rate = found ? jobLines.number("RATE") : store::Decimal();
            if (currency.trimmed().isEmpty()) {
                currency = HomeCurrency;
                rate = store::Decimal(1);
            }
            unitCost = found ? jobLines.number("UNITCOST") : store::Decimal();
            totalPrice = found && jobLines.logical("FIXEDPRICE");
            // A line with no quantity starts unticked and so adds nothing to the net total.
            ticked = quantity > store::Decimal();
            priced.insert("CURRENCY", currency);
            priced.insert("RATE", rate);
            priced.insert("UNITCOST", unitCost);
            priced.insert("FIXEDPRICE", totalPrice);
            priced.insert("PROFORMA", ticked);
        }
        const std::optional<store::Decimal> total = lineTotal(unitCost, quantity, totalPrice);
        if (!total)
            return "The Total Cost of " + itemName(lines) + TooLarge + " - nothing was priced";
        // Only a total that differs is put in, so a line already priced and unchanged is not
        // written again.
        if (*total != lines.number("TOTALCOST"))
            priced.insert("TOTALCOST", *total);
        if (!priced.isEmpty())
            lines.gather(priced);
        if (ticked)
            net = net + *total;
    }
    // On later runs the header keeps its currency and rate, and the net total is left to
    // storeProformaNetTotal. The first time, ticked lines of 60.00 and 15.00 beside an unticked
    // one of 50.00 store 75.00.
    if (first) {
        if (!fits(net))
            return "The Net Total" + TooLarge + " - nothing was priced";
        jobs.setOrder("TVKJOBS1");
        const bool found = !headers.text("JOBNO").trimmed().isEmpty() && jobs.seek(headers.text("JOBNO"));
        QString currency = found ? jobs.text("CURRENCY") : QString();
        store::Decimal rate = found ? jobs.number("RATE") : store::Decimal();
        if (currency.trimmed().isEmpty()) {
            currency = HomeCurrency;
            rate = store::Decimal(1);
        }
        headers.gather({{"PROFORMA", true}, {"CURRENCY", currency}, {"RATE", rate}, {"NETCOST", net}});
    }
    write.commit();
    return {};
}

// Adds up the ticked rows of the table it is given and keeps that table's place, so a grid
// standing on it does not move. Gives no value when the sum does not fit NETCOST.
std::optional<store::Decimal> proformaNetTotal(store::Table& lines)
{
    store::KeepPlace place(lines);
    store::Decimal net;
    lines.forEach([&](const store::Row& row) {
        if (row.logical("PROFORMA"))
            net = net + row.number("TOTALCOST");
        return true;
    });
    if (!fits(net))
        return std::nullopt;
    return net;
}

QString storeProformaNetTotal(store::Table& lines)
{
    const DocumentKind kind = despatchDocument();
    store::Table& headers = opened(kind.headers);
    // Worked out before the write begins, from the table passed in, which for the form is its copy
    // and not the stored lines.
    const std::optional<store::Decimal> net = proformaNetTotal(lines);
    if (!net)
        return "The Net Total" + TooLarge + " - it was not stored";
    if (headers.eof())
        return "There is no current " + kind.word + " - nothing was saved";
    const std::int64_t record = headers.recno();
    const QString number = headers.text("CODE");
    store::Transaction write(headers);
    headers.go(record);
    if (headers.isDeleted() || headers.text("CODE") != number)
        return "This " + kind.word + " has been deleted at another workstation - nothing was saved";
    if (headers.number("NETCOST") != *net)
        headers.put("NETCOST", *net);
    write.commit();
    return {};
}

// The copy's current row serves both as the key to the stored line and as the record of how that
// line looked when last read. The changes are made only if the stored line still matches it.
QString writeProformaLine(store::Table& copy, const store::Values& changes)
{
    const DocumentKind kind = despatchDocument();
    store::Table& lines = opened(kind.lines);
    if (copy.eof())
        return "There is no current item - nothing was saved";
    const store::Values before = copy.scatter();
    store::Values written;
    {
        store::KeepPlace place(lines);
        store::Transaction write(lines);
        lines.setOrder(kind.lineTag);
        // The key joins the note's number, the item type and the item number in the order of the
        // line tag, since a sale and a rental line may share an item number.
        if (!lines.seek(copy.text(kind.documentField) + copy.text("ITEMTYPE") + copy.text("ITEMNO")))
            return "This item has been deleted at another workstation - nothing was saved";
        // Every field counts, not just those being changed: if the quantity was 4 when copied and
        // is now 5, even a tick is refused.
        if (lines.scatter() != before)
            return "This item has been changed at another workstation - nothing was saved";
        lines.gather(changes);
        // Read back after the change, so the copy receives the line as the table holds it and the
        // next comparison finds the two equal.
        written = lines.scatter();
        write.commit();
    }
    // Reached only after the commit, so a refused write leaves the copy untouched.
    copy.gather(written);
    return {};
}

}  // namespace despatch
