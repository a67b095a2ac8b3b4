// The restore: a good archive, archives that are cut, hostile, unsound or newer, another program in
// the data set, a failure half-way, and the RESTORE and WARNREST forms.

#include "archives.h"
#include "fixture.h"
#include "otherprogram.h"

#include "common/usermarker.h"
#include "datasets/upgrade.h"
#include "store/heldfile.h"
#include "support/modal_driver.h"
#include "support/program_end.h"
#include "support/widgets.h"
#include "utilities/backup.h"
#include "utilities/restore.h"

#include <QLabel>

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
    };
    changeDataSet();
    const QMap<QString, QByteArray> before = filesUnder(dataFolder());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.entries.isEmpty())
            write(archive(), good.left(good.size() / 2));
        else
            writeArchive(archive(), c.entries);
        const RestoreResult result = restore();
        EXPECT_EQ(result.outcome, c.outcome) << result.details.toStdString();
        EXPECT_FALSE(result.details.isEmpty());
        EXPECT_EQ(filesUnder(dataFolder()), before);
        EXPECT_TRUE(safeCopies().isEmpty());
        EXPECT_FALSE(QFileInfo::exists(outside));
        EXPECT_FALSE(QFileInfo::exists(QFileInfo(dataFolder()).absolutePath() + "/evil.DBF"));
        EXPECT_FALSE(QFileInfo::exists(dataFolder() + "/Attachments/evil"));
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
    const QMap<QString, QByteArray> before = filesUnder(dataFolder());
    const RestoreResult result = restore();
    EXPECT_EQ(result.outcome, RestoreOutcome::Newer);
    EXPECT_EQ(result.details, "9.99");
    EXPECT_EQ(filesUnder(dataFolder()), before);
}

TEST_F(RestoreTest, AnotherProgramInTheDataSetKeepsTheRestoreOut)
{
    changeDataSet();
    const QMap<QString, QByteArray> before = filesUnder(dataFolder());
    OtherProgram other("hold", dataFolder());
    ASSERT_TRUE(other.ready());
    EXPECT_EQ(restore().outcome, RestoreOutcome::Locked);
    EXPECT_EQ(filesUnder(dataFolder()), before);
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
    const QMap<QString, QByteArray> before = filesUnder(dataFolder());
    const RestoreResult result = restore(failing);
    EXPECT_EQ(result.outcome, RestoreOutcome::PutBack);
    EXPECT_EQ(failing.moves, 3);
    EXPECT_EQ(filesUnder(dataFolder()), before);
    EXPECT_TRUE(safeCopies().isEmpty());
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
    world.messages.answer(Answer::Yes);  // "Are You Sure"
    world.messages.answer(Answer::Ok);  // the program file is not in this test's program folder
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
    ASSERT_EQ(world.messages.shown().size(), 2u);
    EXPECT_EQ(world.messages.shown()[0].title, "Are You Sure");
    EXPECT_TRUE(world.messages.shown()[1].text.startsWith("Unable to locate the File/Page:"));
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
