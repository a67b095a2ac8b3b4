#pragma once
// Take-remaining: what a new document takes from the lines it serves (a job's lines, an order's
// items). Every served line with something left becomes a line of the new document, numbered
// from 001 within each item type, and the served line's counter rises by the quantity taken. It
// is one write on the document's lines and the served lines that reads the counters inside it,
// so two workstations never both take the same remaining items, and it is all or nothing.
//
//     TakeRemaining despatch{.link = despatchLink, .types = {SaleItems, RentalItems},
//                            .taken = [](const store::Row& line) { return outstanding(line, "DELIVERED") &&
//                            sendable(line); }, .quantity = [](const store::Row& line) { return left(line,
//                            "DELIVERED"); }};
//     takeRemaining(despatch, despatchDocument(), number, jobNo);

#include "common/documentkind.h"
#include "store/decimal.h"
#include "store/table.h"
#include "store/value.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

// What one served line gives the new document when it gives other than one line of `quantity`:
// none, one or several lines (each holding its QTY and whatever else it takes beyond the copied
// fields), and by how much the served line's counter rises.
struct StagedLines {
    QList<store::Values> lines;
    store::Decimal counterRise;
};

// A take given up: nothing of it is written (nor anything else of the write it runs in).
struct TakeRemainingRefused {
    QString reason;
};

struct TakeRemaining {
    // The served lines, their counter, and the new lines' link fields.
    LineLink link;
    // The served types walked, in this order.
    QStringList types;
    // Whether a served line is taken.
    std::function<bool(const store::Row& served)> taken;
    // How much of it is taken; the counter rises by as much.
    std::function<store::Decimal(const store::Row& served)> quantity;
    // Fields the new line copies from the served one.
    QStringList copied = {QStringLiteral("PRODUCTNO"), QStringLiteral("DESCRIP")};
    // Anything else the new line takes (prices, a VAT band, dates).
    std::function<void(const store::Row& served, store::Values& line)> complete = {};
    // When set, what a taken line gives instead of one line of `quantity` (an invoice's hire
    // periods); it may give up the whole take by throwing TakeRemainingRefused.
    std::function<StagedLines(const store::Row& served)> staged = {};
    // Whatever else each new line writes (the assets its serial numbers seed), inside the same
    // write once the line is appended, with the served line and the new line current; the tables
    // it writes are taken after the served lines'.
    QStringList alsoWrites = {};
    std::function<void(const store::Row& served, const store::Row& line)> written = {};
};

// Takes the remaining items of the served document `parent` onto `documentNo`, whose kind's line
// table and the link's served table are open. Answers the lines written, in the order written.
// Inside a caller's write (a new header's) it is part of that write.
QList<store::Values> takeRemaining(const TakeRemaining& rule, const DocumentKind& document, const QString& documentNo,
                                   const QString& parent);

// QTY above the counter: something is left.
bool outstanding(const store::Row& served, const QString& counter);
// QTY less the counter.
store::Decimal left(const store::Row& served, const QString& counter);
// The served line's product may be sent: it has none, the catalogue (the open TVKPROD) has no such
// code, or the product is despatchable (SENDABLE). A withdrawn product plays no part.
bool sendable(const store::Row& served);
