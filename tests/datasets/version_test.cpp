/*
 * Checks how a version text is read as a number and how the text of the next version is written.
 * Two tables of cases drive the parameterised tests, so each row runs and is reported as a test of
 * its own, and a separate test compares versions with one another by value. Only the two functions
 * under test are called, with no state shared between cases.
 */
#include "datasets/version.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct ValueCase {
    const char* name;
    const char* text;
    double value;
};

class VersionValue : public testing::TestWithParam<ValueCase> {};

TEST_P(VersionValue, ReadsTheNumberAtTheStart)
{
    // This comparison allows a few units in the last place, so the expected literal need not match
    // bit for bit.
    EXPECT_DOUBLE_EQ(datasets::versionValue(GetParam().text), GetParam().value);
}

INSTANTIATE_TEST_SUITE_P(Version, VersionValue,
                         testing::Values(ValueCase{"Plain", "1.19", 1.19}, ValueCase{"LeadingBlank", " 1.2", 1.2},
                                         ValueCase{"NotANumber", "abc", 0}, ValueCase{"ExtraZero", "1.190", 1.19},
                                         ValueCase{"TrailingBlanks", "1.19      ", 1.19},
                                         ValueCase{"TrailingText", "1.05b", 1.05}, ValueCase{"NoDecimals", "2", 2},
                                         ValueCase{"PointOnly", "1.", 1}, ValueCase{"Empty", "", 0},
                                         ValueCase{"Blanks", "   ", 0}, ValueCase{"NoLeadingDigit", ".5", 0.5}),
                         [](const testing::TestParamInfo<ValueCase>& info) { return std::string(info.param.name); });

TEST(Version, EqualInValueWhenWrittenDifferently)
{
    // Exact equality here, unlike the table above: both texts must come out as the very same
    // double.
    EXPECT_EQ(datasets::versionValue("1.190"), datasets::versionValue("1.19"));
    EXPECT_GT(datasets::versionValue("1.20"), datasets::versionValue("1.19"));
    EXPECT_LT(datasets::versionValue("1.0"), datasets::versionValue("1.19"));
}

struct NextCase {
    const char* name;
    const char* version;
    const char* next;
};

class NextVersion : public testing::TestWithParam<NextCase> {};

// The result keeps two decimals and loses the padding: 1.09 gives "1.10", not "1.1", and "1.12"
// with trailing blanks gives "1.13" without them.
TEST_P(NextVersion, AddsOneHundredth)
{
    EXPECT_EQ(datasets::nextVersion(GetParam().version).toStdString(), GetParam().next);
}

INSTANTIATE_TEST_SUITE_P(Version, NextVersion,
                         testing::Values(NextCase{"First", "1.00", "1.01"}, NextCase{"IntoTens", "1.09", "1.10"},
                                         NextCase{"Last", "1.18", "1.19"},
                                         NextCase{"PaddedText", "1.12      ", "1.13"}),
                         [](const testing::TestParamInfo<NextCase>& info) { return std::string(info.param.name); });

}  // namespace
