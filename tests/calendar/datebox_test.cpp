/*
 * Checks that typed text turns into dates and back in both date orders, and that a date box
 * behaves when it is left, emptied, or given F7, F8 or a calendar. The readDate and dateText tests
 * call the functions directly; the others drive a real box on a shown form with key presses and
 * focus moves. The date order, the start-up date and the calendar function are program-wide
 * settings, so a test that changes one has to see it put back, through OrderGuard, TearDown or a
 * last line of its own.
 */
#include "common/datebox.h"

#include "calendar/calendar.h"
#include "common/globals.h"
#include "fixture.h"

#include "support/modal_driver.h"
#include "support/scripted_world.h"
#include "support/widgets.h"

#include <QApplication>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

#include <optional>

using calendartest::DaysOffTest;

namespace {

// Puts the program's date order back after a test that switches it.
struct OrderGuard {
    // Sets day first outright instead of a remembered order, so day first must be what the other
    // tests start from. As a destructor it also runs when a failed ASSERT leaves the test early.
    ~OrderGuard() { setDateOrder(DateOrder::DayFirst); }
};

struct ReadCase {
    const char* name;
    DateOrder order;
    const char* text;
    // Three outcomes: a valid date; a null QDate when the text holds no date at all, which is
    // accepted as empty; and nullopt when the text is refused.
    std::optional<QDate> expected;
};

TEST(ReadDate, TypedDatesInEitherOrder)
{
    OrderGuard guard;
    const DateOrder uk = DateOrder::DayFirst, us = DateOrder::MonthFirst;
    // The rows fix where the century changes: 59 gives 2059 and 60 gives 1960. 29/02/00 is a date
    // only because the year is taken as 2000, a leap year; 1900 had no 29 February.
    const std::vector<ReadCase> cases = {
        {"in full", uk, "15/03/2024", QDate(2024, 3, 15)},
        {"one-digit day and month", uk, "5/3/2024", QDate(2024, 3, 5)},
        {"year 24 is 2024", uk, "15/03/24", QDate(2024, 3, 15)},
        {"year 59 is 2059", uk, "01/01/59", QDate(2059, 1, 1)},
        {"year 60 is 1960", uk, "01/01/60", QDate(1960, 1, 1)},
        {"year 99 is 1999", uk, "31/12/99", QDate(1999, 12, 31)},
        {"year 00 is 2000", uk, "29/02/00", QDate(2000, 2, 29)},
        {"year 5 is 2005", uk, "01/06/5", QDate(2005, 6, 1)},
        {"blanks of the mask", uk, "  /  /    ", QDate()},
        {"separators only", uk, "//", QDate()},
        {"nothing", uk, "", QDate()},
        {"31 April", uk, "31/04/2024", std::nullopt},
        {"29 February of a common year", uk, "29/02/2023", std::nullopt},
        {"three-digit year", uk, "15/03/202", std::nullopt},
        {"day missing", uk, "/03/2024", std::nullopt},
        {"month first", us, "03/15/2024", QDate(2024, 3, 15)},
        {"month first, two-digit year", us, "12/31/69", QDate(1969, 12, 31)},
        {"day-first text under month first", us, "15/03/2024", std::nullopt},
    };
    for (const ReadCase& c : cases) {
        // readDate takes only the text, so the order has to be set before each call. That is why
        // 15/03/2024 is read in the first row and refused in the last, where 15 would be the
        // month.
        setDateOrder(c.order);
        EXPECT_EQ(readDate(c.text), c.expected) << c.name;
    }
}

TEST(DateText, FourDigitYearsInTheProgramsOrder)
{
    OrderGuard guard;
    // No order is set before this line, so it relies on day first being in force when the test
    // starts.
    EXPECT_EQ(dateText(QDate(2024, 3, 5)), "05/03/2024");
    EXPECT_EQ(dateText(QDate()), "");
    setDateOrder(DateOrder::MonthFirst);
    EXPECT_EQ(dateText(QDate(2024, 3, 5)), "03/05/2024");
}

// A form with a date box, another box to move the focus to, and its SCalendar button.
class DateBoxForm : public testing::Test {
protected:
    void SetUp() override
    {
        box = new DateBox(&form);
        box->setObjectName("DateRaised");
        other = new QLineEdit(&form);
        calendarButton = new QPushButton(&form);
        calendarButton->setObjectName("SCalendar");
        QObject::connect(calendarButton, &QPushButton::clicked, [this] { ++calendarPresses; });
        auto* layout = new QVBoxLayout(&form);
        layout->addWidget(box);
        layout->addWidget(other);
        layout->addWidget(calendarButton);
        form.show();
        // Focus events reach a widget only in the active window, and the box tidies its text on
        // losing the focus, so each test has to start from an active form.
        QApplication::setActiveWindow(&form);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
        box->setFocus();
    }
    void TearDown() override
    {
        setStartupDate(QDate());
        setCalendarFunction(nullptr);
    }

