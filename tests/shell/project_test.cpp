/*
 * Tests how a data set is opened: RELOAD_PROJECT() loads the program variables from the TVKPJ
 * record and the TVKPM parameter rows, and the MENUPROJ form either takes a record at once or
 * waits for one to be saved. A test stores its rows and sets the clock, user or answers first,
 * then runs the function or the form, and last checks the variables, the stored rows, the messages
 * and the tables still open. Variables, open tables and form hooks are shared state, so they must
 * be arranged before the code that reads them runs.
 */
#include "data_set_fixture.h"

#include "common/datebox.h"
#include "common/globals.h"
#include "common/usermarker.h"
#include "datasets/schema.h"
#include "shell/project.h"
#include "store/heldfile.h"
#include "support/keyboard.h"
#include "support/modal_driver.h"
#include "support/widgets.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>

namespace {

using shelltest::DataSetTest;

class Project : public DataSetTest {
protected:
    void SetUp() override
    {
        DataSetTest::SetUp();
        // Takes the place of the warning form. The table look-up has to happen inside the call,
        // because RELOAD_PROJECT() closes the tables it opened before a test can look.
        shellForms().WARNBACK = [this] { warnings.push_back(store::tables().find("TVKPM") != nullptr); };
    }

    void TearDown() override
    {
        // The marker stays held after the form that made it is gone, so it is let go here, ahead
        // of the base fixture's own clearing up.
        releaseUserMarker();
        DataSetTest::TearDown();
    }

