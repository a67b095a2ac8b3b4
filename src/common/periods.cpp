#include "common/periods.h"

#include "store/keepplace.h"
#include "store/registry.h"

#include <optional>

namespace {

// The field of the last of the key's periods, in start-date order, that contains the date.
std::optional<store::Value> periodValue(const QString& table, const QString& tag, const QString& keyField,
                                        const QString& key, const QDate& date, const QString& field)
{
    store::Table& periods = store::tables().get(table);
    store::KeepPlace keep(periods);
    periods.setOrder(tag);
    const QString padded = key.leftJustified(periods.layout().field(keyField)->width, u' ', true);
    std::optional<store::Value> result;
    if (!periods.seek(padded))
        return result;
    periods.scan([&](const store::Row& row) {
        if (row.text(keyField) != padded)
            return false;
        if (BETWEENDATES(date, row.date("STARTDT"), row.date("ENDDT")))
            result = row.value(field);
        return true;
    });
    return result;
}

std::optional<store::Value> assetPeriodValue(const QString& asset, const QDate& date, const QString& field)
{
    return periodValue("TVKASOW", "TVKASOW1", "ASSETNO", asset, date, field);
}

}  // namespace

bool BETWEENDATES(const QDate& date, const QDate& from, const QDate& to)
{
    if (date.isNull())
        return true;
    return (from.isNull() || from <= date) && (to.isNull() || to >= date);
}

store::Decimal GETCURRRATE(const QString& currency, const QDate& date)
{
    const auto rate = periodValue("TVKRATES", "TVKRATES1", "CURRENCY", currency, date, "RATE");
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
    return ready && ready->logical();
}

bool GETASSETRESERVED(const QString& asset, const QDate& date)
{
    const auto reserved = assetPeriodValue(asset, date, "RESERVED");
    return reserved && reserved->logical();
}
