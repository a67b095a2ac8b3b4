/*
 * Checks the getters and setters of the TVKPM parameter table and the look-ups that go through
 * jobs, currencies and customers. The functions under test are given no table: they work on the
 * ones the test has opened through OpenTables, which store::tables() also hands out, so a filter,
 * an order or a current row set by a test reaches them. Most checks are lists of named cases, each
 * pairing a call with its expected result, run by a loop. Together they fix what a miss returns,
 * what a setter writes, and where the caller stands in a table after a look-up.
 */
#include "common/lookups.h"
#include "common/params.h"

#include "tables.h"

#include "printing.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {

using lookuptest::OpenTables;
using lookuptest::padded;
using lookuptest::Place;
using lookuptest::placeOf;
using store::Decimal;

// A row is identified by designator and code together, and a field left out of a row reads as its
// blank, zero or false. googletest builds a new fixture for each test, so SetUp fills the table
// again before each one.
class Parameters : public testing::Test {
protected:
    void SetUp() override
    {
        // Codes are two characters wide and keep their trailing blank, so the cases ask for "1 "
        // and not "1". The short-key case expects Standard, which needs code "1 " to come before
        // "2 " among the "V" rows.
        store::Table& pm = tables.open(
            "TVKPM",
            {
                {{"DESIGNATOR", "0"}, {"CODE", "SV"}, {"DESCRIP", "Year end"}, {"FLAG", true}, {"PARAMTEXT1", "09"}},
                {{"DESIGNATOR", "V"},
                 {"CODE", "1 "},
                 {"DESCRIP", "Standard"},
                 {"MAPPEDTO", "T1"},
                 {"PARAMCURR1", Decimal::fromUnits(2000, 2)}},
                {{"DESIGNATOR", "V"}, {"CODE", "2 "}, {"DESCRIP", "Reduced"}, {"PARAMCURR1", Decimal(5)}},
                {{"DESIGNATOR", "N"}, {"CODE", "01"}, {"PARAMTEXT1", "4000"}},
                {{"DESIGNATOR", "N"}, {"CODE", "02"}, {"PARAMTEXT1", "4100"}},
                {{"DESIGNATOR", "C"}, {"CODE", "MP"}, {"DESCRIP", "Magnetic particle"}, {"FLAG", true}},
            });
        // A deleted row is invisible: its key is as good as missing.
        pm.append({{"DESIGNATOR", "C"}, {"CODE", "UT"}, {"DESCRIP", "Ultrasonic"}, {"FLAG", true}});
        // append leaves the new row current, so this deletes UT, the seventh record. With another
        // move in between it would delete a different row.
        pm.remove();
        // Puts the table back on a live row, so that tests do not start on the deleted one.
        pm.go(1);
    }

    OpenTables tables;
};

struct TextGetterCase {
    const char* name;
    // A plain function pointer: only getters taking exactly designator and code fit here.
    // GETPARAMCURR1BYREF, with its third argument for the default, is checked separately.
    QString (*getter)(const QString&, const QString&);
    QString designator;
    QString code;
    // Compared exactly, trailing blanks included. "Magnetic particle" has 17 characters, so the
    // 30-wide description comes back with 13 blanks behind it.
    QString expected;
};

// What a miss returns depends on the field: 30 blanks for the description, 2 blanks for the
// mapping, but an empty string for PARAMTEXT1. A caller that tests for a miss has to allow for
// this, as a blank description is not an empty string.
TEST_F(Parameters, TextGettersGiveTheFieldOrItsBlank)
{
    // An incomplete key is not a miss. Designator "V" with an empty code matches any row whose key
    // begins with "V", and the first of them is "V" with "1 ", hence Standard.
    const std::vector<TextGetterCase> cases = {
        {"description found", GETDESCBYREF, "C", "MP", padded("Magnetic particle", 30)},
        {"description missing: 30 blanks", GETDESCBYREF, "C", "XX", QString(30, u' ')},
        {"description of a deleted row: 30 blanks", GETDESCBYREF, "C", "UT", QString(30, u' ')},
        {"a shorter key finds the first row beginning with it", GETDESCBYREF, "V", "", padded("Standard", 30)},
        {"mapping found", GETMAPBYREF, "V", "1 ", "T1"},
        {"mapping missing: 2 blanks", GETMAPBYREF, "V", "9 ", "  "},
        {"text found", GETPARAMTEXT1BYREF, "N", "02", "4100"},
        {"text missing: empty", GETPARAMTEXT1BYREF, "N", "99", ""},
    };
    for (const TextGetterCase& c : cases)
        EXPECT_EQ(c.getter(c.designator, c.code), c.expected) << c.name;
}

