/*
 * Looks up what held on a given date in tables of dated rows, and keeps the end dates of such rows
 * in step with their start dates. A look-up seeks the first row of a key and walks in tag order
 * until the key changes, the last qualifying row winning. Currency rates test both stored dates,
 * while asset look-ups judge by start dates alone. refreshDatedHistory corrects the stored end
 * dates and then copies the rows into a work table.
 */
#include "common/periods.h"

#include "store/keepplace.h"
#include "store/registry.h"
#include "store/transaction.h"

#include <optional>

namespace {

// The field of the last of the key's periods, in start-date order, that contains the date.
std::optional<store::Value> periodValue(const QString& table, const QString& tag, const QString& keyField,
                                        const QString& key, const QDate& date, const QString& field)
{
    store::Table& periods = store::tables().get(table);
    store::KeepPlace keep(periods);
    periods.setOrder(tag);
    // Padded, or cut, to the field's width, so that the comparison with each row's text is exact
    // and a short key cannot run on into a longer one.
    const QString padded = key.leftJustified(periods.layout().field(keyField)->width, u' ', true);
    std::optional<store::Value> result;
    if (!periods.seek(padded))
        return result;
    periods.scan([&](const store::Row& row) {
        if (row.text(keyField) != padded)
            return false;
        // No early stop on a match: where periods overlap, a later start overwrites the earlier
        // result. With periods from 1 January and 1 March, both open-ended, 15 March gets the
        // March value.
        if (BETWEENDATES(date, row.date("STARTDT"), row.date("ENDDT")))
            result = row.value(field);
        return true;
    });
    return result;
}

// The fields of the last of the asset's periods, in start-date order, that has started by the
// date; the stored end dates are not read. Nothing when there is none.
std::optional<store::Values> assetPeriod(const QString& asset, const QDate& date, const QStringList& fields)
{
    store::Table& periods = store::tables().get(QStringLiteral("TVKASOW"));
    const store::ReadTogether together(periods);
    store::KeepPlace keep(periods);
    periods.setOrder(QStringLiteral("TVKASOW1"));
    const QString padded = asset.leftJustified(periods.layout().field(QStringLiteral("ASSETNO"))->width, u' ', true);
    std::optional<store::Values> found;
    if (!periods.seek(padded))
        return found;
    periods.scan([&](const store::Row& row) {
        if (row.text(QStringLiteral("ASSETNO")) != padded)
            return false;
        const QDate start = row.date(QStringLiteral("STARTDT"));
        // Empty starts sort first: once a start lies after the date, so do all that follow.
        if (!date.isNull() && !start.isNull() && start > date)
            return false;
        store::Values values;
        for (const QString& field : fields)
            values.insert(field, row.value(field));
        // Overwritten by each row that has started, so the latest one remains when the scan stops.
        // A null date never stops it early and gives the asset's last period.
        found = std::move(values);
        return true;
    });
    return found;
}

std::optional<store::Value> assetPeriodValue(const QString& asset, const QDate& date, const QString& field)
{
    const auto period = assetPeriod(asset, date, {field});
    return period ? std::optional<store::Value>(period->value(field)) : std::nullopt;
}

}  // namespace

bool BETWEENDATES(const QDate& date, const QDate& from, const QDate& to)
{
    // An empty date lies in every period, which makes periodValue answer with the key's last one.
    if (date.isNull())
        return true;
    // Both limits are inclusive, and an empty limit leaves that side open.
    return (from.isNull() || from <= date) && (to.isNull() || to >= date);
}

store::Decimal GETCURRRATE(const QString& currency, const QDate& date)
{
    const auto rate = periodValue("TVKRATES", "TVKRATES1", "CURRENCY", currency, date, "RATE");
    // A currency without a period for the date counts at a rate of 1.
    return rate ? rate->number() : store::Decimal(1);
}

QString GETASSETOWNER(const QString& asset, const QDate& date)
{
    const auto owner = assetPeriodValue(asset, date, "OWNER");
    return owner ? owner->text() : QString();
}

