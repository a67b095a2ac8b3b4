/*
 * Checks what start-up does with the files around the program: writing the updater, comparing file
 * times, handing a newer program to the updater and judging the run-time support. The update tests
 * build a program folder and an update folder with fixed modification times, let each case disturb
 * them, then call checkUpdateFolder once. The outcome is read from four places: the exit code, the
 * notes recorded through callbacks, the processes the scripted shell was asked to start, and the
 * files left in the program folder. Paths are built from the program-wide variables, so the
 * fixture's SetUp has to run before they are used.
 */
#include "shell_fixture.h"

#include "common/files.h"
#include "common/globals.h"
#include "shell/support_files.h"
#include "store/failure.h"
#include "support/program_ended.h"
#include "updater/handover.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <functional>

namespace {

using shelltest::ShellTest;

// Call this after the content is written, since a later write would move the time again. A failed
// assertion here only leaves this function; the calling test goes on.
void setModified(const QString& file, const QDateTime& time)
{
    QFile f(file);
    // Setting the time needs an open file. ReadWrite keeps the content, where WriteOnly alone
    // would empty it.
    ASSERT_TRUE(f.open(QIODevice::ReadWrite)) << file.toStdString();
    ASSERT_TRUE(f.setFileTime(time, QFileDevice::FileModificationTime));
}

class SupportFiles : public ShellTest {};

struct SupportCase {
    const char* name;
    std::optional<QByteArray> before;  // the updater beside the program before the start; none: missing
};

void PrintTo(const SupportCase& c, std::ostream* out) { *out << c.name; }

class WritingSupportFiles : public ShellTest, public testing::WithParamInterface<SupportCase> {};

TEST_P(WritingSupportFiles, TheUpdaterIsWrittenAnewAtEveryStart)
{
    // Joined without a slash because m.WHEREAMI ends in a separator.
    const QString updater = m.WHEREAMI + "tarvik-updater";
    if (GetParam().before)
        write(updater, *GetParam().before);
    // Nothing here creates this folder, so finding it afterwards shows that writeSupportFiles made
    // it.
    m.DOCLOCATION = path("home/$WorkStation/");

    writeSupportFiles();

    EXPECT_EQ(read(updater), binary("UPDATER"));
    EXPECT_TRUE(QFileInfo(updater).isExecutable());
    // The filter lists files only, so folders made beside the updater would not upset the
    // comparison.
    EXPECT_EQ(QDir(m.WHEREAMI).entryList(QDir::Files), QStringList{"tarvik-updater"}) << "nothing else is written";
    EXPECT_TRUE(QFileInfo(m.DOCLOCATION).isDir());
}

INSTANTIATE_TEST_SUITE_P(Cases, WritingSupportFiles,
                         testing::Values(SupportCase{"Missing", std::nullopt}, SupportCase{"Edited", "edited"},
                                         SupportCase{"Unchanged", binary("UPDATER")}),
                         [](const testing::TestParamInfo<SupportCase>& info) { return info.param.name; });

TEST_F(SupportFiles, AnUpdaterThatCannotBeWrittenFailsForTheGeneralPolicy)
{
    // The folder does not exist, so the updater cannot be created. The failure has to leave
    // writeSupportFiles as an exception, not be swallowed there.
    m.WHEREAMI = path("missing/");
    EXPECT_THROW(writeSupportFiles(), tarvik::Failure);
}

struct NewerCase {
    const char* name;
    QDateTime update;
    bool newer;
};

void PrintTo(const NewerCase& c, std::ostream* out) { *out << c.name; }

// Needs no folders or program-wide variables, so it does without ShellTest.
class Newer : public testing::TestWithParam<NewerCase> {};

const QDateTime programTime(QDate(2024, 3, 31), QTime(10, 0, 0));

// Milliseconds are ignored: 10:00:00.900 is not newer than 10:00:00.000, but 10:00:01 is. The date
// decides first, so 1 April 08:00 is newer than 31 March 10:00 despite the earlier hour.
TEST_P(Newer, ByDateThenByTimeToTheSecond) { EXPECT_EQ(isNewer(GetParam().update, programTime), GetParam().newer); }

INSTANTIATE_TEST_SUITE_P(
    Cases, Newer,
    testing::Values(NewerCase{"SameDateEarlierTime", {QDate(2024, 3, 31), QTime(9, 59, 59)}, false},
                    NewerCase{"SameDateLaterTime", {QDate(2024, 3, 31), QTime(10, 0, 1)}, true},
                    NewerCase{"SameSecond", {QDate(2024, 3, 31), QTime(10, 0, 0, 900)}, false},
                    NewerCase{"LaterDateEarlierTime", {QDate(2024, 4, 1), QTime(8, 0, 0)}, true},
                    NewerCase{"EarlierDateLaterTime", {QDate(2024, 3, 30), QTime(23, 0, 0)}, false}),
    [](const testing::TestParamInfo<NewerCase>& info) { return info.param.name; });

// The program folder holds the program "tarvik" of 31 March 2024 10:00 and the updater; the update
// folder holds a program "tarvik" of its own time.
struct UpdateCase {
    const char* name;
    QDateTime updateTime;
    // Runs after the update file is in place with its time, so a case can remove, move or
    // duplicate it, or redirect m.UPDATELOCATION.
    std::function<void(const QString& updates)> arrange;
    // True when the program must end with code 0 after starting the updater; false when
    // checkUpdateFolder must return true and start nothing.
    bool handsOver;
    QStringList notes;  // the notes shown, in order
    bool copies;  // the update lands in TEMP
};

void PrintTo(const UpdateCase& c, std::ostream* out) { *out << c.name; }

class UpdateCheck : public ShellTest, public testing::WithParamInterface<UpdateCase> {
protected:
    void SetUp() override
    {
        // Must come first: it creates the program folder and sets m.WHEREAMI, from which the paths
        // below are built.
        ShellTest::SetUp();
        write(program(), "old program");
        setModified(program(), programTime);
        write(updater(), "#!/bin/sh\n");
        // Adds the owner's execute right to the rights the file already has.
        QFile::setPermissions(updater(), QFile::permissions(updater()) | QFile::ExeOwner);
        m.UPDATELOCATION = path("updates/");
        QDir().mkpath(m.UPDATELOCATION);
    }

