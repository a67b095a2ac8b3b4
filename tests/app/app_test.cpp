// The programs themselves, each run from a program folder of its own: tarvik and tarvik-updater.

#include "common/globals.h"
#include "shell/main_window.h"
#include "shell/startup.h"
#include "store/heldfile.h"
#include "support/program_ended.h"
#include "support/scripted_world.h"
#include "updater/handover.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Upper limit in milliseconds for things that must happen. The shorter waits of 500 and 1000 below
// check the opposite, that a program has not ended yet.
constexpr int waitMs = 30000;

// A file that cannot be opened reads as empty, just like one with nothing in it.
QByteArray contentOf(const QString& file)
{
    QFile in(file);
    return in.open(QIODevice::ReadOnly) ? in.readAll() : QByteArray();
}

// A failed ASSERT here leaves only this function; the calling test records the failure and goes
// on.
void writeFile(const QString& file, const QByteArray& content, bool executable = false)
{
    QDir().mkpath(QFileInfo(file).absolutePath());
    QFile out(file);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly)) << file.toStdString();
    out.write(content);
    out.close();
    if (executable)
        out.setPermissions(out.permissions() | QFile::ExeOwner | QFile::ExeGroup | QFile::ExeOther);
}

// A program that, started, writes `word` into "started" beside itself (renamed into place, so the
// file is whole once it is there).
QByteArray standIn(const char* word)
{
    // The script changes to its own folder because it inherits the working directory of whoever
    // starts it. echo adds the line end, so standIn("new") leaves "new\n" in "started".
    return QByteArray("#!/bin/sh\ncd \"$(dirname \"$0\")\"\necho ") + word
           + " > started.part && mv started.part started\n";
}

// A program folder with copies of the built programs, and a document folder beside it.
class ProgramFolder : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(root.isValid());
        QDir().mkpath(folder());
    }

    // The program keeps running until it is killed, and it must be gone before the temporary
    // folder is deleted from under it.
    void TearDown() override
    {
        if (tarvik.state() != QProcess::NotRunning) {
            tarvik.kill();
            tarvik.waitForFinished(waitMs);
        }
    }

    QString folder() const { return root.filePath("program/"); }

    // QFile::copy takes the permissions along, so the copy can be run. It refuses to overwrite, so
    // each program can be installed only once per test.
    void install(const QString& program) { ASSERT_TRUE(QFile::copy(TARVIK_BIN_DIR "/" + program, folder() + program)); }

    void startTarvik()
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("QT_QPA_PLATFORM", "offscreen");
        environment.remove("WINDIR");
        tarvik.setProcessEnvironment(environment);
        tarvik.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        // Deliberately not the program folder, so the tests do not depend on the program being
        // started from there.
        tarvik.setWorkingDirectory(root.path());
        tarvik.start(folder() + "tarvik", {"-P" + root.filePath("docs/")});
        ASSERT_TRUE(tarvik.waitForStarted(waitMs)) << tarvik.errorString().toStdString();
    }

    // Whether the condition came true within the time.
    static bool within(int ms, const std::function<bool()>& condition) { return QTest::qWaitFor(condition, ms); }

    // Declared before the process, hence destroyed after it.
    QTemporaryDir root;
    QProcess tarvik;
};

TEST_F(ProgramFolder, TarvikStartsWritesItsUpdaterAndKeepsRunning)
{
    // The updater is not installed, so the one found below was written by the program.
    install("tarvik");
    startTarvik();

    // The document folder is made last, after the handle and the updater.
    ASSERT_TRUE(within(waitMs, [&] { return QFileInfo(root.filePath("docs")).isDir(); }));
    EXPECT_TRUE(store::isHeld(folder() + "Tarvik.HDL"));
    EXPECT_FALSE(tarvik.waitForFinished(1000)) << "ended with code " << tarvik.exitCode();
    EXPECT_EQ(contentOf(folder() + "tarvik-updater"), contentOf(TARVIK_BIN_DIR "/tarvik-updater"));
    EXPECT_TRUE(QFileInfo(folder() + "tarvik-updater").isExecutable());
}

TEST_F(ProgramFolder, ASecondCopyFromTheSameFolderIsRefusedAndTheFirstGoesOn)
{
    install("tarvik");
    startTarvik();
    // startTarvik returns as soon as the process exists, which may be before it has taken the
    // handle.
    ASSERT_TRUE(within(waitMs, [&] { return store::isHeld(folder() + "Tarvik.HDL"); }));

    // The second copy's start-up, from the same folder.
    support::ScriptedWorld world;
    world.messages.answer(platform::Answer::Ok);
    // takeProgramHandle runs inside the test process and works on the global m, so m is cleared
    // before and again afterwards to leave nothing for later tests.
    m = ProgramVariables{};
    m.WHEREAMI = folder();
    EXPECT_EQ(support::endCodeOf([] { takeProgramHandle(); }), 0);
    ASSERT_EQ(world.messages.shown().size(), 1u);
    EXPECT_EQ(world.messages.shown()[0].title, "Error");
    EXPECT_EQ(world.messages.shown()[0].text,
              "Unable to Access Tarvik\r\nIt is Probably Already Loaded\r\n\r\nLook on Your Taskbar");
    m = ProgramVariables{};

    EXPECT_FALSE(tarvik.waitForFinished(1000));
    EXPECT_EQ(tarvik.state(), QProcess::Running);
    EXPECT_TRUE(store::isHeld(folder() + "Tarvik.HDL"));
}