    std::vector<bool> warnings;  // one per back-up warning: whether TVKPM was open for it
};

// --- RELOAD_PROJECT ------------------------------------------------------------------------------

struct BackUpCase {
    const char* name;
    QDate today;
    QString dateOrder;  // "0"/"DT"
    // Stored as text, so it may be empty or no date at all; both count as no back-up.
    QString lastBackUp;
    // The row's FLAG: when false there is no warning, even with no back-up recorded.
    bool flag;
    bool warned;
};

// GoogleTest finds this by argument type and prints the case's name; without it a failure would
// show the struct as raw bytes.
void PrintTo(const BackUpCase& c, std::ostream* out) { *out << c.name; }

class BackUpWarning : public Project, public testing::WithParamInterface<BackUpCase> {};

TEST_P(BackUpWarning, ShowsForABackUpMoreThanSevenDaysOldOrNone)
{
    const BackUpCase& c = GetParam();
    // A fixed today keeps the ages below the same whenever the tests run.
    world.clock.date = c.today;
    addProjectRecord("RIG_7", "RIG SEVEN");
    setParameter("0", "DT", c.dateOrder);
    setParameter("0", "BK", c.lastBackUp, {}, c.flag);

    EXPECT_TRUE(RELOAD_PROJECT());

    // A warned case must give exactly one entry, and that entry must be true: one warning, shown
    // while TVKPM was open.
    EXPECT_EQ(warnings, c.warned ? std::vector<bool>{true} : std::vector<bool>{});
    EXPECT_EQ(m.BACKUPWARNING, c.flag);
    EXPECT_TRUE(store::tables().aliases().isEmpty()) << "it closes what it opened";
}

// The limit lies between seven and eight days: on 31 March 2024 a back-up of 23 March is 8 days
// old and warns, one of 24 March is 7 days old and does not. In the last case the month-first
// reading is 1 December 2026, later than today's 15 June, so it is not old; read day first, the
// same text is five months old and warns.
INSTANTIATE_TEST_SUITE_P(Cases, BackUpWarning,
                         testing::Values(BackUpCase{"EightDaysAgo", {2024, 3, 31}, "UK", "23/03/2024", true, true},
                                         BackUpCase{"SevenDaysAgo", {2024, 3, 31}, "UK", "24/03/2024", true, false},
                                         BackUpCase{"NoDate", {2024, 3, 31}, "UK", "", true, true},
                                         BackUpCase{"Unreadable", {2024, 3, 31}, "UK", "last week", true, true},
                                         BackUpCase{"WarningOff", {2024, 3, 31}, "UK", "", false, false},
                                         // 12/01/2026 is 12 January day first, 1 December month first.
                                         BackUpCase{"DayFirstReading", {2026, 6, 15}, "UK", "12/01/2026", true, true},
                                         BackUpCase{
                                             "MonthFirstReading", {2026, 6, 15}, "US", "12/01/2026", true, false}),
                         [](const testing::TestParamInfo<BackUpCase>& info) { return info.param.name; });

struct YearEndCase {
    const char* name;
    QString month;  // "0"/"SV" PARAMTEXT1
    QDate today;
    QString dateOrder;
    // A null date when the month cannot be used.
    QDate yearEnd;
};

void PrintTo(const YearEndCase& c, std::ostream* out) { *out << c.name; }

class DataSetYearEnd : public Project, public testing::WithParamInterface<YearEndCase> {};

TEST_P(DataSetYearEnd, IsDayThirtyOfTheMonthInThisOrLastYear)
{
    const YearEndCase& c = GetParam();
    world.clock.date = c.today;
    addProjectRecord("RIG_7", "RIG SEVEN");
    setParameter("0", "DT", c.dateOrder);
    // The month goes in PARAMTEXT1, the fourth argument. DESCRIP of the same row holds the
    // accounts version, so it is left empty here.
    setParameter("0", "SV", "", c.month);

    RELOAD_PROJECT();

    EXPECT_EQ(m.YEAREND, c.yearEnd);
}

// With month 03, 15 May 2026 gives 30 March 2026, but 15 March 2026 gives 30 March 2025, because
// the month itself still counts as not yet ended. An empty month stands for 09. February has no
// day thirty, so its last day, 28 February 2026, is used, and month 13 gives no date. The US case
// shows that the date order does not change the result.
INSTANTIATE_TEST_SUITE_P(Cases, DataSetYearEnd,
                         testing::Values(YearEndCase{"AfterTheMonth", "03", {2026, 5, 15}, "UK", {2026, 3, 30}},
                                         YearEndCase{"InTheMonth", "03", {2026, 3, 15}, "UK", {2025, 3, 30}},
                                         YearEndCase{"BeforeTheMonth", "03", {2026, 2, 27}, "UK", {2025, 3, 30}},
                                         YearEndCase{"MonthFirstOrder", "03", {2026, 5, 15}, "US", {2026, 3, 30}},
                                         YearEndCase{"NoMonthIsSeptember", "", {2026, 10, 1}, "UK", {2026, 9, 30}},
                                         YearEndCase{
                                             "FebruaryEndsOnItsLastDay", "02", {2026, 5, 15}, "UK", {2026, 2, 28}},
                                         YearEndCase{"NotAMonth", "13", {2026, 5, 15}, "UK", {}}),
                         [](const testing::TestParamInfo<YearEndCase>& info) { return info.param.name; });

struct DateOrderCase {
    const char* name;
    QString stored;
    DateOrder order;
    QString shown;  // 1 December 2026
};

void PrintTo(const DateOrderCase& c, std::ostream* out) { *out << c.name; }

class DataSetDateOrder : public Project, public testing::WithParamInterface<DateOrderCase> {};

TEST_P(DataSetDateOrder, UsSwitchesEntryAndDisplayToMonthFirst)
{
    const DateOrderCase& c = GetParam();
    // Starts from the opposite order, so a reload that left the setting alone would fail. The
    // blank case thus proves that day first is set, not just kept.
    setDateOrder(c.order == DateOrder::DayFirst ? DateOrder::MonthFirst : DateOrder::DayFirst);
    addProjectRecord("RIG_7", "RIG SEVEN");
    setParameter("0", "DT", c.stored);

    RELOAD_PROJECT();

    EXPECT_EQ(dateOrder(), c.order);
    EXPECT_EQ(dateText(QDate(2026, 12, 1)), c.shown);
    // The shown text must also read back as the same day. If display changed to month first but
    // reading did not, "12/01/2026" would come back as 12 January.
    DateBox box;
    box.setText(c.shown);
    EXPECT_EQ(readDate(box.text()), QDate(2026, 12, 1));
}

INSTANTIATE_TEST_SUITE_P(Cases, DataSetDateOrder,
                         testing::Values(DateOrderCase{"Us", "US", DateOrder::MonthFirst, "12/01/2026"},
                                         DateOrderCase{"Uk", "UK", DateOrder::DayFirst, "01/12/2026"},
                                         DateOrderCase{"Blank", "", DateOrder::DayFirst, "01/12/2026"}),
                         [](const testing::TestParamInfo<DateOrderCase>& info) { return info.param.name; });

TEST_F(Project, ReloadLoadsNumberTitleDaysAccountsVersionAndCopies)
{
    world.clock.date = {2026, 1, 10};
    addProjectRecord("RIG_7", "RIG SEVEN");
    setParameter("0", "-2", "");
    setParameter("0", "SV", "2010");
    // The three CO rows each show one rule: "0" is below 1 and gives the default 3, "2" is taken
    // as it is, and "5 copies" is read by its leading number. The row under "3" sets both the
    // payment and the variation copies.
    setParameter("1", "CO", "0");
    setParameter("2", "CO", "2");
    setParameter("3", "CO", "5 copies");
    // Read day first this is one day before the clock's date, so the flag is on and still no
    // warning comes.
    setParameter("0", "BK", "09/01/2026", {}, true);

    RELOAD_PROJECT();

    // The number keeps its field width of ten characters, "RIG_7" and five blanks, while the title
    // is trimmed. Comparisons with m.PROJECT need the blanks.
    EXPECT_EQ(m.PROJECT, "RIG_7     ");
    EXPECT_EQ(m.PROJTITLE, "RIG SEVEN");
    EXPECT_EQ(m.INHIBITDAYS, "SAT,SUN,") << "blank non-working days";
    EXPECT_EQ(m.SAGEVERSION, 2010);
    EXPECT_EQ(m.COPIESNONSIMPLELAYOUT, 3) << "below 1";
    EXPECT_EQ(m.COPIESSIMPLELAYOUT, 2);
    EXPECT_EQ(m.PAYMENTCOPIES, 5);
    EXPECT_EQ(m.VARIATIONCOPIES, 5);
    EXPECT_TRUE(warnings.empty());

    // Days given on the command line win; the data set's own are not read.
    m.FIXDAYS = "SUN,";
    setParameter("0", "-2", "FRI,");
    setParameter("0", "SV", "");
    RELOAD_PROJECT();
    EXPECT_EQ(m.INHIBITDAYS, "SUN,");
    EXPECT_EQ(m.SAGEVERSION, 12) << "no version";
}

TEST_F(Project, ReloadLeavesTablesTheCallerHasOpenWhereTheyWere)
{
    addProjectRecord("FIRST", "ONE");
    addProjectRecord("SECOND", "TWO");
    setParameter("0", "BK", "", {}, true);
    store::Table& project = store::tables().open(dataFolder, "TVKPJ");
    store::tables().open(dataFolder, "TVKPM");
    project.setOrder("TVKPJ");
    // Moves off the first record, so that getting SECOND below proves the reload used the current
    // row and did not go to the top of the table.
    project.seek("SECOND");

    RELOAD_PROJECT();

    EXPECT_EQ(m.PROJECT, "SECOND    ") << "the caller's current row";
    EXPECT_EQ(store::tables().aliases(), QStringList({"TVKPJ", "TVKPM"}));
    EXPECT_EQ(warnings.size(), 1u);
}

// --- the form, record present ----------------------------------------------------------------------

TEST_F(Project, ARecordPresentIsTakenAtOnceAndTheUserMarkerHeld)
{
    addProjectRecord("RIG_7", "RIG SEVEN");
    setParameter("0", "BK", "", {}, true);
    world.user.name = "J. Smith";

    MENUPROJ form;
    // No driver is needed: with the record present the form finishes by itself. A form that waited
    // would block the test here.
    form.exec();

    EXPECT_EQ(m.PROJECT, "RIG_7     ");
    EXPECT_EQ(m.PROJTITLE, "RIG SEVEN");
    EXPECT_EQ(warnings.size(), 1u) << "no back-up recorded";
    EXPECT_TRUE(store::tables().aliases().isEmpty()) << "the form closes the tables it opened";
    EXPECT_TRUE(world.messages.shown().empty());
    // The full stop and the blank of "J. Smith" each become an underscore, hence the two in the
    // file name.
    const QString marker = dataFolder + "Users/J__Smith";
    EXPECT_TRUE(QFileInfo(marker).isFile());
    EXPECT_TRUE(store::isHeld(marker)) << "held for the rest of the run, so the users listing keeps it";
    EXPECT_EQ(heldUserMarker(), QFileInfo(marker).filePath());
}

// --- the form, record missing ----------------------------------------------------------------------

class MissingRecord : public Project {
protected:
    void SetUp() override
    {
        Project::SetUp();
        form = std::make_unique<MENUPROJ>();
        // Shown with show() and not exec(), so control comes back and the test can click while the
        // form waits.
        form->show();
    }
    void TearDown() override
    {
        // The form must go before the fixture it works on is taken down.
        form.reset();
        Project::TearDown();
    }

