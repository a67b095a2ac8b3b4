/*
 * Looks up, numbers and guards the asset rows and their ownership periods, so that a form only
 * passes values in and shows the refusal that comes back. Writes follow one pattern: open a
 * transaction, test the stored row inside it, and commit only on the path where the tests passed.
 * Adding, rewriting or deleting a period goes to TVKASOW first and, once committed, to its copy in
 * TMPASOW. Lookups change a table's order and current record, so many functions put these back.
 * Keys go through the padding helpers, because they are compared with padded text.
 */
#include "assets/assetrules.h"

#include "common/globals.h"
#include "common/grid.h"
#include "common/opentables.h"
#include "common/periods.h"
#include "common/text.h"
#include "datasets/worktables.h"
#include "store/keepplace.h"
#include "store/registry.h"
#include "store/transaction.h"

#include <QRegularExpression>

namespace assets {

namespace {

// Whether the row still holds every value the form opened with (texts compared without the
// blanks that pad them to their width).
bool holds(const store::Row& row, const store::Values& opened)
{
    // Goes by the fields in `opened` alone, so a change elsewhere to a field the form never held
    // does not count. As text, "AB" and "AB   " agree; values of other or differing kinds must be
    // equal outright.
    for (auto it = opened.cbegin(); it != opened.cend(); ++it) {
        const store::Value stored = row.value(it.key());
        const bool same = stored.kind() == store::Value::Kind::Text && it.value().kind() == store::Value::Kind::Text
                              ? withoutTrailingBlanks(stored.text()) == withoutTrailingBlanks(it.value().text())
                              : stored == it.value();
        if (!same)
            return false;
    }
    return true;
}

// Whether another live asset than `recno` has exactly this serial number.
bool serialTaken(store::Table& assets, const QString& serial, std::int64_t recno)
{
    // Changes the table's order and current record, which the callers have to allow for.
    assets.setOrder(QStringLiteral("TVKASST2"));
    if (!assets.seek(serial))
        return false;
    bool taken = false;
    assets.scan([&](const store::Row& row) {
        if (row.text(QStringLiteral("SERIALNO")) != serial)
            return false;
        // The asset's own row does not count, so the scan goes on past it. With records 7 and 12
        // holding the serial and `recno` 7, record 7 leaves `taken` false and record 12 sets it
        // and ends the scan.
        taken = row.recno() != recno;
        return !taken;
    });
    return taken;
}

// Puts the table back where it was, since a form may be standing on one of its rows. `key` may be
// just the start of the tag's key: an asset code alone finds a period of that asset.
bool anyRow(const char* table, const char* tag, const QString& key)
{
    store::Table& rows = opened(table);
    const store::ReadTogether together(rows);
    store::KeepPlace place(rows);
    rows.setOrder(QString::fromLatin1(tag));
    return rows.seek(key);
}

}  // namespace

// Trimming and capitals come before the padding, so " ab12 " becomes "AB12" and eleven blanks.
QString serialKey(const QString& typed) { return fieldKey(typed.trimmed().toUpper(), serialWidth); }

QString codeKey(const QString& code) { return fieldKey(code, codeWidth); }

// The seek finds the first row, and the `keyField` test ends the scan where the group ends. It
// stands before `visit`, which therefore never sees a row with another key value. The table's
// order is changed and not put back.
void eachUnder(store::Table& table, const char* tag, const QString& key,
               const std::function<bool(const store::Row&)>& visit, const char* keyField, const QString& keyValue)
{
    table.setOrder(QString::fromLatin1(tag));
    if (!table.seek(key))
        return;
    table.scan(
        [&](const store::Row& row) { return row.text(QString::fromLatin1(keyField)) == keyValue && visit(row); });
}

store::Table& openAssetRows(const QString& work, const QString& data, const QStringList& key, const QString& tag,
                            const QString& asset)
{
    // A work table still open from an earlier asset has to be closed before it is built again
    // under the same name.
    store::tables().close(work);
    datasets::makeWorkTables({{work, data, key}});
    store::Table& rows = store::tables().open(m.TEMPDIR, work, {}, store::Access::Exclusive);
    rows.setOrder(work);
    store::Table& source = store::tables().get(data);
    store::KeepPlace place(source);
    // The rows are collected first, so the walk over the source is finished before the work table
    // is written.
    std::vector<store::Values> copies;
    source.setOrder(tag);
    if (source.seek(codeKey(asset)))
        source.scan([&](const store::Row& row) {
            if (row.text("ASSETNO") != codeKey(asset))
                return false;
            copies.push_back(source.scatter());
            return true;
        });
    store::Transaction transaction(rows);
    for (const store::Values& copy : copies)
        rows.append(copy);
    transaction.commit();
    // Appending leaves the last copy current; the caller gets the table on its first row.
    rows.top();
    return rows;
}

QString nextAssetCode(store::Table& assets)
{
    store::KeepPlace place(assets);
    assets.setOrder(QStringLiteral("TVKASST1"));
    int highest = 0;
    // Walks back from the highest code until one gives a number above 0. With "00000041" and then
    // "ABC" at the end, "ABC" is passed over and 41 leads to "00000042". A table without a usable
    // code leaves 0, which leads to "00000001".
    assets.bottom();
    while (!assets.eof()) {
        highest = numberIn(assets.text(QStringLiteral("CODE")));
        if (highest > 0)
            break;
        assets.skip(-1);
        if (assets.bof())
            break;
    }
    // One more would need nine digits; the empty answer makes appendAsset() refuse.
    if (highest >= 99999999)
        return {};
    return QStringLiteral("%1").arg(highest + 1, codeWidth, 10, QLatin1Char('0'));
}

AssetWrite appendAsset(store::Table& assets, const store::Values& values)
{
    const QString order = assets.order();
    const QString serial = serialKey(values.value(QStringLiteral("SERIALNO")).text());
    AssetWrite result;
    {
        store::Transaction transaction(assets);
        // Record 0 belongs to no row, so any live asset with this serial number counts.
        if (serialTaken(assets, serial, 0)) {
            result.refusal = AssetRefusal::SerialTaken;
        } else {
            result.code = nextAssetCode(assets);
            if (result.code.isEmpty()) {
                result.refusal = AssetRefusal::NoCodeLeft;
            } else {
                // Works on a copy, where the padded serial number and the new code replace
                // whatever the caller passed for them.
                store::Values row = values;
                row.insert(QStringLiteral("SERIALNO"), serial);
                row.insert(QStringLiteral("CODE"), result.code);
                assets.append(row);
                transaction.commit();
            }
        }
    }
    // The serial test switched the order, so it is set back on every path, refused or written.
    assets.setOrder(order);
    return result;
}

AssetWrite rewriteAsset(store::Table& assets, std::int64_t recno, const store::Values& opened,
                        const store::Values& values)
{
    const QString order = assets.order();
    AssetWrite result;
    {
        store::Transaction transaction(assets);
        assets.go(recno);
        const QString serial = serialKey(values.value(QStringLiteral("SERIALNO")).text());
        // The tests build on each other: the row must exist, then be unchanged, and only then is
        // its serial number looked at. An unchanged serial number needs no search.
        if (assets.eof() || assets.isDeleted()) {
            result.refusal = AssetRefusal::Vanished;
        } else if (!holds(assets, opened)) {
            result.refusal = AssetRefusal::ChangedElsewhere;
        } else if (serial != assets.text(QStringLiteral("SERIALNO")) && serialTaken(assets, serial, recno)) {
            result.refusal = AssetRefusal::SerialTaken;
        } else {
            // The serial test may have moved to another record, and the values would be written
            // there without this step.
            assets.go(recno);
            store::Values row = values;
            row.insert(QStringLiteral("SERIALNO"), serial);
            // Other tables name the asset by its code, so an edit never writes it.
            row.remove(QStringLiteral("CODE"));
            assets.gather(row);
            result.code = assets.text(QStringLiteral("CODE"));
            transaction.commit();
        }
    }
    assets.setOrder(order);
    assets.go(recno);
    return result;
}

QStringList assetDependents(const QString& code)
{
    const QString key = codeKey(code);
    QStringList found;
    if (anyRow("TVKASOW", "TVKASOW1", key))
        found << QStringLiteral("Ownership Details");
    if (anyRow("TVKCERT", "TVKCERT2", key))
        found << QStringLiteral("Certificates");
    if (anyRow("TVKRUNS", "TVKRUNS1", key))
        found << QStringLiteral("Run Records");
    // This key is a three-letter kind and the code padded to 30, so 33 characters instead of the 8
    // used above.
    if (anyRow("TVKATTS", "TVKATTS1", QStringLiteral("ASS") + fieldKey(code, 30)))
        found << QStringLiteral("Attachments");
    return found;
}

QStringList deleteAsset(store::Table& assets, std::int64_t recno, const QString& code)
{
    store::Transaction transaction(assets);
    assets.go(recno);
    // The record number alone is not enough: the code shows that the record still holds the asset
    // the user chose.
    if (assets.eof() || assets.isDeleted() || assets.text(QStringLiteral("CODE")) != codeKey(code))
        return {QStringLiteral("Asset")};
    // Looked at again inside the transaction: a period added meanwhile stops the delete.
    const QStringList dependents = assetDependents(code);
    if (!dependents.isEmpty())
        return dependents;
    removeKeepingNeighbour(assets);
    transaction.commit();
    return {};
}

void showAssetPeriods(const QString& code)
{
    refreshDatedHistory(opened("TVKASOW"), QStringLiteral("TVKASOW1"), QStringLiteral("ASSETNO"), codeKey(code),
                        opened("TMPASOW"));
}

// Code "00000012" and 5 March 2024 give "0000001220240305", so an asset's periods sort by start
// date.
QString periodKey(const QString& code, const QDate& start) { return codeKey(code) + store::dateKey(start); }

PeriodRefusal addPeriod(const QString& code, const store::Values& values)
{
    store::Table& periods = opened("TVKASOW");
    store::Values row;
    {
        // Declared before the transaction, so the place is put back after the transaction has
        // ended, on the early return too.
        store::KeepPlace place(periods);
        periods.setOrder(QStringLiteral("TVKASOW1"));
        store::Transaction transaction(periods);
        if (periods.seek(periodKey(code, values.value(QStringLiteral("STARTDT")).date())))
            return PeriodRefusal::StartTaken;
        row = values;
        row.insert(QStringLiteral("ASSETNO"), codeKey(code));
        // A new period is stored without an end date, whatever the form passed; end dates are
        // derived when the asset is shown.
        row.insert(QStringLiteral("ENDDT"), QDate());
        periods.append(row);
        // Read back from the table, so the copy also has the fields the form did not pass.
        row = periods.scatter();
        transaction.commit();
    }
    opened("TMPASOW").append(row);
    return PeriodRefusal::None;
}

PeriodRefusal rewritePeriod(const QString& code, const QDate& openedStart, const store::Values& opened_,
                            const store::Values& values)
{
    store::Table& periods = opened("TVKASOW");
    store::Values row;
    {
        store::KeepPlace place(periods);
        periods.setOrder(QStringLiteral("TVKASOW1"));
        store::Transaction transaction(periods);
        const QDate start = values.value(QStringLiteral("STARTDT")).date();
        // Only a moved start can collide, as the old date would find the period itself. This seek
        // comes first because the next one must leave the table on the row that is compared and
        // rewritten.
        if (start != openedStart && periods.seek(periodKey(code, start)))
            return PeriodRefusal::StartTaken;
        if (!periods.seek(periodKey(code, openedStart)))
            return PeriodRefusal::Vanished;
        if (!holds(periods, opened_))
            return PeriodRefusal::ChangedElsewhere;
        periods.gather(values);
        row = periods.scatter();
        transaction.commit();
    }
    store::Table& work = opened("TMPASOW");
    // The current work row is overwritten without a search, so the caller must have the edited
    // period current there. With no current row, the saved one is added.
    if (work.eof())
        work.append(row);
    else
        work.gather(row);
    return PeriodRefusal::None;
}

bool deletePeriod(const QString& code, const QDate& start)
{
    store::Table& periods = opened("TVKASOW");
    {
        store::KeepPlace place(periods);
        periods.setOrder(QStringLiteral("TVKASOW1"));
        store::Transaction transaction(periods);
        if (!periods.seek(periodKey(code, start)))
            return false;
        periods.remove();
        transaction.commit();
    }
    store::Table& work = opened("TMPASOW");
    // Takes the current work row without comparing dates; the caller must stand on the deleted
    // period.
    if (!work.eof())
        work.remove();
    return true;
}

bool periodExists(const QString& code, const QDate& start)
{
    return anyRow("TVKASOW", "TVKASOW1", periodKey(code, start));
}

bool writePeriodFlag(const QString& code, const QDate& start, const QString& field, bool value)
{
    store::Table& periods = opened("TVKASOW");
    store::KeepPlace place(periods);
    periods.setOrder(QStringLiteral("TVKASOW1"));
    store::Transaction transaction(periods);
    if (!periods.seek(periodKey(code, start)))
        return false;
    // Writes one field, so it needs no comparison with opened values. The copy in TMPASOW is not
    // touched here.
    periods.put(field, value);
    transaction.commit();
    return true;
}

bool serialOnLine(const QString& serialNumbers, const QString& serial)
{
    // A blank serial number is turned away first, since it would match any empty line.
    const QString wanted = serial.trimmed();
    if (wanted.isEmpty())
        return false;
    // The pair of carriage return and line feed stands first in the pattern, so it counts as one
    // break and leaves no empty line between two serial numbers.
    static const QRegularExpression lineBreak(QStringLiteral("\r\n|\r|\n"));
    for (const QString& line : serialNumbers.split(lineBreak))
        if (line.trimmed() == wanted)
            return true;
    return false;
}

}  // namespace assets
