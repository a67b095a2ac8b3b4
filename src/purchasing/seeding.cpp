/*
 * Turns the own serial numbers on order and receipt items into assets with ownership periods, and
 * undoes that again. A line and its document's row are first reduced to a SeedingLine; the seeding
 * functions then look up each serial and add an asset, move its periods or add one, while the
 * un-seeding functions delete the asset or hand its period back to the order. They share the
 * registry's open tables, so a function that moves one of those cursors holds a KeepPlace on it.
 * The location text in a period is the link back to the document, so writing and matching must use
 * the same text.
 */
#include "purchasing/seeding.h"

#include "assets/assetrules.h"
#include "common/documentkind.h"
#include "common/documentrules.h"
#include "common/globals.h"
#include "common/lookups.h"
#include "common/text.h"
#include "store/keepplace.h"
#include "store/registry.h"

namespace purchasing {

namespace {

const QString Assets = QStringLiteral("TVKASST");
const QString Periods = QStringLiteral("TVKASOW");
const QString OrderItems = QStringLiteral("TVKODT");
const QString ReceiptItems = QStringLiteral("TVKRCDT");
const QString Orders = QStringLiteral("TVKORDR");

// The code of the asset with this serial number; empty when none has it.
QString assetWith(const QString& serial)
{
    // The compare after the seek accepts nothing but an exact SERIALNO, so the serial must come in
    // the padded form that serialsOf gives. A bare, unpadded number could miss an asset that
    // exists.
    store::Table& assets = store::tables().get(Assets);
    store::KeepPlace place(assets);
    assets.setOrder(QStringLiteral("TVKASST2"));
    return assets.seek(serial) && assets.text(QStringLiteral("SERIALNO")) == serial
               ? assets.text(QStringLiteral("CODE"))
               : QString();
}

// The record numbers of the asset's periods in start-date order.
QList<std::int64_t> periodsOf(const QString& code)
{
    store::Table& periods = store::tables().get(Periods);
    store::KeepPlace place(periods);
    // Record numbers are collected rather than rows handled on the spot, so a caller can change
    // STARTDT, and with it the index order, while it walks the list.
    QList<std::int64_t> found;
    const QString asset = assets::codeKey(code);
    periods.setOrder(QStringLiteral("TVKASOW1"));
    if (periods.seek(asset))
        periods.scan([&](const store::Row& row) {
            // In this order the periods of one asset stand together, so the first row of another
            // asset ends the scan.
            if (row.text(QStringLiteral("ASSETNO")) != asset)
                return false;
            found << row.recno();
            return true;
        });
    return found;
}

void addPeriod(const QString& code, const SeedingLine& line)
{
    store::Table& periods = store::tables().get(Periods);
    store::KeepPlace place(periods);
    periods.append({{QStringLiteral("ASSETNO"), code},
                    {QStringLiteral("OWNER"), line.owner},
                    {QStringLiteral("STARTDT"), line.start},
                    {QStringLiteral("LOCATION"), line.location}});
}

void addAsset(const QString& serial, const SeedingLine& line)
{
    store::Table& assets = store::tables().get(Assets);
    store::KeepPlace place(assets);
    // The serial is tested and the code found again in the asset table's own transaction, inside
    // the line's write: two workstations never make one serial twice or share a code.
    const assets::AssetWrite written = assets::appendAsset(assets, {{QStringLiteral("SERIALNO"), serial},
                                                                    {QStringLiteral("PRODUCTNO"), line.product},
                                                                    {QStringLiteral("DESCRIP"), line.description}});
    // On a refusal no period is written and the line's write goes on without a message. The code
    // comes from the append itself, since it may differ from one worked out earlier.
    if (written.refusal == assets::AssetRefusal::None)
        addPeriod(written.code, line);
}

// The caller must have checked with onlyPeriodAt that `period` is the asset's one period. Any
// further period would be left behind without its asset.
void removeAsset(const QString& code, std::int64_t period)
{
    store::Table& periods = store::tables().get(Periods);
    {
        store::KeepPlace place(periods);
        periods.go(period);
        periods.remove();
    }
    store::Table& assets = store::tables().get(Assets);
    store::KeepPlace place(assets);
    assets.setOrder(QStringLiteral("TVKASST1"));
    if (assets.seek(assets::codeKey(code)))
        assets.remove();
}

// Whether a line of `table` other than `self` carries the serial on a line of its own.
bool carriedBy(const QString& table, const QString& serial, const LineRow& self)
{
    // SERIALNOS holds many serials in one text, so there is no index to seek: the rows are read
    // one by one until a match. Callers therefore put this test after the cheaper ones.
    const store::Table* open = store::tables().find(table);
    // A cursor of its own: the caller may stand on a row of the registry's table. It shares the
    // file's connection, so it sees what the write around it has written.
    store::Table rows = store::Table::open(open ? open->folder() : m.DATALOCATION, table);
    bool carried = false;
    rows.forEach([&](const store::Row& row) {
        // Both table and record number must match. With self {TVKODT, 12}, row 12 of TVKODT is
        // passed over, but row 12 of TVKRCDT is still examined.
        if (table == self.table && row.recno() == self.recno)
            return true;
        carried = assets::serialOnLine(row.text(QStringLiteral("SERIALNOS")), serial);
        return !carried;
    });
    return carried;
}

bool startsWith(const store::Row& period, const QString& location)
{
    // Every text starts with an empty one. Without the first test, a receipt line that has no
    // order item, and so an empty orderLocation, would claim every period of the asset.
    return !location.isEmpty() && period.text(QStringLiteral("LOCATION")).startsWith(location);
}

// The asset's one period, when it has exactly one and it names `location`; 0 otherwise.
std::int64_t onlyPeriodAt(const QString& code, const QString& location)
{
    // With two or more periods the asset has a history beyond this seeding, so 0 is returned and
    // the un-seeding functions leave it alone.
    const QList<std::int64_t> periods = periodsOf(code);
    if (periods.size() != 1)
        return 0;
    store::Table& table = store::tables().get(Periods);
    store::KeepPlace place(table);
    table.go(periods.first());
    return startsWith(table, location) ? periods.first() : 0;
}

// The order item a receipt item receives; false, the table at end of file, when there is none.
bool seekOrderItem(store::Table& items, const QString& orderNo, const QString& itemNo)
{
    // The key is the order number filled to documentNumberWidth, then the sale item type, then the
    // item number. A blank item number is turned away before any seek.
    items.setOrder(QStringLiteral("TVKODT1"));
    if (!itemNo.trimmed().isEmpty() && items.seek(fieldKey(orderNo, documentNumberWidth) + SaleItems + itemNo))
        return true;
    // Steps past the last row, so that a caller reading the table after a miss does not pick up
    // whichever item was current before. receiptSeeding relies on this when it takes a blank
    // ITEMNO as no item.
    items.bottom();
    items.skip();
    return false;
}

// Works as seekOrderItem does: true with the table on the order, or false with the table past its
// last row.
bool seekOrder(store::Table& orders, const QString& orderNo)
{
    orders.setOrder(QStringLiteral("TVKORDR1"));
    if (!orderNo.trimmed().isEmpty() && orders.seek(fieldKey(orderNo, documentNumberWidth)))
        return true;
    orders.bottom();
    orders.skip();
    return false;
}

}  // namespace

// Stored in the periods and matched again later: order 1045 gives "Ordered On P.O. No. : 1045". If
// this wording or the receipt's changes, periods already written are no longer recognised.
QString orderLocation(const QString& orderNo) { return QStringLiteral("Ordered On P.O. No. : ") + orderNo; }

QString receiptLocation(const QString& receiptNo) { return QStringLiteral("Received on No. : ") + receiptNo; }

// The test is case sensitive: "SN0042" passes, "sn0042" does not.
bool ownSerial(const QString& serial)
{
    return serial.startsWith(QStringLiteral("WEMBA")) || serial.startsWith(QStringLiteral("SN"));
}

// Empty entries are dropped but repeats are kept. Seeding copes with a repeat because the second
// pass finds the asset that the first one made.
QStringList serialsOf(const QString& serialNumbers)
{
    QStringList serials = paddedSerials(serialNumbers).split(QStringLiteral("\r\n"));
    serials.removeAll(QString());
    return serials;
}

QStringList seedingTables() { return {Assets, Periods}; }

// Any other type, including the empty one passed when there is no order item, gives the self
// customer.
QString seedingOwner(const QString& jobItemType, const QString& orderCustomer)
{
    return jobItemType == SaleItems ? orderCustomer : GETSELFCUSTOMER();
}

SeedingLine orderSeeding(const store::Row& item, const store::Row& order)
{
    return {.serials = item.text(QStringLiteral("SERIALNOS")),
            .product = item.text(QStringLiteral("PRODUCTNO")),
            .description = item.text(QStringLiteral("DESCRIP")),
            .owner = seedingOwner(item.text(QStringLiteral("JOBITEMTYPE")), order.text(QStringLiteral("CUSTOMER"))),
            .start = order.date(QStringLiteral("DATERAISED")),
            .location = orderLocation(order.text(QStringLiteral("CODE")))};
}

SeedingLine receiptSeeding(const QString& serials, const store::Row& orderItem, const store::Row& order,
                           const QString& receiptNo, const QDate& received)
{
    // `orderItem` may be a table standing past its last row after a failed seek; a blank ITEMNO
    // shows that. The owner then falls to the self customer, and the empty orderLocation matches
    // no period.
    const bool hasItem = !orderItem.text(QStringLiteral("ITEMNO")).trimmed().isEmpty();
    return {.serials = serials,
            .product = orderItem.text(QStringLiteral("PRODUCTNO")),
            .description = orderItem.text(QStringLiteral("DESCRIP")),
            .owner = seedingOwner(hasItem ? orderItem.text(QStringLiteral("JOBITEMTYPE")) : QString(),
                                  order.text(QStringLiteral("CUSTOMER"))),
            .start = received,
            .location = receiptLocation(receiptNo),
            .orderLocation = hasItem ? orderLocation(orderItem.text(QStringLiteral("ORDERNO"))) : QString()};
}

SeedingLine receiptSeeding(const store::Row& line, const store::Row& receipt)
{
    store::Table& items = store::tables().get(OrderItems);
    store::Table& orders = store::tables().get(Orders);
    store::KeepPlace itemPlace(items);
    store::KeepPlace orderPlace(orders);
    const QString orderNo = line.text(QStringLiteral("ORDERNO"));
    // The results of both seeks can be ignored: a miss leaves the table past its end, which the
    // other overload reads as no order item or a blank order.
    seekOrderItem(items, orderNo, line.text(QStringLiteral("ORDITEMNO")));
    seekOrder(orders, orderNo);
    SeedingLine seeding =
        receiptSeeding(line.text(QStringLiteral("SERIALNOS")), items, orders, receipt.text(QStringLiteral("CODE")),
                       receipt.date(QStringLiteral("DATERAISED")));
    // The receipt item's own product and description, which may differ from the order item's.
    seeding.product = line.text(QStringLiteral("PRODUCTNO"));
    seeding.description = line.text(QStringLiteral("DESCRIP"));
    return seeding;
}

// With "SN1", "SN1", "AB2" and "SN3" on the line and an asset already holding SN3, the result is
// SN1 alone. A blank product gives an empty list, so nothing is asked.
QStringList newOwnSerials(const QString& serialNumbers, const QString& product)
{
    QStringList found;
    if (product.trimmed().isEmpty())
        return found;
    for (const QString& serial : serialsOf(serialNumbers))
        if (ownSerial(serial) && !found.contains(serial) && assetWith(serial).isEmpty())
            found << serial;
    return found;
}

QString addAssetQuestion(const QString& serial)
{
    return QStringLiteral("Do you want to add Serial No. [") + serial + QStringLiteral("] as an Asset");
}

// A refused serial is not remembered and would be asked about again if it came twice.
// newOwnSerials prevents that by listing each once.
QSet<QString> askedToAdd(const QStringList& serials, const std::function<bool(const QString& question)>& ask)
{
    QSet<QString> accepted;
    for (const QString& serial : serials)
        if (!accepted.contains(serial) && ask(addAssetQuestion(serial)))
            accepted.insert(serial);
    return accepted;
}

void seedFromOrder(const SeedingLine& line, const QSet<QString>& accepted)
{
    if (line.product.trimmed().isEmpty())
        return;
    // The asset is looked up again although newOwnSerials did so before the question, because
    // another workstation may have added the serial in between.
    for (const QString& serial : serialsOf(line.serials))
        if (ownSerial(serial) && accepted.contains(serial) && assetWith(serial).isEmpty())
            addAsset(serial, line);
}

void seedFromReceipt(const SeedingLine& line, const QSet<QString>& accepted)
{
    store::Table& periods = store::tables().get(Periods);
    for (const QString& serial : serialsOf(line.serials)) {
        if (!ownSerial(serial))
            continue;
        const QString code = assetWith(serial);
        if (code.isEmpty()) {
            // The answer given to the question counts here alone, for a serial without an asset.
            // The periods of an existing asset are moved or added to without asking.
            if (!line.product.trimmed().isEmpty() && accepted.contains(serial))
                addAsset(serial, line);
            continue;
        }
        bool moved = false;
        {
            store::KeepPlace place(periods);
            // Every period is visited, though a new start date moves it in start-date order.
            for (const std::int64_t period : periodsOf(code)) {
                periods.go(period);
                // Order 1045 seeded the period "Ordered On P.O. No. : 1045"; receipt 77 turns that
                // same row into "Received on No. : 77" with the receipt's date. Saving the receipt
                // line again matches its own location, so the row is rewritten and no second
                // period appears.
                if (startsWith(periods, line.location) || startsWith(periods, line.orderLocation)) {
                    periods.gather(
                        {{QStringLiteral("STARTDT"), line.start}, {QStringLiteral("LOCATION"), line.location}});
                    moved = true;
                }
            }
        }
        // Reached when the asset has no period or when its periods name other places. Those stay
        // as they are and the receipt's period is added beside them.
        if (!moved)
            addPeriod(code, line);
    }
}

void unseedFromOrder(const QStringList& serials, const QString& orderNo, const LineRow& self)
{
    for (const QString& serial : serials) {
        const QString code = assetWith(serial);
        if (code.isEmpty())
            continue;
        const std::int64_t period = onlyPeriodAt(code, orderLocation(orderNo));
        // The scans run last, and just when the asset would otherwise go. `self` is an order item,
        // so no receipt line is passed over: a receipt line with the serial keeps the asset.
        if (period == 0 || carriedBy(OrderItems, serial, self) || carriedBy(ReceiptItems, serial, self))
            continue;
        removeAsset(code, period);
    }
}

void unseedFromReceipt(const QStringList& serials, const QString& receiptNo, const QString& orderNo,
                       const QString& orderItemNo, const LineRow& self)
{
    for (const QString& serial : serials) {
        const QString code = assetWith(serial);
        if (code.isEmpty())
            continue;
        const std::int64_t period = onlyPeriodAt(code, receiptLocation(receiptNo));
        // Another receipt line with the serial leaves everything as it is, including the period
        // that names this receipt. The order is not considered in that case.
        if (period == 0 || carriedBy(ReceiptItems, serial, self))
            continue;
        store::Table& items = store::tables().get(OrderItems);
        store::Table& orders = store::tables().get(Orders);
        store::KeepPlace itemPlace(items);
        store::KeepPlace orderPlace(orders);
        // The serial must still be on the very item this line received, and the order must be
        // found, because its date and number are written back below. seekOrder comes last and
        // leaves `orders` on that row.
        if (seekOrderItem(items, orderNo, orderItemNo)
            && assets::serialOnLine(items.text(QStringLiteral("SERIALNOS")), serial) && seekOrder(orders, orderNo)) {
            // Still on order: the period is as the order seeded it.
            store::Table& periods = store::tables().get(Periods);
            store::KeepPlace place(periods);
            periods.go(period);
            periods.gather({{QStringLiteral("STARTDT"), orders.date(QStringLiteral("DATERAISED"))},
                            {QStringLiteral("LOCATION"), orderLocation(orders.text(QStringLiteral("CODE")))}});
            continue;
        }
        // A serial on some other order item keeps its asset, with the period still naming the
        // receipt. With no such item, asset and period are removed.
        if (!carriedBy(OrderItems, serial, self))
            removeAsset(code, period);
    }
}

// Must run while the row still exists, since its values and record number are read here. The
// record number keeps the line from counting as another carrier of its own serials.
void unseedOrderItem(const store::Row& item)
{
    unseedFromOrder(serialsOf(item.text(QStringLiteral("SERIALNOS"))), item.text(QStringLiteral("ORDERNO")),
                    {OrderItems, item.recno()});
}

void unseedReceiptItem(const store::Row& line)
{
    unseedFromReceipt(serialsOf(line.text(QStringLiteral("SERIALNOS"))), line.text(QStringLiteral("RECEIPTNO")),
                      line.text(QStringLiteral("ORDERNO")), line.text(QStringLiteral("ORDITEMNO")),
                      {ReceiptItems, line.recno()});
}

// Before "SN1, SN2" and after "SN2, SN3", one serial to a line, gives SN1. Both texts go through
// serialsOf, so they are compared in the same padded form.
QStringList removedSerials(const QString& before, const QString& after)
{
    const QStringList kept = serialsOf(after);
    QStringList removed;
    for (const QString& serial : serialsOf(before))
        if (!kept.contains(serial) && !removed.contains(serial))
            removed << serial;
    return removed;
}

}  // namespace purchasing