// A missing row and a row whose flag is off both give false, so the flag getter cannot tell a
// caller whether the row exists. The amount getter can, through a default that no row holds.
TEST_F(Parameters, FlagAndAmountGetters)
{
    EXPECT_TRUE(GETFLAGBYREF("C", "MP"));
    EXPECT_FALSE(GETFLAGBYREF("C", "XX"));
    EXPECT_FALSE(GETFLAGBYREF("C", "UT")) << "deleted row";
    // 2000 units with 2 decimals is 20.00, the amount stored for the "1 " row.
    EXPECT_EQ(GETPARAMCURR1BYREF("V", "1 ", 0), Decimal::fromUnits(2000, 2));
    EXPECT_EQ(GETPARAMCURR1BYREF("V", "9 ", 0), Decimal(0));
    EXPECT_EQ(GETPARAMCURR1BYREF("V", "9 ", 7), Decimal(7)) << "the default only on a miss";
    // The "0", "SV" row exists but was given no PARAMCURR1, so the field holds zero. Getting 0 and
    // not 7 shows that the default hangs on the row being absent, not on the amount being zero.
    EXPECT_EQ(GETPARAMCURR1BYREF("0", "SV", 7), Decimal(0)) << "a row found gives its own zero";
}

// Look-ups respect a filter the caller has set on the table and do not lift it for the search. A
// row the filter hides is treated like a missing one.
TEST_F(Parameters, FilterOfTheCallerHidesRows)
{
    // The VAT-band form shows TVKPM filtered to designator "V".
    store::tables().get("TVKPM").setFilter([](const store::Row& row) { return row.text("DESIGNATOR") == "V"; });
    EXPECT_EQ(GETDESCBYREF("V", "2 "), padded("Reduced", 30));
    // This row is in the table and is found when no filter is set, so the 30 blanks come from the
    // filter alone.
    EXPECT_EQ(GETDESCBYREF("C", "MP"), QString(30, u' '));
}

// A plain copy of the five fields the setter tests compare. A further field has to be added in
// PrintTo and visibleRows as well, or it would be missing from failure messages or keep its
// initial value.
struct ParameterRow {
    QString designator, code, descrip, text;
    bool flag = false;
    // Comparing two vectors with EXPECT_EQ relies on this operator; being defaulted, it takes in
    // each member.
    friend bool operator==(const ParameterRow&, const ParameterRow&) = default;
};

// googletest finds this by argument-dependent look-up, so it has to stay in the namespace of
// ParameterRow. A row prints as, for example, [C|EX|Explosion proof||F], where the empty part is
// the text.
void PrintTo(const ParameterRow& row, std::ostream* out)
{
    *out << "[" << row.designator.toStdString() << "|" << row.code.toStdString() << "|" << row.descrip.toStdString()
         << "|" << row.text.toStdString() << "|" << (row.flag ? "T" : "F") << "]";
}

// Reads TVKPM as a caller would see it, without deleted rows. It switches the table to record
// order and does not switch back, so a test that cares about order or place must check that before
// calling it.
std::vector<ParameterRow> visibleRows()
{
    std::vector<ParameterRow> rows;
    store::Table& pm = store::tables().get("TVKPM");
    pm.setOrder({});
    pm.forEach([&](const store::Row& row) {
        // Only the description is trimmed, which lets the expected rows leave out its padding to
        // 30. The text is taken as it is, because one case checks that its leading and trailing
        // blanks survive.
        rows.push_back({row.text("DESIGNATOR"), row.text("CODE"), row.text("DESCRIP").trimmed(), row.text("PARAMTEXT1"),
                        row.logical("FLAG")});
        // Returning true carries the walk on to the next row.
        return true;
    });
    return rows;
}

struct SetterCase {
    const char* name;
    // Holding the calls in a function delays them until the loop has opened the case's own table;
    // while the list is being built there is no table to write to.
    std::function<void()> set;
    std::vector<ParameterRow> expected;  // the visible rows in record order
};

