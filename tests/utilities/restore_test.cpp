// The restore: a good archive, archives that are cut, hostile, unsound or newer, another program in
// the data set, a failure half-way, and the RESTORE and WARNREST forms.

#include "archives.h"
#include "fixture.h"
#include "otherprogram.h"

#include "app/hooks.h"
#include "common/usermarker.h"
#include "datasets/upgrade.h"
#include "shell/main_loop.h"
#include "shell/main_window.h"
#include "store/heldfile.h"
#include "support/child_role.h"
#include "support/modal_driver.h"
#include "support/program_end.h"
#include "support/widgets.h"
#include "utilities/backup.h"
#include "utilities/restore.h"

#include <QLabel>

#include <csignal>

using platform::Answer;
using namespace utilities;
using namespace utilitiestest;

namespace {

void write(const QString& path, const QByteArray& content)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(content);
}

QList<HandEntry> with(QList<HandEntry> entries, const QString& name, const QByteArray& content)
{
    for (HandEntry& entry : entries)
        if (entry.name == name)
            entry.content = content;
    return entries;
}

QByteArray contentOf(const QList<HandEntry>& entries, const QString& name)
{
    for (const HandEntry& entry : entries)
        if (entry.name == name)
            return entry.content;
    return {};
}

class RestoreTest : public UtilitiesTest {
protected:
    void SetUp() override
    {
        UtilitiesTest::SetUp();
        ASSERT_TRUE(target_.isValid());
        write(dataFolder() + "/Attachments/CUST  1(Att 1).pdf", "attached");
        write(dataFolder() + "/NOTES.TXT", "notes");
        ArchiveProgress quiet;
        ASSERT_TRUE(makeBackUp(dataFolder(), archive(), quiet).completed);
        backedUp_ = tableRows(dataFolder());
    }

    QString restoreFolder() const { return target_.path() + "/"; }
    QString archive() const { return restoreFolder() + "ABC(Tarvik).ZIP"; }
    const QStringList& backedUp() const { return backedUp_; }

    // Changes after the back-up, which the restore undoes.
    void changeDataSet()
    {
        store::Table::open(dataFolder(), "TVKPM").append({{"DESIGNATOR", "9"}, {"CODE", "ZZ"}});
        write(dataFolder() + "/Attachments/CUST  1(Att 1).pdf", "changed");
        write(dataFolder() + "/Attachments/CUST  1(Att 2).pdf", "later");
    }

    RestoreResult restore(ArchiveProgress& progress)
    {
        return restoreDataSet(archive(), dataFolder(), m.VERSION, progress);
    }
    RestoreResult restore()
    {
        ArchiveProgress quiet;
        return restore(quiet);
    }
    QStringList safeCopies() const { return QDir(dataFolder()).entryList({"SAFECOPY-*"}, QDir::Dirs); }

    QTemporaryDir target_;

private:
    QStringList backedUp_;
};

TEST_F(RestoreTest, AGoodArchiveBringsTheDataSetAndItsAttachmentsBack)
{
    changeDataSet();
    const QStringList changed = tableRows(dataFolder());
    ASSERT_NE(changed, backedUp());

    const RestoreResult result = restore();
    ASSERT_EQ(result.outcome, RestoreOutcome::Restored) << result.details.toStdString();
    EXPECT_EQ(tableRows(dataFolder()), backedUp());
    const QMap<QString, QByteArray> files = filesUnder(dataFolder());
    EXPECT_EQ(files.value("Attachments/CUST  1(Att 1).pdf"), "attached");
    EXPECT_FALSE(files.contains("Attachments/CUST  1(Att 2).pdf"));
    EXPECT_EQ(files.value("NOTES.TXT"), "notes");  // not the data set's: it stays
    EXPECT_FALSE(QFileInfo::exists(dataFolder() + "/Locked.DCT"));
    EXPECT_TRUE(QDir(dataFolder()).entryList({".restore*"}, QDir::Dirs | QDir::Hidden).isEmpty());

    // What was replaced is kept, dated.
    ASSERT_EQ(safeCopies(), QStringList{"SAFECOPY-20240331-100000"});
    EXPECT_EQ(QDir(result.safeCopy), QDir(dataFolder() + "/SAFECOPY-20240331-100000"));
    EXPECT_EQ(tableRows(result.safeCopy), changed);
    EXPECT_EQ(filesUnder(result.safeCopy).value("Attachments/CUST  1(Att 2).pdf"), "later");
}