QString GETASSETLOCATION(const QString& asset, const QDate& date)
{
    const auto location = assetPeriodValue(asset, date, "LOCATION");
    return location ? location->text() : QString();
}

bool GETASSETRTG(const QString& asset, const QDate& date)
{
    const auto ready = assetPeriodValue(asset, date, "RTG");
    // No period started by the date gives false, the same as an unticked field.
    return ready && ready->logical();
}

bool GETASSETRESERVED(const QString& asset, const QDate& date)
{
    const auto reserved = assetPeriodValue(asset, date, "RESERVED");
    return reserved && reserved->logical();
}

// Reads several fields in one walk of the asset's periods. With no period it still returns an
// entry for each field asked for, blank in that field's own type; the names must exist in
// TVKASOW's layout, as they are looked up without a test.
store::Values assetPeriodOn(const QString& asset, const QDate& date, const QStringList& fields)
{
    if (auto period = assetPeriod(asset, date, fields))
        return *period;
    store::Values blanks;
    const store::Layout& layout = store::tables().get(QStringLiteral("TVKASOW")).layout();
    for (const QString& field : fields)
        blanks.insert(field, store::Value::blank(*layout.field(field)));
    return blanks;
}

// The tag must order rows by owner and then STARTDT, because each end date is worked out from the
// row that follows. The owner is compared whole with the field's text, so it is passed at full
// width.
void refreshDatedHistory(store::Table& rows, const QString& tag, const QString& ownerField, const QString& owner,
                         store::Table& work)
{
    struct Dated {
        std::int64_t recno;
        store::Values values;
    };
    store::KeepPlace place(rows);
    rows.setOrder(tag);
    // The owner's rows with the end dates they should have; true when any stored one differs.
    const auto read = [&](QList<Dated>& found) {
        // The list is filled twice when a write is needed, so each run starts from nothing.
        found.clear();
        if (rows.seek(owner))
            rows.scan([&](const store::Row& row) {
                if (row.text(ownerField) != owner)
                    return false;
                store::Values values;
                for (const store::Field& field : rows.layout().fields)
                    values.insert(field.name, row.value(field.name));
                found << Dated{row.recno(), values};
                return true;
            });
        bool stale = false;
        for (int i = 0; i < found.size(); ++i) {
            // A period ends the day before the next one starts: starts of 1 January and 1 March
            // 2023 give the first an end of 28 February and the last an empty end. An empty next
            // start also gives an empty end.
            const QDate next =
                i + 1 < found.size() ? found.at(i + 1).values.value(QStringLiteral("STARTDT")).date() : QDate();
            const QDate end = next.isNull() ? QDate() : next.addDays(-1);
            store::Value& stored = found[i].values[QStringLiteral("ENDDT")];
            if (stored.date() != end) {
                // Only the copy in memory is corrected here; the table is written later, inside
                // the transaction.
                stored = end;
                stale = true;
            }
        }
        return stale;
    };
    QList<Dated> dated;
    bool stale = false;
    {
        // Most showings find every end date right: they read without taking the write lock.
        const store::ReadTogether together(rows);
        stale = read(dated);
    }
    if (stale) {
        store::Transaction transaction(rows);
        // Read again within the transaction, since another workstation may have changed the rows
        // after the first read.
        read(dated);
        for (const Dated& row : std::as_const(dated)) {
            rows.go(row.recno);
            // The table still holds the old date while the list holds the corrected one, so only
            // rows that differ are written.
            if (rows.date(QStringLiteral("ENDDT")) != row.values.value(QStringLiteral("ENDDT")).date())
                rows.put(QStringLiteral("ENDDT"), row.values.value(QStringLiteral("ENDDT")));
        }
        transaction.commit();
    }
    // The work table is emptied and refilled whether or not anything was stale, from the corrected
    // list. An owner without rows leaves it empty.
    store::Transaction copies(work);
    work.zap();
    for (const Dated& row : std::as_const(dated))
        work.append(row.values);
    copies.commit();
    // Leaves the work table on its last row, the latest period when it is in the order of
    // appending; unlike `rows`, its earlier place is not restored.
    work.bottom();
}