// A setter changes the row with the given key, or adds one if there is none, and writes only its
// own field besides the key. Whole tables are compared, so a second row or a change to a
// neighbouring field fails the case.
TEST(ParameterSetters, UpsertOneField)
{
    // The row each case starts with, as visibleRows reports it: text and flag are not set when the
    // table is opened and so read as empty and false.
    const ParameterRow existing{"1", "QT", "3", "", false};
    const std::vector<SetterCase> cases = {
        {"missing key: one row with designator, code and description only",
         [] { SETDESCBYREF("C", "EX", "Explosion proof"); },
         {existing, {"C", "EX", "Explosion proof", "", false}}},
        {"second call with the same key changes that row",
         [] {
             // The first call adds the row and the second has to find it again. If it did not, two
             // "EX" rows would be visible instead of one.
             SETDESCBYREF("C", "EX", "Explosion proof");
             SETDESCBYREF("C", "EX", "Ex-proof");
         },
         {existing, {"C", "EX", "Ex-proof", "", false}}},
        {"description longer than 30 is cut",
         [] { SETDESCBYREF("1", "QT", "Copies of the quotation to print out"); },
         {{"1", "QT", "Copies of the quotation to pri", "", false}}},
        {"text of blanks, tabs and line breaks is the empty memo",
         [] { SETPARAMTEXT1BYREF("1", "QT", "  \r\n\t \r\n"); },
         {existing}},
        {"other text kept as given",
         [] { SETPARAMTEXT1BYREF("1", "QT", "  two\r\nlines "); },
         {{"1", "QT", "3", "  two\r\nlines ", false}}},
        {"flag on an existing row leaves the description",
         [] { SETFLAGBYREF("1", "QT", true); },
         {{"1", "QT", "3", "", true}}},
        {"flag on a missing key", [] { SETFLAGBYREF("0", "AS", true); }, {existing, {"0", "AS", "", "", true}}},
    };
    for (const SetterCase& c : cases) {
        // Opened afresh for each case, so a row added by one setter is not there for the next. It
        // must stay in scope until visibleRows has read the result.
        OpenTables tables;
        tables.open("TVKPM", {{{"DESIGNATOR", "1"}, {"CODE", "QT"}, {"DESCRIP", "3"}}});
        c.set();
        EXPECT_EQ(visibleRows(), c.expected) << c.name;
    }
}

// A setter does not bring a deleted row back to life. It treats the key as missing and appends a
// row, so the same key can stand in the table twice, once deleted and once live.
TEST(ParameterSetters, DeletedRowOfTheKeyGetsANewRowBesideIt)
{
    OpenTables tables;
    store::Table& pm = tables.open("TVKPM", {{{"DESIGNATOR", "C"}, {"CODE", "MP"}, {"DESCRIP", "Old"}}});
    pm.remove();
    SETDESCBYREF("C", "MP", "New");
    // recordCount includes the deleted row, which is why it gives 2 while visibleRows gives 1.
    EXPECT_EQ(pm.recordCount(), 2);
    EXPECT_EQ(visibleRows(), (std::vector<ParameterRow>{{"C", "MP", "New", "", false}}));
}

// Starts from a table without rows, so the values read below are those of a freshly added record.
// The mapping of a new row is two blanks, not an empty string, whereas the text is empty.
TEST(ParameterSetters, NewRowAddedWithNoOtherFieldWritten)
{
    OpenTables tables;
    store::Table& pm = tables.open("TVKPM");
    SETDESCBYREF("C", "EX", "Explosion proof");
    // Moves onto the only row, since the reads below take their values from the current one.
    pm.top();
    EXPECT_EQ(pm.text("MAPPEDTO"), "  ");
    EXPECT_EQ(pm.number("PARAMCURR1"), Decimal(0));
    EXPECT_EQ(pm.text("PARAMTEXT1"), "");
    EXPECT_FALSE(pm.logical("DEFAULT"));
}

// --- look-ups by reference ---------------------------------------------------------------------