// Nothing of the data set changes, nothing is written outside it, and no safe copy is left.
TEST_F(RestoreTest, ArchivesThatAreNotSoundBackUpsAreRefusedWhole)
{
    QFile container(dataFolder() + "/Tarvik.DBC");
    ASSERT_TRUE(container.open(QIODevice::ReadOnly));
    const QByteArray dbc = container.readAll();
    QFile whole(archive());
    ASSERT_TRUE(whole.open(QIODevice::ReadOnly));
    const QByteArray good = whole.readAll();
    const QString outside = target_.path() + "/outside/evil.DBF";
    const QList<HandEntry> sound = readArchive(archive());
    const QByteArray customers = contentOf(sound, "TVKCUST.DBF");
    const QByteArray parameters = contentOf(sound, "TVKPM.DBF");

    const struct {
        const char* name;
        QList<HandEntry> entries;  // none: the good archive cut in half
        RestoreOutcome outcome;
    } cases[] = {
        {"cut short", {}, RestoreOutcome::Refused},
        {"parent", {{"Tarvik.DBC", dbc}, {"../evil.DBF", "x"}}, RestoreOutcome::Refused},
        {"parent inside a folder", {{"Tarvik.DBC", dbc}, {"Attachments/../../evil.DBF", "x"}}, RestoreOutcome::Refused},
        {"absolute", {{"Tarvik.DBC", dbc}, {outside, "x"}}, RestoreOutcome::Refused},
        {"drive", {{"Tarvik.DBC", dbc}, {"C:evil.DBF", "x"}}, RestoreOutcome::Refused},
        {"link", {{"Tarvik.DBC", dbc}, {"Attachments/evil", outside.toUtf8(), true}}, RestoreOutcome::Refused},
        {"another kind of file", {{"Tarvik.DBC", dbc}, {"NOTES.TXT", "x"}}, RestoreOutcome::Refused},
        {"another folder", {{"Tarvik.DBC", dbc}, {"Users/anne", ""}}, RestoreOutcome::Refused},
        {"twice", {{"Tarvik.DBC", dbc}, {"TVKPM.DBF", "x"}, {"tvkpm.dbf", "x"}}, RestoreOutcome::Refused},
        {"no container", {{"TVKPM.DBF", "x"}}, RestoreOutcome::Refused},
        {"unsound table",
         {{"Tarvik.DBC", dbc}, {"TVKPM.DBF", "SQLite format 3, or so it says"}},
         RestoreOutcome::Refused},
        {"an empty table file", with(sound, "TVKCUST.DBF", ""), RestoreOutcome::Refused},
        {"a sound file holding another table", with(sound, "TVKCUST.DBF", sqliteBytes("CREATE TABLE OTHER (X)")),
         RestoreOutcome::Refused},
        {"one table's file under another's name", with(sound, "TVKCUST.DBF", contentOf(sound, "TVKSUPP.DBF")),
         RestoreOutcome::Refused},
        {"the parameter table's file as the container", with(sound, "Tarvik.DBC", parameters), RestoreOutcome::Refused},
        {"an empty file as the container", with(sound, "Tarvik.DBC", ""), RestoreOutcome::Refused},
        {"an empty SQLite file as the container", with(sound, "Tarvik.DBC", sqliteBytes("PRAGMA user_version = 1")),
         RestoreOutcome::Refused},
        {"a layout that has lost a field",
         with(sound, "TVKCUST.DBF", sqliteBytes("DELETE FROM _FIELDS WHERE NAME = 'DELADDRESS'", customers)),
         RestoreOutcome::Refused},
        {"a table that has lost a column of its layout",
         with(sound, "TVKCUST.DBF", sqliteBytes("ALTER TABLE TVKCUST DROP COLUMN DELADDRESS", customers)),
         RestoreOutcome::Refused},
        {"a layout of another width than the container's",
         with(sound, "TVKCUST.DBF", sqliteBytes("UPDATE _FIELDS SET WIDTH = 40 WHERE NAME = 'CUSTNAME'", customers)),
         RestoreOutcome::Refused},
        {"a parameter table that does not hold its table", with(sound, "TVKPM.DBF", customers),
         RestoreOutcome::Refused},
    };
    changeDataSet();
    const QStringList before = fingerprints(dataFolder());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.entries.isEmpty())
            write(archive(), good.left(good.size() / 2));
        else
            writeArchive(archive(), c.entries);
        RestoreResult result;
        try {
            result = restore();
        } catch (const std::exception& failure) {
            ADD_FAILURE() << "a failure escaped the restore: " << failure.what();
        }
        EXPECT_EQ(result.outcome, c.outcome) << result.details.toStdString();
        EXPECT_FALSE(result.details.isEmpty());
        EXPECT_EQ(fingerprints(dataFolder()), before);
        EXPECT_TRUE(safeCopies().isEmpty());
        EXPECT_FALSE(QFileInfo::exists(outside));
        EXPECT_FALSE(QFileInfo::exists(QFileInfo(dataFolder()).absolutePath() + "/evil.DBF"));
        EXPECT_FALSE(QFileInfo::exists(dataFolder() + "/Attachments/evil"));
    }
    // Nothing was left behind that keeps the next restore out.
    write(archive(), good);
    EXPECT_EQ(restore().outcome, RestoreOutcome::Restored);
}

