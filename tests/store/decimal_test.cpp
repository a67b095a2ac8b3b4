/*
 * Checks decimal arithmetic, parsing, comparison and overflow on exact values. Most results come
 * from a table of cases, each computing a Decimal and comparing its text, so the number of
 * decimals counts as well as the value. The remaining tests look at refused text, ordering between
 * different scales and the failure raised when a result does not fit.
 */
#include "store/decimal.h"
#include "store/failure.h"

#include <gtest/gtest.h>

#include <functional>

using store::Decimal;

namespace {

Decimal d(const char* text) { return Decimal::fromString(QString::fromLatin1(text)); }

struct Case {
    const char* name;
    // Kept as a function so the arithmetic runs inside its own test, and a failure there is
    // reported under that case's name.
    std::function<Decimal()> compute;
    const char* expected;  // as toString() shows it
};

class DecimalCase : public ::testing::TestWithParam<Case> {};

// Comparing text is stricter than comparing values: 3.0 and 3 are equal as Decimals but differ
// here.
TEST_P(DecimalCase, Computes) { EXPECT_EQ(GetParam().compute().toString(), QString::fromLatin1(GetParam().expected)); }

// A product adds the scales of its factors, so 1.15 * 0.50 is 0.5750 until rounded. Halves move
// away from zero: -1 / 8 is -0.125 and gives -0.13. The name of a case becomes part of the test's
// name, so it must be unique and hold no blanks or punctuation.
INSTANTIATE_TEST_SUITE_P(
    Arithmetic, DecimalCase,
    ::testing::Values(
        Case{"ProductKeepsBothScales", [] { return d("1.15") * d("0.50"); }, "0.5750"},
        Case{"ProductHalfRoundsUp", [] { return (d("1.15") * d("0.50")).rounded(2); }, "0.58"},
        Case{"NegativeHalfRoundsAwayFromZero", [] { return d("-2.5").rounded(0); }, "-3"},
        Case{"PositiveHalfRoundsAwayFromZero", [] { return d("2.5").rounded(0); }, "3"},
        Case{"TextHalfThatDoubleGetsWrong", [] { return d("2.675").rounded(2); }, "2.68"},
        Case{"SmallestHalf", [] { return d("0.005").rounded(2); }, "0.01"},
        Case{"SmallestNegativeHalf", [] { return d("-0.005").rounded(2); }, "-0.01"},
        Case{"BelowHalfRoundsDown", [] { return d("1.0049999").rounded(2); }, "1.00"},
        Case{"RoundingUpCarries", [] { return d("9.995").rounded(2); }, "10.00"},
        Case{"RoundingAddsDecimals", [] { return d("3").rounded(2); }, "3.00"},
        Case{"SumAlignsScales", [] { return d("0.1") + d("0.25"); }, "0.35"},
        Case{"DifferenceGoesNegative", [] { return d("1.50") - d("2"); }, "-0.50"},
        Case{"ProductOfNegatives", [] { return d("-1.5") * d("-2"); }, "3.0"},
        Case{"ThirdRoundsDown", [] { return Decimal(1).divided(Decimal(3), 2); }, "0.33"},
        Case{"TwoThirdsRoundsUp", [] { return Decimal(2).divided(Decimal(3), 2); }, "0.67"},
        Case{"NegativeEighthHalfAway", [] { return d("-1").divided(d("8"), 2); }, "-0.13"},
        Case{"DivisionByFraction", [] { return d("1.00").divided(d("0.125"), 0); }, "8"},
        Case{"DivisionToFewerDecimals", [] { return d("12.345").divided(d("10"), 1); }, "1.2"},
        Case{"TinyQuotientRoundsToZero", [] { return d("0.001").divided(d("1000000"), 2); }, "0.00"},
        Case{"StoredDoubleReadsBackExactly", [] { return Decimal::fromDouble(0.58, 2); }, "0.58"},
        Case{"StoredNegativeDoubleReadsBack", [] { return Decimal::fromDouble(-1234567.89, 2); }, "-1234567.89"},
        Case{"ParsesBlanksAndSign", [] { return d("  +7.50 "); }, "7.50"},
        Case{"ParsesLeadingPoint", [] { return d("-.5"); }, "-0.5"},
        Case{"FixedDecimalsText", [] { return Decimal::fromString(QStringLiteral("0.575")).rounded(2); }, "0.58"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Decimal, RefusesWhatIsNotANumber)
{
    // Blanks around a number are accepted elsewhere, but one inside it, as in "1 000", is not.
    for (const char* text : {"", "abc", "1.2.3", "--1", "1e5", "1 000"})
        EXPECT_FALSE(Decimal::parse(QString::fromLatin1(text))) << text;
}

TEST(Decimal, ComparesByValueAcrossScales)
{
    EXPECT_EQ(d("1.5"), d("1.500"));
    EXPECT_LT(d("-1.5"), d("-1.2"));
    EXPECT_LT(d("-0.5"), d("0.3"));
    EXPECT_GT(d("2"), d("1.999"));
    // The left side has 17 digits, and two more decimals would make it 19.
    EXPECT_GT(d("99999999999999999"), d("0.01"));  // bringing both to two decimals would overflow
    EXPECT_LT(d("-99999999999999999"), d("-9999999999999999.99"));
}

TEST(Decimal, OverflowIsAFailure)
{
    // True for a NumericOverflow failure alone; a step that succeeds or fails with another number
    // gives false.
    auto overflows = [](const std::function<void()>& step) {
        try {
            step();
        } catch (const tarvik::Failure& failure) {
            return failure.number() == tarvik::errors::NumericOverflow;
        }
        return false;
    };
    EXPECT_TRUE(overflows([] { d("999999999999") * d("9999999"); }));
    // The sum is 1 followed by 18 zeros, one digit longer than the first operand.
    EXPECT_TRUE(overflows([] { d("999999999999999999") + d("1"); }));
    // Division by zero is reported as an overflow, with no error number of its own.
    EXPECT_TRUE(overflows([] { Decimal(1).divided(Decimal(0), 2); }));
    EXPECT_TRUE(overflows([] { Decimal::fromDouble(1e300, 2); }));
}

}  // namespace
