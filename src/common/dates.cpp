/*
 * Works out calendar dates and their long text, times clicks and switches days off in the TVKHOL
 * table. The date functions depend only on their arguments and answer an empty date or filler text
 * for input they cannot use. DBLCLICK() and TOGGLE() work on shared state instead: the last click
 * time and the calendar lock in m, and the open table.
 */
#include "common/dates.h"

#include <algorithm>

#include "common/globals.h"
#include "platform/services.h"
#include "store/registry.h"
#include "store/transaction.h"

namespace {

// The longest text fits exactly: "05 September 2024" is 2 + 1 + 9 + 1 + 4 characters.
constexpr int LongDateWidth = 17;
// Fewer tenths than this between two calls make a double click.
constexpr int DoubleClickTenths = 5;

const char* const MonthNames[] = {"January", "February", "March",     "April",   "May",      "June",
                                  "July",    "August",   "September", "October", "November", "December"};

}  // namespace

QDate FIRST_DAY(const QDate& date) { return date.isValid() ? QDate(date.year(), date.month(), 1) : QDate(); }

QDate YEAREND_DATE(const QString& month, const QDate& today)
{
    bool isNumber = false;
    const int number = month.trimmed().toInt(&isNumber);
    if (!isNumber || number < 1 || number > 12 || !today.isValid())
        return {};
    // The year-end month itself still counts as the year before: for "09", 15 September 2024 gives
    // 30 September 2023, and 1 October 2024 gives 30 September 2024.
    const int year = today.month() > number ? today.year() : today.year() - 1;
    const QDate first(year, number, 1);
    return QDate(year, number, std::min(30, first.daysInMonth()));
}

QString DTOL(const QDate& date, const QString& emptyText)
{
    const QString text = date.isValid() ? QStringLiteral("%1 %2 %3")
                                              .arg(date.day(), 2, 10, QLatin1Char('0'))
                                              .arg(QLatin1String(MonthNames[date.month() - 1]))
                                              .arg(date.year(), 4, 10, QLatin1Char('0'))
                                        : emptyText;
    return text.leftJustified(LongDateWidth, u' ', true);
}

bool DBLCLICK()
{
    const int now = static_cast<int>(platform::services().clock->monotonicMs() / 100);
    // Both times are whole tenths, so a gap of 5 or more is a new click. A third quick click
    // counts as another double click.
    const bool answer = now - m.LASTCLICKT < DoubleClickTenths;
    m.LASTCLICKT = now;
    return answer;
}

bool TOGGLE(const QDate& date)
{
    if (m.CALENDARLCK)
        return true;
    store::Table& days = store::tables().get("TVKHOL");
    days.setOrder("TVKHOL");
    // The look-up and the write are one step: two workstations adding days off at the same
    // moment must not both take the same free row.
    store::Transaction step(days);
    if (days.seek(store::dateKey(date))) {
        days.put("HDATE", QDate());
    } else {
        // Rows blanked above are filed under the empty date's key, so this finds one to reuse
        // before the table grows.
        if (!days.seek(store::dateKey(QDate())))
            days.append();
        days.put("HDATE", date);
    }
    step.commit();
    return true;
}
