#pragma once
// What one job line still owes a new invoice: the invoice lines take-remaining stages for it. No
// widgets and no writes: the caller reads the rows inside its transaction, stages the answered lines
// under its own item numbers with the invoice's fields, raises INVOICED and writes it all at once.
//
//     const invoicing::JobLine line = invoicing::JobLine::read(jobLines);  // a TVKJSDT row
//     const invoicing::Outstanding owed = sales ? invoicing::saleOutstanding(line)
//                                               : invoicing::hireOutstanding(line, invoicing::readHireHistory(
//                                                     line.jobNo, line.itemNo), invoiceDate);
//     if (owed.refusal) ... nothing written
//     for (const invoicing::StagedLine& staged : owed.lines)
//         row = invoicing::invoiceLineFields(line, staged) + INVOICENO, ITEMNO, CURRENCY, RATE, VATBAND, VATRATE
//     INVOICED += owed.invoicedRaise

#include "store/decimal.h"
#include "store/table.h"
#include "store/value.h"

#include <QDate>
#include <QList>
#include <QString>

#include <optional>

namespace invoicing {

// The fields of a job line (TVKJSDT) that take-remaining reads.
struct JobLine {
    QString jobNo, itemType, itemNo, productNo, description;
    store::Decimal quantity, delivered, invoiced;
    bool totalPrice = false;  // FIXEDPRICE
    store::Decimal unitCost;  // sale: unit price; rental: price per day
    store::Decimal otherCharges;  // MOBCOST: per unit, for the first day of a hire
    QString otherChargesNotes, rentNotes;  // MOBNOTES, RENTNOTES

    static JobLine read(const store::Row& row);
};

// A despatch or return line of a job rental line, with the date of its note: empty when the note is
// missing.
struct Movement {
    QString note, item;  // DESPNO or RETURNNO, and ITEMNO
    QDate date;
    store::Decimal quantity;
};

// What a job rental line has been through: its despatch and return lines, and the end dates of the
// rental invoice lines already raised for it.
struct HireHistory {
    QList<Movement> despatched, returned;
    QList<QDate> invoicedUntil;
};

// An invoice line as take-remaining stages it. A sale line has no dates, other charges or notes.
struct StagedLine {
    store::Decimal quantity;
    QDate start, end;  // first and last day charged, both included
    bool totalPrice = false;
    store::Decimal otherCharges;  // MOBCOST, 0 unless the line starts a hire
    QString otherChargesNotes, rentNotes;
    store::Decimal total;  // to 2 decimals
};

enum class OwedRefusal {
    TotalTooLarge,  // a line's total would not fit N(12,2)
    NoInvoiceDate,  // units still out and no invoice date to end their hire
};

struct Outstanding {
    std::optional<OwedRefusal> refusal;  // set: no lines, nothing to write
    QList<StagedLine> lines;
    store::Decimal invoicedRaise;  // by which the job line's INVOICED goes up (sale lines only)
};

// A sale line not yet invoiced in full bills what was delivered and not yet invoiced, up to its
// quantity: 0 when nothing more went out, less than 0 when less went out than was billed. A
// 'Total Price' line is billed once, its whole quantity at its price, as long as nothing of it is
// invoiced yet; then it counts as invoiced in full.
Outstanding saleOutstanding(const JobLine& line);

// A rental line bills the units that went out, each from its despatch to its return, or to the
// invoice date while it is out, and never a day up to the latest end already invoiced. Units come
// back first out, first back (both sides in date order); a despatch or return whose note is
// missing, or that moves no units, counts for nothing. Units sharing a period are one line; a line
// that starts with a despatch carries the other charges for its first day, a later one does not.
Outstanding hireOutstanding(const JobLine& line, const HireHistory& history, const QDate& invoiceDate);

// The fields of the invoice line (TVKINDT) that a staged line and its job line decide: the job-line
// link, product, description, unit cost, quantity, basis, dates, other charges, notes and total.
store::Values invoiceLineFields(const JobLine& line, const StagedLine& staged);

// The history of the job's rental line `jobItemNo`, read from the open TVKDDT, TVKDESP, TVKRTDT,
// TVKRETN and TVKINDT, keeping the callers' places in them.
HireHistory readHireHistory(const QString& jobNo, const QString& jobItemNo);

}  // namespace invoicing
