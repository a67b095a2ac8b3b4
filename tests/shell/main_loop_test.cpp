/*
 * Runs runMainLoop against scripted forms and checks which forms open, in what order, which
 * messages appear and how the loop ends. Each scripted form logs its name in calls and leaves its
 * answer where the loop reads it, in a program variable or a return value. The LoopCase table
 * covers the single branches through one test body; two further tests cover the settings and
 * folders of an opened data set and a restore that was interrupted.
 */
#include "shell_fixture.h"

#include "common/globals.h"
#include "datasets/schema.h"
#include "shell/main_loop.h"
#include "store/database.h"
#include "store/heldfile.h"
#include "store/registry.h"
#include "support/program_ended.h"

#include <QDir>
#include <QFile>

#include <deque>
#include <functional>
#include <memory>

namespace {

using shelltest::ShellTest;

// The scripted answers of the loop's forms for one test.
struct Script {
    QStringList choices;  // the data-set list's choices in order: "SET", "EMPTY" or "" (leave)
    QString logInAs;  // empty: Quit on the log-in form
    bool structureOk = true;
    bool acceptCreation = false;
    std::function<void()> atStructureCheck = [] {};
};

class MainLoop : public ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        // The form hooks are global. The ones run() installs capture its locals by reference, so
        // they must not be called after it returns; restoring this copy in TearDown removes them.
        savedForms_ = shellForms();
        m.DOCLOCATION = path("home/$WorkStation/");
        dataFolder = path("data/Sales/");
        emptyFolder = path("data/Empty/");
        QDir().mkpath(emptyFolder);
        // The data set gets just the three tables that the log-in form expects to find open. The
        // other folder stays empty, which sends the loop to the creation form.
        store::Database set = store::Database::create(dataFolder);
        for (const store::Layout& layout : datasets::creationLayouts())
            if (QStringList{"TVKUSER", "TVKPJ", "TVKPM"}.contains(layout.table))
                set.addTable(layout);
    }

    void TearDown() override
    {
        shellForms() = savedForms_;
        ShellTest::TearDown();
    }

    std::optional<int> run(const Script& script)
    {
        // A copy that can be used up, one choice for each opening of the list, while the script
        // itself stays constant.
        std::deque<QString> choices(script.choices.begin(), script.choices.end());
        ShellForms& forms = shellForms();
        forms.PICKDATA = [&] {
            calls << "PICKDATA";
            // When the choices run out the list is left, so a loop that goes round too often ends
            // and shows up as extra entries in calls instead of running on.
            const QString choice = choices.empty() ? QString() : choices.front();
            if (!choices.empty())
                choices.pop_front();
            m.DATALOCATION = choice == "SET" ? dataFolder : choice == "EMPTY" ? emptyFolder : QString();
        };
        forms.DATAMAKE = [&] {
            calls << "DATAMAKE";
            // The answer travels in m.WARNING: true leads on to MAKETABL, false goes back to the
            // list.
            m.WARNING = script.acceptCreation;
        };
        // Creates nothing, so the loop finds no new data set afterwards and returns to the list.
        forms.MAKETABL = [&] { calls << "MAKETABL"; };
        forms.SECURITY = [&] {
            calls << "SECURITY";
            // The user, project and parameter tables must be open under these aliases by the time
            // the log-in form appears.
            EXPECT_NE(store::tables().find("TVKUSER"), nullptr);
            EXPECT_NE(store::tables().find("TVKPJ"), nullptr);
            EXPECT_NE(store::tables().find("TVKPM"), nullptr);
            // A log-in leaves the name padded to eight characters, "ANNE" becoming "ANNE    "; an
            // empty name stands for Quit.
            m.USERNAME = script.logInAs.isEmpty() ? QString() : script.logInAs.leftJustified(8);
        };
        forms.UPDATE_STRU = [&] {
            calls << "UPDATE_STRU";
            script.atStructureCheck();
            return script.structureOk;
        };
        forms.MENUMAIN = [&] {
            calls << "MENUMAIN";
            EXPECT_TRUE(store::tables().aliases().isEmpty()) << "the loop leaves no table open";
        };
        return support::endCodeOf(runMainLoop);
    }

    QString settingsLine(int number) const
    {
        // Lines are counted from 1. A file with fewer lines gives an empty string, so a missing
        // line and an empty one look the same.
        return QString::fromUtf8(read(m.INIFILE)).split("\r\n").value(number - 1);
    }

    QString dataFolder;
    QString emptyFolder;
    QStringList calls;

private:
    ShellForms savedForms_;
};

struct LoopCase {
    const char* name;
    // Prepares the data folder; what it returns is kept until the loop has run.
    std::function<std::shared_ptr<void>(const QString& folder)> arrange;
    Script script;
    QStringList calls;
    std::vector<std::pair<QString, QString>> messages;  // title and text; "%1" in a title is the data folder
    // Has no value when the pass reaches the main menu and the loop returns, and is 0 when the
    // program is ended.
    std::optional<int> ended;
    std::function<void(const QString& folder)> verify = nullptr;
};