// A restore refused on account of a TVKPM that cannot be read says why, and lets nothing escape.
TEST_F(RestoreTest, AnUnreadableParameterTableIsAReasonNotAFailure)
{
    QFile::remove(dataFolder() + "/TVKPM.DBF");
    QFile::copy(dataFolder() + "/TVKCUST.DBF", dataFolder() + "/TVKPM.DBF");
    QString unreadable;
    EXPECT_EQ(datasets::storedVersion(dataFolder(), &unreadable), std::nullopt);
    EXPECT_TRUE(unreadable.startsWith("TVKPM cannot be read")) << unreadable.toStdString();
    EXPECT_THROW(datasets::storedVersion(dataFolder()), tarvik::Failure);  // the upgrade's general policy stays
}

// Sizes declared by the entries' headers are judged before anything is unpacked, and no sum of
// them can overflow past the bound.
TEST_F(RestoreTest, DeclaredSizesAreBoundedBeforeAnythingIsUnpacked)
{
    class Unpacking : public ArchiveProgress {
    public:
        void message(const QString& text) override { unpacked = unpacked || text.startsWith("Unzipping"); }
        bool unpacked = false;
    };
    const struct {
        const char* name;
        QList<DeclaredEntry> entries;
    } cases[] = {
        {"one above the bound", {{"Tarvik.DBC", quint64(MaxRestoreBytes) + 1}}},
        {"a sum that would overflow", {{"Tarvik.DBC", 10}, {"TVKPM.DBF", quint64(INT64_MAX)}}},
        {"more than a signed count holds", {{"Tarvik.DBC", 10}, {"TVKPM.DBF", UINT64_MAX}}},
    };
    changeDataSet();
    const QStringList before = fingerprints(dataFolder());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        writeDeclaringArchive(archive(), c.entries);
        Unpacking unpacking;
        const RestoreResult result = restore(unpacking);
        EXPECT_EQ(result.outcome, RestoreOutcome::Refused);
        EXPECT_EQ(result.details, "It is larger than a data set can be.");
        EXPECT_FALSE(unpacking.unpacked);
        EXPECT_EQ(fingerprints(dataFolder()), before);
    }
}

// The checks take every data set the program makes: one of an older structure (upgraded at the next
// start), and one brought up to the program's through every step.
TEST_F(RestoreTest, DataSetsOfOlderStructuresAndUpgradedOnesComeBack)
{
    for (const char* version : {"1.00", "1.12"}) {
        SCOPED_TRACE(version);
        QTemporaryDir made;
        support::makeDataSet(made.path(), version);
        ArchiveProgress quiet;
        for (const bool upgraded : {false, true}) {
            if (upgraded) {
                datasets::UpgradeProgress silent;
                ASSERT_EQ(datasets::upgradeDataSet(made.path(), m.VERSION, m.TEMPDIR, silent),
                          datasets::UpgradeResult::Completed);
            }
            ASSERT_TRUE(makeBackUp(made.path(), archive(), quiet).completed);
            const QString restored = target_.path() + (upgraded ? "/upgraded" : "/older");
            const RestoreResult result = restoreDataSet(archive(), restored, m.VERSION, quiet);
            EXPECT_EQ(result.outcome, RestoreOutcome::Restored) << result.details.toStdString();
            EXPECT_EQ(tableRows(restored), tableRows(made.path()));
        }
    }
}

