/*
 * Works out a row's colour, despatch picture or attachment mark from the values passed in and,
 * where these are not enough, from child rows. Those are read through forEachChild, which pads the
 * key, walks the matching rows and restores the table's place. Its callers keep flags that the
 * visited rows can change, so the starting values decide the answer when there are no rows. The
 * tables must already be open in the registry.
 */
#include "common/colours.h"

#include "common/attachmentnames.h"
#include "common/files.h"
#include "common/globals.h"
#include "store/keepplace.h"
#include "store/registry.h"

#include <QDir>

#include <functional>
#include <utility>
#include <vector>

namespace {

const QColor White(255, 255, 255);

using FieldValues = std::vector<std::pair<QString, QString>>;

// Visits, in the tag's order, the rows of an open table whose fields hold the values given (the
// leading fields of the tag); the table's order and record are put back afterwards.
void forEachChild(const QString& table, const QString& tag, const FieldValues& key,
                  const std::function<void(const store::Row&)>& visit)
{
    store::Table& rows = store::tables().get(table);
    store::KeepPlace keep(rows);
    rows.setOrder(tag);
    FieldValues padded;
    QString prefix;
    for (const auto& [field, value] : key) {
        // Padding, or cutting, each value to its field's width keeps the joined key aligned: in a
        // field 8 wide, J12 takes five blanks before the next value begins.
        padded.emplace_back(field, value.leftJustified(rows.layout().field(field)->width, u' ', true));
        prefix += padded.back().second;
    }
    // Without a match visit is never called, and the caller's flags keep their starting values.
    if (!rows.seek(prefix))
        return;
    rows.scan([&](const store::Row& row) {
        for (const auto& [field, value] : padded)
            if (row.text(field) != value)
                return false;
        visit(row);
        return true;
    });
}

bool isPartInvoice(const QString& comments) { return comments.toUpper().contains("[PART INVOICED]"); }

// The three conditions of an order's progress; each starts true and, once false, stays false.
struct OrderProgress {
    bool received = true;
    bool partInvoiced = true;
    bool fullyInvoiced = true;

    // A short item settles the matter, so its receipt lines are not read. Otherwise each line can
    // only lower the flags: one line invoiced in full and one with the invoice received clear
    // fullyInvoiced but leave partInvoiced, which gives m.BCOLOR. A fully received item with no
    // receipt lines changes nothing.
    void addItem(const QString& orderNo, const QString& itemNo, const store::Decimal& qty,
                 const store::Decimal& receivedQty)
    {
        if (receivedQty < qty) {
            received = partInvoiced = fullyInvoiced = false;
            return;
        }
        forEachChild("TVKRCDT", "TVKRCDT3", {{"ORDERNO", orderNo}, {"ORDITEMNO", itemNo}}, [&](const store::Row& line) {
            const QString comments = line.text("COMMENTS").toUpper();
            const bool full = comments.contains("INVOICED IN FULL");
            fullyInvoiced = fullyInvoiced && full;
            partInvoiced = partInvoiced && (full || comments.contains("INVOICE RECEIVED"));
        });
    }

    // Tested from the strongest down, since fullyInvoiced implies partInvoiced and that implies
    // received; the other way round, m.PCOLOR would hide both.
    QColor colour() const
    {
        if (fullyInvoiced)
            return m.ACOLOR;
        if (partInvoiced)
            return m.BCOLOR;
        if (received)
            return m.PCOLOR;
        return White;
    }
};

}  // namespace

// Invoices decide first, and delivery is looked at only when there are none. One part invoice
// beside one ordinary invoice clears allPartInvoices and gives m.ACOLOR.
QColor JOBCOLOR(const QString& jobCode)
{
    bool invoiced = false;
    bool allPartInvoices = true;
    forEachChild("TVKINV", "TVKINV3", {{"JOBNO", jobCode}}, [&](const store::Row& invoice) {
        invoiced = true;
        allPartInvoices = allPartInvoices && isPartInvoice(invoice.text("COMMENTS"));
    });
    if (invoiced)
        return allPartInvoices ? m.SCOLOR : m.ACOLOR;

    bool allDelivered = true;
    forEachChild("TVKJSDT", "TVKJSDT1", {{"JOBNO", jobCode}}, [&](const store::Row& line) {
        allDelivered = allDelivered && line.number("DELIVERED") >= line.number("QTY");
    });
    if (allDelivered)
        return m.BCOLOR;

    bool despatched = false;
    forEachChild("TVKDESP", "TVKDESP3", {{"JOBNO", jobCode}}, [&](const store::Row&) { despatched = true; });
    return despatched ? m.PCOLOR : White;
}

