#pragma once
// Values that hold for periods of time: a currency's exchange rate (TVKRATES) and an asset's
// owner, location and flags (TVKASOW). A rate comes from the last of the currency's periods, in
// start-date order, that contains the date (of equal start dates, the one added last). An asset's
// state comes from its start dates alone: the last period whose start is empty or on or before the
// date, so a stored end date left stale by a period moved or deleted elsewhere never leaves a day
// without an owner. Each look-up reads only the key's own periods in the caller's open table and
// keeps the caller's place in it; deleted periods are invisible. A null QDate is the empty date,
// which every period contains.

#include "store/decimal.h"
#include "store/table.h"

#include <QDate>
#include <QString>
#include <QStringList>

// True when `date` lies in the period, both bounds inside; an empty bound is open, and the empty
// date lies in every period.
bool BETWEENDATES(const QDate& date, const QDate& from, const QDate& to);

// RATE of the currency on the date; 1 when no period contains it.
store::Decimal GETCURRRATE(const QString& currency, const QDate& date);

// OWNER (8 characters) of the asset on the date; the empty text when no period has started by then.
QString GETASSETOWNER(const QString& asset, const QDate& date);
// LOCATION (30 characters); the empty text when no period has started by the date.
QString GETASSETLOCATION(const QString& asset, const QDate& date);
// RTG (ready to go); false when no period has started by the date.
bool GETASSETRTG(const QString& asset, const QDate& date);
// RESERVED; false when no period has started by the date.
bool GETASSETRESERVED(const QString& asset, const QDate& date);
// The fields of the asset's period on the date, read once (a list showing owner and location);
// blank values when no period has started by then.
store::Values assetPeriodOn(const QString& asset, const QDate& date, const QStringList& fields);

// Dated history: an owner's rows (rates of a currency, roles of an employee, periods of an asset)
// keyed by the owner's code and then the start date. Stores the end dates of the owner's rows in
// `rows` (read in the order of `tag`, whose key begins with `ownerField` and the start date), each
// the day before the next row starts and the latest open, and makes `work` hold copies of them and
// nothing else, standing on the latest. `owner` is given at its field's width. The rows are read
// and written in one transaction, and only end dates that differ are written.
void refreshDatedHistory(store::Table& rows, const QString& tag, const QString& ownerField, const QString& owner,
                         store::Table& work);