TEST_F(RestoreTest, AnArchiveOfANewerStructureIsRefused)
{
    {
        store::Table parameters = store::Table::open(dataFolder(), "TVKPM");
        datasets::storeVersion(parameters, "9.99");
    }
    ArchiveProgress quiet;
    ASSERT_TRUE(makeBackUp(dataFolder(), archive(), quiet).completed);
    {
        store::Table parameters = store::Table::open(dataFolder(), "TVKPM");
        datasets::storeVersion(parameters, "1.19");
    }
    const QStringList before = fingerprints(dataFolder());
    const RestoreResult result = restore();
    EXPECT_EQ(result.outcome, RestoreOutcome::Newer);
    EXPECT_EQ(result.details, "9.99");
    EXPECT_EQ(fingerprints(dataFolder()), before);
}

TEST_F(RestoreTest, AnotherProgramInTheDataSetKeepsTheRestoreOut)
{
    changeDataSet();
    const QStringList before = fingerprints(dataFolder());
    OtherProgram other("hold", dataFolder());
    ASSERT_TRUE(other.ready());
    EXPECT_EQ(restore().outcome, RestoreOutcome::Locked);
    EXPECT_EQ(fingerprints(dataFolder()), before);
}

// The room on the disc is measured against the archive and against what it declares it holds,
// before anything is copied or unpacked.
TEST_F(RestoreTest, AnArchiveTooLargeForTheDiscIsRefusedBeforeItIsUnpacked)
{
    class Unpacking : public ArchiveProgress {
    public:
        void message(const QString& text) override { unpacked = unpacked || text.startsWith("Unzipping"); }
        bool unpacked = false;
    };
    const qint64 archiveSize = QFileInfo(archive()).size();
    const struct {
        const char* name;
        qint64 free;
        const char* says;
    } cases[] = {
        {"no room for the archive", archiveSize - 1, "There is not room for the Back-Up File on the disc"},
        {"room for the archive only", archiveSize, "There is not room for it on the disc"},
    };
    changeDataSet();
    const QStringList before = fingerprints(dataFolder());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        RestoreLimits limits;
        limits.freeBytes = [&](const QString&) { return c.free; };
        Unpacking unpacking;
        const RestoreResult result = restoreDataSet(archive(), dataFolder(), m.VERSION, unpacking, limits);
        EXPECT_EQ(result.outcome, RestoreOutcome::Refused);
        EXPECT_TRUE(result.details.startsWith(c.says)) << result.details.toStdString();
        EXPECT_FALSE(unpacking.unpacked);
        EXPECT_EQ(fingerprints(dataFolder()), before);
    }
}

// A workstation at the main menu has no table open, only its user marker: it is in the data set all
// the same.
TEST_F(RestoreTest, AnotherProgramAtTheMainMenuKeepsTheRestoreOut)
{
    changeDataSet();
    const QStringList before = fingerprints(dataFolder());
    OtherProgram other("marker", dataFolder());
    ASSERT_TRUE(other.ready());
    EXPECT_EQ(restore().outcome, RestoreOutcome::Locked);
    QStringList after = fingerprints(dataFolder());
    after.removeIf([](const QString& print) { return print.startsWith("Users/"); });
    EXPECT_EQ(after, before);
}

// A workstation that died mid-save left a journal beside TVKPM: it is never played into the restored
// file, and the safe copy keeps the table as it was committed.
TEST_F(RestoreTest, AJournalLeftByAWorkstationThatDiedIsNotPlayedIntoTheRestoredFile)
{
    changeDataSet();
    const QStringList committed = tableRows(dataFolder());
    {
        OtherProgram dying("die", dataFolder());
        ASSERT_TRUE(dying.ready());
        dying.kill();
    }
    ASSERT_TRUE(QFileInfo::exists(dataFolder() + "/TVKPM.DBF-journal"));

    const RestoreResult result = restore();
    ASSERT_EQ(result.outcome, RestoreOutcome::Restored) << result.details.toStdString();
    EXPECT_TRUE(QDir(dataFolder()).entryList({"*-journal", "*-mj*"}, QDir::Files | QDir::Hidden).isEmpty());
    EXPECT_EQ(tableRows(dataFolder()), backedUp());
    store::Table::open(dataFolder(), "TVKPM").top();  // as the program opens it next
    EXPECT_EQ(tableRows(dataFolder()), backedUp());
    EXPECT_EQ(tableRows(result.safeCopy), committed);
    EXPECT_TRUE(QDir(result.safeCopy).entryList({"*-journal"}, QDir::Files).isEmpty());
}

