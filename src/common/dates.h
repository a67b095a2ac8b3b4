#pragma once
// Date functions: the first day of a month, the long date of the spreadsheets, the calendar's
// double-click test and its days-off toggle. A null QDate is the empty date.

#include <QDate>
#include <QString>

// Day 1 of the date's month; the empty date gives the empty date.
QDate FIRST_DAY(const QDate& date);

// The year end for a year-end month ("09"): day 30 of that month, or its last day when it has no
// day 30 (February), in today's year when today's month is later, else in the year before. A text
// that is not a month gives the empty date.
QDate YEAREND_DATE(const QString& month, const QDate& today);

// "05 March 2024", or `emptyText` for the empty date, padded with blanks or cut to 17 characters.
QString DTOL(const QDate& date, const QString& emptyText = QString());

// True when this call comes less than half a second after the previous one. Each call restarts
// the interval; m.LASTCLICKT holds the time of the last call in tenths of a second of the clock
// service's monotonic clock.
bool DBLCLICK();

// Makes the date a day off, or no longer one, in the open TVKHOL table: a day found is blanked
// (the row stays), a new day goes into a blank row or else a new row, in one transaction. TVKHOL
// is left in its tag's order on the row written. While m.CALENDARLCK is set it writes nothing.
// Always true.
bool TOGGLE(const QDate& date);
