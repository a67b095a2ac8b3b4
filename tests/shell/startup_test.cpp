/*
 * Puts the scripted clock, the folders, the command line, the handle file or the printer list into
 * a known state, runs one start-up function and checks the program-wide variables and message
 * boxes it leaves. The fixture has already called setStartValues before a test body begins, so a
 * test that changes the clock or wants other folders calls it again. Functions that may end the
 * program run inside support::endCodeOf, which gives the exit code, or nullopt when the function
 * returned normally. Where a box is expected, its answer is scripted before the call.
 */
#include "shell_fixture.h"

#include "common/globals.h"
#include "shell/startup.h"
#include "support/program_ended.h"

#include <QDir>

#include <functional>
#include <memory>

namespace {

using shelltest::ShellTest;

const QString sep = QDir::separator();

class StartValues : public ShellTest {};

TEST_F(StartValues, FollowTheProgramFolderTheHomeFolderAndTheClock)
{
    // LASTCLICKT is a hundredth of this value with the fraction dropped: 123456789 / 100 gives
    // 1234567.
    world.clock.monotonic = 123'456'789;
    // Neither folder ends in a separator here, yet the folder values checked below must, because
    // file names are appended to them directly.
    setStartValues("/opt/tarvik", "/home/anne", {});

    EXPECT_EQ(m.WHEREAMI, "/opt/tarvik" + sep);
    EXPECT_EQ(m.TEMPDIR, "/opt/tarvik/TEMP" + sep);
    EXPECT_EQ(m.INIFILE, "/opt/tarvik/Tarvik.INI");
    EXPECT_EQ(m.BASE_PATH, "/opt/tarvik/TVKDATA" + sep);
    EXPECT_EQ(m.DOCLOCATION, "/home/anne/$WorkStation" + sep);
    EXPECT_TRUE(m.DOCDEFAULT);
    EXPECT_EQ(m.EXPORT_PATH, "/home/anne/A" + sep);
    EXPECT_EQ(m.INCOMING, "/home/anne/$Incoming" + sep);
    EXPECT_EQ(m.LASTINCOMING, m.INCOMING);
    EXPECT_EQ(m.FIXDAYS, "");
    EXPECT_EQ(m.DATE, QDate(2024, 3, 31));
    EXPECT_EQ(m.LASTCLICKT, 1'234'567);
}

TEST_F(StartValues, CommandLineSwitchesTakeEffect)
{
    // These folders already end in a slash and must not gain a second one, while /srv/docs gets
    // the one it lacks. A folder given with -P also clears DOCDEFAULT.
    setStartValues("/opt/tarvik/", "/home/anne/", readCommandLine({"-P/srv/docs"}));
    EXPECT_EQ(m.WHEREAMI, "/opt/tarvik/");
    EXPECT_EQ(m.DOCLOCATION, "/srv/docs/");
    EXPECT_FALSE(m.DOCDEFAULT);

    setStartValues("/opt/tarvik/", "/home/anne/", readCommandLine({"-IUKSTD"}));
    // Trimming lets FIXDAYS carry padding around the list; INHIBITDAYS must match it with the
    // padding included.
    EXPECT_EQ(m.FIXDAYS.trimmed(), "SAT,SUN,");
    EXPECT_EQ(m.INHIBITDAYS, m.FIXDAYS);
}

struct YearEndCase {
    const char* name;
    QDate today;
    QDate yearEnd;
};

void PrintTo(const YearEndCase& c, std::ostream* out) { *out << c.name; }

// ShellTest already derives from testing::Test, so the parameter comes through WithParamInterface;
// TestWithParam would bring in a second Test base.
class YearEnd : public ShellTest, public testing::WithParamInterface<YearEndCase> {};

TEST_P(YearEnd, IsTheLastThirtiethOfSeptemberBeforeThisMonth)
{
    world.clock.date = GetParam().today;
    // The fixture worked out YEAREND from the clock's earlier date, so the values are set again
    // after the date changes. On 30 September 2024 the result is still 30 September 2023; one day
    // later it is 30 September 2024.
    setStartValues(programFolder(), path("home"), {});
    EXPECT_EQ(m.YEAREND, GetParam().yearEnd);
}

INSTANTIATE_TEST_SUITE_P(Cases, YearEnd,
                         testing::Values(YearEndCase{"OnTheDay", {2024, 9, 30}, {2023, 9, 30}},
                                         YearEndCase{"FirstOfOctober", {2024, 10, 1}, {2024, 9, 30}},
                                         YearEndCase{"January", {2025, 1, 15}, {2024, 9, 30}},
                                         YearEndCase{"EndOfDecember", {2024, 12, 31}, {2024, 9, 30}}),
                         [](const testing::TestParamInfo<YearEndCase>& info) { return info.param.name; });

struct HandleCase {
    const char* name;
    // Prepares the program folder; what it returns is kept until the test ends.
    std::function<std::shared_ptr<void>(const QString& handle)> arrange;
    bool taken;
};

void PrintTo(const HandleCase& c, std::ostream* out) { *out << c.name; }

class SingleInstance : public ShellTest, public testing::WithParamInterface<HandleCase> {};

TEST_P(SingleInstance, OneCopyPerProgramFolder)
{
    const HandleCase& c = GetParam();
    // Built before arrange runs, because one case moves m.WHEREAMI to another folder.
    const QString handle = m.WHEREAMI + "Tarvik.HDL";
    // The shared_ptr<void> still destroys the real object behind it, so a HeldFile keeps its hold
    // during takeProgramHandle and lets go when the test body ends.
    const std::shared_ptr<void> kept = c.arrange(handle);
    if (!c.taken)
        world.messages.answer(platform::Answer::Ok);

    std::optional<int> ended = support::endCodeOf([] { takeProgramHandle(); });

    if (c.taken) {
        EXPECT_EQ(ended, std::nullopt);
        EXPECT_TRUE(programHandle().isHeld());
        EXPECT_TRUE(store::isHeld(handle));
        // In the left-over case the file held nine bytes before the call, so a size of 0 shows
        // that old content is cleared.
        EXPECT_EQ(QFileInfo(handle).size(), 0) << "the handle is emptied";
        EXPECT_TRUE(world.messages.shown().empty());
    } else {
        EXPECT_EQ(ended, 0);
        EXPECT_FALSE(programHandle().isHeld());
        ASSERT_EQ(world.messages.shown().size(), 1u);
        const platform::Message& box = world.messages.shown()[0];
        EXPECT_EQ(box.title, "Error");
        EXPECT_EQ(box.text, "Unable to Access Tarvik\r\nIt is Probably Already Loaded\r\n\r\nLook on Your Taskbar");
        EXPECT_EQ(box.buttons, platform::Buttons::Ok);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SingleInstance,
    testing::Values(HandleCase{"FirstStart", [](const QString&) { return nullptr; }, true},
                    HandleCase{"LeftByACopyThatEnded",
                               [](const QString& handle) {
                                   // The file closes when the lambda returns, so it exists with
                                   // content but nobody holds it.
                                   QFile file(handle);
                                   EXPECT_TRUE(file.open(QIODevice::WriteOnly));
                                   file.write("left over");
                                   return nullptr;
                               },
                               true},
                    HandleCase{"HeldByAnotherCopy",
                               [](const QString& handle) { return std::make_shared<store::HeldFile>(handle); }, false},
                    HandleCase{"FolderWhereNoFileCanBeMade",
                               [](const QString&) {
                                   // This folder is never made, so the handle file cannot be
                                   // created in it. The outcome is the same box and exit code 0 as
                                   // for a handle held elsewhere.
                                   m.WHEREAMI = m.WHEREAMI + "missing/";
                                   return nullptr;
                               },
                               false}),
    [](const testing::TestParamInfo<HandleCase>& info) { return info.param.name; });

struct PrinterCase {
    const char* name;
    QString saved;
    bool problem;
};

void PrintTo(const PrinterCase& c, std::ostream* out) { *out << c.name; }

class SavedPrinter : public ShellTest, public testing::WithParamInterface<PrinterCase> {};

TEST_P(SavedPrinter, ThatIsNotInstalledIsAPrinterFailureAndStartUpGoesOn)
{
    m.PRINTERNAME = GetParam().saved;
    world.printers.installed = {"Office Laser", "Despatch"};
    if (GetParam().problem)
        world.messages.answer(platform::Answer::Ok);

    EXPECT_EQ(support::endCodeOf(selectSavedPrinter), std::nullopt);

    // The assertion stops the test on a wrong number of boxes, before the first one is read.
    ASSERT_EQ(world.messages.shown().size(), GetParam().problem ? 1u : 0u);
    if (GetParam().problem) {
        EXPECT_EQ(world.messages.shown()[0].title, "Problem");
    }
    // The saved name stays even when the printer is gone: "Old Inkjet" is reported but not
    // replaced.
    EXPECT_EQ(m.PRINTERNAME, GetParam().saved);
}

INSTANTIATE_TEST_SUITE_P(Cases, SavedPrinter,
                         testing::Values(PrinterCase{"Default", "DEFAULT", false}, PrinterCase{"Empty", "", false},
                                         PrinterCase{"Installed", "Despatch", false},
                                         PrinterCase{"Gone", "Old Inkjet", true}),
                         [](const testing::TestParamInfo<PrinterCase>& info) { return info.param.name; });

}  // namespace