// A failure while the staged files are moved in puts back what was there.
TEST_F(RestoreTest, AFailureHalfWayPutsTheSafeCopyBack)
{
    class FailingMove : public ArchiveProgress {
    public:
        void moving(const QString&) override
        {
            if (++moves == 3)
                throw tarvik::Failure(tarvik::errors::FileInUse, "File is in use.", "TVKPM.DBF");
        }
        int moves = 0;
    } failing;
    changeDataSet();
    const QStringList before = fingerprints(dataFolder());
    const RestoreResult result = restore(failing);
    EXPECT_EQ(result.outcome, RestoreOutcome::PutBack);
    EXPECT_EQ(failing.moves, 3);
    EXPECT_EQ(fingerprints(dataFolder()), before);
    EXPECT_TRUE(safeCopies().isEmpty());
}

// The second workstation of the next test: restores the archive of its orders and is killed as it
// is about to move the n-th file in.
TEST(RestoreKilled, DISABLED_HalfWay)
{
    class Killing : public ArchiveProgress {
    public:
        void moving(const QString&) override
        {
            if (++moves == qEnvironmentVariableIntValue("KILL_AT"))
                ::raise(SIGKILL);
        }
        int moves = 0;
    } killing;
    restoreDataSet(qEnvironmentVariable("ARCHIVE"), qEnvironmentVariable("DATA"), "1.19", killing);
    FAIL() << "the restore ran to its end";
}

// A restore killed half-way leaves the data folder half replaced; the next opening of the data set
// puts it back as it was and says so. One stopped after its last move is finished.
TEST_F(RestoreTest, ARestoreKilledHalfWayIsPutRightAtTheNextOpening)
{
    changeDataSet();
    const QStringList before = fingerprints(dataFolder());
    const int coming = int(QDir(dataFolder()).entryList({"*.DBF", "*.DBC"}, QDir::Files).size()) + 1;
    for (const int killAt : {1, coming / 2, coming}) {
        SCOPED_TRACE(killAt);
        support::ChildRole child(
            "RestoreKilled.DISABLED_HalfWay",
            {{"ARCHIVE", archive()}, {"DATA", dataFolder()}, {"KILL_AT", QString::number(killAt)}});
        EXPECT_FALSE(child.finished());
        ASSERT_NE(fingerprints(dataFolder()), before);

        world.messages.answer(Answer::Ok);
        EXPECT_TRUE(finishUnfinishedRestore(dataFolder() + "/"));
        ASSERT_FALSE(world.messages.shown().empty());
        EXPECT_EQ(world.messages.shown().back().title, "Restore Data");
        EXPECT_TRUE(world.messages.shown().back().text.contains("put back as it was before the restore"));
        EXPECT_EQ(fingerprints(dataFolder()), before);
        EXPECT_TRUE(safeCopies().isEmpty());
        EXPECT_TRUE(QDir(dataFolder()).entryList({".restore*"}, QDir::Dirs | QDir::Hidden).isEmpty());
        EXPECT_TRUE(QDir(dataFolder()).entryList({"Locked.DCT"}, QDir::Files).isEmpty());
    }

    // Stopped after every file had gone in: only its notes and staging are left, and it is finished.
    ASSERT_EQ(restore().outcome, RestoreOutcome::Restored);
    const QStringList restored = fingerprints(dataFolder());
    const QString staging = dataFolder() + "/.restore-stopped";
    QDir().mkpath(staging + "/files");
    write(staging + "/MOVES", "SAFECOPY\t" + safeCopies().value(0).toUtf8() + "\nOUT\tTVKPM.DBF\nIN\tTVKPM.DBF\n");
    world.messages.answer(Answer::Ok);
    EXPECT_TRUE(finishUnfinishedRestore(dataFolder() + "/"));
    EXPECT_TRUE(world.messages.shown().back().text.contains("It has now been finished."));
    EXPECT_FALSE(QFileInfo::exists(staging));
    EXPECT_EQ(fingerprints(dataFolder()), restored);

    // Nothing stopped: nothing is said.
    const std::size_t said = world.messages.shown().size();
    EXPECT_TRUE(finishUnfinishedRestore(dataFolder() + "/"));
    EXPECT_EQ(world.messages.shown().size(), said);
}

