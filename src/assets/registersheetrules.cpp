/*
 * Builds the rows of the asset register as they stand on a given day. Assets are copied from
 * TVKASST, given their holder and location for that day, and reduced to the wanted owner. The rows
 * left are sorted if asked, then matched by serial number against order and receipt lines. The
 * tables must be open already, and their places are put back afterwards.
 */
#include "assets/registersheetrules.h"

#include "assets/assetrules.h"
#include "common/opentables.h"
#include "common/periods.h"
#include "common/text.h"
#include "store/keepplace.h"

#include <algorithm>

namespace assets {

std::vector<store::Values> registerRows(const QString& owner, bool bySerial, const QDate& today)
{
    std::vector<store::Values> rows;
    store::Table& assets = opened("TVKASST");
    {
        store::KeepPlace place(assets);
        assets.setOrder("TVKASST3");
        assets.forEach([&](const store::Row&) {
            rows.push_back(assets.scatter());
            return true;
        });
    }
    // A blank owner means all assets, including those without a holder.
    const bool everyOwner = owner.trimmed().isEmpty();
    std::vector<store::Values> kept;
    for (store::Values& row : rows) {
        const QString code = row.value("CODE").text();
        const QString holder = GETASSETOWNER(code, today);
        // Both codes are brought to the same eight-character form, so trailing blanks do not make
        // them differ.
        if (!everyOwner && fieldKey(holder, 8) != fieldKey(owner, 8))
            continue;
        row.insert("OWNER", holder);
        row.insert("LOCATION", GETASSETLOCATION(code, today));
        // Set empty here so that an asset without a matching order or receipt line still has both
        // columns.
        row.insert("ORDERNO", QString());
        row.insert("DATERECD", QDate());
        kept.push_back(row);
    }
    // Serials are compared as text, so "10" comes before "9". Assets with equal serials keep their
    // TVKASST3 order.
    if (bySerial)
        std::stable_sort(kept.begin(), kept.end(), [](const store::Values& a, const store::Values& b) {
            return a.value("SERIALNO").text() < b.value("SERIALNO").text();
        });
    // Returning here spares reading the line tables for nothing.
    if (kept.empty())
        return kept;

    // Each line table is read once, in its key order; the first line carrying a serial wins.
    const auto linesOf = [](const char* table, const char* tag) {
        std::vector<store::Values> lines;
        store::Table& items = opened(table);
        store::KeepPlace place(items);
        items.setOrder(QString::fromLatin1(tag));
        items.forEach([&](const store::Row&) {
            lines.push_back(items.scatter());
            return true;
        });
        return lines;
    };
    const std::vector<store::Values> orders = linesOf("TVKODT", "TVKODT1");
    const std::vector<store::Values> receipts = linesOf("TVKRCDT", "TVKRCDT1");
    store::Table& headers = opened("TVKRCPT");
    // Held until the function returns, since the loop below moves through the receipt headers by
    // seek.
    store::KeepPlace headersPlace(headers);
    headers.setOrder("TVKRCPT1");
    for (store::Values& row : kept) {
        const QString serial = row.value("SERIALNO").text();
        for (const store::Values& line : orders) {
            if (serialOnLine(line.value("SERIALNOS").text(), serial)) {
                row.insert("ORDERNO", line.value("ORDERNO"));
                // The quantity of the order line replaces the asset's own; without a matching line
                // the asset's quantity stands.
                row.insert("QTY", line.value("QTY"));
                break;
            }
        }
        for (const store::Values& line : receipts) {
            if (serialOnLine(line.value("SERIALNOS").text(), serial)) {
                // The date is on the receipt's header, not on the line. If the header is not found
                // the date stays empty, and later lines are not tried.
                if (headers.seek(line.value("RECEIPTNO").text()))
                    row.insert("DATERECD", headers.date("DATERAISED"));
                break;
            }
        }
    }
    return kept;
}

}  // namespace assets