QColor INVCOLOR(const QString& comments) { return isPartInvoice(comments) ? m.SCOLOR : White; }

QColor JOBINVCOLOR(const QString& comments) { return isPartInvoice(comments) ? m.SCOLOR : White; }

QColor ORDERCOLOR(const QString& orderCode)
{
    struct Item {
        QString itemNo;
        store::Decimal qty, received;
    };
    // Read whole before their receipt lines are walked: one open read at a time.
    std::vector<Item> items;
    forEachChild("TVKODT", "TVKODT1", {{"ORDERNO", orderCode}}, [&](const store::Row& item) {
        items.push_back({item.text("ITEMNO"), item.number("QTY"), item.number("RECEIVED")});
    });
    OrderProgress progress;
    for (const Item& item : items)
        progress.addItem(orderCode, item.itemNo, item.qty, item.received);
    return progress.colour();
}

QColor ORDERITEMCOLOR(const QString& orderNo, const QString& itemType, const QString& itemNo)
{
    store::Decimal qty, received;
    {
        store::Table& items = store::tables().get("TVKODT");
        store::KeepPlace keep(items);
        items.setOrder("TVKODT1");
        // The key is joined as given, without forEachChild's padding, so the three values must
        // come at their fields' full widths.
        items.seek(orderNo + itemType + itemNo);
        qty = items.number("QTY");
        received = items.number("RECEIVED");
    }
    OrderProgress progress;
    progress.addItem(orderNo, itemNo, qty, received);
    return progress.colour();
}

QColor EXPTSTATUS_COLOUR(const QString& status, const store::Decimal& netgds, const store::Decimal& taxgds)
{
    if (!status.trimmed().isEmpty())
        return m.ACOLOR;
    if (netgds.isZero() && taxgds.isZero())
        return m.BCOLOR;
    return White;
}

QColor PRODUCTCOLOUR(bool withdrawn) { return withdrawn ? m.SCOLOR : White; }

QColor RUNCOLOR(const QString& technician) { return technician.startsWith("FULL REDRESS") ? m.BCOLOR : White; }

QString JOBDESPIMAGE(const QString& jobNo, const QString& itemNo)
{
    FieldValues key{{"JOBNO", jobNo}, {"ITEMTYPE", "ASA"}};
    // Leaving the item out shortens the key, and the same walk then covers all the job's lines of
    // this type.
    if (!itemNo.trimmed().isEmpty())
        key.emplace_back("ITEMNO", itemNo);
    bool any = false, allInFull = true, anyDelivered = false;
    forEachChild("TVKJSDT", "TVKJSDT1", key, [&](const store::Row& line) {
        const store::Decimal delivered = line.number("DELIVERED");
        any = true;
        // A line of quantity 0 with nothing delivered is not in full here, though JOBCOLOR counts
        // it as delivered. Lines with 5 of 5 and 0 of 2 delivered give IMAGE1.
        allInFull = allInFull && delivered.sign() > 0 && delivered >= line.number("QTY");
        anyDelivered = anyDelivered || delivered.sign() > 0;
    });
    // Needed because allInFull is still true when no line was visited.
    if (!any)
        return "TEXT1";
    if (allInFull)
        return "IMAGE2";
    return anyDelivered ? "IMAGE1" : "TEXT1";
}

bool ATT_THERE(const QString& attType, const QString& refNo, const QString& attNo, const QString& attExt)
{
    // Built by the function that names stored files, so escaped keys match too: an owner key A/1
    // is looked for as ..A%2F1.
    const QString name = storedAttachmentName(attType, refNo, attNo, attExt);
    // An exact test: a "*" or "?" in an owner's key is part of the name, never a wildcard.
    const QString stored = fileInFolder(QDir(localPath(m.DATALOCATION)).filePath("Attachments"), name);
    return !stored.isEmpty() && fileExists(stored);
}