    QString text(const QString& box) const { return support::child<QLineEdit>(form.get(), box)->text(); }
    bool shown(const QString& button) const { return support::child<QPushButton>(form.get(), button)->isVisible(); }
    // The parameter row's DESCRIP and FLAG, or none when there is no row.
    std::optional<std::pair<QString, bool>> parameter(const QString& key)
    {
        // Stays empty when the row is missing, so comparing it with a pair fails for a missing row
        // as well as for a wrong one.
        std::optional<std::pair<QString, bool>> found;
        withTable("TVKPM", [&](store::Table& parameters) {
            // The key in this order is DESIGNATOR and CODE run together: "0" and "DT" are sought
            // as "0DT".
            parameters.setOrder("TVKPM");
            if (parameters.seek(key))
                found = {parameters.text("DESCRIP").trimmed(), parameters.logical("FLAG")};
        });
        return found;
    }

    int rowsWithKey(const QString& key)
    {
        int rows = 0;
        withTable("TVKPM", [&](store::Table& parameters) {
            parameters.setOrder("TVKPM");
            parameters.seek(key);
            // Rows with the same key stand together in this order, so counting can stop at the
            // first other key. If nothing matches, the test fails at once and the count is 0.
            for (; !parameters.eof() && parameters.text("DESIGNATOR") + parameters.text("CODE") == key;
                 parameters.skip())
                ++rows;
        });
        return rows;
    }