    // Declared before the form and so destroyed after it: the box can still reach the scripted
    // world while the form is taken down.
    support::ScriptedWorld world;
    QWidget form;
    DateBox* box = nullptr;
    QLineEdit* other = nullptr;
    QPushButton* calendarButton = nullptr;
    int calendarPresses = 0;
    OrderGuard guard;
};

struct TypingCase {
    const char* name;
    DateOrder order;
    const char* typed;
    QDate expected;
    const char* shown;  // after leaving the box
    const char* message = nullptr;  // what the box says when it refuses
};

TEST_F(DateBoxForm, TypedDatesAreTidiedOnLeaving)
{
    const QDate before(2024, 1, 10);
    const std::vector<TypingCase> cases = {
        {"digits only", DateOrder::DayFirst, "150324", {2024, 3, 15}, "15/03/2024"},
        {"with separators and a two-digit year", DateOrder::DayFirst, "1/3/99", {1999, 3, 1}, "01/03/1999"},
        {"month first", DateOrder::MonthFirst, "031524", {2024, 3, 15}, "03/15/2024"},
        {"no such date: the last date comes back, and the box says so", DateOrder::DayFirst, "31042024", before,
         "10/01/2024", "Problem: 31/04/2024 is not a date: the box keeps 10/01/2024."},
    };
    for (const TypingCase& c : cases) {
        SCOPED_TRACE(c.name);
        setDateOrder(c.order);
        // Every row starts from 10 January 2024, the date a refused entry has to fall back to.
        box->setDate(before);
        box->setFocus();
        box->selectAll();
        QTest::keyClicks(box, c.typed);
        // From here to the end of the row this name means a count of messages, not the date above.
        // Messages pile up over the rows, and only those past this count belong to the current
        // one.
        const std::size_t before = world.messages.shown().size();
        // The answer has to be waiting before the focus moves, because the box shows its message
        // while it is being left.
        if (c.message)
            world.messages.answer(platform::Answer::Ok);
        other->setFocus();
        EXPECT_EQ(box->date(), c.expected);
        EXPECT_EQ(box->text(), c.shown);
        QStringList said;
        for (std::size_t i = before; i < world.messages.shown().size(); ++i)
            said << world.messages.shown()[i].title + ": " + world.messages.shown()[i].text;
        // A row without a message expects an empty list, so a message that nobody asked for fails
        // the row too.
        EXPECT_EQ(said, c.message ? QStringList{c.message} : QStringList{});
    }
}

TEST_F(DateBoxForm, EmptiedBoxHoldsTheEmptyDate)
{
    box->setDate(QDate(2024, 1, 10));
    box->selectAll();
    QTest::keyClick(box, Qt::Key_Delete);
    other->setFocus();
    EXPECT_TRUE(box->date().isNull());
    // displayText keeps the blanks of the input mask, which text() strips, so it shows what the
    // user sees in an emptied box.
    EXPECT_EQ(box->displayText(), "  /  /    ");
}

struct StartupCase {
    const char* name;
    DateOrder order;
};

TEST_F(DateBoxForm, F8TypesTheStartUpDateDayFirst)
{
    setStartupDate(QDate(2024, 3, 31));
    for (const StartupCase& c : {StartupCase{"day first", DateOrder::DayFirst},
                                 StartupCase{"month first: still day first", DateOrder::MonthFirst}}) {
        SCOPED_TRACE(c.name);
        setDateOrder(c.order);
        box->setDate(QDate());
        // Typing in a masked box begins at the cursor, so the cursor goes to the first position
        // for the day to land in the day's place.
        box->setCursorPosition(0);
        QTest::keyClick(box, Qt::Key_F8);
        // The text ignores the date order: in the second row dateText would give 03/31/2024, but
        // F8 still types 31/03/2024.
        EXPECT_EQ(box->text(), "31/03/2024");
    }
}

struct F7Case {
    const char* name;
    Qt::KeyboardModifiers modifiers;
    bool buttonUsable;
    int presses;
};

TEST_F(DateBoxForm, F7PressesTheFormsFirstCalendar)
{
    const std::vector<F7Case> cases = {
        {"plain F7", Qt::NoModifier, true, 1},
        {"Shift+F7", Qt::ShiftModifier, true, 0},
        {"Ctrl+F7", Qt::ControlModifier, true, 0},
        {"calendar button disabled", Qt::NoModifier, false, 0},
    };
    for (const F7Case& c : cases) {
        SCOPED_TRACE(c.name);
        calendarPresses = 0;
        calendarButton->setEnabled(c.buttonUsable);
        // A row that presses the button leaves the focus there, so it is brought back to the box
        // before the next key.
        box->setFocus();
        QTest::keyClick(box, Qt::Key_F7, c.modifiers);
        EXPECT_EQ(calendarPresses, c.presses);
        if (c.presses) {
            EXPECT_EQ(QApplication::focusWidget(), calendarButton);
        }
    }

    QWidget bare;
    auto* alone = new DateBox(&bare);
    QTest::keyClick(alone, Qt::Key_F7);
    EXPECT_FALSE(pressFirstCalendar(alone)) << "a form without the calendar button: F7 does nothing";
}

TEST_F(DateBoxForm, CalendarButtonPutsTheDateBackAndKeepsInhibitHols)
{
    // Static, so that the lambda below can write to it without a capture.
    static QDate openedWith;
    setCalendarFunction([](const QDate& date) {
        openedWith = date;
        // Plays a calendar that changes the flag while it is open; openCalendar has to put back
        // the true set before the click.
        m.INHIBITHOLS = false;
        return date.addDays(1);
    });
    m.INHIBITHOLS = true;
    box->setDate(QDate(2024, 3, 15));
    // The focus starts away from the box, so finding it there afterwards shows that openCalendar
    // moved it.
    other->setFocus();
    QObject::connect(calendarButton, &QPushButton::clicked, box, &DateBox::openCalendar);
    calendarButton->click();
    EXPECT_EQ(openedWith, QDate(2024, 3, 15));
    EXPECT_EQ(box->date(), QDate(2024, 3, 16));
    EXPECT_EQ(QApplication::focusWidget(), box);
    EXPECT_TRUE(m.INHIBITHOLS);
}

class DateBoxCalendar : public DaysOffTest {};

TEST_F(DateBoxCalendar, OpensTheCalendarFormOnceInstalled)
{
    installCalendar();
    // Today differs from the box's date, so a choice of 15 March can only have come from the box.
    world.clock.date = QDate(2024, 3, 27);
    DateBox box;
    box.setDate(QDate(2024, 3, 15));
    support::ModalDriver driver;
    // The expectation comes before openCalendar, which does not return until the form has been
    // closed.
    driver.expect<CALENDAR>("CALENDAR", [](CALENDAR* form) {
        EXPECT_EQ(form->choice(), QDate(2024, 3, 15));
        QTest::mouseClick(form->findChild<DayCell*>("D23"), Qt::LeftButton);  // 18 March
        EXPECT_TRUE(support::clickButton(form, "OK"));
    });
    box.openCalendar();
    EXPECT_EQ(box.date(), QDate(2024, 3, 18));
    setCalendarFunction(nullptr);
}

}  // namespace