void PrintTo(const LoopCase& c, std::ostream* out) { *out << c.name; }

class LoopBranches : public MainLoop, public testing::WithParamInterface<LoopCase> {};

TEST_P(LoopBranches, EachPassEndsAsItsFormsAndFilesSay)
{
    const LoopCase& c = GetParam();
    // Whatever arrange returns lives to the end of the test, so a held lock file is still held
    // during the loop and during verify.
    const std::shared_ptr<void> kept = c.arrange ? c.arrange(dataFolder) : nullptr;
    // One answer is queued in advance for each expected message, because the messages come up
    // while run() is still busy.
    for (std::size_t i = 0; i < c.messages.size(); ++i)
        world.messages.answer(platform::Answer::Ok);

    EXPECT_EQ(run(c.script), c.ended);

    EXPECT_EQ(calls, c.calls);
    // Must be an assertion that stops the test, as the loop below indexes the shown messages by
    // the expected count.
    ASSERT_EQ(world.messages.shown().size(), c.messages.size());
    for (std::size_t i = 0; i < c.messages.size(); ++i) {
        // The cases are built without a fixture and cannot know the data folder, so "%1" is filled
        // in here. The replacement is made on a copy because replace() changes the string it is
        // called on.
        EXPECT_EQ(world.messages.shown()[i].title, QString(c.messages[i].first).replace("%1", dataFolder));
        EXPECT_EQ(world.messages.shown()[i].text, c.messages[i].second);
    }
    if (c.verify)
        c.verify(dataFolder);
}

std::shared_ptr<void> removeFile(const QString& file)
{
    EXPECT_TRUE(QFile::remove(file)) << file.toStdString();
    return nullptr;
}

const std::pair<QString, QString> userTableMissing{"Problem", "Unable to Access User Control File"};
const std::pair<QString, QString> projectTableMissing{"Problem", "Unable to Access Project Control File"};

// In a Script the braces give the choices, the log-in name, structureOk and acceptCreation in that
// order. Cases that return to the list need a final "" to leave it, and so end with 0. A refused
// structure must also leave no TEMPLATES folder, which shows that the folders are made only after
// the check.
INSTANTIATE_TEST_SUITE_P(
    Cases, LoopBranches,
    testing::Values(
        LoopCase{"StaleLockIsRemovedAndTheDataSetOpens",
                 [](const QString& folder) {
                     // The QFile is closed when the lambda returns, leaving a lock file that
                     // nothing holds. The next case returns a HeldFile instead, which stays alive
                     // through the run.
                     QFile lock(folder + "LOCKED.DCT");
                     EXPECT_TRUE(lock.open(QIODevice::WriteOnly));
                     return nullptr;
                 },
                 {{"SET"}, "ANNE"},
                 {"PICKDATA", "SECURITY", "UPDATE_STRU", "MENUMAIN"},
                 {},
                 std::nullopt,
                 [](const QString& folder) { EXPECT_FALSE(QFileInfo::exists(folder + "LOCKED.DCT")); }},
        LoopCase{"HeldLockEndsTheProgram",
                 [](const QString& folder) { return std::make_shared<store::HeldFile>(folder + "LOCKED.DCT"); },
                 {{"SET"}, "ANNE"},
                 {"PICKDATA"},
                 {{"%1LOCKED.DCT exists", "System Is Locked - Try Later"}},
                 0,
                 [](const QString& folder) { EXPECT_TRUE(QFileInfo::exists(folder + "LOCKED.DCT")); }},
        LoopCase{"MissingUserTableBackToTheList",
                 [](const QString& folder) { return removeFile(folder + "TVKUSER.DBF"); },
                 {{"SET", ""}, "ANNE"},
                 {"PICKDATA", "PICKDATA"},
                 {userTableMissing},
                 0},
        LoopCase{"MissingProjectTableBackToTheList",
                 [](const QString& folder) { return removeFile(folder + "TVKPJ.DBF"); },
                 {{"SET", ""}, "ANNE"},
                 {"PICKDATA", "PICKDATA"},
                 {projectTableMissing},
                 0,
                 [](const QString&) { EXPECT_TRUE(store::tables().aliases().isEmpty()); }},
        LoopCase{"MissingParameterTableNoLogInEvenWithARememberedUser",
                 [](const QString& folder) {
                     // A name is already set, yet SECURITY must not be called without the
                     // parameter table. Unlike the user and project tables, this one is missed
                     // without a message.
                     m.USERNAME = "ANNE    ";
                     return removeFile(folder + "TVKPM.DBF");
                 },
                 {{"SET", ""}, "ANNE"},
                 {"PICKDATA", "PICKDATA"},
                 {},
                 0},
        LoopCase{"QuitOnTheLogInBackToTheListAndNoUserRemembered",
                 [](const QString&) {
                     // The name set here must be gone from the settings file after Quit.
                     m.USERNAME = "ANNE    ";
                     return nullptr;
                 },
                 {{"SET", "SET", ""}, ""},
                 {"PICKDATA", "SECURITY", "PICKDATA", "SECURITY", "PICKDATA"},
                 {},
                 0,
                 [](const QString&) {
                     EXPECT_EQ(QString::fromUtf8(shelltest::ShellTest::read(m.INIFILE)).split("\r\n").value(10), "");
                 }},
        LoopCase{"StructureRefusedBackToTheList",
                 nullptr,
                 {{"SET", ""}, "ANNE", false},
                 {"PICKDATA", "SECURITY", "UPDATE_STRU", "PICKDATA"},
                 {},
                 0,
                 [](const QString& folder) { EXPECT_FALSE(QFileInfo::exists(folder + "TEMPLATES")); }},
        LoopCase{"CreationDeclinedBackToTheList",
                 nullptr,
                 {{"EMPTY", ""}, "ANNE"},
                 {"PICKDATA", "DATAMAKE", "PICKDATA"},
                 {},
                 0,
                 [](const QString& folder) { EXPECT_TRUE(QDir(folder + "../Empty").isEmpty()) << "nothing created"; }},
        LoopCase{"CreationClosedWithoutCreatingBackToTheList",
                 nullptr,
                 {{"EMPTY", ""}, "ANNE", true, true},
                 {"PICKDATA", "DATAMAKE", "MAKETABL", "PICKDATA"},
                 {},
                 0},
        LoopCase{"LeavingTheListEnds", nullptr, {{""}, "ANNE"}, {"PICKDATA"}, {}, 0}),
    [](const testing::TestParamInfo<LoopCase>& info) { return info.param.name; });