TEST_F(ProgramFolder, ANewerProgramInTheUpdateFolderIsPutInPlaceAndStarted)
{
    install("tarvik");
    const QString updates = root.filePath("updates/");
    writeFile(updates + "tarvik", standIn("new"), true);
    QFile update(updates + "tarvik");
    // ReadWrite keeps the script's content, where WriteOnly would empty the file. The file has to
    // be open for its time to be set.
    ASSERT_TRUE(update.open(QIODevice::ReadWrite));
    // A full minute later than the installed program, so the update counts as newer however coarse
    // the file system's times are.
    update.setFileTime(QFileInfo(folder() + "tarvik").lastModified().addSecs(60), QFileDevice::FileModificationTime);
    update.close();
    // Twelve lines, of which only the first and the twelfth are filled; the position of a line
    // decides its meaning.
    QStringList settings(12);
    settings[0] = "MULTIPLE";
    settings[11] = updates;
    writeFile(folder() + "Tarvik.INI", settings.join("\r\n").toUtf8());

    startTarvik();
    ASSERT_TRUE(tarvik.waitForFinished(waitMs)) << "the program ends once it has started the updater";
    EXPECT_EQ(tarvik.exitCode(), 0);
    EXPECT_TRUE(QFileInfo(folder() + "TEMP/tarvik").isFile()) << "the update was copied to TEMP";

    // The updater is not the test's own child process, so its work can only be seen through the
    // files it leaves.
    ASSERT_TRUE(within(waitMs, [&] { return QFileInfo::exists(folder() + "started"); }));
    EXPECT_EQ(contentOf(folder() + "started"), "new\n");
    EXPECT_EQ(contentOf(folder() + "tarvik"), standIn("new"));
    EXPECT_FALSE(QFileInfo::exists(folder() + "Tarvik.UPD"));
}

// The updater alone, started as the program starts it, while the test plays the old program by
// holding the handle.
struct UpdaterCase {
    // Also the last part of the test's name, so letters and digits only.
    const char* name;
    bool copyInTemp;
    qint64 noteSizeOffset;  // a note that does not fit the copy: the copy was cut short
    bool placed;
};

// Makes a failure report show the case's name instead of the struct's raw bytes.
void PrintTo(const UpdaterCase& c, std::ostream* out) { *out << c.name; }

class Updater : public ProgramFolder, public testing::WithParamInterface<UpdaterCase> {};

TEST_P(Updater, WaitsForTheProgramThenPlacesOnlyAWholeUpdateAndStartsTheProgram)
{
    const UpdaterCase& c = GetParam();
    install("tarvik-updater");
    writeFile(folder() + "tarvik", standIn("old"), true);
    const QString copy = folder() + "TEMP/tarvik";
    writeFile(copy, standIn("new"), true);
    handover::Note note = handover::noteFor("tarvik", QFileInfo(copy));
    // With an offset of 100 the note asks for 100 bytes more than the copy holds, as if its end
    // were missing.
    note.size += c.noteSizeOffset;
    ASSERT_TRUE(handover::writeNote(folder() + "Tarvik.UPD", note));
    // Removed only now, since the note is made from the file itself.
    if (!c.copyInTemp)
        QFile::remove(copy);

    // Taken before the updater starts; otherwise it would find no running program to wait for.
    store::HeldFile running(folder() + "Tarvik.HDL");
    QProcess updater;
    updater.start(folder() + "tarvik-updater", {});
    ASSERT_TRUE(updater.waitForStarted(waitMs));
    EXPECT_FALSE(updater.waitForFinished(500)) << "it waits while the program runs";
    EXPECT_EQ(contentOf(folder() + "tarvik"), standIn("old"));
    running.release();

    ASSERT_TRUE(updater.waitForFinished(waitMs));
    // Exit code 1 reports the update as not placed, yet the old program is still started, as the
    // next checks show.
    EXPECT_EQ(updater.exitCode(), c.placed ? 0 : 1);
    ASSERT_TRUE(within(waitMs, [&] { return QFileInfo::exists(folder() + "started"); }));
    EXPECT_EQ(contentOf(folder() + "started"), c.placed ? "new\n" : "old\n");
    EXPECT_EQ(contentOf(folder() + "tarvik"), standIn(c.placed ? "new" : "old"));
    EXPECT_TRUE(QFileInfo(folder() + "tarvik").isExecutable());
    EXPECT_EQ(QFileInfo::exists(folder() + "Tarvik.UPD"), !c.placed) << "a note stays for an update not placed";
    EXPECT_FALSE(QFileInfo::exists(folder() + ".tarvik.new"));
    if (c.placed) {
        // In this case the offset is 0, so the note still describes the copy exactly and can be
        // compared with the placed file.
        EXPECT_EQ(handover::noteFor("tarvik", QFileInfo(folder() + "tarvik")), note) << "it keeps the update's time";
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, Updater,
                         testing::Values(UpdaterCase{"WholeCopy", true, 0, true},
                                         UpdaterCase{"CopyCutShort", true, 100, false},
                                         UpdaterCase{"NoCopy", false, 0, false}),
                         [](const testing::TestParamInfo<UpdaterCase>& info) { return info.param.name; });

TEST(MainWindow, ShowsMaximisedWithTheSystemName)
{
    MainWindow window;
    window.showMaximized();
    // Runs the event loop until the window is really on show, so the state is read after showing
    // has taken effect.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));

    EXPECT_EQ(window.windowTitle(), "Tarvik");
    EXPECT_TRUE(window.isMaximized());
}

}  // namespace
