// The invoice totals rule: net and VAT by band from the lines, rounded once.

#include "invoicing/invoicetotals.h"

#include <gtest/gtest.h>

using store::Decimal;

namespace {

// Figures are written as text because a double literal cannot hold an amount such as 0.05 exactly,
// and the rounding cases turn on the exact half.
Decimal d(const char* text) { return Decimal::fromString(QString::fromLatin1(text)); }

TEST(InvoiceTotals, FromTheLines)
{
    // A line is its cost, its band code and its rate; the last column counts the bands expected.
    // Lines share a band when both code and rate agree: the two 20% lines give 20.00 x 20% = 4.00
    // in one band, while code 1 at 17.5 and at 20 gives 1.75 + 2.00 = 3.75 in two.
    const struct {
        const char* name;
        QList<invoicing::InvoiceLine> lines;
        const char* net;
        const char* vat;
        const char* total;
        int bands;
    } cases[] = {
        {"no lines", {}, "0.00", "0.00", "0.00", 0},
        {"one line", {{d("100.00"), "1", d("20.00")}}, "100.00", "20.00", "120.00", 1},
        // 3 x 0.05 x 17.5% is 0.02625 in all: rounded once, not per line (0.01 each).
        {"VAT rounded once",
         {{d("0.05"), "1", d("17.50")}, {d("0.05"), "1", d("17.50")}, {d("0.05"), "1", d("17.50")}},
         "0.15",
         "0.03",
         "0.18",
         1},
        // Halves away from zero: 0.10 x 5% = 0.005 -> 0.01; a credit -0.005 -> -0.01.
        {"half up", {{d("0.10"), "2", d("5.00")}}, "0.10", "0.01", "0.11", 1},
        {"half of a credit", {{d("-0.10"), "2", d("5.00")}}, "-0.10", "-0.01", "-0.11", 1},
        {"each line its own rate",
         {{d("10.00"), "1", d("20.00")}, {d("10.00"), "0", d("0.00")}, {d("10.00"), "1", d("20.00")}},
         "30.00",
         "4.00",
         "34.00",
         2},
        {"a band at two rates is two bands",
         {{d("10.00"), "1", d("17.50")}, {d("10.00"), "1", d("20.00")}},
         "20.00",
         "3.75",
         "23.75",
         2},
    };
    for (const auto& c : cases) {
        // Names the case in a failure, which the shared line numbers of the loop could not.
        SCOPED_TRACE(c.name);
        const invoicing::InvoiceTotals totals = invoicing::invoiceTotals(c.lines);
        EXPECT_EQ(totals.net.toString(2), c.net);
        EXPECT_EQ(totals.vat.toString(2), c.vat);
        EXPECT_EQ(totals.total.toString(2), c.total);
        EXPECT_EQ(totals.bands.size(), c.bands);
    }
}

}  // namespace