// The program's main loop looks for a stopped restore with the hooks main() installs.
TEST_F(RestoreTest, TheProgramsHooksLookForAStoppedRestore)
{
    const ShellForms saved = shellForms();
    MainWindow window;
    installHooks(window);
    const auto check = shellForms().UNFINISHEDRESTORE;
    shellForms() = saved;
    ASSERT_TRUE(check);
    QDir().mkpath(dataFolder() + "/.restore-stopped");
    EXPECT_TRUE(check(dataFolder() + "/"));
    EXPECT_FALSE(QFileInfo::exists(dataFolder() + "/.restore-stopped"));
}

// --- the forms ---------------------------------------------------------------------------------------

class RestoreFormTest : public RestoreTest {
protected:
    void SetUp() override
    {
        RestoreTest::SetUp();
        m.EXPORT_PATH = restoreFolder();
        m.DOCLOCATION = "C:\\$WorkStation\\";
        setProgramHandleRelease([this] { ++handleReleases; });
    }
    void TearDown() override
    {
        setProgramHandleRelease({});
        RestoreTest::TearDown();
    }

    QString runForm(std::function<void(support::ModalDriver&)> forms = {})
    {
        RESTORE form;
        form.show();
        support::ModalDriver driver;
        if (forms)
            forms(driver);
        EXPECT_TRUE(support::clickButton(&form, "RestoreData"));
        return form.message();
    }

    int handleReleases = 0;
};

TEST_F(RestoreFormTest, RefusalsBeforeTheWarningChangeNothing)
{
    const struct {
        const char* name;
        QString folder;
        const char* title;
        QString text;
    } cases[] = {
        {"the data folder", dataFolder() + "/", "Error", "Current and Path to Restore From are the same!"},
        {"inside it", dataFolder() + "/Attachments/", "Error", "Current and Path to Restore From are the same!"},
        {"a data set", dataFolder() + "X/", "Error", "Tarvik Database Exists in Path to Restore From"},
        {"another number", restoreFolder() + "other/", "Back-Up File Not Found",
         "Tarvik Can't find the Back-Up File:\n[" + restoreFolder() + "other/ABC(Tarvik).ZIP]"},
    };
    QDir().mkpath(dataFolder() + "X");
    write(dataFolder() + "X/Tarvik.DBC", "");
    write(restoreFolder() + "other/XYZ(Tarvik).ZIP", "");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        m.EXPORT_PATH = c.folder;
        world.messages.answer(Answer::Ok);
        runForm();
        ASSERT_FALSE(world.messages.shown().empty());
        EXPECT_EQ(world.messages.shown().back().title, c.title);
        EXPECT_EQ(world.messages.shown().back().text, c.text);
    }
    EXPECT_EQ(rewrites, 0);
}

// Esc and Cancel end the restore at the warning; "Make a Back-Up Now" opens BACKUP and the warning
// stays for the choice.
TEST_F(RestoreFormTest, TheWarningCancelsOnEscAndOffersABackUp)
{
    changeDataSet();
    const QStringList changed = tableRows(dataFolder());
    for (const char* way : {"Esc", "Cancel"}) {
        SCOPED_TRACE(way);
        bool backUpOpened = false;
        const bool offer = QString(way) == "Cancel";
        runForm([&](support::ModalDriver& driver) {
            driver.expect<QDialog>("WARNREST", [&](QDialog* warning) {
                if (offer) {
                    support::clickButton(warning, "MakeBackUp");
                    EXPECT_TRUE(warning->isVisible());
                    support::clickButton(warning, "Cancel");
                } else {
                    support::pressKey(warning, Qt::Key_Escape);
                }
            });
            if (offer)
                driver.expect<QDialog>("BACKUP", [&](QDialog* backUp) {
                    backUpOpened = true;
                    backUp->reject();
                });
        });
        EXPECT_EQ(backUpOpened, QString(way) == "Cancel");
        EXPECT_TRUE(world.messages.shown().empty());  // not even "Are You Sure"
        EXPECT_EQ(tableRows(dataFolder()), changed);
    }
}

