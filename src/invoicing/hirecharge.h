#pragma once
// The day charge of a rental invoice line: the hire of a quantity over a period of calendar days at a
// price per day, the other charges (when there are any) standing for the first day's hire. No
// widgets: the rental line forms show the total and the caption and refuse the save when the rule
// refuses; take-remaining charges its staged lines with it.
//
//     const invoicing::DayCharge charge = invoicing::dayCharge(perDay, quantity, otherCharges, start, end, fixed);
//     if (charge.refusal) ... say hireRefusalText(*charge.refusal), save nothing
//     else total box = charge.total, day caption = charge.caption

#include "store/decimal.h"

#include <QDate>
#include <QString>

#include <optional>

namespace invoicing {

enum class HireRefusal {
    NoStartDate,
    NoEndDate,
    EndBeforeStart,
    TotalTooLarge,  // beyond a total of N(12,2)
};

struct DayCharge {
    std::optional<HireRefusal> refusal;  // set: no total and no caption
    store::Decimal total;  // to 2 decimals, rounded half away from zero once
    QString caption;  // "(5 Days)", "(First Day plus 4 Days)", "(First Day Only)", "(Fixed Price Only)"
};

// On the 'Total Price' basis the total is the price per day whatever the period, quantity and
// other charges. Otherwise, with other charges (a negative amount counts), they are charged once per
// unit and each day after the start is added only when the end lies at least two days after it;
// without them every day of the period is charged, both ends included. Days are calendar days.
// Both dates are needed and the end may not lie before the start, on either basis.
DayCharge dayCharge(const store::Decimal& perDay, const store::Decimal& quantity, const store::Decimal& otherCharges,
                    const QDate& start, const QDate& end, bool totalPrice);

// What the form says when it refuses to save a line.
QString hireRefusalText(HireRefusal refusal);

}  // namespace invoicing