class References : public testing::Test {
protected:
    void SetUp() override
    {
        // The place tests further down name rows by record number, for instance record 4 for "N"
        // with "02" here and record 2 for GBP. Add new rows at the end, and adjust the expected
        // end-of-file numbers when the row count changes.
        tables.open("TVKPM", {
                                 {{"DESIGNATOR", "V"}, {"CODE", "1 "}, {"MAPPEDTO", "T1"}},
                                 {{"DESIGNATOR", "V"}, {"CODE", "2 "}, {"MAPPEDTO", "  "}},
                                 {{"DESIGNATOR", "N"}, {"CODE", "01"}, {"PARAMTEXT1", "4000 Sales"}},
                                 {{"DESIGNATOR", "N"}, {"CODE", "02"}, {"PARAMTEXT1", "4100 Hire"}},
                             });
        tables.open("TVKJOBS", {
                                   {{"CODE", "00000001"}, {"CUSTOMER", "ACME"}},
                                   {{"CODE", "00000002"}, {"CUSTOMER", "BRUNEL"}},
                               });
        // Jobs 1 to 4 have sale lines only, rental lines only, both, and two sale lines. Job 3 has
        // no row in TVKJOBS; its type comes from these lines.
        store::Table& lines =
            tables.open("TVKJSDT", {
                                       {{"JOBNO", "00000001"}, {"ITEMTYPE", "ASA"}, {"ITEMNO", "001"}},
                                       {{"JOBNO", "00000002"}, {"ITEMTYPE", "BRE"}, {"ITEMNO", "001"}},
                                       {{"JOBNO", "00000003"}, {"ITEMTYPE", "ASA"}, {"ITEMNO", "001"}},
                                       {{"JOBNO", "00000003"}, {"ITEMTYPE", "BRE"}, {"ITEMNO", "001"}},
                                       {{"JOBNO", "00000004"}, {"ITEMTYPE", "ASA"}, {"ITEMNO", "001"}},
                                       {{"JOBNO", "00000004"}, {"ITEMTYPE", "ASA"}, {"ITEMNO", "002"}},
                                   });
        // Job 4's only rental line has been deleted.
        lines.append({{"JOBNO", "00000004"}, {"ITEMTYPE", "BRE"}, {"ITEMNO", "001"}});
        // Deletes the line just appended, which is the current one. If it still counted, job 4
        // would come out as "MIX" instead of "ASA".
        lines.remove();
        // Codes left out are 0. USD has its only code in the second field, so a symbol cannot be
        // read from the first field alone.
        tables.open("TVKCURR", {
                                   {{"CODE", "USD"}, {"CHARCODE2", 36}},
                                   {{"CODE", "GBP"}, {"CHARCODE1", 163}},
                                   {{"CODE", "EUR"}, {"CHARCODE1", 128}},
                                   {{"CODE", "USX"}, {"CHARCODE1", 85}, {"CHARCODE2", 83}, {"CHARCODE3", 36}},
                                   {{"CODE", "GAP"}, {"CHARCODE1", 85}, {"CHARCODE3", 83}},
                                   {{"CODE", "BIG"}, {"CHARCODE1", 300}, {"CHARCODE2", 36}},
                                   {{"CODE", "NIL"}},
                               });
        // ZETA comes first in record order, but ALPHA is the first customer with SELF in code
        // order. ZETA and ACME have their two nominal codes the opposite way round, so reading the
        // wrong field gives a visibly wrong text.
        tables.open("TVKCUST", {
                                   {{"CODE", "ZETA"}, {"SELF", true}, {"SALENOM", "01"}, {"RENTNOM", "02"}},
                                   {{"CODE", "ACME"}, {"SALENOM", "02"}, {"RENTNOM", "01"}},
                                   {{"CODE", "ALPHA"}, {"SELF", true}},
                               });
    }

    OpenTables tables;
};

struct ReferenceCase {
    const char* name;
    // Wraps the whole call with its arguments, because these look-ups differ in how many they
    // take.
    std::function<QString()> call;
    QString expected;
};

