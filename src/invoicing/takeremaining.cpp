/*
 * Works out what a job line can still be billed, as staged invoice lines. A sale is settled from
 * the quantities on the job line alone; a hire needs its history, in which despatches are matched
 * with returns, cut off at what is already invoiced and grouped into periods that are priced one
 * by one. The table readers gather that history beforehand, so the calculations themselves touch
 * no table. A refusal replaces the whole answer, including lines staged so far.
 */
#include "invoicing/takeremaining.h"

#include "common/documentrules.h"
#include "common/text.h"
#include "invoicing/hirecharge.h"
#include "store/keepplace.h"
#include "store/registry.h"
#include "store/transaction.h"

#include <algorithm>
#include <tuple>

namespace invoicing {

namespace {

const QString Rental = QStringLiteral("BRE");

Outstanding refused(OwedRefusal refusal)
{
    Outstanding owed;
    owed.refusal = refusal;
    return owed;
}

// The movements that move units, in date order (of one date, in note and item order).
QList<Movement> inDateOrder(const QList<Movement>& movements)
{
    QList<Movement> dated;
    for (const Movement& movement : movements)
        if (!movement.date.isNull() && movement.quantity.sign() > 0)
            dated << movement;
    // Note and item settle the order within one date, so the matching of returns to despatches
    // does not depend on the order in which the rows were read.
    std::stable_sort(dated.begin(), dated.end(), [](const Movement& a, const Movement& b) {
        return std::tie(a.date, a.note, a.item) < std::tie(b.date, b.note, b.item);
    });
    return dated;
}

// Units that went out together and, when they came back, came back together.
struct Units {
    QDate out;
    store::Decimal quantity;
    QDate back;  // empty while out
};

// Matches returns with despatches by splitting: 10 units out on 1 March with 4 back on 5 March
// become 4 units out 1 March and back 5 March, followed by 6 units out 1 March with no return
// date. The quantities still add up to what was despatched.
QList<Units> unitsOut(const HireHistory& history)
{
    QList<Units> units;
    for (const Movement& despatch : inDateOrder(history.despatched))
        units << Units{despatch.date, despatch.quantity, {}};
    // Everything before this index has come back. It carries over from one return to the next, so
    // the next return goes on where the last one stopped.
    qsizetype firstOut = 0;
    for (const Movement& ret : inDateOrder(history.returned)) {
        store::Decimal left = ret.quantity;
        // Returns beyond what went out bring nothing back.
        while (left.sign() > 0 && firstOut < units.size()) {
            if (units.at(firstOut).quantity > left) {
                // The remainder is worked out before the entry is cut down to what came back. It
                // goes in directly behind that entry, which keeps the list in despatch order and
                // makes it the next to be returned.
                const Units stayOut{units.at(firstOut).out, units.at(firstOut).quantity - left, {}};
                units[firstOut].quantity = left;
                units.insert(firstOut + 1, stayOut);
            }
            units[firstOut].back = ret.date;
            // The entry now holds at most what was left, so this never goes below zero; a return
            // larger than the entry moves on to the next despatch with the rest.
            left -= units.at(firstOut).quantity;
            ++firstOut;
        }
    }
    return units;
}

// A stretch of days to be charged for a number of units. startsHire tells whether it begins on the
// despatch day itself, which decides whether the other charges apply.
struct Period {
    QDate start, end;
    bool startsHire = false;
    store::Decimal quantity;
};

// A key field's value as the table stores it.
QString padded(const store::Table& table, const QString& field, const QString& value)
{
    return fieldKey(value, table.layout().field(field)->width);
}

// DATERAISED of the note `code`; empty when there is none.
QDate noteDate(store::Table& notes, const QString& tag, const QString& code)
{
    notes.setOrder(tag);
    // The seek moves the notes table and its order is changed above, so the caller has to hold the
    // table's place.
    return notes.seek(padded(notes, QStringLiteral("CODE"), code)) ? notes.date(QStringLiteral("DATERAISED")) : QDate();
}

// The rental lines of a document table that serve the job line, with their notes' dates.
QList<Movement> movementsOf(const QString& lineTable, const QString& tag, const QString& noteField,
                            const QString& noteTable, const QString& noteTag, const QString& jobNo,
                            const QString& jobItemNo)
{
    // Works in two passes: the lines are collected with their dates left empty, then each note is
    // looked up for its date. The lookups therefore do not disturb the scan of the lines.
    store::Table& lines = store::tables().get(lineTable);
    store::Table& notes = store::tables().get(noteTable);
    store::KeepPlace keepLines(lines);
    store::KeepPlace keepNotes(notes);
    const QString job = padded(lines, QStringLiteral("JOBNO"), jobNo);
    const QString item = padded(lines, QStringLiteral("JOBITEMNO"), jobItemNo);
    QList<Movement> movements;
    {
        const store::ReadTogether together(lines);
        lines.setOrder(tag);
        if (lines.seek(job + item))
            lines.scan([&](const store::Row& row) {
                // Rows of one job item stand together in this order, so the first row of another
                // item ends the scan. Both keys are padded to their field widths, or neither the
                // joined seek key nor these comparisons would match.
                if (row.text(QStringLiteral("JOBNO")) != job || row.text(QStringLiteral("JOBITEMNO")) != item)
                    return false;
                if (row.text(QStringLiteral("ITEMTYPE")) == Rental)
                    movements << Movement{
                        row.text(noteField), row.text(QStringLiteral("ITEMNO")), {}, row.number(QStringLiteral("QTY"))};
                return true;
            });
    }
    const store::ReadTogether together(notes);
    for (Movement& movement : movements)
        movement.date = noteDate(notes, noteTag, movement.note);
    return movements;
}

}  // namespace

JobLine JobLine::read(const store::Row& row)
{
    JobLine line;
    line.jobNo = row.text(QStringLiteral("JOBNO"));
    line.itemType = row.text(QStringLiteral("ITEMTYPE"));
    line.itemNo = row.text(QStringLiteral("ITEMNO"));
    line.productNo = row.text(QStringLiteral("PRODUCTNO"));
    line.description = row.text(QStringLiteral("DESCRIP"));
    line.quantity = row.number(QStringLiteral("QTY"));
    line.delivered = row.number(QStringLiteral("DELIVERED"));
    line.invoiced = row.number(QStringLiteral("INVOICED"));
    line.totalPrice = row.logical(QStringLiteral("FIXEDPRICE"));
    line.unitCost = row.number(QStringLiteral("UNITCOST"));
    line.otherCharges = row.number(QStringLiteral("MOBCOST"));
    line.otherChargesNotes = row.text(QStringLiteral("MOBNOTES"));
    line.rentNotes = row.text(QStringLiteral("RENTNOTES"));
    return line;
}

Outstanding saleOutstanding(const JobLine& line)
{
    Outstanding owed;
    // Covers a line billed in full and one billed beyond its quantity; neither stages a line, so a
    // later fall in the quantity gives no credit here.
    if (line.quantity <= line.invoiced)
        return owed;
    StagedLine staged;
    staged.totalPrice = line.totalPrice;
    if (line.totalPrice) {
        // Any line billing it carried the whole price.
        if (line.invoiced.sign() > 0)
            return owed;
        staged.quantity = line.quantity - line.invoiced;
    } else {
        // With quantity 10, delivered 6 and invoiced 4 this bills 2; with delivered 3 it gives -1,
        // which takes one unit back. Delivering 12 of 10 counts as 10. A result of 0 is still
        // staged as a line.
        staged.quantity = std::min(line.delivered, line.quantity) - line.invoiced;
    }
    const auto total = lineTotal(line.unitCost, staged.quantity, line.totalPrice);
    if (!total)
        return refused(OwedRefusal::TotalTooLarge);
    staged.total = *total;
    owed.lines << staged;
    owed.invoicedRaise = staged.quantity;
    return owed;
}

Outstanding hireOutstanding(const JobLine& line, const HireHistory& history, const QDate& invoiceDate)
{
    // One latest end counts for the whole job line, whichever units the earlier invoices were for.
    // Empty end dates are passed over.
    QDate invoicedUntil;
    for (const QDate& end : history.invoicedUntil)
        if (!end.isNull() && (invoicedUntil.isNull() || end > invoicedUntil))
            invoicedUntil = end;

    QList<Period> periods;
    for (const Units& units : unitsOut(history)) {
        // The invoice date is used only for units still out, so a hire that has come back
        // completely can be staged without one.
        const QDate end = units.back.isNull() ? invoiceDate : units.back;
        if (end.isNull())
            return refused(OwedRefusal::NoInvoiceDate);
        QDate start = units.out;
        // Charging resumes on the day after the last one invoiced: units out on 1 March and
        // invoiced until 31 March start again on 1 April.
        if (!invoicedUntil.isNull() && invoicedUntil >= start)
            start = invoicedUntil.addDays(1);
        // Nothing is left to charge, as for units back on 20 March when invoicing already reached
        // 31 March. An end equal to the start remains, as one day.
        if (end < start)
            continue;
        const bool startsHire = start == units.out;
        // startsHire is part of the match because dates alone are not enough. After invoicing to
        // 31 March, units out since March and units despatched on 1 April both start on 1 April,
        // but only the second carry other charges, so they stay two lines.
        const auto same = std::find_if(periods.begin(), periods.end(), [&](const Period& period) {
            return period.start == start && period.end == end && period.startsHire == startsHire;
        });
        if (same != periods.end())
            same->quantity += units.quantity;
        else
            periods << Period{start, end, startsHire, units.quantity};
    }
    // Periods were added in despatch order, which says nothing about their ends; sorting puts the
    // staged lines in order of their dates.
    std::stable_sort(periods.begin(), periods.end(), [](const Period& a, const Period& b) {
        return std::tie(a.start, a.end) < std::tie(b.start, b.end);
    });

    Outstanding owed;
    for (const Period& period : std::as_const(periods)) {
        StagedLine staged;
        staged.quantity = period.quantity;
        staged.start = period.start;
        staged.end = period.end;
        staged.rentNotes = line.rentNotes;
        if (period.startsHire && !line.otherCharges.isZero()) {
            staged.otherCharges = line.otherCharges;
            staged.otherChargesNotes = line.otherChargesNotes;
        }
        // The other charges passed here are the staged ones, still zero for a continued hire, so
        // the total agrees with the MOBCOST written on the line.
        const DayCharge charge =
            dayCharge(line.unitCost, period.quantity, staged.otherCharges, period.start, period.end, false);
        if (charge.refusal)
            return refused(OwedRefusal::TotalTooLarge);
        staged.total = charge.total;
        owed.lines << staged;
    }
    return owed;
}

// The job line's own item number goes into JOBITEMNO, not ITEMNO, which numbers the invoice's
// lines. Quantity, price basis, dates and charges come from the staged line, because one job line
// can give several invoice lines.
store::Values invoiceLineFields(const JobLine& line, const StagedLine& staged)
{
    return {
        {QStringLiteral("JOBNO"), line.jobNo},
        {QStringLiteral("ITEMTYPE"), line.itemType},
        {QStringLiteral("JOBITEMNO"), line.itemNo},
        {QStringLiteral("PRODUCTNO"), line.productNo},
        {QStringLiteral("DESCRIP"), line.description},
        {QStringLiteral("UNITCOST"), line.unitCost},
        {QStringLiteral("QTY"), staged.quantity},
        {QStringLiteral("FIXEDPRICE"), staged.totalPrice},
        {QStringLiteral("TOTALCOST"), staged.total},
        {QStringLiteral("STARTDT"), staged.start},
        {QStringLiteral("ENDDT"), staged.end},
        {QStringLiteral("MOBCOST"), staged.otherCharges},
        {QStringLiteral("MOBNOTES"), staged.otherChargesNotes},
        {QStringLiteral("RENTNOTES"), staged.rentNotes},
    };
}

HireHistory readHireHistory(const QString& jobNo, const QString& jobItemNo)
{
    HireHistory history;
    history.despatched = movementsOf(QStringLiteral("TVKDDT"), QStringLiteral("TVKDDT3"), QStringLiteral("DESPNO"),
                                     QStringLiteral("TVKDESP"), QStringLiteral("TVKDESP1"), jobNo, jobItemNo);
    history.returned = movementsOf(QStringLiteral("TVKRTDT"), QStringLiteral("TVKRTDT3"), QStringLiteral("RETURNNO"),
                                   QStringLiteral("TVKRETN"), QStringLiteral("TVKRETN1"), jobNo, jobItemNo);

    // Only the end dates of earlier rental lines are needed, since hireOutstanding looks for the
    // latest and ignores their quantities.
    store::Table& invoiced = store::tables().get(QStringLiteral("TVKINDT"));
    store::KeepPlace keep(invoiced);
    const store::ReadTogether together(invoiced);
    const QString job = padded(invoiced, QStringLiteral("JOBNO"), jobNo);
    const QString item = padded(invoiced, QStringLiteral("JOBITEMNO"), jobItemNo);
    invoiced.setOrder(QStringLiteral("TVKINDT3"));
    if (invoiced.seek(job + item))
        invoiced.scan([&](const store::Row& row) {
            if (row.text(QStringLiteral("JOBNO")) != job || row.text(QStringLiteral("JOBITEMNO")) != item)
                return false;
            if (row.text(QStringLiteral("ITEMTYPE")) == Rental)
                history.invoicedUntil << row.date(QStringLiteral("ENDDT"));
            return true;
        });
    return history;
}

}  // namespace invoicing
