/*
 * Drives the calendar form through its buttons, day cells and keys, and checks the choice,
 * captions, colours and the table of days off. The first panel holds cells D1 to D35 and the
 * second, which shows the following month, D36 to D70. Clock date, settings and rows are mostly
 * set before a form is built, because its first display depends on them, and time is moved by hand
 * through world.clock. choice() follows the clicks, while chosen() is what the form gives back
 * once it is left.
 */
#include "calendar/calendar.h"

#include "fixture.h"

#include "support/modal_driver.h"
#include "support/widgets.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QToolButton>

#include <optional>
#include <utility>

using calendartest::DaysOffTest;

namespace {

const QColor Red(255, 0, 0), Blue(0, 0, 255), Green(0, 128, 0), Black(0, 0, 0);

DayCell* cell(const CALENDAR& form, int number) { return support::child<DayCell>(&form, QString("D%1").arg(number)); }

// The shown cell of `day` in a panel (0 or 1).
DayCell* cellOfDay(const CALENDAR& form, int panel, int day)
{
    // Panel 0 covers 1 to 35 and panel 1 covers 36 to 70. isHidden() is used rather than
    // isVisible(), because the children of a form that was never shown do not count as visible
    // even when they belong to the layout.
    for (int n = panel * 35 + 1; n <= panel * 35 + 35; ++n) {
        DayCell* found = cell(form, n);
        if (found && !found->isHidden() && found->day() == day)
            return found;
    }
    ADD_FAILURE() << "Day " << day << " is not shown in panel " << panel + 1;
    return nullptr;
}

QString text(const CALENDAR& form, const QString& name)
{
    if (auto* label = form.findChild<QLabel*>(name))
        return label->text();
    if (auto* box = form.findChild<QLineEdit*>(name))
        return box->text();
    ADD_FAILURE() << "No box or label " << name.toStdString();
    return {};
}

QColor colourOf(const QWidget* widget) { return widget->palette().color(QPalette::ButtonText); }

bool okEnabled(const CALENDAR& form) { return support::child<QPushButton>(&form, "OK")->isEnabled(); }

void rightClick(QWidget* widget) { QTest::mouseClick(widget, Qt::RightButton); }

class Calendar : public DaysOffTest {};

// --- layout -------------------------------------------------------------------------------------

struct LayoutCase {
    const char* name;
    QDate date;
    // Cell number and caption; a null caption is a hidden cell.
    std::vector<std::pair<int, const char*>> cells;
    const char* month1;
    const char* month2;
    // M04 stands for the first panel's month, M01 lies three months before it and M12 eight after.
    // The list needs 12 entries, since the test indexes all of them.
    std::vector<const char*> monthButtons;  // M01 to M12
};

// Weeks start on Sunday and a panel has only five rows, so a day's cell is the column of the 1st
// plus the day minus 1, and past 35 it starts again from 1. In March 2024 the 1st is a Friday,
// column 6: day 30 lands in cell 35 and day 31, at 36, in cell 1. The second panel counts the same
// way from 36.
TEST_F(Calendar, LaysOutTwoMonthsWithTheSixthWeekWrapped)
{
    const std::vector<LayoutCase> cases = {
        {"15 March 2024: 1 March is a Friday, day 31 wraps into cell 1",
         {2024, 3, 15},
         {{1, "31"},
          {2, nullptr},
          {5, nullptr},
          {6, " 1"},
          {35, "30"},
          {36, nullptr},
          {37, " 1"},
          {66, "30"},
          {67, nullptr},
          {70, nullptr}},
         "March 2024",
         "April 2024",
         {"Dec 2023", "Jan 2024", "Feb 2024", "Mar 2024", "Apr 2024", "May 2024", "Jun 2024", "Jul 2024", "Aug 2024",
          "Sep 2024", "Oct 2024", "Nov 2024"}},
        {"March 2025 begins on a Saturday: 30 and 31 in cells 1 and 2",
         {2025, 3, 3},
         {{1, "30"}, {2, "31"}, {3, nullptr}, {6, nullptr}, {7, " 1"}, {37, nullptr}, {38, " 1"}, {67, "30"}},
         "March 2025",
         "April 2025",
         {"Dec 2024", "Jan 2025", "Feb 2025", "Mar 2025", "Apr 2025", "May 2025", "Jun 2025", "Jul 2025", "Aug 2025",
          "Sep 2025", "Oct 2025", "Nov 2025"}},
        {"February 2026 begins on a Sunday: the fifth row stays hidden",
         {2026, 2, 10},
         {{1, " 1"}, {28, "28"}, {29, nullptr}, {35, nullptr}, {36, " 1"}, {66, "31"}, {67, nullptr}},
         "February 2026",
         "March 2026",
         {"Nov 2025", "Dec 2025", "Jan 2026", "Feb 2026", "Mar 2026", "Apr 2026", "May 2026", "Jun 2026", "Jul 2026",
          "Aug 2026", "Sep 2026", "Oct 2026"}},
    };
    for (const LayoutCase& c : cases) {
        SCOPED_TRACE(c.name);
        CALENDAR form(c.date);
        EXPECT_EQ(form.windowTitle(), "Calendar");
        for (const auto& [number, caption] : c.cells) {
            DayCell* shown = cell(form, number);
            // Ends the test at once, since the checks below use the pointer.
            ASSERT_NE(shown, nullptr);
            if (caption) {
                EXPECT_FALSE(shown->isHidden()) << "D" << number;
                EXPECT_EQ(shown->text(), caption) << "D" << number;
            } else {
                EXPECT_TRUE(shown->isHidden()) << "D" << number;
            }
        }
        EXPECT_EQ(text(form, "Month1"), c.month1);
        EXPECT_EQ(text(form, "Month2"), c.month2);
        for (int i = 0; i < 12; ++i)
            EXPECT_EQ(support::child<QPushButton>(&form, QString("M%1").arg(i + 1, 2, 10, QChar('0')))->text(),
                      c.monthButtons[i])
                << "M" << i + 1;
    }
}

TEST_F(Calendar, ShowsTheChoiceTodayAndTheNote)
{
    // Today lies away from the chosen 5 March, so the TDAY label and the boxes of the choice
    // cannot be mistaken for each other.
    world.clock.date = QDate(2024, 3, 27);
    CALENDAR form(QDate(2024, 3, 5));
    EXPECT_EQ(text(form, "Day"), "5");
    EXPECT_EQ(text(form, "Month"), "March");
    EXPECT_EQ(text(form, "Year"), "2024");
    EXPECT_EQ(text(form, "TDAY"), "27/03/2024");
    EXPECT_EQ(text(form, "Notes"), "Use right mouse button to toggle\n'days off'.");
    EXPECT_FALSE(form.findChild<QLabel*>("Notes")->isHidden());
    EXPECT_EQ(colourOf(support::child<QPushButton>(&form, "M04")), QColor(Qt::red));
    EXPECT_EQ(colourOf(support::child<QPushButton>(&form, "M05")), QColor(Qt::blue));
    EXPECT_EQ(support::child<QPushButton>(&form, "OK")->text(), "&Ok");
    EXPECT_EQ(support::child<QToolButton>(&form, "Quit")->toolButtonStyle(), Qt::ToolButtonIconOnly)
        << "a picture without caption";
    EXPECT_FALSE(form.windowFlags() & Qt::WindowCloseButtonHint);
}

// --- moves --------------------------------------------------------------------------------------

struct MoveCase {
    const char* name;
    QDate start;
    const char* button;
    QDate expected;
};

// The button number minus 4 is the number of months moved, and a day the target month lacks
// becomes its last day. M12 from 31 May 2024 moves 8 months to 31 January 2025; M03 from 31 March
// moves back one to 29 February, without running over into March.
TEST_F(Calendar, MonthAndYearButtonsKeepTheDayWhereTheMonthHasIt)
{
    const std::vector<MoveCase> cases = {
        {"M12 from 31 May: eight months on", {2024, 5, 31}, "M12", {2025, 1, 31}},
        {"Next Year from 29 February", {2024, 2, 29}, "NextYear", {2025, 2, 28}},
        {"Previous Year", {2024, 3, 15}, "PrevYear", {2023, 3, 15}},
        {"M03 from 31 March: last day of February", {2024, 3, 31}, "M03", {2024, 2, 29}},
        {"M01: three months back over the year", {2024, 1, 15}, "M01", {2023, 10, 15}},
        {"M05 from 31 January", {2023, 1, 31}, "M05", {2023, 2, 28}},
        {"M04 keeps the date", {2024, 3, 15}, "M04", {2024, 3, 15}},
    };
    for (const MoveCase& c : cases) {
        SCOPED_TRACE(c.name);
        CALENDAR form(c.start);
        ASSERT_TRUE(support::clickButton(&form, c.button));
        EXPECT_EQ(form.choice(), c.expected);
        EXPECT_EQ(text(form, "Day"), QString::number(c.expected.day()));
        EXPECT_EQ(text(form, "Year"), QString::number(c.expected.year()));
        EXPECT_EQ(text(form, "Month1"), c.expected.toString("MMMM yyyy"));
    }
}

TEST_F(Calendar, SecondPanelChoiceUntilAMonthButtonOrToday)
{
    world.clock.date = QDate(2024, 3, 27);
    CALENDAR form(QDate(2024, 3, 15));
    QTest::mouseClick(cellOfDay(form, 1, 10), Qt::LeftButton);
    EXPECT_EQ(form.choice(), QDate(2024, 4, 10));
    EXPECT_EQ(text(form, "Month"), "April");

    // M04 moves by no months, yet it changes the choice: month buttons work from the first panel's
    // date, which the click in the second panel left at 15 March.
    ASSERT_TRUE(support::clickButton(&form, "M04"));
    EXPECT_EQ(form.choice(), QDate(2024, 3, 15)) << "the first panel's date is the choice again";

    QTest::mouseClick(cellOfDay(form, 1, 10), Qt::LeftButton);
    world.clock.advance(1000);
    ASSERT_TRUE(support::clickButton(&form, "Today"));
    EXPECT_EQ(form.choice(), QDate(2024, 3, 27));
}

// --- OK on non-working days -----------------------------------------------------------------------

struct OkCase {
    const char* name;
    const char* inhibitDays;
    // When false, neither the weekday list nor the table of days off holds OK back.
    bool inhibitHolidays;
    std::vector<QDate> daysOff;
    QDate date;
    bool okEnabled;
};

// The two sources of non-working days are independent: NONE frees the Saturday, but a Wednesday
// held in the table is still refused.
TEST_F(Calendar, OkRefusesANonWorkingDay)
{
    const QDate saturday(2024, 3, 16), sunday(2024, 3, 17), wednesday(2024, 3, 13);
    const std::vector<OkCase> cases = {
        {"Saturday under SAT,SUN,", "SAT,SUN,", true, {}, saturday, false},
        {"Sunday under SAT,SUN,", "SAT,SUN,", true, {}, sunday, false},
        {"Wednesday under SAT,SUN,", "SAT,SUN,", true, {}, wednesday, true},
        {"Saturday under NONE", "NONE", true, {}, saturday, true},
        {"Wednesday off", "SAT,SUN,", true, {wednesday}, wednesday, false},
        {"Wednesday off under NONE", "NONE", true, {wednesday}, wednesday, false},
        {"Saturday while non-working days are let through", "SAT,SUN,", false, {}, saturday, true},
        {"day off while non-working days are let through", "NONE", false, {wednesday}, wednesday, true},
    };
    for (const OkCase& c : cases) {
        SCOPED_TRACE(c.name);
        m.INHIBITDAYS = c.inhibitDays;
        m.INHIBITHOLS = c.inhibitHolidays;
        addRows(c.daysOff);
        {
            // The inner scope ends the form, which works on the days-off table, before clearRows()
            // prepares that table for the next case.
            CALENDAR form(c.date);
            EXPECT_EQ(okEnabled(form), c.okEnabled);
        }
        clearRows();
    }
}

// --- colours ------------------------------------------------------------------------------------

struct ColourCase {
    const char* name;
    const char* inhibitDays;
    QDate today;
    std::vector<QDate> daysOff;
    QDate day;
    QColor colour;
};

// The colours have an order of precedence: a day off is red, then a weekday in INHIBITDAYS is
// blue, then today is green, and the rest is black. Today on a Saturday is therefore blue under
// SAT,SUN, and red once it is also a day off.
TEST_F(Calendar, ColoursDaysOffNonWorkingDaysAndToday)
{
    const QDate wednesday(2024, 3, 13), saturday(2024, 3, 16);
    const std::vector<ColourCase> cases = {
        {"ordinary day", "SAT,SUN,", {2024, 3, 27}, {}, wednesday, Black},
        {"weekend", "SAT,SUN,", {2024, 3, 27}, {}, saturday, Blue},
        {"weekend worked", "NONE", {2024, 3, 27}, {}, saturday, Black},
        {"today", "SAT,SUN,", wednesday, {}, wednesday, Green},
        {"today on a weekend", "SAT,SUN,", saturday, {}, saturday, Blue},
        {"day off", "SAT,SUN,", {2024, 3, 27}, {wednesday}, wednesday, Red},
        {"day off on a weekend", "SAT,SUN,", {2024, 3, 27}, {saturday}, saturday, Red},
        {"today as a day off", "SAT,SUN,", wednesday, {wednesday}, wednesday, Red},
    };
    for (const ColourCase& c : cases) {
        SCOPED_TRACE(c.name);
        m.INHIBITDAYS = c.inhibitDays;
        world.clock.date = c.today;
        addRows(c.daysOff);
        {
            // The form opens on the day under test, so these colours also hold for the selected
            // day.
            CALENDAR form(c.day);
            EXPECT_EQ(colourOf(cellOfDay(form, 0, c.day.day())), c.colour);
        }
        clearRows();
    }
}

// --- days off ------------------------------------------------------------------------------------

TEST_F(Calendar, RightClickTurnsADayOffOverInAFreeRow)
{
    const QDate newYear(2024, 1, 1), february(2024, 2, 2), wednesday(2024, 3, 13), thursday(2024, 3, 14);
    // An empty date marks a free row. The first right click fills the one between New Year and
    // February and the second empties it again. The third and fourth then show reuse, followed by
    // an added row once no free one is left.
    addRows({newYear, QDate(), february});
    CALENDAR form(QDate(2024, 3, 5));

    rightClick(cellOfDay(form, 0, 13));
    EXPECT_EQ(rows(), (std::vector<QDate>{newYear, wednesday, february})) << "the free row is reused";
    EXPECT_EQ(form.choice(), wednesday) << "the right click selects the day";
    EXPECT_EQ(colourOf(cellOfDay(form, 0, 13)), Red);
    EXPECT_FALSE(okEnabled(form));

    rightClick(cellOfDay(form, 0, 13));
    EXPECT_EQ(rows(), (std::vector<QDate>{newYear, QDate(), february})) << "the row is freed, not deleted";
    EXPECT_EQ(colourOf(cellOfDay(form, 0, 13)), Black);
    EXPECT_TRUE(okEnabled(form));

    rightClick(cellOfDay(form, 0, 13));
    rightClick(cellOfDay(form, 0, 14));
    EXPECT_EQ(rows(), (std::vector<QDate>{newYear, wednesday, february, thursday})) << "no free row: one is added";

    form.reject();
    // chosen() gives the date the form was built with, although the right clicks had moved the
    // choice. Those clicks have already reached the table, so leaving the form does not take them
    // back.
    EXPECT_EQ(form.chosen(), QDate(2024, 3, 5));
    EXPECT_EQ(rows(), (std::vector<QDate>{newYear, wednesday, february, thursday})) << "Quit undoes nothing";
}

// One right click frees one row, not every row of that date. After the first click the other row
// still holds 13 March, so the cell stays red and the second click frees again instead of adding.
TEST_F(Calendar, ADayHeldTwiceStaysOffUntilBothRowsAreFreed)
{
    const QDate wednesday(2024, 3, 13);
    addRows({wednesday, wednesday});
    CALENDAR form(QDate(2024, 3, 5));
    rightClick(cellOfDay(form, 0, 13));
    EXPECT_EQ(colourOf(cellOfDay(form, 0, 13)), Red);
    rightClick(cellOfDay(form, 0, 13));
    EXPECT_EQ(colourOf(cellOfDay(form, 0, 13)), Black);
    EXPECT_EQ(rows(), (std::vector<QDate>{QDate(), QDate()}));
}

// CALENDARLCK takes away the toggle and the note that explains it, but a right click still
// selects: 10 April becomes the choice and no row is written.
TEST_F(Calendar, LockedDaysOffOnlySelect)
{
    m.CALENDARLCK = true;
    CALENDAR form(QDate(2024, 3, 5));
    EXPECT_TRUE(form.findChild<QLabel*>("Notes")->isHidden());
    rightClick(cellOfDay(form, 1, 10));
    EXPECT_EQ(form.choice(), QDate(2024, 4, 10));
    EXPECT_TRUE(rows().empty());
    EXPECT_EQ(colourOf(cellOfDay(form, 1, 10)), Black);
}

// The row is added after the form was built, and the form has to pick it up at its next action.
// M04 suits because it is an action that leaves the date where it is.
TEST_F(Calendar, DaysOffOfAnotherWorkstationShowAtTheNextAction)
{
    CALENDAR form(QDate(2024, 3, 5));
    addRows({QDate(2024, 4, 10)});
    ASSERT_TRUE(support::clickButton(&form, "M04"));
    EXPECT_EQ(colourOf(cellOfDay(form, 1, 10)), Red);
}

// --- clicks ---------------------------------------------------------------------------------------

struct ClickCase {
    const char* name;
    bool withEnter;  // Enter on the cell instead of a mouse click
    int firstDay;
    int secondDay;
    qint64 gapMs;
    bool closes;
};

// The two presses need not fall on the same day, and the second one counts: 12 then 13 within 300
// ms gives back the 13th. This path does not depend on OK being enabled, so Saturday 16 March is
// taken.
TEST_F(Calendar, TwoClicksWithinHalfASecondTakeTheSecondDay)
{
    const std::vector<ClickCase> cases = {
        {"0.3 s apart on two days", false, 12, 13, 300, true},
        {"0.7 s apart only choose", false, 12, 13, 700, false},
        {"0.3 s apart on a Saturday, though OK is refused", false, 16, 16, 300, true},
        {"Enter twice quickly", true, 13, 13, 300, true},
        {"Enter twice slowly", true, 13, 13, 700, false},
    };
    for (const ClickCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Keeps the first press of this case well away in time from the last press of the case
        // before.
        world.clock.advance(10'000);
        CALENDAR form(QDate(2024, 3, 5));
        auto press = [&](int day) {
            if (c.withEnter)
                support::pressKey(cellOfDay(form, 0, day), Qt::Key_Return);
            else
                QTest::mouseClick(cellOfDay(form, 0, day), Qt::LeftButton);
        };
        press(c.firstDay);
        // result() starts as Rejected in a new QDialog, so this says the form has not been
        // accepted yet, not that it was closed.
        EXPECT_EQ(form.result(), QDialog::Rejected) << "one click only chooses";
        world.clock.advance(c.gapMs);
        press(c.secondDay);
        EXPECT_EQ(form.choice(), QDate(2024, 3, c.secondDay));
        EXPECT_EQ(form.result() == QDialog::Accepted, c.closes);
        if (c.closes) {
            EXPECT_EQ(form.chosen(), QDate(2024, 3, c.secondDay));
            EXPECT_EQ(m.DATE, QDate(2024, 3, c.secondDay));
        }
    }
}

// --- opening and closing as a function --------------------------------------------------------------

enum class Leave { Ok, Quit, Escape, SecondPanelOk };

struct ResultCase {
    const char* name;
    // nullopt and an empty QDate differ on Quit: the first gives back today, the second comes back
    // empty.
    std::optional<QDate> argument;
    Leave leave;
    QDate expected;
};

TEST_F(Calendar, GivesBackTheChoiceOnOkAndWhatItWasGivenOnQuit)
{
    world.clock.date = QDate(2024, 3, 27);
    const QDate given(2024, 6, 12);
    const std::vector<ResultCase> cases = {
        {"a date, OK", given, Leave::Ok, given},
        {"a date, Quit", given, Leave::Quit, given},
        {"a date, Esc", given, Leave::Escape, given},
        {"a day of the second panel, OK", given, Leave::SecondPanelOk, QDate(2024, 7, 9)},
        {"the empty date, OK: today", QDate(), Leave::Ok, QDate(2024, 3, 27)},
        {"the empty date, Quit: empty again", QDate(), Leave::Quit, QDate()},
        {"no date, Quit: today", std::nullopt, Leave::Quit, QDate(2024, 3, 27)},
    };
    for (const ResultCase& c : cases) {
        SCOPED_TRACE(c.name);
        // No case expects this date, so the check at the end fails unless m.DATE is really
        // written, on Quit as well as on OK.
        m.DATE = QDate(2000, 1, 1);
        world.clock.advance(10'000);
        support::ModalDriver driver;
        // Registered before choose(), because that call runs the form modally and returns only
        // after it has been left; the lambda does the leaving from inside.
        driver.expect<CALENDAR>("CALENDAR", [&](CALENDAR* form) {
            switch (c.leave) {
            case Leave::Ok:
                EXPECT_TRUE(support::clickButton(form, "OK"));
                break;
            case Leave::Quit:
                EXPECT_TRUE(support::clickButton(form, "Quit"));
                break;
            case Leave::Escape:
                support::pressKey(form, Qt::Key_Escape);
                break;
            case Leave::SecondPanelOk:
                // Opened on 12 June, the form shows July in its second panel, so this picks 9
                // July. A single click leaves the form open for OK.
                QTest::mouseClick(cellOfDay(*form, 1, 9), Qt::LeftButton);
                EXPECT_TRUE(support::clickButton(form, "OK"));
                break;
            }
        });
        EXPECT_EQ(CALENDAR::choose(c.argument), c.expected);
        EXPECT_EQ(m.DATE, c.expected);
    }
}

// The form closes the table only if it opened it itself. The half without an open table has to
// come first, because the open() further down leaves the table open for good in this test.
TEST_F(Calendar, OpensTheDaysOffTableItselfAndLeavesACallersOneOpen)
{
    {
        CALENDAR form(QDate(2024, 3, 5));
        EXPECT_NE(store::tables().find("TVKHOL"), nullptr);
    }
    EXPECT_EQ(store::tables().find("TVKHOL"), nullptr);

    store::tables().open(folder(), "TVKHOL");
    {
        CALENDAR form(QDate(2024, 3, 5));
    }
    EXPECT_NE(store::tables().find("TVKHOL"), nullptr);
}

// --- keyboard --------------------------------------------------------------------------------------

TEST_F(Calendar, KeyboardFocusSelectsButTheFirstSundayCells)
{
    // February 2026 and March 2026 both begin on a Sunday: D1 and D36 show their first days.
    world.clock.date = QDate(2026, 2, 18);
    CALENDAR form(QDate(2026, 2, 10));
    // Cells get keyboard focus only in an active window, so the form is shown, activated and
    // waited for before the focus checks.
    form.show();
    QApplication::setActiveWindow(&form);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    EXPECT_EQ(QApplication::focusWidget(), cellOfDay(form, 0, 10)) << "the selected day has the focus";

    // These two cells are exceptions to focus selecting a day. Both show a 1st here, so a
    // selection would be seen as 1 March or 1 February in the choice.
    cell(form, 36)->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(form.choice(), QDate(2026, 2, 10)) << "D36 changes nothing";
    cell(form, 1)->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(form.choice(), QDate(2026, 2, 10)) << "D1 changes nothing";

    cellOfDay(form, 1, 5)->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(form.choice(), QDate(2026, 3, 5)) << "the second panel is active with the focused day";

    // Today is the 18th, neither the cell that receives the key nor the former choice, so the
    // result can only come from Today. The choice also returns from the second panel to the first,
    // and the focus goes with it.
    support::pressKey(cellOfDay(form, 0, 20), Qt::Key_Home);
    EXPECT_EQ(form.choice(), QDate(2026, 2, 18)) << "Home presses Today";
    EXPECT_EQ(QApplication::focusWidget(), cellOfDay(form, 0, 18));
    form.reject();
}

TEST_F(Calendar, Picture)
{
    world.clock.date = QDate(2024, 3, 27);
    // One day off falls in each panel, apart from today and the chosen day, so the picture shows
    // these states side by side.
    addRows({QDate(2024, 3, 20), QDate(2024, 4, 1)});
    CALENDAR form(QDate(2024, 3, 13));
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    // Only the existence of the file is checked. The image is not compared with another, so a
    // change in looks does not fail the test.
    const QString picture = support::grabPng(&form, QDir::tempPath() + "/tarvik-forms", "CALENDAR");
    EXPECT_TRUE(QFile::exists(picture));
    form.reject();
}

}  // namespace