TEST_F(References, JobsCurrenciesNominalsAndBands)
{
    // The nominal cases take two steps: ACME with "ASA" reads SALENOM "02", and the parameter row
    // "N" with "02" gives "4100 Hire"; with "BRE" it reads RENTNOM "01" and gives "4000 Sales".
    // Symbols are built code by code: BIG has 300, which is skipped, then 36, which leaves "$".
    const std::vector<ReferenceCase> cases = {
        {"customer of a job", [] { return GETCUSTOMERBYJOBNO("00000002"); }, padded("BRUNEL", 8)},
        {"customer of a missing job: 8 blanks", [] { return GETCUSTOMERBYJOBNO("00000009"); }, QString(8, u' ')},
        {"job with sale lines only", [] { return GETJOBTYPE("00000001"); }, "ASA"},
        {"job with rental lines only", [] { return GETJOBTYPE("00000002"); }, "BRE"},
        {"job with both", [] { return GETJOBTYPE("00000003"); }, "MIX"},
        {"job whose only rental line is deleted", [] { return GETJOBTYPE("00000004"); }, "ASA"},
        {"job without lines", [] { return GETJOBTYPE("00000009"); }, "NON"},
        {"blank job number", [] { return GETJOBTYPE("        "); }, "NON"},
        {"codes 0, 36, 0, 0", [] { return GETCURRSYMBOLBYREF("USD"); }, "$"},
        {"163 is the pound", [] { return GETCURRSYMBOLBYREF("GBP"); }, "£"},
        {"128 is the euro (Windows-1252)", [] { return GETCURRSYMBOLBYREF("EUR"); }, "€"},
        {"three codes in order", [] { return GETCURRSYMBOLBYREF("USX"); }, "US$"},
        {"a 0 between codes adds nothing", [] { return GETCURRSYMBOLBYREF("GAP"); }, "US"},
        {"a code above 255 adds nothing", [] { return GETCURRSYMBOLBYREF("BIG"); }, "$"},
        {"all codes 0", [] { return GETCURRSYMBOLBYREF("NIL"); }, ""},
        {"currency not in the table", [] { return GETCURRSYMBOLBYREF("XYZ"); }, ""},
        {"sale nominal by default", [] { return GETNOMINALCODEBYREF(padded("ZETA", 8)); }, "4000 Sales"},
        {"\"ASA\" follows SALENOM", [] { return GETNOMINALCODEBYREF(padded("ACME", 8), "ASA"); }, "4100 Hire"},
        {"\"BRE\" follows RENTNOM", [] { return GETNOMINALCODEBYREF(padded("ACME", 8), "BRE"); }, "4000 Sales"},
        {"customer not in the table, no blank \"N\" row", [] { return GETNOMINALCODEBYREF(padded("NOBODY", 8)); }, ""},
        {"code not 8 long counts as not found", [] { return GETNOMINALCODEBYREF("ACME"); }, ""},
        {"band with its mapping", [] { return FIXTAXCDBYBAND("1 "); }, "T1"},
        {"band with a blank mapping is itself", [] { return FIXTAXCDBYBAND("2 "); }, "2 "},
        {"band without a row is itself", [] { return FIXTAXCDBYBAND("7 "); }, "7 "},
    };
    for (const ReferenceCase& c : cases)
        EXPECT_EQ(c.call(), c.expected) << c.name;
}

// A customer that is not found does not end the look-up: it goes on with a blank nominal code. The
// result is empty only as long as no "N" row with a blank code exists, and this test adds one.
TEST_F(References, CustomerNotFoundFindsTheBlankNominalRow)
{
    store::tables().get("TVKPM").append({{"DESIGNATOR", "N"}, {"CODE", "  "}, {"PARAMTEXT1", "9999 Suspense"}});
    EXPECT_EQ(GETNOMINALCODEBYREF(padded("NOBODY", 8)), "9999 Suspense");
    EXPECT_EQ(GETNOMINALCODEBYREF("SHORT", "BRE"), "9999 Suspense");
}

// The function neither sets an order nor lifts a filter of its own, so the answer changes with how
// the caller has left TVKCUST. With several SELF rows the first visible one wins.
TEST_F(References, SelfCustomerIsTheFirstInTheCurrentOrder)
{
    store::Table& customers = store::tables().get("TVKCUST");
    customers.setOrder({});
    EXPECT_EQ(GETSELFCUSTOMER(), padded("ZETA", 8)) << "record order";
    customers.setOrder("TVKCUST1");
    EXPECT_EQ(GETSELFCUSTOMER(), padded("ALPHA", 8)) << "code order";

    // In code order ACME now comes first, but it has no SELF flag, so the search goes on to ZETA.
    customers.setFilter([](const store::Row& row) { return row.text("CODE") != padded("ALPHA", 8); });
    EXPECT_EQ(GETSELFCUSTOMER(), padded("ZETA", 8)) << "filtered out";
    // Brings ALPHA back into view, so that the walk below can clear its flag too.
    customers.setFilter({});

    customers.forEach([&](const store::Row&) {
        // put writes to the table's current row, which forEach moves along with the walk.
        customers.put("SELF", false);
        return true;
    });
    // With no flagged row left the function falls back on a fixed code, already padded to eight
    // characters.
    EXPECT_EQ(GETSELFCUSTOMER(), "WEMBA   ") << "none";
}