    std::unique_ptr<MENUPROJ> form;
};

TEST_F(MissingRecord, ProposesTheFolderAsNumberAndTheListDescriptionAsTitle)
{
    EXPECT_EQ(text("Message"), "Complete Database No. & Title - Then Click on 'Save Database Details' to Save.");
    EXPECT_EQ(text("ProjectNo"), "RIG_7     ");
    EXPECT_EQ(text("ProjTitle"), "RIG SEVEN");
    // Until a record is stored, saving is offered but editing and selecting are not.
    EXPECT_TRUE(shown("Add"));
    EXPECT_FALSE(shown("Edit"));
    EXPECT_FALSE(shown("SelectBtn"));
    EXPECT_TRUE(form->isVisible()) << "it waits for Save";
    EXPECT_TRUE(heldUserMarker().isEmpty());
}

struct RefusedCase {
    const char* name;
    QString number;
    QString message;
};

void PrintTo(const RefusedCase& c, std::ostream* out) { *out << c.name; }

class RefusedSave : public Project, public testing::WithParamInterface<RefusedCase> {};

TEST_P(RefusedSave, ShowsItsMessageAndWritesNothing)
{
    const RefusedCase& c = GetParam();
    addProjectRecord("RIG_7", "RIG SEVEN");
    m.PROJECT = "ELSEWHERE";  // not in the table: the form stands on no record
    // The form is built after m.PROJECT is set, since it looks for its record by that number and
    // would otherwise take RIG_7 and finish.
    MENUPROJ form;
    support::expectKeyboard(&form);
    // Queued before the click, because the message asks for its answer while the click is still
    // running.
    world.messages.answer(platform::Answer::Ok);

    support::typeInto(&form, "ProjectNo", c.number);
    support::clickButton(&form, "Add");

    // An ASSERT and not an EXPECT: the lines below index the first message and must not run when
    // there is none.
    ASSERT_EQ(world.messages.shown().size(), 1u);
    EXPECT_EQ(world.messages.shown()[0].title, "Error");
    EXPECT_EQ(world.messages.shown()[0].text, c.message);
    EXPECT_EQ(world.messages.shown()[0].icon, platform::Icon::Exclamation);
    support::clickButton(&form, "Quit");  // a number is set and nothing was saved: no question
    withTable("TVKPJ", [](store::Table& project) { EXPECT_EQ(project.count(), 1); });
    withTable("TVKPM", [](store::Table& parameters) {
        parameters.setOrder("TVKPM");
        // A successful save adds a "0DT" row, so its absence shows that the refusal came before
        // the parameters were written as well.
        EXPECT_FALSE(parameters.seek("0DT"));
    });
}

// "rig.7" is refused as a duplicate of RIG_7, so neither capitals nor the full stop make a
// different number. Blanks alone count as empty.
INSTANTIATE_TEST_SUITE_P(Cases, RefusedSave,
                         testing::Values(RefusedCase{"Empty", "", "Database Must Be Entered"},
                                         RefusedCase{"Blanks", "   ", "Database Must Be Entered"},
                                         RefusedCase{"Duplicate", "rig.7", "Database Already Exists"}),
                         [](const testing::TestParamInfo<RefusedCase>& info) { return info.param.name; });

TEST_F(MissingRecord, SaveAppendsTheRecordAndTheBackUpAndDateOrderRows)
{
    support::typeInto(form.get(), "ProjTitle", "north rig");
    ASSERT_TRUE(support::clickButton(form.get(), "Add"));

    withTable("TVKPJ", [](store::Table& project) {
        ASSERT_EQ(project.count(), 1);
        EXPECT_EQ(project.text("PROJECTNO"), "RIG_7     ");
        EXPECT_EQ(project.text("PROJTITLE").trimmed(), "NORTH RIG");
    });
    // The new back-up row has no date but its flag is on, which is why the selection further down
    // warns.
    EXPECT_EQ(parameter("0BK"), std::make_pair(QString(), true));
    EXPECT_EQ(parameter("0DT"), std::make_pair(QString("UK"), false));
    EXPECT_EQ(m.PROJECT, "RIG_7     ");
    EXPECT_EQ(text("Message"), "Click 'Select Database' to continue, or 'Edit Database' to set Defaults ");
    EXPECT_FALSE(shown("Add"));
    EXPECT_TRUE(shown("SelectBtn"));
    EXPECT_TRUE(support::child<QCheckBox>(form.get(), "Modified")->isChecked());
    EXPECT_TRUE(heldUserMarker().isEmpty()) << "no marker on this path";
    EXPECT_TRUE(world.messages.shown().empty());

    // Select then takes it: the new data set has no back-up yet.
    ASSERT_TRUE(support::clickButton(form.get(), "SelectBtn"));
    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(warnings.size(), 1u);
    EXPECT_EQ(m.PROJTITLE, "NORTH RIG");
}

TEST_F(MissingRecord, SaveKeepsExistingParameterRowsAndTakesTheDefaultsRecord)
{
    // The fixture's form was built before these rows and the DEFAULTS folder existed. It is
    // dropped first, so that the next one starts from what is stored here and two forms never
    // exist together.
    form.reset();
    setParameter("0", "DT", "US");
    setParameter("0", "BK", "01/02/2024", {}, false);
    const QString defaults = programFolder() + "DEFAULTS";
    QDir().mkpath(defaults);
    store::createTable(defaults, *datasets::layoutAt("TVKPJ", "1.19"));
    {
        // Kept to its own block so that this table object is gone before the form that needs the
        // same table is built.
        store::Table given = store::Table::open(defaults, "TVKPJ");
        given.append({{"PROJECTNO", "DEFAULT"}, {"ADDRESS", "1 Quay Street"}});
    }
    form = std::make_unique<MENUPROJ>();
    form->show();

    ASSERT_TRUE(support::clickButton(form.get(), "Add"));

    withTable("TVKPJ", [](store::Table& project) {
        ASSERT_EQ(project.count(), 1);
        // The defaults record gives the other fields, such as ADDRESS, but its own number DEFAULT
        // is replaced by the one on the form.
        EXPECT_EQ(project.text("PROJECTNO"), "RIG_7     ");
        EXPECT_EQ(project.text("ADDRESS"), "1 Quay Street");
    });
    EXPECT_EQ(parameter("0DT"), std::make_pair(QString("US"), false));
    EXPECT_EQ(parameter("0BK"), std::make_pair(QString("01/02/2024"), false));
    // parameter() looks at the first match only, so a second row added beside the kept one would
    // go unnoticed without these counts.
    EXPECT_EQ(rowsWithKey("0DT"), 1);
    EXPECT_EQ(rowsWithKey("0BK"), 1);
}

struct QuitCase {
    const char* name;
    bool saveFirst;
    platform::Answer answer;
    QString project;  // m.PROJECT afterwards
};

void PrintTo(const QuitCase& c, std::ostream* out) { *out << c.name; }

class QuitProject : public MissingRecord, public testing::WithParamInterface<QuitCase> {};

TEST_P(QuitProject, AsksAndTakesOnlyNumberTitleDaysAndDateOrder)
{
    const QuitCase& c = GetParam();
    // A full load would work out the year end afresh; keeping the starting value lets the test
    // show that Quit does not do so.
    const QDate startYearEnd = m.YEAREND;
    if (c.saveFirst) {
        ASSERT_TRUE(support::clickButton(form.get(), "Add"));
    }
    // Has to follow the save, which asks nothing, and come before Quit, which takes this answer.
    world.messages.answer(c.answer);

    ASSERT_TRUE(support::clickButton(form.get(), "Quit"));

    ASSERT_EQ(world.messages.shown().size(), 1u);
    EXPECT_EQ(world.messages.shown()[0].title, "Modified Details");
    EXPECT_EQ(world.messages.shown()[0].text,
              "You May Have Modified The Database Details.\r\nDo you want to apply them from Now");
    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(m.PROJECT, c.project);
    // Only Yes with no record clears the title. No leaves the title already in force, and after a
    // save the record holds the same RIG SEVEN.
    EXPECT_EQ(m.PROJTITLE, c.project.isEmpty() && c.answer == platform::Answer::Yes ? "" : "RIG SEVEN");
    // After a save there is a back-up row with no date and its flag on, so a full reload would
    // have warned.
    EXPECT_TRUE(warnings.empty());
    EXPECT_EQ(m.YEAREND, startYearEnd);
    EXPECT_TRUE(store::tables().aliases().isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Cases, QuitProject,
                         testing::Values(QuitCase{"NoRecordYes", false, platform::Answer::Yes, ""},
                                         QuitCase{"NoRecordNo", false, platform::Answer::No, ""},
                                         QuitCase{"SavedNo", true, platform::Answer::No, "RIG_7     "},
                                         QuitCase{"SavedYes", true, platform::Answer::Yes, "RIG_7     "}),
                         [](const testing::TestParamInfo<QuitCase>& info) { return info.param.name; });

struct EditCase {
    const char* name;
    // Whether a details form is hooked up; without one the button has nothing to open.
    bool hook;
    QString userId;
    bool enabled;
};

void PrintTo(const EditCase& c, std::ostream* out) { *out << c.name; }

class EditButton : public Project, public testing::WithParamInterface<EditCase> {};

TEST_P(EditButton, IsEnabledOnlyWithTheDetailsFormAndNotViewOnly)
{
    const EditCase& c = GetParam();
    m.USERID = c.userId;
    if (c.hook)
        shellForms().EDITPROJ = [] {};
    MENUPROJ form;
    form.show();
    // The form offers Edit only once a record is stored, so the save has to come first.
    ASSERT_TRUE(support::clickButton(&form, "Add"));

    EXPECT_EQ(support::child<QPushButton>(&form, "Edit")->isEnabled(), c.enabled);
}

// Both conditions are needed: user "C" without the form is refused, and so is user "U" with it.
INSTANTIATE_TEST_SUITE_P(Cases, EditButton,
                         testing::Values(EditCase{"DetailsForm", true, "C", true},
                                         EditCase{"NoDetailsForm", false, "C", false},
                                         EditCase{"ViewOnly", true, "U", false}),
                         [](const testing::TestParamInfo<EditCase>& info) { return info.param.name; });

TEST_F(MissingRecord, AfterTheDetailsFormTheDataSetIsTakenAtOnce)
{
    QString numberWhileOpen;
    shellForms().EDITPROJ = [&] { numberWhileOpen = m.PROJECT; };
    // An explicit reset, because assigning straight away would build the new form while the old
    // one still existed. The new form is built after the hook is set.
    form.reset();
    form = std::make_unique<MENUPROJ>();
    support::ModalDriver driver;
    // The action closes nothing itself: exec() returns because the form takes the data set once
    // the details form is done.
    driver.expect<QDialog>("MENUPROJ", [](QDialog* shown) {
        support::clickButton(shown, "Add");
        support::clickButton(shown, "Edit");
    });

    form->exec();

    EXPECT_EQ(numberWhileOpen, "RIG_7     ") << "the current row's number while the details form is open";
    EXPECT_EQ(m.PROJECT, "RIG_7     ");
    EXPECT_EQ(warnings.size(), 1u);
    EXPECT_FALSE(heldUserMarker().isEmpty()) << "the record is present now";
}

}  // namespace
