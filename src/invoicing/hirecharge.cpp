/*
 * Works out the cost of a hire period, or the reason it cannot be charged, without keeping any
 * state. dayCharge() checks the dates, chooses one of three ways to charge, rounds the sum and
 * tests it against the stored field's size; hireRefusalText() puts a refusal into words.
 */
#include "invoicing/hirecharge.h"

#include "store/failure.h"
#include "store/layout.h"
#include "store/value.h"

namespace invoicing {

namespace {

// Twelve characters with the point and two decimals, so the largest total is 999999999.99.
const store::Field totalField{QStringLiteral("TOTALCOST"), store::FieldType::Numeric, 12, 2};

DayCharge refused(HireRefusal refusal)
{
    DayCharge charge;
    charge.refusal = refusal;
    return charge;
}

}  // namespace

DayCharge dayCharge(const store::Decimal& perDay, const store::Decimal& quantity, const store::Decimal& otherCharges,
                    const QDate& start, const QDate& end, bool totalPrice)
{
    if (start.isNull())
        return refused(HireRefusal::NoStartDate);
    if (end.isNull())
        return refused(HireRefusal::NoEndDate);
    if (end < start)
        return refused(HireRefusal::EndBeforeStart);
    // Days after the start: from 1 to 5 March this is 4, while the period covers 5 days.
    const std::int64_t after = start.daysTo(end);
    DayCharge charge;
    store::Decimal total;
    try {
        if (totalPrice) {
            total = perDay;
            charge.caption = QStringLiteral("(Fixed Price Only)");
        } else if (!otherCharges.isZero()) {
            // From 1 to 5 March, at 10 a day for 2 units with other charges of 15: 15 * 2 = 30,
            // plus 4 * 10 * 2 = 80, makes 110.
            total = otherCharges * quantity;
            // A period of two days is charged as its first day alone.
            if (after > 1) {
                total += store::Decimal(after) * perDay * quantity;
                charge.caption = QStringLiteral("(First Day plus %1 Days)").arg(after);
            } else {
                charge.caption = QStringLiteral("(First Day Only)");
            }
        } else {
            // The same hire without other charges costs 5 * 10 * 2 = 100.
            total = store::Decimal(after + 1) * perDay * quantity;
            charge.caption = QStringLiteral("(%1 Days)").arg(after + 1);
        }
        total = total.rounded(2);
    } catch (const tarvik::Failure&) {
        // beyond any decimal: beyond the field too
        return refused(HireRefusal::TotalTooLarge);
    }
    // Tested after rounding, which can push a total over the limit: 999999999.995 becomes
    // 1000000000.00 and is refused.
    if (!store::fits(totalField, total))
        return refused(HireRefusal::TotalTooLarge);
    charge.total = total;
    return charge;
}

QString hireRefusalText(HireRefusal refusal)
{
    switch (refusal) {
    case HireRefusal::NoStartDate:
        return QStringLiteral("You must complete the Start Date.");
    case HireRefusal::NoEndDate:
        return QStringLiteral("You must complete the End Date.");
    case HireRefusal::EndBeforeStart:
        return QStringLiteral("The End Date must not be before the Start Date.");
    case HireRefusal::TotalTooLarge:
        break;
    }
    return QStringLiteral("The Total Cost would be above 999999999.99 - nothing was saved");
}

}  // namespace invoicing