// The caller's place before a look-up, and where it is expected afterwards.
struct RuleCase {
    const char* name;
    // The table whose place is checked, which need not be the one the call is mainly about:
    // GETNOMINALCODEBYREF is tested once for TVKCUST and once for TVKPM, as it searches both.
    QString table;
    QString callerOrder;
    std::int64_t callerRecord;  // 0: the caller had left the table at end of file
    std::function<void()> call;
    std::int64_t expectedRecord;  // for a caller at end of file: the row the look-up ended on
};

// A caller standing on a row gets back both order and row. A caller at end of file gets the order
// back, but the table stays where the look-up ended, so code that still expects end of file after
// a successful look-up would be wrong.
TEST_F(References, LookUpRulePutsThePlaceBack)
{
    // End of file counts as the record after the last: 5 for the four TVKPM rows. The two expected
    // 5s therefore differ: after the missed getter it is end of file, after the adding setter it
    // is the new fifth row.
    const std::vector<RuleCase> cases = {
        {"parameter getter, record order", "TVKPM", "", 2, [] { GETDESCBYREF("N", "02"); }, 2},
        {"parameter getter, caller at end of file: on the row found", "TVKPM", "", 0, [] { GETDESCBYREF("N", "02"); },
         4},
        {"parameter getter missing, caller at end of file: still at end", "TVKPM", "TVKPM", 0,
         [] { GETDESCBYREF("N", "99"); }, 5},
        {"setter on an existing row", "TVKPM", "", 1, [] { SETDESCBYREF("N", "02", "Hire"); }, 1},
        {"setter adding, caller at end of file: on the new row", "TVKPM", "", 0,
         [] { SETDESCBYREF("N", "03", "Spares"); }, 5},
        {"job's customer", "TVKJOBS", "", 1, [] { GETCUSTOMERBYJOBNO("00000002"); }, 1},
        {"job type", "TVKJSDT", "TVKJSDT2", 3, [] { GETJOBTYPE("00000001"); }, 3},
        {"currency symbol, caller at end of file", "TVKCURR", "", 0, [] { GETCURRSYMBOLBYREF("GBP"); }, 2},
        {"self customer", "TVKCUST", "TVKCUST1", 2, [] { GETSELFCUSTOMER(); }, 2},
        {"nominal code", "TVKCUST", "", 3, [] { GETNOMINALCODEBYREF(padded("ACME", 8), "BRE"); }, 3},
        {"nominal code nests the parameter look-up", "TVKPM", "", 1,
         [] { GETNOMINALCODEBYREF(padded("ACME", 8), "BRE"); }, 1},
        {"tax code", "TVKPM", "TVKPM", 2, [] { FIXTAXCDBYBAND("1 "); }, 2},
    };
    // The tables are not reopened between cases, so the order of the list matters. The "N" "03"
    // row stays once added; the end-of-file case that expects 5 has to run before it, as five rows
    // would make that 6.
    for (const RuleCase& c : cases) {
        store::Table& table = lookuptest::placeCaller(c.table, c.callerOrder, c.callerRecord);
        // Makes sure the caller really starts on a row, or at end of file for record 0. A failure
        // here leaves the whole test, not just this case.
        ASSERT_EQ(c.callerRecord > 0, !table.eof()) << c.name;

        c.call();

        EXPECT_EQ(placeOf(table), (Place{c.callerOrder, c.expectedRecord})) << c.name;
        // Back to record order, so that no case inherits an index chosen by an earlier one.
        table.setOrder({});
    }
}

// Looks up a symbol from the same table that is being walked. skip goes on from the current row in
// the current order, so a look-up that disturbed either could make the loop miss or repeat rows.
TEST_F(References, GridPaintingEveryRowKeepsItsRow)
{
    store::Table& currencies = store::tables().get("TVKCURR");
    currencies.setOrder({});
    std::vector<QString> painted;
    for (currencies.top(); !currencies.eof(); currencies.skip()) {
        const Place before = placeOf(currencies);
        painted.push_back(GETCURRSYMBOLBYREF(currencies.text("CODE")));
        // An assertion and not an expectation: with the place lost, the loop might never reach end
        // of file.
        ASSERT_EQ(placeOf(currencies), before);
    }
    EXPECT_EQ(painted, (std::vector<QString>{"$", "£", "€", "US$", "US", "$", ""}));
}

}  // namespace
