// The day charge of a rental invoice line: days, quantity, price per day, other charges and the
// 'Total Price' basis, and the periods it refuses.

#include "invoicing/hirecharge.h"

#include "support/printing.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace {

using invoicing::dayCharge;
using invoicing::HireRefusal;
using store::Decimal;

// Runs dayCharge over a table of periods and prices, checking the refusal first, then the total
// and caption of a charge that goes through. Amounts are written as text and turned into exact
// decimals by money, so a total is compared digit for digit and not within a tolerance. Each case
// expects either a total with its caption or a refusal.
Decimal money(const char* text) { return Decimal::fromString(QString::fromLatin1(text)); }

// 2024 is a leap year, which the case from 27 February to 2 March relies on: 27, 28 and 29
// February and 1 and 2 March make 5 days.
QDate march(int day) { return {2024, 3, day}; }

// A case names a refusal only when it expects one; otherwise the default stands and the charge
// must go through.
struct ChargeCase {
    const char* name;
    const char* perDay;
    const char* quantity;
    const char* otherCharges;
    QDate start, end;
    bool totalPrice;
    const char* total;  // "" when refused
    const char* caption;
    std::optional<HireRefusal> refusal = std::nullopt;
};

TEST(DayCharge, ByTheDayWithOtherChargesForTheFirstDay)
{
    // Both end days count. With other charges the first day costs quantity x other charges and the
    // rest quantity x price per day: 1 to 5 March is 2 x 50.00 + 4 x 2 x 10.00 = 180.00. Over
    // exactly two days the second is free, so the total stays 100.00. Rounding comes last: 1.15 x
    // 0.50 = 0.575 gives 0.58.
    const std::vector<ChargeCase> cases = {
        {"five days", "10.00", "2", "0", march(1), march(5), false, "100.00", "(5 Days)"},
        {"first day plus four", "10.00", "2", "50.00", march(1), march(5), false, "180.00", "(First Day plus 4 Days)"},
        {"first day plus two", "10.00", "2", "50.00", march(1), march(3), false, "140.00", "(First Day plus 2 Days)"},
        {"two days with other charges: the first only", "10.00", "2", "50.00", march(1), march(2), false, "100.00",
         "(First Day Only)"},
        {"two days", "10.00", "2", "0", march(1), march(2), false, "40.00", "(2 Days)"},
        {"one day with other charges", "10.00", "2", "50.00", march(1), march(1), false, "100.00", "(First Day Only)"},
        {"one day", "10.00", "2", "0", march(1), march(1), false, "20.00", "(1 Days)"},
        {"reversed dates are refused", "10.00", "2", "0", march(5), march(1), false, "", "",
         HireRefusal::EndBeforeStart},
        {"reversed dates with other charges are refused", "10.00", "2", "50.00", march(5), march(1), false, "", "",
         HireRefusal::EndBeforeStart},
        {"negative other charges count", "10.00", "2", "-5.00", march(1), march(5), false, "70.00",
         "(First Day plus 4 Days)"},
        {"'Total Price' basis: the price per day alone", "10.00", "2", "50.00", march(1), march(5), true, "10.00",
         "(Fixed Price Only)"},
        {"'Total Price' basis, one day, no quantity", "750.00", "0", "0", march(1), march(1), true, "750.00",
         "(Fixed Price Only)"},
        {"'Total Price' basis, reversed dates are refused", "10.00", "2", "0", march(5), march(1), true, "", "",
         HireRefusal::EndBeforeStart},
        {"over a month end and a leap day", "1.00", "1", "0", QDate(2024, 2, 27), march(2), false, "5.00", "(5 Days)"},
        {"half a cent rounds away from zero, once", "1.15", "0.50", "0", march(1), march(1), false, "0.58", "(1 Days)"},
        {"negative half a cent rounds away from zero", "-1.15", "0.50", "0", march(1), march(1), false, "-0.58",
         "(1 Days)"},
        {"no start date", "10.00", "2", "0", QDate(), march(5), false, "", "", HireRefusal::NoStartDate},
        {"no end date", "10.00", "2", "0", march(1), QDate(), false, "", "", HireRefusal::NoEndDate},
        {"no dates on the 'Total Price' basis", "10.00", "2", "0", QDate(), QDate(), true, "", "",
         HireRefusal::NoStartDate},
        {"the largest total that fits", "999999999.99", "1", "0", march(1), march(1), false, "999999999.99",
         "(1 Days)"},
        {"a total beyond N(12,2)", "999999999.99", "1", "0", march(1), march(2), false, "", "",
         HireRefusal::TotalTooLarge},
        {"a total beyond any decimal", "999999999.99", "9999.99", "0", QDate(1900, 1, 1), QDate(2099, 12, 31), false,
         "", "", HireRefusal::TotalTooLarge},
    };
    for (const ChargeCase& c : cases) {
        SCOPED_TRACE(c.name);
        const invoicing::DayCharge charge =
            dayCharge(money(c.perDay), money(c.quantity), money(c.otherCharges), c.start, c.end, c.totalPrice);
        EXPECT_EQ(charge.refusal, c.refusal);
        // A refused charge is not looked at further, so the empty total and caption of such a case
        // are placeholders that are not compared.
        if (c.refusal)
            continue;
        EXPECT_EQ(charge.total.toString(), c.total);
        EXPECT_EQ(charge.caption, c.caption);
    }
}

}  // namespace
