#pragma once
// Values that hold for periods of time: a currency's exchange rate (TVKRATES) and an asset's
// owner, location and flags (TVKASOW). Of all the key's periods that contain the date, the one
// that comes last in start-date order decides (of equal start dates, the one added last). Each
// look-up reads only the key's own periods in the caller's open table and keeps the caller's place
// in it; deleted periods are invisible. A null QDate is the empty date.

#include "store/decimal.h"

#include <QDate>
#include <QString>

// True when `date` lies in the period, both bounds inside; an empty bound is open, and the empty
// date lies in every period.
bool BETWEENDATES(const QDate& date, const QDate& from, const QDate& to);

// RATE of the currency on the date; 1 when no period contains it.
store::Decimal GETCURRRATE(const QString& currency, const QDate& date);

// OWNER (8 characters) of the asset on the date; the empty text when no period contains it.
QString GETASSETOWNER(const QString& asset, const QDate& date);
// LOCATION (30 characters); the empty text when no period contains the date.
QString GETASSETLOCATION(const QString& asset, const QDate& date);
// RTG (ready to go); false when no period contains the date.
bool GETASSETRTG(const QString& asset, const QDate& date);
// RESERVED; false when no period contains the date.
bool GETASSETRESERVED(const QString& asset, const QDate& date);
