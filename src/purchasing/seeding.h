#pragma once
// Assets seeded from the firm's own serial numbers on purchase-order items and goods-receipt
// items, and taken away again. No widgets: the line's write runs these inside itself, with the
// asset tables (seedingTables()) taken after its own, so a line, the counter it moves and the
// assets it seeds are written together or not at all. The question whether to add an asset is
// asked before that write (newOwnSerials), never while it holds the files.
//
//     const QSet<QString> yes = askedToAdd(newOwnSerials(serials, product), ask);
//     ... inside the line's write:
//     seedFromOrder(orderSeeding(item, order), yes);
//
// An asset is seeded with one ownership period whose location names its document: "Ordered On
// P.O. No. : " and the order's number, or "Received on No. : " and the receipt's. That location is
// how a later receipt and un-seeding know a period seeding made. Un-seeding deletes an asset only
// while its one period still names the document and no other order or receipt line carries its
// serial number.

#include "store/table.h"

#include <QDate>
#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>

namespace purchasing {

QString orderLocation(const QString& orderNo);
QString receiptLocation(const QString& receiptNo);

// One of the firm's own serial numbers: it begins with "WEMBA" or "SN".
bool ownSerial(const QString& serial);

// The serial numbers of a line's serial text, each as the asset table holds it (15 characters),
// in line order.
QStringList serialsOf(const QString& serialNumbers);

// The tables a seeding or un-seeding writes, for the line's write to take after its own.
QStringList seedingTables();

// What one line seeds with.
struct SeedingLine {
    QString serials;  // SERIALNOS as the line stores it
    QString product;  // PRODUCTNO
    QString description;  // DESCRIP
    QString owner;  // by the owner rule
    QDate start;  // the document's DATERAISED
    QString location;  // the document's seeding location
    // A receipt's: the location of the order it receives (empty without an order item).
    QString orderLocation = {};
};

// The owner rule: the order's customer when the order item serves a sale line ("ASA"), else the
// self customer.
QString seedingOwner(const QString& jobItemType, const QString& orderCustomer);

// An order item's seeding, with its order's row.
SeedingLine orderSeeding(const store::Row& item, const store::Row& order);
// A receipt item's seeding, with its receipt note's row; the order item and the order it names
// are looked up in the open TVKODT and TVKORDR.
SeedingLine receiptSeeding(const store::Row& line, const store::Row& receipt);
// The receipt seeding of a line about to be written (take-remaining), from the order item it
// receives and the order.
SeedingLine receiptSeeding(const QString& serials, const store::Row& orderItem, const store::Row& order,
                           const QString& receiptNo, const QDate& received);

// The own serial numbers of a text that would make a new asset now: no asset has the serial
// number and the line has a product. Each once, in line order.
QStringList newOwnSerials(const QString& serialNumbers, const QString& product);

// "Do you want to add Serial No. [...] as an Asset": the serials answered Yes.
QString addAssetQuestion(const QString& serial);
QSet<QString> askedToAdd(const QStringList& serials, const std::function<bool(const QString& question)>& ask);

// Order seeding: each own serial number of the line that no asset has becomes an asset with one
// period, when the line has a product and the serial was answered Yes; an existing asset is
// never changed by an order.
void seedFromOrder(const SeedingLine& line, const QSet<QString>& accepted);

// Receipt seeding: each own serial number of the line. No asset: a new one, as an order seeds,
// with the receipt's date and location. An asset with periods: every period whose location names
// the order or this receipt is moved to the receipt's date and location (owner and the rest
// kept); when none does, or it has no period, a period from the receipt is added.
void seedFromReceipt(const SeedingLine& line, const QSet<QString>& accepted);

// The line that stands aside when un-seeding looks for other lines carrying a serial: a table
// (TVKODT or TVKRCDT) and a record number.
struct LineRow {
    QString table;
    std::int64_t recno = 0;
};

// Un-seeding by an order: each serial whose asset has one period, naming the order, and which no
// other order or receipt line than `self` carries, is deleted with its period.
void unseedFromOrder(const QStringList& serials, const QString& orderNo, const LineRow& self);

// Un-seeding by a receipt: each serial whose asset has one period, naming the receipt, is deleted
// with its period, unless another line than `self` carries it. Carried by the receipt line's
// own order item (`orderNo` + `orderItemNo`), the period goes back to that order's location
// and date instead.
void unseedFromReceipt(const QStringList& serials, const QString& receiptNo, const QString& orderNo,
                       const QString& orderItemNo, const LineRow& self);

// The deletes' steps: every serial number of the line, before the line is removed.
void unseedOrderItem(const store::Row& item);
void unseedReceiptItem(const store::Row& line);

// The serial numbers of `before` that `after` no longer has.
QStringList removedSerials(const QString& before, const QString& after);

}  // namespace purchasing
