/*
 * Tests the table layouts of each version, the upgrade steps that lead from one version to the
 * next, and the guards that decide whether a change is still wanted. The helpers replay steps on
 * plain lists of layouts in memory: upgrade fetches each step and hands its changes to apply,
 * which asks isNeeded before it edits a layout. layoutsAt gathers the layouts declared for a
 * version, and the describe overloads turn both sides into text for comparison. The parameterized
 * suites then pin single fields, tags and guard decisions.
 */
#include "datasets/schema.h"
#include "datasets/version.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

using datasets::Change;
using datasets::ChangeKind;
using datasets::DataRule;
using store::FieldType;
using store::Layout;

namespace {

using DataSet = QList<Layout>;  // the container's tables in stored order

// Gives the name and a type letter, with the width only for Character and Numeric and the decimals
// only for Numeric: a numeric QTY of width 7 with 2 decimals reads "QTY N7,2". The expected texts
// in the cases below rely on this exact form.
std::string describe(const store::Field& field)
{
    QString text = field.name + ' ';
    switch (field.type) {
    case FieldType::Character:
        text += QString("C%1").arg(field.width);
        break;
    case FieldType::Numeric:
        text += QString("N%1,%2").arg(field.width).arg(field.decimals);
        break;
    case FieldType::Date:
        text += 'D';
        break;
    case FieldType::Logical:
        text += 'L';
        break;
    case FieldType::Memo:
        text += 'M';
        break;
    case FieldType::Picture:
        text += 'G';
        break;
    }
    return text.toStdString();
}

// Joins the key fields with a plus sign in key order, so a tag on ASSETNO and DATE reads
// "TVKCERT4(ASSETNO+DATE) desc" when descending. Both branches of the condition close the bracket.
std::string describe(const store::Tag& tag)
{
    return (tag.name + '(' + tag.fields.join('+') + (tag.descending ? ") desc" : ")")).toStdString();
}

// One line a layout, so that a failing comparison shows where the two differ.
std::string describe(const Layout& layout)
{
    std::string text = layout.table.toStdString() + ":";
    for (const store::Field& field : layout.fields)
        text += " " + describe(field);
    // The bar is written even when there are no tags, so a layout without one ends in " |".
    text += " |";
    for (const store::Tag& tag : layout.tags)
        text += " " + describe(tag);
    return text;
}

std::string describe(const DataSet& dataSet)
{
    std::string text;
    for (const Layout& layout : dataSet)
        text += describe(layout) + "\n";
    return text;
}

// Follows the order of containerTables, which matters because the comparisons are by position.
// Each name it gives must have a layout at that version, since the result of layoutAt is
// dereferenced untested.
DataSet layoutsAt(const QString& version)
{
    DataSet dataSet;
    for (const QString& table : datasets::containerTables(version))
        dataSet.append(*datasets::layoutAt(table, version));
    return dataSet;
}

// The pointer leads into the list itself, so edits through it change the data set. It holds only
// until the list grows or is destroyed; null means the table is not there.
Layout* findTable(DataSet& dataSet, const QString& name)
{
    for (Layout& layout : dataSet)
        if (layout.table == name)
            return &layout;
    return nullptr;
}

// Answers -1 for a missing field, so callers must test for >= 0: index 0 is a real field.
qsizetype fieldIndex(const Layout& layout, const QString& name)
{
    for (qsizetype i = 0; i < layout.fields.size(); ++i)
        if (layout.fields[i].name == name)
            return i;
    return -1;
}

// What the table store does with a change: a new table joins the end of the container, added fields
// join the end of their table, a built tag replaces the one of its name.
void apply(const Change& change, DataSet& dataSet)
{
    // Null here stands for a missing table, which isNeeded takes as a possible state.
    Layout* table = findTable(dataSet, change.table);
    // The cases below use table and the found index without testing them, so they depend on
    // isNeeded refusing a change whose table or field is missing.
    if (!datasets::isNeeded(change, table))
        return;
    switch (change.kind) {
    case ChangeKind::CreateTable:
        dataSet.append(change.layout);
        break;
    case ChangeKind::AddFields:
        table->fields.append(change.fields);
        break;
    // Only the width is taken from the first entry of change.fields; the field keeps its place,
    // type and decimals.
    case ChangeKind::SetWidth:
        table->fields[fieldIndex(*table, change.fields.front().name)].width = change.fields.front().width;
        break;
    case ChangeKind::RemoveField:
        table->fields.removeAt(fieldIndex(*table, change.fields.front().name));
        break;
    case ChangeKind::BuildTag: {
        // A tag of the same name is overwritten where it stands, which keeps the tag order that
        // the comparisons see. Only a new name goes to the end.
        const auto same = std::find_if(table->tags.begin(), table->tags.end(),
                                       [&](const store::Tag& tag) { return tag.name == change.tag.name; });
        if (same != table->tags.end())
            *same = change.tag;
        else
            table->tags.append(change.tag);
        break;
    }
    // A data rule leaves the layouts as they are, so there is nothing to replay.
    case ChangeKind::DataRule:
        break;
    }
}

// Runs the steps from `from` as the upgrade does, stopping once `until` is reached.
DataSet upgrade(DataSet dataSet, QString from, const QString& until)
{
    // Versions are compared as text. When from already equals until, the data set comes back
    // untouched, which is how the "1.00" case passes.
    while (from != until) {
        const std::optional<datasets::Step> step = datasets::upgradeStep(from);
        if (!step) {
            // ASSERT macros need a function that returns void, so the failure is recorded without
            // leaving and the break ends the loop. Without it the empty step would be
            // dereferenced.
            ADD_FAILURE() << "no step from " << from.toStdString();
            break;
        }
        for (const Change& change : step->changes)
            apply(change, dataSet);
        from = step->to;
    }
    return dataSet;
}

// Walks nextVersion from "1.00" and stops on the exact text "1.19"; the loop ends only if the
// chain reaches it.
QStringList allVersions()
{
    QStringList versions{"1.00"};
    while (versions.last() != "1.19")
        versions.append(datasets::nextVersion(versions.last()));
    return versions;
}

// Starts from the creation layouts, which differ from those of "1.00" in the EMAIL width, and must
// still arrive at the same result as the declared latest version.
TEST(Schema, CreationAndEveryStepGiveTheLatestLayouts)
{
    const DataSet upgraded = upgrade(datasets::creationLayouts(), "1.00", "1.19");
    // The text comes first because it shows where the two differ. The second comparison takes the
    // layouts themselves, as the text leaves out details such as a width held by a Date field.
    EXPECT_EQ(describe(upgraded), describe(layoutsAt("1.19")));
    EXPECT_EQ(upgraded, layoutsAt("1.19"));
}

// A data set made by an older program, with every table exactly as at "1.00", passes through each
// version's layouts on its way up.
TEST(Schema, OldDataSetMeetsTheLayoutsOfEveryVersion)
{
    const DataSet first = layoutsAt("1.00");
    for (const QString& version : allVersions()) {
        SCOPED_TRACE(version.toStdString());
        // Each version is reached afresh from "1.00". upgrade takes its data set by value, so
        // first stays unchanged between rounds.
        EXPECT_EQ(describe(upgrade(first, "1.00", version)), describe(layoutsAt(version)));
    }
}

// Every change tests the old state first, so a step that failed part-way can run again.
TEST(Schema, StepRunAgainChangesNothing)
{
    DataSet dataSet = datasets::creationLayouts();
    QString from = "1.00";
    while (const std::optional<datasets::Step> step = datasets::upgradeStep(from)) {
        SCOPED_TRACE(from.toStdString());
        // The whole step is applied before any guard is asked again, because a later change in the
        // step could alter what an earlier one tests.
        for (const Change& change : step->changes)
            apply(change, dataSet);
        for (const Change& change : step->changes) {
            // Tags and data rules are left out: nothing here requires their guard to report them
            // as done.
            if (change.kind == ChangeKind::BuildTag || change.kind == ChangeKind::DataRule)
                continue;
            EXPECT_FALSE(datasets::isNeeded(change, findTable(dataSet, change.table))) << change.table.toStdString();
        }
        from = step->to;
    }
    // The loop ends wherever no step is found, so this makes sure that it was at the latest
    // version and not at a gap.
    EXPECT_EQ(from, "1.19");
}

// The names are compared in order, so moving a table within the creation list fails as well as
// adding or dropping one.
TEST(Schema, CreationMakesTheNineteenBaseTablesWithWideEmail)
{
    QStringList names;
    for (const Layout& layout : datasets::creationLayouts())
        names.append(layout.table);
    EXPECT_EQ(names, QStringList({"TVKPJ", "TVKPM", "TVKCUST", "TVKCONT", "TVKSUPP", "TVKEMPL", "TVKROLES", "TVKCURR",
                                  "TVKRATES", "TVKPROD", "TVKQUOT", "TVKQSDT", "TVKJOBS", "TVKJSDT", "TVKDESP",
                                  "TVKDDT", "TVKUSER", "TVKHOL", "TVKATTS"}));

    // Creation differs from the "1.00" layouts only in EMAIL, so the step to "1.01" finds nothing to do.
    DataSet strict = layoutsAt("1.00");
    // Every EMAIL is set to 50, whatever it was. The contacts go from 30 to 50, while the users'
    // field is 50 already and stays so.
    for (Layout& layout : strict)
        if (const qsizetype i = fieldIndex(layout, "EMAIL"); i >= 0)
            layout.fields[i].width = 50;
    EXPECT_EQ(describe(datasets::creationLayouts()), describe(strict));
    DataSet created = datasets::creationLayouts();
    // Kept in a variable because a loop directly over the changes of a temporary result would read
    // them after that result was destroyed.
    const datasets::Step firstStep = *datasets::upgradeStep("1.00");
    for (const Change& change : firstStep.changes)
        EXPECT_FALSE(datasets::isNeeded(change, findTable(created, change.table))) << change.table.toStdString();
}

// One field looked up at one version. The name becomes part of the test's name, so it must be
// unique and hold only letters, digits and underscores.
struct FieldCase {
    const char* name;
    const char* table;
    const char* version;
    const char* field;
    const char* expected;  // as describe() writes it; "" when the field is absent
};

class FieldAtVersion : public testing::TestWithParam<FieldCase> {};

TEST_P(FieldAtVersion, HasItsTypeAndWidth)
{
    const FieldCase& c = GetParam();
    const std::optional<Layout> layout = datasets::layoutAt(c.table, c.version);
    // A missing table stops the test here, so an empty expected text can only mean that the table
    // exists without the field.
    ASSERT_TRUE(layout);
    // Points into layout, which must therefore outlive it.
    const store::Field* field = layout->field(c.field);
    EXPECT_EQ(field ? describe(*field) : std::string(), c.expected);
}

// Many cases stand on either side of a change: the customer CURRENCY is C2 at "1.04" and C3 at
// "1.05", while the one in quotations shrinks from C4 at "1.10" to C3 at "1.11".
INSTANTIATE_TEST_SUITE_P(
    Schema, FieldAtVersion,
    testing::Values(FieldCase{"CustomerNominalAt100", "TVKCUST", "1.00", "NOMINAL", "NOMINAL C2"},
                    FieldCase{"CustomerNominalGoneAt112", "TVKCUST", "1.12", "NOMINAL", ""},
                    FieldCase{"CustomerSelfNotAt100", "TVKCUST", "1.00", "SELF", ""},
                    FieldCase{"CustomerSelfAt107", "TVKCUST", "1.07", "SELF", "SELF L"},
                    FieldCase{"CustomerCurrencyAt104", "TVKCUST", "1.04", "CURRENCY", "CURRENCY C2"},
                    FieldCase{"CustomerCurrencyAt105", "TVKCUST", "1.05", "CURRENCY", "CURRENCY C3"},
                    FieldCase{"QuotationCurrencyAt110", "TVKQUOT", "1.10", "CURRENCY", "CURRENCY C4"},
                    FieldCase{"QuotationCurrencyAt111", "TVKQUOT", "1.11", "CURRENCY", "CURRENCY C3"},
                    FieldCase{"OrderCurrencyAt113", "TVKORDR", "1.13", "CURRENCY", "CURRENCY C4"},
                    FieldCase{"OrderCurrencyAt114", "TVKORDR", "1.14", "CURRENCY", "CURRENCY C3"},
                    FieldCase{"ContactEmailAt100", "TVKCONT", "1.00", "EMAIL", "EMAIL C30"},
                    FieldCase{"ContactEmailAt101", "TVKCONT", "1.01", "EMAIL", "EMAIL C50"},
                    FieldCase{"UserEmailAt100", "TVKUSER", "1.00", "EMAIL", "EMAIL C50"},
                    FieldCase{"DeliveryAt104", "TVKQSDT", "1.04", "DELIVERY", "DELIVERY C15"},
                    FieldCase{"AssetQuantityAt115", "TVKASST", "1.15", "QTY", "QTY N7,2"},
                    FieldCase{"ExportExchangeRate", "TVKEXPT", "1.19", "EXCHRATE", "EXCHRATE N8,4"},
                    FieldCase{"RunsCount", "TVKRUNS", "1.19", "RUNS", "RUNS N5,0"}),
    [](const testing::TestParamInfo<FieldCase>& info) { return std::string(info.param.name); });

// The same pattern for tags: the key is compared as text, including the order of its fields and
// its direction.
struct TagCase {
    const char* name;
    const char* table;
    const char* version;
    const char* tag;
    const char* expected;  // as describe() writes it; "" when the tag is absent
};

class TagAtVersion : public testing::TestWithParam<TagCase> {};

TEST_P(TagAtVersion, HasItsKey)
{
    const TagCase& c = GetParam();
    const std::optional<Layout> layout = datasets::layoutAt(c.table, c.version);
    // As for fields, the table must exist before an absent tag can count as the expected result.
    ASSERT_TRUE(layout);
    const store::Tag* tag = layout->tag(c.tag);
    EXPECT_EQ(tag ? describe(*tag) : std::string(), c.expected);
}

// The two TVKJOBS3 cases fix the version in which that tag appears: absent at "1.16", present at
// "1.17".
INSTANTIATE_TEST_SUITE_P(
    Schema, TagAtVersion,
    testing::Values(TagCase{"Parameters", "TVKPM", "1.00", "TVKPM", "TVKPM(DESIGNATOR+CODE)"},
                    TagCase{"NewestCertificateFirst", "TVKCERT", "1.18", "TVKCERT4", "TVKCERT4(ASSETNO+DATE) desc"},
                    TagCase{"RatesByDate", "TVKRATES", "1.00", "TVKRATES1", "TVKRATES1(CURRENCY+STARTDT)"},
                    TagCase{"JobsByQuotationNotAt116", "TVKJOBS", "1.16", "TVKJOBS3", ""},
                    TagCase{"JobsByQuotationAt117", "TVKJOBS", "1.17", "TVKJOBS3", "TVKJOBS3(QUOTENO+CODE)"},
                    TagCase{"SalesCopyByField", "TVKSALES", "1.10", "CUSNAME", "CUSNAME(CUSNAME)"},
                    TagCase{"TransactionHeaders", "TVKHEAD", "1.12", "TVKHEAD",
                            "TVKHEAD(TRNREF+TRNTYPE+TRNACC+TRNNOM)"}),
    [](const testing::TestParamInfo<TagCase>& info) { return std::string(info.param.name); });

// Pins the whole table in one text, so the order of the fields counts too. The adjacent literals
// are joined by the compiler, which is why each part but the last ends in a space.
TEST(Schema, ParameterTableLayout)
{
    EXPECT_EQ(describe(*datasets::layoutAt("TVKPM", "1.19")),
              "TVKPM: DESIGNATOR C1 CODE C2 MAPPEDTO C2 DESCRIP C30 DEFAULT L PARAMTEXT1 M PARAMINT1 N10,0 "
              "PARAMCURR1 N14,2 PARAMBOOL1 L PARAMTEXT2 M PARAMINT2 N10,0 PARAMCURR2 N14,2 PARAMBOOL2 L FLAG L "
              "| TVKPM(DESIGNATOR+CODE)");
}

// The container grows from 19 tables to 35. The first 19 are skipped by mid(19), leaving the 16
// added later in the order they joined. TVKORDR marks the boundary: no layout at "1.01", one at
// "1.02".
TEST(Schema, TablesOfTheContainer)
{
    EXPECT_EQ(datasets::containerTables("1.00").size(), 19);
    EXPECT_FALSE(datasets::containerTables("1.00").contains("TVKORDR"));
    EXPECT_FALSE(datasets::layoutAt("TVKORDR", "1.01"));
    EXPECT_TRUE(datasets::layoutAt("TVKORDR", "1.02"));

    const QStringList latest = datasets::containerTables("1.19");
    EXPECT_EQ(latest.size(), 35);
    EXPECT_EQ(latest.mid(19),
              QStringList({"TVKORDR", "TVKODT", "TVKASST", "TVKASOW", "TVKRCPT", "TVKRCDT", "TVKRETN", "TVKRTDT",
                           "TVKSALES", "TVKPURCH", "TVKINV", "TVKINDT", "TVKHEAD", "TVKEXPT", "TVKCERT", "TVKRUNS"}));
    EXPECT_FALSE(latest.contains("TVKBLOCK"));
}

// layoutAt knows TVKBLOCK although containerTables does not list it. Its fields must equal those
// of TVKHEAD in order, so a change to one table has to be made to the other.
TEST(Schema, BlackListLiesOutsideWithTheHeaderFieldsAndNoTag)
{
    const std::optional<Layout> block = datasets::layoutAt("TVKBLOCK", "1.19");
    ASSERT_TRUE(block);
    EXPECT_EQ(describe(*block), "TVKBLOCK: TRNACC C8 TRNREF C8 TRNNOM C8 TRNNAR C60 TRNTYPE C1 |");
    EXPECT_EQ(block->fields, datasets::layoutAt("TVKHEAD", "1.19")->fields);
}

TEST(Schema, UpgradeStepsChainFromFirstToLatest)
{
    QStringList targets;
    QString from = "1.00";
    while (const std::optional<datasets::Step> step = datasets::upgradeStep(from)) {
        targets.append(step->to);
        from = step->to;
    }
    // The first version is dropped from the expected list because no step leads to it.
    EXPECT_EQ(targets, allVersions().mid(1));

    // Versions are matched as text, so "1.0" finds no step although its value equals 1.00.
    // Trailing blanks do not count, as the padded "1.12" shows.
    EXPECT_FALSE(datasets::upgradeStep("1.0"));
    EXPECT_FALSE(datasets::upgradeStep("1.19"));
    EXPECT_TRUE(datasets::upgradeStep("1.12                          "));
}

TEST(Schema, CustomerNominalMovesToSalesNominal)
{
    const datasets::Step step = *datasets::upgradeStep("1.11");
    EXPECT_EQ(step.dataRule, DataRule::NominalToSalenom);
    // Stops the test when the count is wrong, since the entries at 2 and 3 are read below.
    ASSERT_EQ(step.changes.size(), 4);
    const Change& add = step.changes[2];
    EXPECT_EQ(add.kind, ChangeKind::AddFields);
    EXPECT_EQ(add.table, "TVKCUST");
    EXPECT_EQ(add.fields, QList<store::Field>({store::character("SALENOM", 2), store::character("RENTNOM", 2)}));
    // The guard is the second of the two added fields, so the addition counts as done once RENTNOM
    // is there. The removal of NOMINAL comes after it, which keeps the old field in the table at
    // the change that carries the rule.
    EXPECT_EQ(add.guard, store::character("RENTNOM", 2));
    EXPECT_EQ(add.rule, DataRule::NominalToSalenom);
    const Change& remove = step.changes[3];
    EXPECT_EQ(remove.kind, ChangeKind::RemoveField);
    EXPECT_EQ(remove.fields, QList<store::Field>({store::character("NOMINAL", 2)}));
}

// Each rule is listed under the version its step starts from, so the one at "1.06" belongs to the
// step that follows it. The latest version has no step and is passed over by the test of step
// before its rule is read.
TEST(Schema, DataRulesOfTheSteps)
{
    QList<QPair<QString, DataRule>> rules;
    for (const QString& from : allVersions())
        if (const auto step = datasets::upgradeStep(from); step && step->dataRule != DataRule::None)
            rules.append({from, step->dataRule});
    // The outer brackets keep the commas inside the braces from being taken as separate macro
    // arguments.
    EXPECT_EQ(rules, (QList<QPair<QString, DataRule>>{{"1.06", DataRule::AssetSwap},
                                                      {"1.11", DataRule::NominalToSalenom},
                                                      {"1.12", DataRule::JobItemType},
                                                      {"1.14", DataRule::AssetQuantity},
                                                      {"1.17", DataRule::RenumberAssetCodeOne}}));
    // The duplicate asset codes are settled before the certificates table is made.
    const QList<Change> changes = datasets::upgradeStep("1.17")->changes;
    ASSERT_EQ(changes.size(), 3);
    EXPECT_EQ(changes[1].kind, ChangeKind::DataRule);
    EXPECT_EQ(changes[2].kind, ChangeKind::CreateTable);
}

// A change, the table it meets and the expected decision. An empty current means that the table is
// missing, which differs from table({}), a table that exists without fields.
struct GuardCase {
    const char* name;
    Change change;
    std::optional<Layout> current;
    bool needed;
};

Change changeOfT(ChangeKind kind)
{
    Change change;
    change.kind = kind;
    change.table = "T";
    return change;
}

// The new width is 50 throughout; test and width say when to set it. Equals with 30 runs only
// while the field is exactly 30, so a width of 40 is left alone, whereas Differs with 50 runs for
// any width but 50.
Change setEmailWidth(datasets::WidthTest test, int width)
{
    Change change = changeOfT(ChangeKind::SetWidth);
    change.fields = {store::character("EMAIL", 50)};
    change.widthTest = test;
    change.guardWidth = width;
    return change;
}

// The guard looks at name and type but not at size: a QTY of type C7 still lets the addition run,
// while one of N9,3 counts as present and stops it.
Change addQuantity()
{
    Change change = changeOfT(ChangeKind::AddFields);
    change.fields = {store::numeric("QTY", 7, 2), store::character("STATUS", 10)};
    change.guard = store::numeric("QTY", 7, 2);
    return change;
}

Layout table(QList<store::Field> fields) { return {"T", std::move(fields), {}}; }
Layout tableWithEmail(int width) { return table({store::character("EMAIL", width)}); }

class Guard : public testing::TestWithParam<GuardCase> {};

TEST_P(Guard, DecidesWhetherTheChangeRuns)
{
    const GuardCase& c = GetParam();
    // isNeeded takes a pointer, so an empty optional is passed as null.
    EXPECT_EQ(datasets::isNeeded(c.change, c.current ? &*c.current : nullptr), c.needed);
}

using datasets::WidthTest;
// A missing table is a reason to create it but never a reason to add fields, and a missing EMAIL
// field leaves nothing to widen.
INSTANTIATE_TEST_SUITE_P(
    Schema, Guard,
    testing::Values(GuardCase{"CreateWhenMissing", changeOfT(ChangeKind::CreateTable), std::nullopt, true},
                    GuardCase{"CreateNotWhenPresent", changeOfT(ChangeKind::CreateTable), table({}), false},
                    GuardCase{"AddWhenGuardMissing", addQuantity(), table({store::character("CODE", 8)}), true},
                    GuardCase{"AddWhenGuardHasOtherType", addQuantity(), table({store::character("QTY", 7)}), true},
                    GuardCase{"AddNotWhenGuardPresent", addQuantity(), table({store::numeric("QTY", 9, 3)}), false},
                    GuardCase{"AddNotToMissingTable", addQuantity(), std::nullopt, false},
                    GuardCase{"WidenWhileExactly30", setEmailWidth(WidthTest::Equals, 30), tableWithEmail(30), true},
                    GuardCase{"WidenNotWhen40", setEmailWidth(WidthTest::Equals, 30), tableWithEmail(40), false},
                    GuardCase{"SetWhenDiffers", setEmailWidth(WidthTest::Differs, 50), tableWithEmail(30), true},
                    GuardCase{"SetNotWhenAlready", setEmailWidth(WidthTest::Differs, 50), tableWithEmail(50), false},
                    GuardCase{"SetNotWhenFieldMissing", setEmailWidth(WidthTest::Differs, 50), table({}), false}),
    [](const testing::TestParamInfo<GuardCase>& info) { return std::string(info.param.name); });

}  // namespace