// The whole road: the data set restored, the folder remembered, the program's holds let go, the
// hand-over file written, the program started again and this copy ended.
TEST_F(RestoreFormTest, ARestoreStartsTheProgramAgain)
{
    changeDataSet();
    store::tables().open(dataFolder(), "TVKPM");
    world.user.name = "anne";
    ASSERT_TRUE(holdUserMarker(m.DATALOCATION));
    write(programFolder() + "/" + programFileName(), "the program");
    world.messages.answer(Answer::Yes);  // "Are You Sure"
    support::ProgramEnds ends;
    const QString message = runForm([](support::ModalDriver& driver) {
        driver.expect<QDialog>("WARNREST", [](QDialog* warning) { support::clickButton(warning, "Continue"); });
    });
    EXPECT_EQ(message, "Restore Completed");
    EXPECT_EQ(tableRows(dataFolder()), backedUp());
    EXPECT_EQ(m.EXPORT_PATH, restoreFolder());
    EXPECT_EQ(rewrites, 1);
    EXPECT_TRUE(store::tables().aliases().isEmpty());
    EXPECT_TRUE(heldUserMarker().isEmpty());
    EXPECT_EQ(handleReleases, 1);
    QFile handOver(programFolder() + "/Tarvik.PAR");
    ASSERT_TRUE(handOver.open(QIODevice::ReadOnly));
    EXPECT_EQ(handOver.readAll(), "C:\\$WorkStation\\");
    ASSERT_EQ(world.messages.shown().size(), 1u);
    EXPECT_EQ(world.messages.shown()[0].title, "Are You Sure");
    // Started as this copy was, so that it finds the same workstation folder.
    ASSERT_EQ(world.shell.started().size(), 1u);
    EXPECT_EQ(QFileInfo(world.shell.started()[0].program), QFileInfo(programFolder() + "/" + programFileName()));
    EXPECT_EQ(world.shell.started()[0].arguments, QCoreApplication::arguments().mid(1));
    EXPECT_EQ(ends.codes.size(), 1u);
}

TEST_F(RestoreFormTest, AMissingProgramFileIsSaidAndTheProgramStillEnds)
{
    world.messages.answer(Answer::Yes);  // "Are You Sure"
    world.messages.answer(Answer::Ok);
    support::ProgramEnds ends;
    runForm([](support::ModalDriver& driver) {
        driver.expect<QDialog>("WARNREST", [](QDialog* warning) { support::clickButton(warning, "Continue"); });
    });
    ASSERT_EQ(world.messages.shown().size(), 2u);
    EXPECT_TRUE(world.messages.shown()[1].text.startsWith("Unable to locate the File/Page:"));
    EXPECT_TRUE(world.shell.started().empty());
    EXPECT_EQ(ends.codes.size(), 1u);
}

TEST_F(RestoreFormTest, AFailedRestoreSaysSoAndTheProgramGoesOn)
{
    write(archive(), "not an archive");
    world.messages.answer(Answer::Yes);  // "Are You Sure"
    world.messages.answer(Answer::Ok);
    support::ProgramEnds ends;
    const QString message = runForm([](support::ModalDriver& driver) {
        driver.expect<QDialog>("WARNREST", [](QDialog* warning) { support::clickButton(warning, "Continue"); });
    });
    EXPECT_EQ(message, "Restore Unsuccessful");
    ASSERT_EQ(world.messages.shown().size(), 2u);
    EXPECT_EQ(world.messages.shown()[1].title, "Restore Unsuccessful");
    EXPECT_TRUE(world.messages.shown()[1].text.endsWith("Your data has not been changed."));
    EXPECT_TRUE(ends.codes.empty());
    EXPECT_EQ(handleReleases, 0);
    EXPECT_EQ(rewrites, 0);
}

TEST_F(RestoreFormTest, Pictures)
{
    RESTORE form;
    form.show();
    support::grabPng(&form, QDir::tempPath() + "/tarvik-utilities", "RESTORE");
    WARNREST warning;
    warning.show();
    support::grabPng(&warning, QDir::tempPath() + "/tarvik-utilities", "WARNREST");
}

}  // namespace