    // These three paths are worked out at each call, so they follow any change to m.WHEREAMI or
    // m.UPDATELOCATION.
    QString program() const { return m.WHEREAMI + "tarvik"; }
    QString updater() const { return m.WHEREAMI + "tarvik-updater"; }
    QString update() const { return m.UPDATELOCATION + "tarvik"; }
};

const QStringList bothNotes{"passing: Copying Update to local machine", "waiting: Copied Update to local machine"};
const QDateTime nextDay(QDate(2024, 4, 1), QTime(8, 0, 0));

// The update differs from the program in content as well as time, so the checks at the end can
// tell which of the two a file holds.
TEST_P(UpdateCheck, HandsANewerProgramToTheUpdater)
{
    const UpdateCase& c = GetParam();
    write(update(), "new program");
    setModified(update(), c.updateTime);
    c.arrange(m.UPDATELOCATION);
    // Looked up only after arrange, with m.UPDATELOCATION read afresh, because a case may have
    // moved the folder.
    const QFileInfo handed(fileInFolder(m.UPDATELOCATION, "tarvik"));
    QStringList notes;
    // Both callbacks add to one list with their own prefix, so a single comparison checks the
    // texts, their order and which callback received each.
    const UpdateNotes recorded{[&](const QString& text) { notes << "passing: " + text; },
                               [&](const QString& text) { notes << "waiting: " + text; }};

    // Stays false if the call ends the program, so a true value can only come from
    // checkUpdateFolder returning it.
    bool carriesOn = false;
    const std::optional<int> ended = support::endCodeOf([&] { carriesOn = checkUpdateFolder("tarvik", recorded); });

    EXPECT_EQ(notes, c.notes);
    EXPECT_TRUE(world.messages.shown().empty());
    // Compared only when a handover is expected. Another case writes this note itself beforehand,
    // so its mere presence does not prove a handover.
    const std::optional<handover::Note> note = handover::readNote(m.WHEREAMI + "Tarvik.UPD");
    if (c.handsOver) {
        EXPECT_EQ(ended, 0);
        ASSERT_EQ(world.shell.started().size(), 1u);
        EXPECT_EQ(world.shell.started()[0].program, QFileInfo(updater()).absoluteFilePath());
        // The note must describe the file in the update folder, even when a copy of it was made in
        // TEMP.
        EXPECT_EQ(note, handover::noteFor("tarvik", handed));
    } else {
        EXPECT_EQ(ended, std::nullopt);
        EXPECT_TRUE(carriesOn);
        EXPECT_TRUE(world.shell.started().empty());
    }
    const QString copy = m.TEMPDIR + "tarvik";
    // A folder of that name does not count as a file: the case whose copy fails puts one there,
    // and the handover still goes ahead.
    EXPECT_EQ(fileExists(copy), c.copies);
    if (c.copies) {
        EXPECT_EQ(read(copy), "new program");
        // Equal notes mean that the copy would be recognised as the very file that was handed
        // over.
        EXPECT_EQ(handover::noteFor("tarvik", QFileInfo(copy)), note) << "a whole copy, with the update's time";
    }
    // Replacing the program is left to the updater; the check itself must not touch it.
    EXPECT_EQ(read(program()), "old program");
}

// Besides age, a handover depends on the updater being present, on exactly one matching file in
// the update folder, and on no earlier note for that same file. Two names differing only in case,
// "tarvik" and "Tarvik", stop it.
INSTANTIATE_TEST_SUITE_P(
    Cases, UpdateCheck,
    testing::Values(
        UpdateCase{"LaterDate", nextDay, [](const QString&) {}, true, bothNotes, true},
        UpdateCase{"SameDateLaterTimeWithTempThere", programTime.addSecs(1),
                   [](const QString&) { QDir().mkpath(m.TEMPDIR); }, true, bothNotes, true},
        UpdateCase{"SameDateEarlierTime", programTime.addSecs(-3600), [](const QString&) {}, false, {}, false},
        UpdateCase{"SameSecond", programTime.addMSecs(500), [](const QString&) {}, false, {}, false},
        UpdateCase{"UpdateFolderIsTheProgramsTemp",
                   nextDay,
                   [](const QString& updates) {
                       // The parameter refers to m.UPDATELOCATION itself, so the rename has to
                       // come before the assignment, which changes both. The update then already
                       // lies in TEMP: no copy is made and no notes are shown, yet the file is
                       // found there.
                       QDir().rename(updates, m.TEMPDIR);
                       m.UPDATELOCATION = m.TEMPDIR;
                   },
                   true,
                   {},
                   true},
        UpdateCase{"UpdaterMissing",
                   nextDay,
                   [](const QString&) { QFile::remove(m.WHEREAMI + "tarvik-updater"); },
                   false,
                   {},
                   false},
        UpdateCase{"EmptyUpdateFolder",
                   nextDay,
                   [](const QString& updates) { QFile::remove(updates + "tarvik"); },
                   false,
                   {},
                   false},
        UpdateCase{"UnreachableUpdateFolder",
                   nextDay,
                   [](const QString&) { m.UPDATELOCATION = "/nowhere/updates/"; },
                   false,
                   {},
                   false},
        UpdateCase{"OnlineUpdateMark", nextDay, [](const QString&) { m.UPDATELOCATION = "TEMPDIR"; }, false, {}, false},
        UpdateCase{"TwoProgramFilesInTheUpdateFolder",
                   nextDay,
                   [](const QString& updates) { QFile::copy(updates + "tarvik", updates + "Tarvik"); },
                   false,
                   {},
                   false},
        UpdateCase{"SameFileHandedOverBeforeWithoutSuccess",
                   nextDay,
                   [](const QString& updates) {
                       // A note equal to the one for the file on offer means it was handed over
                       // before and the program is still old. Without this stop, start-up would
                       // hand over the same file again.
                       handover::writeNote(m.WHEREAMI + "Tarvik.UPD",
                                           handover::noteFor("tarvik", QFileInfo(updates + "tarvik")));
                   },
                   false,
                   {},
                   false},
        UpdateCase{"OtherFileHandedOverBefore", nextDay,
                   [](const QString&) {
                       // These numbers do not match the update file, so the note belongs to some
                       // other file and does not block the handover.
                       handover::writeNote(m.WHEREAMI + "Tarvik.UPD", {"tarvik", 3, 0});
                   },
                   true, bothNotes, true},
        UpdateCase{"CopyThatFailsIsIgnored", nextDay, [](const QString&) { QDir().mkpath(m.TEMPDIR + "tarvik"); }, true,
                   bothNotes, false}),
    [](const testing::TestParamInfo<UpdateCase>& info) { return info.param.name; });

TEST_F(SupportFiles, NoUpdateFolderNoCheck)
{
    // With no folder set the check returns true straight away, so no notes need to be supplied.
    m.UPDATELOCATION.clear();
    EXPECT_TRUE(checkUpdateFolder("tarvik", {}));
}

struct RunTimeCase {
    const char* name;
    // Passed in as text, so the cases do not depend on the Qt the tests run with.
    QString qtVersion;
    bool wordListsThere;
    bool current;
};

void PrintTo(const RunTimeCase& c, std::ostream* out) { *out << c.name; }

class RunTimeSupport : public ShellTest, public testing::WithParamInterface<RunTimeCase> {};

// Versions compare number by number: 6.10.1 passes although "6.10" sorts before "6.4" as text. A
// recent enough Qt is still refused when a word list is missing.
TEST_P(RunTimeSupport, NeedsQtSixFourAndTheWordLists)
{
    const RunTimeCase& c = GetParam();
    const QString lists = path("en_GB.dic");
    if (c.wordListsThere)
        write(lists, "words");
    EXPECT_EQ(runTimeSupportIsCurrent(c.qtVersion, {lists}), c.current);
}

INSTANTIATE_TEST_SUITE_P(Cases, RunTimeSupport,
                         testing::Values(RunTimeCase{"Required", "6.4.0", true, true},
                                         RunTimeCase{"Later", "6.10.1", true, true},
                                         RunTimeCase{"Older", "6.3.9", true, false},
                                         RunTimeCase{"OlderMajor", "5.15.2", true, false},
                                         RunTimeCase{"WordListsMissing", "6.4.2", false, false}),
                         [](const testing::TestParamInfo<RunTimeCase>& info) { return info.param.name; });

}  // namespace
