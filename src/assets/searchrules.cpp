/*
 * Tests each asset against one or two search terms and copies the hits into a results table. The
 * record numbers are gathered first, in the table's own order, and then visited one by one,
 * forwards or backwards. How the first term begins chooses the kind of test: certificates due
 * soon, current owner, or plain text. The second term, if given, narrows the hits of all three.
 */
#include "assets/searchrules.h"

#include "assets/certificationrules.h"
#include "common/documentrules.h"
#include "common/periods.h"
#include "common/text.h"
#include "store/keepplace.h"

#include <algorithm>
#include <vector>

namespace assets {

QString currentOwnerTerm(const QString& term)
{
    // "CURRENT OWNER:" is 14 characters long, so the code starts at position 14. The bare prefix
    // becomes "CURRENT OWNER:WEMBA", while "CURRENT OWNER:ABC" stays as it is.
    const QString owner = term.mid(14);
    return owner.isEmpty() ? term + "WEMBA" : term;
}

int searchAssets(store::Table& assets, store::Table& results, const AssetSearch& search)
{
    results.zap();
    std::vector<std::int64_t> order;
    {
        store::KeepPlace place(assets);
        assets.forEach([&](const store::Row& row) {
            order.push_back(row.recno());
            return true;
        });
    }
    // Records 4, 7 and 9 are then visited as 9, 7, 4, while the position reported to `progress`
    // still counts 1, 2, 3.
    if (search.backwards)
        std::reverse(order.begin(), order.end());
    const bool dueSoon = search.first.startsWith("CERTSDUESOON");
    const bool byOwner = !dueSoon && search.first.startsWith("CURRENT OWNER:");
    const QString ownerCode = byOwner ? currentOwnerTerm(search.first).mid(14) : QString();
    store::KeepPlace place(assets);
    int found = 0;
    int position = 0;
    for (const std::int64_t recno : order) {
        ++position;
        // Asked before the asset is read. Stopping keeps the hits found so far, and they are still
        // counted in the answer.
        if (search.progress && !search.progress(found, position))
            break;
        assets.go(recno);
        // Skipped records have already taken a position, so the progress count can reach the full
        // number of records gathered.
        if (assets.eof() || assets.isDeleted())
            continue;
        const QString code = assets.text("CODE");
        const QString owner = GETASSETOWNER(code, search.today);
        const QString location = GETASSETLOCATION(code, search.today);
        // The line breaks keep the fields apart, so a term cannot match the end of one joined to
        // the start of the next. The text is upper-cased to suit terms that are already in
        // capitals.
        const QString text = QStringList{assets.text("SERIALNO"),
                                         assets.text("PRODUCTNO"),
                                         assets.text("DESCRIP"),
                                         assets.text("COMMENTS"),
                                         location,
                                         owner}
                                 .join("\r\n")
                                 .toUpper()
                             + "\r\n";
        // An owner term matches from the start of the code, so "AB" finds owner "ABC". An empty
        // first term finds nothing, and a second term cannot make up for that.
        bool hit = false;
        if (dueSoon)
            hit = certificatesDueSoon(code, search.today);
        else if (byOwner)
            hit = !owner.trimmed().isEmpty() && owner.startsWith(ownerCode);
        else
            hit = !search.first.isEmpty() && text.contains(search.first);
        if (hit && !search.second.isEmpty())
            hit = text.contains(search.second);
        if (!hit)
            continue;
        store::Values row = assets.scatter();
        row.insert("OWNER", owner);
        row.insert("LOCATION", location);
        // Only the copies are shortened: the terms were tested against the whole texts above.
        row.insert("DESCRIP", cutToWidth(assets.text("DESCRIP"), 240));
        row.insert("COMMENTS", cutToWidth(assets.text("COMMENTS"), 240));
        results.append(row);
        ++found;
    }
    return found;
}

}  // namespace assets
