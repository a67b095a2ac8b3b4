// What a job line still owes a new invoice: sale lines take what was delivered and not invoiced;
// rental lines bill the units that went out from their despatch (or the day after the period
// already invoiced) to their return (or the invoice date while out); nothing is billed twice.

#include "invoicing/takeremaining.h"

#include "support/printing.h"

#include <QStringList>

#include <gtest/gtest.h>

#include <vector>

namespace {

using invoicing::HireHistory;
using invoicing::JobLine;
using invoicing::Movement;
using invoicing::Outstanding;
using invoicing::OwedRefusal;
using invoicing::StagedLine;
using store::Decimal;

// Checks what saleOutstanding and hireOutstanding stage for a job line, using values built in
// memory and no tables. Small builders make the job lines and movements, and the described
// functions turn the result into short texts that the case tables can state directly. Besides the
// staged lines, the tests compare the refusal and the amount by which INVOICED is to rise. For
// both kinds of line a second take is run on the outcome of the first, which must bill nothing
// more.
Decimal number(const char* text) { return Decimal::fromString(QString::fromLatin1(text)); }

// Month comes before day, so day(4, 15) is 15 April; the year is fixed at 2024.
QDate day(int month, int dayOfMonth) { return {2024, month, dayOfMonth}; }

// "qty x start-end total", and " other charges [notes]" when the line carries them.
QString described(const StagedLine& line)
{
    QString text = line.quantity.toString(2) + " x ";
    // Sale lines are staged without dates, and the text says so; a sale line that gained a period
    // would fail the comparison.
    text += line.start.isNull() ? QStringLiteral("no dates")
                                : line.start.toString("dd/MM") + "-" + line.end.toString("dd/MM");
    text += " " + line.total.toString(2);
    // Other charges are printed only when they are not zero, so an expected text without "mob"
    // also states that the line carries none.
    if (!line.otherCharges.isZero())
        text += " mob " + line.otherCharges.toString(2) + " [" + line.otherChargesNotes.trimmed() + "]";
    return text;
}

// A refused take is expected to stage no lines and so gives an empty list, the same as a line with
// nothing owed; the refusal has to be compared separately.
QStringList described(const Outstanding& owed)
{
    QStringList lines;
    for (const StagedLine& line : owed.lines)
        lines << described(line);
    return lines;
}

// The arguments run quantity, delivered, invoiced. With totalPrice set, unitCost is the price of
// the whole line and not of one unit.
JobLine saleLine(const char* quantity, const char* delivered, const char* invoiced, const char* unitCost = "5.00",
                 bool totalPrice = false)
{
    JobLine line;
    line.jobNo = "00000001";
    line.itemType = "ASA";
    line.itemNo = "001";
    line.quantity = number(quantity);
    line.delivered = number(delivered);
    line.invoiced = number(invoiced);
    line.unitCost = number(unitCost);
    line.totalPrice = totalPrice;
    return line;
}

struct SaleCase {
    const char* name;
    JobLine line;
    QStringList expected;
    // The expected rise of INVOICED, which is negative when less was delivered than billed.
    const char* raise;
    std::optional<OwedRefusal> refusal = std::nullopt;
};

TEST(SaleOutstanding, DeliveredAndNotInvoicedUpToTheQuantity)
{
    // The quantity owed is the lesser of quantity and delivered, less what is invoiced: 10
    // ordered, 12 delivered and 4 invoiced gives 10 - 4 = 6, at 5.00 each 30.00. With 4 delivered
    // and 6 invoiced it is -2, a credit of 10.00. A line invoiced up to its quantity stages
    // nothing, but one still short of it stages a line of 0. A 'Total Price' line ignores
    // deliveries and is billed only while nothing of it has been invoiced.
    const std::vector<SaleCase> cases = {
        {"all delivered", saleLine("10", "10", "0"), {"10.00 x no dates 50.00"}, "10"},
        {"part delivered", saleLine("10", "6", "0"), {"6.00 x no dates 30.00"}, "6"},
        {"nothing more delivered since: a line of 0", saleLine("10", "6", "6"), {"0.00 x no dates 0.00"}, "0"},
        {"delivered beyond the quantity: billed up to it", saleLine("10", "12", "0"), {"10.00 x no dates 50.00"}, "10"},
        {"delivered beyond the quantity after a part invoice",
         saleLine("10", "12", "4"),
         {"6.00 x no dates 30.00"},
         "6"},
        {"invoiced in full: passed over", saleLine("10", "12", "10"), {}, "0"},
        {"less delivered than invoiced", saleLine("10", "4", "6"), {"-2.00 x no dates -10.00"}, "-2"},
        {"nothing delivered", saleLine("10", "0", "0"), {"0.00 x no dates 0.00"}, "0"},
        {"'Total Price' line, nothing delivered: billed once in full",
         saleLine("10", "0", "0", "500.00", true),
         {"10.00 x no dates 500.00"},
         "10"},
        {"'Total Price' line once billed: no line of 0 later", saleLine("10", "10", "10", "500.00", true), {}, "0"},
        {"'Total Price' line part-billed by hand carried its whole price",
         saleLine("10", "10", "3", "500.00", true),
         {},
         "0"},
        {"half a cent rounds away from zero", saleLine("1", "0.50", "0", "1.15"), {"0.50 x no dates 0.58"}, "0.50"},
        {"a total beyond N(12,2) is refused",
         saleLine("10", "10", "0", "999999999.99"),
         {},
         "0",
         OwedRefusal::TotalTooLarge},
    };
    for (const SaleCase& c : cases) {
        SCOPED_TRACE(c.name);
        const Outstanding owed = invoicing::saleOutstanding(c.line);
        EXPECT_EQ(owed.refusal, c.refusal);
        EXPECT_EQ(described(owed), c.expected);
        // Checked for refused cases too: a refusal must leave the rise at 0, or INVOICED would
        // move for a line that was not billed.
        EXPECT_EQ(owed.invoicedRaise, number(c.raise));
        for (const StagedLine& line : owed.lines)
            EXPECT_EQ(line.totalPrice, c.line.totalPrice);
    }
}

TEST(SaleOutstanding, ASecondTakeBillsNothingTwice)
{
    // The loop variable is a copy, because the first take's rise is added to it before the second
    // take.
    for (JobLine line : {saleLine("10", "10", "0"), saleLine("10", "6", "0"), saleLine("10", "12", "0"),
                         saleLine("10", "4", "6"), saleLine("10", "0", "0", "500.00", true)}) {
        SCOPED_TRACE(line.delivered.toString().toStdString() + (line.totalPrice ? " fixed" : ""));
        // Stands in for saving the first invoice. With 4 delivered and 6 invoiced the rise is -2,
        // so INVOICED falls to 4 and the credit is not given again.
        line.invoiced += invoicing::saleOutstanding(line).invoicedRaise;
        const Outstanding again = invoicing::saleOutstanding(line);
        Decimal billed;
        // Money is added up and lines are not counted, since a part-delivered line may still stage
        // a line of 0: 6 delivered and now 6 invoiced.
        for (const StagedLine& staged : again.lines)
            billed += staged.total;
        EXPECT_TRUE(billed.isZero());
        EXPECT_TRUE(again.invoicedRaise.isZero());
    }
}

// Two units at 10.00 a day unless a case says otherwise, so each day out costs 20.00. The notes
// for other charges are set even when the charges are zero.
JobLine rentalLine(const char* otherCharges = "0", const char* quantity = "2")
{
    JobLine line;
    line.jobNo = "00000001";
    line.itemType = "BRE";
    line.itemNo = "001";
    line.quantity = number(quantity);
    line.unitCost = number("10.00");
    line.otherCharges = number(otherCharges);
    line.otherChargesNotes = "Mobilisation";
    line.rentNotes = "Weekly";
    return line;
}

// The note number defaults to the first note; a case gives another when it needs a second despatch
// or return.
Movement moved(const QDate& date, const char* quantity, const char* note = "00000001", const char* item = "001")
{
    return {note, item, date, number(quantity)};
}

// The history is written as three lists in order: despatched, returned, and the end dates of the
// periods already invoiced.
struct HireCase {
    const char* name;
    JobLine line;
    HireHistory history;
    QDate invoiceDate;
    QStringList expected;
    std::optional<OwedRefusal> refusal = std::nullopt;
};

std::vector<HireCase> hireCases()
{
    // A null date serves for a movement whose note is missing, an invoice line without an end
    // date, and an invoice with no date.
    const QDate noDate;
    // Returns are matched to the earliest units out. With 2 out on 1 March and 2 on the 5th, then
    // 2 back on the 10th and 1 on the 20th, the lines are 2 x 10 days = 200.00, 1 x 16 days =
    // 160.00 and, for the unit still out on the 31st, 27 days = 270.00. The movements need not be
    // listed by date. Other charges apply only to a hire that starts at its despatch, not to one
    // carried on from an invoiced period.
    return {
        {"out all month", rentalLine(), {{moved(day(3, 1), "2")}, {}, {}}, day(3, 31), {"2.00 x 01/03-31/03 620.00"}},
        {"out all month with other charges",
         rentalLine("50.00"),
         {{moved(day(3, 1), "2")}, {}, {}},
         day(3, 31),
         {"2.00 x 01/03-31/03 700.00 mob 50.00 [Mobilisation]"}},
        {"invoiced the day after despatch: the second day is not charged",
         rentalLine("50.00"),
         {{moved(day(3, 1), "2")}, {}, {}},
         day(3, 2),
         {"2.00 x 01/03-02/03 100.00 mob 50.00 [Mobilisation]"}},
        {"invoiced on the despatch day",
         rentalLine("50.00"),
         {{moved(day(3, 1), "2")}, {}, {}},
         day(3, 1),
         {"2.00 x 01/03-01/03 100.00 mob 50.00 [Mobilisation]"}},
        {"a second invoice starts the day after the first ended, without other charges",
         rentalLine("50.00"),
         {{moved(day(3, 1), "2")}, {}, {day(3, 31)}},
         day(4, 30),
         {"2.00 x 01/04-30/04 600.00"}},
        {"returned after the period invoiced",
         rentalLine(),
         {{moved(day(3, 1), "2")}, {moved(day(4, 15), "2")}, {day(3, 31)}},
         day(4, 30),
         {"2.00 x 01/04-15/04 300.00"}},
        {"a first invoice of one day",
         rentalLine("50.00"),
         {{moved(day(3, 1), "2")}, {}, {day(3, 1)}},
         day(3, 31),
         {"2.00 x 02/03-31/03 600.00"}},
        {"returned before the period already invoiced ended",
         rentalLine(),
         {{moved(day(3, 1), "2")}, {moved(day(3, 20), "2")}, {day(3, 31)}},
         day(4, 30),
         {}},
        {"invoiced before the despatch", rentalLine(), {{moved(day(3, 1), "2")}, {}, {}}, day(2, 28), {}},
        {"returned after the invoice date: to the return",
         rentalLine(),
         {{moved(day(3, 1), "2")}, {moved(day(4, 5), "2")}, {}},
         day(3, 31),
         {"2.00 x 01/03-05/04 720.00"}},
        {"never despatched nor invoiced", rentalLine(), {}, day(3, 31), {}},
        {"invoiced before but never despatched", rentalLine(), {{}, {}, {day(3, 31)}}, day(4, 30), {}},
        {"part despatched: only what went out",
         rentalLine("0", "5"),
         {{moved(day(3, 1), "2")}, {}, {}},
         day(3, 31),
         {"2.00 x 01/03-31/03 620.00"}},
        {"despatched beyond the quantity: what went out",
         rentalLine("0", "1"),
         {{moved(day(3, 1), "2")}, {}, {}},
         day(3, 31),
         {"2.00 x 01/03-31/03 620.00"}},
        {"part returned: the returned units end at their return",
         rentalLine(),
         {{moved(day(3, 1), "3")}, {moved(day(3, 10), "1")}, {}},
         day(3, 31),
         {"1.00 x 01/03-10/03 100.00", "2.00 x 01/03-31/03 620.00"}},
        {"two despatches: each starts its own hire with its other charges",
         rentalLine("50.00"),
         {{moved(day(3, 10), "1", "00000002"), moved(day(3, 1), "2")}, {}, {}},
         day(3, 31),
         {"2.00 x 01/03-31/03 700.00 mob 50.00 [Mobilisation]", "1.00 x 10/03-31/03 260.00 mob 50.00 [Mobilisation]"}},
        {"first out, first back",
         rentalLine(),
         {{moved(day(3, 1), "1"), moved(day(3, 5), "1", "00000002")}, {moved(day(3, 8), "1")}, {}},
         day(3, 31),
         {"1.00 x 01/03-08/03 80.00", "1.00 x 05/03-31/03 270.00"}},
        {"several despatches and returns",
         rentalLine(),
         {{moved(day(3, 1), "2"), moved(day(3, 5), "2", "00000002")},
          {moved(day(3, 20), "1", "00000002"), moved(day(3, 10), "2")},
          {}},
         day(3, 31),
         {"2.00 x 01/03-10/03 200.00", "1.00 x 05/03-20/03 160.00", "1.00 x 05/03-31/03 270.00"}},
        {"units going and coming back together are one line",
         rentalLine(),
         {{moved(day(3, 1), "1"), moved(day(3, 1), "1.50", "00000002")}, {moved(day(3, 10), "2.50")}, {}},
         day(3, 31),
         {"2.50 x 01/03-10/03 250.00"}},
        {"more returned than went out",
         rentalLine(),
         {{moved(day(3, 1), "1")}, {moved(day(3, 10), "3")}, {}},
         day(3, 31),
         {"1.00 x 01/03-10/03 100.00"}},
        {"units sent after the period invoiced start their own hire",
         rentalLine("50.00"),
         {{moved(day(3, 1), "2"), moved(day(4, 10), "1", "00000002")}, {}, {day(3, 31)}},
         day(4, 30),
         {"2.00 x 01/04-30/04 600.00", "1.00 x 10/04-30/04 250.00 mob 50.00 [Mobilisation]"}},
        {"a despatch without its note counts for nothing",
         rentalLine(),
         {{moved(noDate, "5"), moved(day(3, 11), "1", "00000002")}, {}, {}},
         day(3, 31),
         {"1.00 x 11/03-31/03 210.00"}},
        {"a return without its note counts for nothing",
         rentalLine(),
         {{moved(day(3, 1), "2")}, {moved(noDate, "2"), moved(day(3, 10), "1", "00000002")}, {}},
         day(3, 31),
         {"1.00 x 01/03-10/03 100.00", "1.00 x 01/03-31/03 310.00"}},
        {"lines of no quantity move nothing",
         rentalLine(),
         {{moved(day(3, 1), "0"), moved(day(3, 2), "1", "00000002")}, {moved(day(3, 5), "0")}, {}},
         day(3, 31),
         {"1.00 x 02/03-31/03 300.00"}},
        {"the latest period invoiced counts, also from a line made by hand",
         rentalLine(),
         {{moved(day(3, 1), "2")}, {}, {day(3, 15), noDate, day(3, 20)}},
         day(3, 31),
         {"2.00 x 21/03-31/03 220.00"}},
        {"negative other charges count as other charges",
         rentalLine("-5.00"),
         {{moved(day(3, 1), "2")}, {}, {}},
         day(3, 5),
         {"2.00 x 01/03-05/03 70.00 mob -5.00 [Mobilisation]"}},
        {"no invoice date while units are out",
         rentalLine(),
         {{moved(day(3, 1), "2")}, {}, {}},
         noDate,
         {},
         OwedRefusal::NoInvoiceDate},
        {"no invoice date once all came back",
         rentalLine(),
         {{moved(day(3, 1), "2")}, {moved(day(3, 10), "2")}, {}},
         noDate,
         {"2.00 x 01/03-10/03 200.00"}},
        {"a total beyond N(12,2) is refused",
         [] {
             // The price is changed on a copy built in place, as rentalLine takes no price; 2
             // units over 31 days at this price go far past the largest total allowed.
             JobLine line = rentalLine();
             line.unitCost = number("999999999.99");
             return line;
         }(),
         {{moved(day(3, 1), "2")}, {}, {}},
         day(3, 31),
         {},
         OwedRefusal::TotalTooLarge},
    };
}

// Each case compares the refusal as well as the lines, because "nothing owed" and "refused" both
// describe as an empty list.
TEST(HireOutstanding, UnitsOutFromDespatchOrTheDayAfterTheLastPeriodToReturnOrInvoiceDate)
{
    for (const HireCase& c : hireCases()) {
        SCOPED_TRACE(c.name);
        const Outstanding owed = invoicing::hireOutstanding(c.line, c.history, c.invoiceDate);
        EXPECT_EQ(owed.refusal, c.refusal);
        EXPECT_EQ(described(owed), c.expected);
        // Rental billing is tracked by the end dates of invoiced periods, so INVOICED must stay
        // put whatever is billed.
        EXPECT_TRUE(owed.invoicedRaise.isZero());
        for (const StagedLine& line : owed.lines) {
            // Rental lines are charged by the day, so a staged line must not be marked as a whole
            // price.
            EXPECT_FALSE(line.totalPrice);
            // Rent notes go on each staged line, unlike the notes for other charges, which are
            // compared only where a line carries such charges.
            EXPECT_EQ(line.rentNotes, c.line.rentNotes);
        }
    }
}

// Reuses the whole case table, so a case added there is also checked for double billing.
TEST(HireOutstanding, ASecondTakeOnTheSameDayBillsNothingTwice)
{
    // Taken by value because the end dates of the first take are added to the history.
    for (HireCase c : hireCases()) {
        SCOPED_TRACE(c.name);
        // The first take is worked out once, before the loop starts, so adding to the history here
        // does not change the lines being walked.
        for (const StagedLine& line : invoicing::hireOutstanding(c.line, c.history, c.invoiceDate).lines)
            c.history.invoicedUntil << line.end;
        // The latest end date decides. For units returned on 5 April and invoiced on 31 March, the
        // first line already ran to 5 April, so the next period would start on the 6th, after the
        // return, and nothing is left. A case refused the first time stages nothing here either.
        EXPECT_EQ(described(invoicing::hireOutstanding(c.line, c.history, c.invoiceDate)), QStringList());
    }
}

// The job line's own 'Total Price' mark is ignored for rental: 2 units x 31 days x 10.00 = 620.00,
// where a whole price would have been 10.00.
TEST(HireOutstanding, AFixedPriceJobLineIsChargedByTheDay)
{
    JobLine line = rentalLine();
    line.totalPrice = true;
    const Outstanding owed = invoicing::hireOutstanding(line, {{moved(day(3, 1), "2")}, {}, {}}, day(3, 31));
    EXPECT_EQ(described(owed), QStringList{"2.00 x 01/03-31/03 620.00"});
    // The count must hold before first() is called, which needs a list that is not empty.
    ASSERT_EQ(owed.lines.size(), 1);
    // The mark must not be copied from the job line, or the invoice line would show a day charge
    // as a whole price.
    EXPECT_FALSE(owed.lines.first().totalPrice);
}

}  // namespace
