// TOGGLE as the calendar relies on it: locked days off, and two workstations at once (the second
// program is tests/calendar/peer).

#include "common/dates.h"

#include "fixture.h"

#include <QProcess>

using calendartest::DaysOffTest;

namespace {

constexpr int WaitMs = 60000;

class Toggle : public DaysOffTest {};

TEST_F(Toggle, WritesNothingWhileTheDaysOffAreLocked)
{
    const QDate held(2024, 3, 13);
    addRows({held, QDate()});
    store::tables().open(folder(), "TVKHOL");
    m.CALENDARLCK = true;
    for (const QDate& day : {held, QDate(2024, 3, 14)})
        EXPECT_TRUE(TOGGLE(day));
    EXPECT_EQ(rows(), (std::vector<QDate>{held, QDate()}));
}

TEST_F(Toggle, TwoProgramsAddingDaysAtOnceKeepEveryDay)
{
    // The other program has claimed the first free row and not yet committed when this one
    // looks for a free row: it must wait for it rather than take the same row.
    const QDate theirs(2025, 1, 6), ours(2025, 1, 7);
    addRows({QDate(), QDate()});
    QProcess peer;
    peer.start(CALENDAR_PEER, {folder(), theirs.toString(Qt::ISODate), "1", "1000"});
    ASSERT_TRUE(peer.waitForStarted(WaitMs));
    ASSERT_TRUE(peer.waitForReadyRead(WaitMs));
    ASSERT_EQ(peer.readLine().trimmed(), "ready");

    store::tables().open(folder(), "TVKHOL");
    TOGGLE(ours);

    ASSERT_TRUE(peer.waitForFinished(WaitMs));
    EXPECT_EQ(peer.exitCode(), 0) << peer.readAllStandardError().toStdString();
    EXPECT_EQ(rows(), (std::vector<QDate>{theirs, ours}));
}

}  // namespace