TEST_F(MainLoop, OpeningADataSetRewritesTheSettingsAndMakesItsFolders)
{
    write(m.WHEREAMI + "PKZIP25.EXE", "old zip program");
    QString userAtStructureCheck;
    Script script{{"SET"}, "ANNE"};
    script.atStructureCheck = [&] { userAtStructureCheck = settingsLine(11); };

    ASSERT_EQ(run(script), std::nullopt);
    EXPECT_EQ(userAtStructureCheck, "ANNE    ") << "the log-in is written before the structure check";
    EXPECT_EQ(calls.back(), "MENUMAIN");

    EXPECT_TRUE(m.MULTIDATA);
    // The base path is the parent of the chosen folder, with its closing slash: data/Sales/ gives
    // data/.
    EXPECT_EQ(m.BASE_PATH, path("data/"));
    // currentPath() has no closing slash, so cleanPath() takes it off dataFolder too.
    EXPECT_EQ(QDir::currentPath(), QDir::cleanPath(dataFolder));
    EXPECT_EQ(settingsLine(1), "MULTIPLE");
    EXPECT_EQ(settingsLine(6), dataFolder);
    EXPECT_EQ(settingsLine(11), "ANNE    ");
    for (const QString& folder : {m.WHEREAMI + "DEFAULTS", m.TEMPDIR, m.DOCLOCATION, dataFolder + "TEMPLATES",
                                  dataFolder + "Attachments", dataFolder + "AcrobatFiles"})
        EXPECT_TRUE(QFileInfo(folder).isDir()) << folder.toStdString();
    EXPECT_FALSE(QFileInfo::exists(m.WHEREAMI + "PKZIP25.EXE"));
}

// A restore stopped half-way is put right before anything of the data set is looked at, even a
// stale lock file; a data set that could not be put right is not opened.
TEST_F(MainLoop, AStoppedRestoreIsPutRightFirst)
{
    // Both outcomes share one fixture, so the log is cleared and the lock file written again for
    // each pass.
    for (const bool putRight : {false, true}) {
        SCOPED_TRACE(putRight);
        calls.clear();
        write(dataFolder + "LOCKED.DCT", "");
        // run() replaces only the six hooks it names, so this one stays in place when set
        // beforehand.
        shellForms().UNFINISHEDRESTORE = [&](const QString& folder) {
            calls << "UNFINISHEDRESTORE";
            EXPECT_EQ(folder, dataFolder);
            EXPECT_TRUE(QFileInfo::exists(folder + "LOCKED.DCT")) << "before the lock test";
            return putRight;
        };
        // The second choice is used only when the restore is not put right; otherwise the loop
        // reaches the menu and returns first.
        run({{"SET", ""}, "ANNE"});
        const QStringList opened{"PICKDATA", "UNFINISHEDRESTORE", "SECURITY", "UPDATE_STRU", "MENUMAIN"};
        const QStringList notOpened{"PICKDATA", "UNFINISHEDRESTORE", "PICKDATA"};
        EXPECT_EQ(calls, putRight ? opened : notOpened);
    }
}

}  // namespace
