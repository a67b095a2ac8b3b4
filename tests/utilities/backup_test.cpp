// The back-up: the archive it writes and when it refuses, BACKWARN, and a back-up taken while
// another program writes.

#include "archives.h"
#include "fixture.h"
#include "otherprogram.h"

#include "common/datebox.h"
#include "support/child_role.h"
#include "support/modal_driver.h"
#include "support/widgets.h"
#include "utilities/backup.h"
#include "utilities/restore.h"

#include <QLabel>
#include <QLineEdit>
#include <QSet>

#include <csignal>

using platform::Answer;
using namespace utilities;
using namespace utilitiestest;

namespace {

class BackUpTest : public UtilitiesTest {
protected:
    void SetUp() override
    {
        UtilitiesTest::SetUp();
        ASSERT_TRUE(target_.isValid());
        m.EXPORT_PATH = backUpFolder();
        store::Table parameters = store::Table::open(dataFolder(), "TVKPM");
        parameters.setOrder("TVKPM");
        if (!parameters.seek("0BK"))
            parameters.append({{"DESIGNATOR", "0"}, {"CODE", "BK"}, {"FLAG", true}});
        QDir(dataFolder()).mkpath("Attachments");
        QDir(dataFolder()).mkpath("TEMPLATES/letters");
        write(dataFolder() + "/Attachments/CUST  1(Att 1).pdf", "attached");
        write(dataFolder() + "/TEMPLATES/letters/welcome.txt", "welcome");
        write(dataFolder() + "/LOCKED.DCT", "");
        write(dataFolder() + "/NOTES.TXT", "notes");
    }

    static void write(const QString& path, const QByteArray& content)
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
    }
    QString backUpFolder() const { return target_.path() + "/backups/"; }
    QString archive() const { return backUpFolder() + "ABC(Tarvik).ZIP"; }
    QString lastBackUp() const
    {
        store::Table parameters = store::Table::open(dataFolder(), "TVKPM");
        parameters.setOrder("TVKPM");
        return parameters.seek("0BK") ? parameters.text("DESCRIP").trimmed() : QString();
    }

    // Runs the back-up form; `answers` for its questions, `forms` for the forms it opens.
    QString runForm(std::function<void(support::ModalDriver&)> forms = {})
    {
        BACKUP form;
        form.show();
        support::ModalDriver driver;
        if (forms)
            forms(driver);
        EXPECT_TRUE(support::clickButton(&form, "BackUpData"));
        return form.message();
    }

    QTemporaryDir target_;
};

TEST_F(BackUpTest, ArchiveNames)
{
    EXPECT_EQ(backUpArchiveName("ABC       "), "ABC(Tarvik).ZIP");
    EXPECT_EQ(backUpArchiveName("A/B:C*"), "A_B_C_(Tarvik).ZIP");
    EXPECT_EQ(backUpArchiveName("../X"), "___X(Tarvik).ZIP");
}

TEST_F(BackUpTest, ArchivesTheTablesAndTheDataSetsFoldersAndRecordsTheDay)
{
    world.messages.answer(Answer::Yes);  // "Confirm"
    EXPECT_EQ(runForm(), "Back-Up Completed");
    ASSERT_EQ(world.messages.shown().size(), 1u);
    EXPECT_EQ(world.messages.shown()[0].text, "Back-Up this project to: " + backUpFolder());

    QSet<QString> names;
    for (const HandEntry& entry : readArchive(archive()))
        names << entry.name;
    QSet<QString> expected{"Attachments/", "Attachments/CUST  1(Att 1).pdf", "TEMPLATES/", "TEMPLATES/letters/",
                           "TEMPLATES/letters/welcome.txt"};
    for (const QString& name : QDir(dataFolder()).entryList({"*.DBF", "*.DBC"}, QDir::Files))
        expected << name;
    EXPECT_EQ(names, expected);  // no lock files, nothing of other kinds, no working files
    EXPECT_EQ(QDir(backUpFolder()).entryList(QDir::Files | QDir::Hidden), QStringList{"ABC(Tarvik).ZIP"});
    EXPECT_TRUE(QDir(dataFolder()).entryList({".backup*"}, QDir::Dirs | QDir::Hidden).isEmpty());

    EXPECT_EQ(lastBackUp(), dateText(world.clock.date));
    EXPECT_EQ(m.EXPORT_PATH, backUpFolder());
    EXPECT_EQ(rewrites, 1);
}

TEST_F(BackUpTest, RefusalsChangeNothing)
{
    write(target_.path() + "/Tarvik.DBC", "");
    const struct {
        const char* name;
        QString folder;
        const char* text;
    } cases[] = {
        {"the data folder", dataFolder() + "/", "Current and Back-Up Paths are the same!"},
        {"inside it", dataFolder() + "/Attachments/", "Current and Back-Up Paths are the same!"},
        {"a data set", target_.path() + "/",
         "Unable to Back-Up data because Tarvik Database Exists in Back-Up Path.\n\n"
         "SELECT AN ALTERNATIVE BACK-UP PATH AND RETRY."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        m.EXPORT_PATH = c.folder;
        const std::size_t before = world.messages.shown().size();
        world.messages.answer(Answer::Ok);
        runForm();
        ASSERT_EQ(world.messages.shown().size(), before + 1);
        EXPECT_EQ(world.messages.shown().back().title, "Error");
        EXPECT_EQ(world.messages.shown().back().text, c.text);
    }
    EXPECT_EQ(rewrites, 0);
    EXPECT_TRUE(lastBackUp().isEmpty());
}

TEST_F(BackUpTest, TheParentOfTheDataFolderIsAnotherFolder)
{
    EXPECT_TRUE(isSameOrInside(dataFolder() + "/Attachments/", dataFolder()));
    EXPECT_TRUE(isSameOrInside(dataFolder().toUpper() + "/", dataFolder()));
    EXPECT_FALSE(isSameOrInside(QFileInfo(dataFolder()).absolutePath() + "/", dataFolder()));
    EXPECT_FALSE(isSameOrInside(dataFolder() + "X/", dataFolder()));
}

// An archive already there: BACKWARN; Esc or Cancel keeps it, Continue goes on to the confirmation.
TEST_F(BackUpTest, AnArchiveAlreadyThereIsReplacedOnlyWhenTheWarningSaysGoOn)
{
    QDir().mkpath(backUpFolder());
    write(archive(), "old archive");
    const struct {
        const char* name;
        std::function<void(QDialog*)> act;
        bool replaced;
    } cases[] = {
        {"Esc", [](QDialog* d) { support::pressKey(d, Qt::Key_Escape); }, false},
        {"Cancel", [](QDialog* d) { support::clickButton(d, "Cancel"); }, false},
        {"Continue", [](QDialog* d) { support::clickButton(d, "Continue"); }, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.replaced)
            world.messages.answer(Answer::Yes);
        runForm([&](support::ModalDriver& driver) {
            driver.expect<QDialog>("BACKWARN", [&](QDialog* warning) {
                auto* advice = support::child<QLabel>(warning, "Advice");
                EXPECT_TRUE(advice && advice->text().endsWith("\n" + backUpFolder()));
                c.act(warning);
            });
        });
        QFile file(archive());
        file.open(QIODevice::ReadOnly);
        EXPECT_EQ(file.readAll() != "old archive", c.replaced);
    }
}

// A table file that cannot be read fails the back-up: the old archive stays, no day is recorded, and
// the folder is remembered all the same.
TEST_F(BackUpTest, AFailedBackUpLeavesTheOldArchive)
{
    QDir().mkpath(backUpFolder());
    write(archive(), "old archive");
    write(dataFolder() + "/TVKBROKEN.DBF", "not a table at all, not even its header");
    world.messages.answer(Answer::Yes);  // BACKWARN is answered below
    world.messages.answer(Answer::Yes);  // "Confirm"
    world.messages.answer(Answer::Ok);  // the failure
    const QString message = runForm([](support::ModalDriver& driver) {
        driver.expect<QDialog>("BACKWARN", [](QDialog* d) { support::clickButton(d, "Continue"); });
    });
    EXPECT_EQ(message, "Back-Up Unsuccessful");
    EXPECT_TRUE(world.messages.shown().back().text.startsWith("Back-Up Unsuccessful"));
    QFile file(archive());
    file.open(QIODevice::ReadOnly);
    EXPECT_EQ(file.readAll(), "old archive");
    EXPECT_EQ(QDir(backUpFolder()).entryList(QDir::Files | QDir::Hidden), QStringList{"ABC(Tarvik).ZIP"});
    EXPECT_TRUE(lastBackUp().isEmpty());
    EXPECT_EQ(m.EXPORT_PATH, backUpFolder());
    EXPECT_EQ(rewrites, 1);
}

TEST_F(BackUpTest, AnotherProgramInTheDataSetStopsTheBackUpBeforeTheQuestion)
{
    OtherProgram other("hold", dataFolder());
    ASSERT_TRUE(other.ready());
    world.messages.answer(Answer::Ok);
    runForm();
    ASSERT_EQ(world.messages.shown().size(), 1u);
    EXPECT_EQ(world.messages.shown()[0].text,
              "Sorry - unable to get exclusive use of database.\n\nGet all other users to exit Tarvik and retry");
    EXPECT_FALSE(QFileInfo::exists(archive()));
}

// Archives taken while another program writes restore to data sets that each hold a state it
// committed: a whole number of its two-row transactions, and, while it saves document after
// document (a customer and a supplier, each committed on its own file, the two held together), as
// many customers as suppliers.
TEST_F(BackUpTest, ABackUpWhileAnotherProgramWritesHoldsOneStateOfTheWholeDataSet)
{
    const auto wholeTransactions = [](const QString& restored) {
        int first = 0;
        int second = 0;
        store::Table::open(restored, "TVKPM").forEach([&](const store::Row& row) {
            if (row.text("DESIGNATOR") == "9")
                ++(row.text("DESCRIP").trimmed() == "first" ? first : second);
            return true;
        });
        EXPECT_GT(first, 0);
        EXPECT_EQ(first, second);
    };
    const auto wholeDocuments = [](const QString& restored) {
        EXPECT_EQ(store::Table::open(restored, "TVKCUST").count(), store::Table::open(restored, "TVKSUPP").count());
    };
    const struct {
        const char* command;
        int archives;
        std::function<void(const QString&)> verify;
    } cases[] = {{"write", 3, wholeTransactions}, {"documents", 6, wholeDocuments}};
    ArchiveProgress quiet;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.command);
        OtherProgram writer(c.command, dataFolder());
        ASSERT_TRUE(writer.ready());
        QList<QString> archives;
        for (int i = 0; i < c.archives; ++i) {
            const QString path = target_.path() + QStringLiteral("/%1-%2.zip").arg(c.command).arg(i);
            const BackUpResult result = makeBackUp(dataFolder(), path, quiet);
            ASSERT_TRUE(result.completed) << result.error.toStdString();
            archives << path;
        }
        EXPECT_EQ(writer.finish(), 0);

        for (const QString& path : archives) {
            SCOPED_TRACE(path.toStdString());
            const QString restored = target_.path() + "/restored-" + QFileInfo(path).baseName();
            const RestoreResult result = restoreDataSet(path, restored, m.VERSION, quiet);
            ASSERT_EQ(result.outcome, RestoreOutcome::Restored) << result.details.toStdString();
            c.verify(restored);
        }
    }
}

// A back-up holds its read of every table file until it has copied the file, which takes as long
// as the files before it do (seconds on a large data set on a network share). A save at another
// workstation meanwhile waits for the back-up, however long it runs, rather than fail after the
// store's busy wait, and so do the reads of a third one stalled behind that save's commit. The
// archive holds the data set as it was before the save.
TEST_F(BackUpTest, OtherWorkstationsWaitForTheBackUpRatherThanFail)
{
    OtherProgram saver("save", dataFolder());
    OtherProgram reader("read", dataFolder());
    ASSERT_TRUE(saver.ready() && reader.ready());
    // Holds the back-up before its first copy, every read begun, until the others have waited
    // past the busy wait or failed.
    struct Held : ArchiveProgress {
        OtherProgram& saver;
        OtherProgram& reader;
        std::string saving, reading;
        Held(OtherProgram& s, OtherProgram& r) : saver(s), reader(r) {}
        void step(qint64 done, qint64) override
        {
            if (done != 1)
                return;
            saver.say("save");
            saving = saver.nextLine();
            if (saving == "waiting")
                reading = reader.nextLine();
        }
    } held(saver, reader);
    const BackUpResult result = makeBackUp(dataFolder(), archive(), held);
    ASSERT_TRUE(result.completed) << result.error.toStdString();
    EXPECT_EQ(held.saving, "waiting");
    EXPECT_EQ(held.reading, "waiting");
    EXPECT_EQ(saver.nextLine(), "saved");
    EXPECT_EQ(saver.finish(), 0);
    EXPECT_EQ(reader.finish(), 0);
    EXPECT_EQ(reader.nextLine(), "read");

    ArchiveProgress quiet;
    const QString restored = target_.path() + "/restored";
    ASSERT_EQ(restoreDataSet(archive(), restored, m.VERSION, quiet).outcome, RestoreOutcome::Restored);
    EXPECT_EQ(store::Table::open(restored, "TVKCUST").count(), store::Table::open(dataFolder(), "TVKCUST").count() - 1);
    EXPECT_EQ(store::Table::open(restored, "TVKSUPP").count(), store::Table::open(dataFolder(), "TVKSUPP").count() - 1);
}

// A structure upgrade or packing (exclusive use) at another workstation: no back-up is taken of the
// data set half-way through it.
TEST_F(BackUpTest, NoBackUpIsTakenWhileAnotherProgramHasTheDataSetForExclusiveUse)
{
    OtherProgram upgrading("exclusive", dataFolder());
    ASSERT_TRUE(upgrading.ready());
    ArchiveProgress quiet;
    const BackUpResult result = makeBackUp(dataFolder(), archive(), quiet);
    EXPECT_FALSE(result.completed);
    EXPECT_TRUE(result.error.contains("exclusive use")) << result.error.toStdString();
    EXPECT_FALSE(QFileInfo::exists(archive()));
}

// Whatever the back-up completes, the restore takes back; what it could not, the back-up refuses,
// naming the files.
TEST_F(BackUpTest, NamesTheRestoreCouldNotTakeBackAreRefusedByTheBackUp)
{
    const struct {
        const char* name;
        QStringList files;
        const char* refusal;  // none: the archive is completed and restored
    } cases[] = {
        {"a time in a template's name", {"TEMPLATES/Terms 10:30.odt"}, nullptr},
        {"two attachments differing in case",
         {"Attachments/CUST  a(Att 1).PDF", "Attachments/CUST  A(Att 1).PDF"},
         "\"Attachments/CUST  A(Att 1).PDF\" and \"Attachments/CUST  a(Att 1).PDF\" differ only in letter case."},
        {"a backslash", {"TEMPLATES/a\\b.odt"}, "\"TEMPLATES/a\\b.odt\" is not a plain name"},
    };
    ArchiveProgress quiet;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        for (const QString& file : c.files)
            write(dataFolder() + "/" + file, file.toUtf8());
        const BackUpResult result = makeBackUp(dataFolder(), archive(), quiet);
        if (c.refusal) {
            EXPECT_FALSE(result.completed);
            EXPECT_TRUE(result.error.contains(c.refusal)) << result.error.toStdString();
        } else {
            ASSERT_TRUE(result.completed) << result.error.toStdString();
            const QString restored = target_.path() + "/restored";
            const RestoreResult back = restoreDataSet(archive(), restored, m.VERSION, quiet);
            ASSERT_EQ(back.outcome, RestoreOutcome::Restored) << back.details.toStdString();
            for (const QString& file : c.files)
                EXPECT_TRUE(QFileInfo::exists(restored + "/" + file)) << file.toStdString();
            QDir(restored).removeRecursively();
        }
        for (const QString& file : c.files)
            QFile::remove(dataFolder() + "/" + file);
        QFile::remove(archive());
    }
}

// A linked Attachments folder and linked templates travel as what they link to; a link to nothing
// refuses the back-up, naming it.
TEST_F(BackUpTest, LinksInTheDataSetsFoldersAreFollowed)
{
    QTemporaryDir elsewhere;
    write(elsewhere.path() + "/letter.odt", "linked template");
    QDir(elsewhere.path()).mkpath("attachments");
    write(elsewhere.path() + "/attachments/CUST  1(Att 1).pdf", "linked attachment");
    QDir(dataFolder() + "/Attachments").removeRecursively();
    ASSERT_TRUE(QFile::link(elsewhere.path() + "/attachments", dataFolder() + "/Attachments"));
    ASSERT_TRUE(QFile::link(elsewhere.path() + "/letter.odt", dataFolder() + "/TEMPLATES/letter.odt"));

    ArchiveProgress quiet;
    ASSERT_TRUE(makeBackUp(dataFolder(), archive(), quiet).completed);
    QMap<QString, QByteArray> archived;
    for (const HandEntry& entry : readArchive(archive()))
        archived[entry.name] = entry.content;
    EXPECT_EQ(archived.value("Attachments/CUST  1(Att 1).pdf"), "linked attachment");
    EXPECT_EQ(archived.value("TEMPLATES/letter.odt"), "linked template");

    ASSERT_TRUE(QFile::link(elsewhere.path() + "/gone.odt", dataFolder() + "/TEMPLATES/gone.odt"));
    const BackUpResult result = makeBackUp(dataFolder(), archive(), quiet);
    EXPECT_FALSE(result.completed);
    EXPECT_TRUE(result.error.contains("TEMPLATES/gone.odt")) << result.error.toStdString();
}

// The archive reaches the disc before it is renamed over the old one, and its folder after.
TEST_F(BackUpTest, TheArchiveIsOnTheDiscBeforeItReplacesTheOldOne)
{
    QDir().mkpath(backUpFolder());
    write(archive(), "old archive");
    class Flushes : public ArchiveProgress {
    public:
        explicit Flushes(QString archive) : archive_(std::move(archive)) {}
        void flushed(const QString& path) override
        {
            QFile old(archive_);
            old.open(QIODevice::ReadOnly);
            seen << std::make_pair(QFileInfo(path).absoluteFilePath(), old.readAll() == "old archive");
        }
        QList<std::pair<QString, bool>> seen;  // the path, and whether the old archive was still there

    private:
        QString archive_;
    } flushes(archive());
    ASSERT_TRUE(makeBackUp(dataFolder(), archive(), flushes).completed);
    ASSERT_EQ(flushes.seen.size(), 2);
    EXPECT_TRUE(QFileInfo(flushes.seen[0].first).fileName().startsWith(".ABC(Tarvik).ZIP."));
    EXPECT_TRUE(flushes.seen[0].second);
    EXPECT_EQ(QDir(flushes.seen[1].first), QDir(backUpFolder()));
    EXPECT_FALSE(flushes.seen[1].second);
}

// The second workstation of the next test: backs the data set up and is killed once its temporary
// archive is written.
TEST(BackUpKilled, DISABLED_OnceTheArchiveIsWritten)
{
    class Killing : public ArchiveProgress {
    public:
        void flushed(const QString&) override { ::raise(SIGKILL); }
    } killing;
    makeBackUp(qEnvironmentVariable("DATA"), qEnvironmentVariable("ARCHIVE"), killing);
    FAIL() << "the back-up ran to its end";
}

// What a killed back-up left (its staging folder, its temporary archive) the next one clears.
TEST_F(BackUpTest, TheNextBackUpClearsWhatAKilledOneLeft)
{
    support::ChildRole child("BackUpKilled.DISABLED_OnceTheArchiveIsWritten",
                             {{"DATA", dataFolder()}, {"ARCHIVE", archive()}});
    EXPECT_FALSE(child.finished());
    const auto leftovers = [&] {
        return QDir(dataFolder()).entryList({".backup-*"}, QDir::Dirs | QDir::Hidden)
               + QDir(backUpFolder()).entryList({".ABC(Tarvik).ZIP.*"}, QDir::Files | QDir::Hidden);
    };
    ASSERT_EQ(leftovers().size(), 2) << leftovers().join(", ").toStdString();
    EXPECT_FALSE(QFileInfo::exists(archive()));

    ArchiveProgress quiet;
    ASSERT_TRUE(makeBackUp(dataFolder(), archive(), quiet).completed);
    EXPECT_TRUE(leftovers().isEmpty()) << leftovers().join(", ").toStdString();
    EXPECT_EQ(QDir(backUpFolder()).entryList(QDir::Files | QDir::Hidden), QStringList{"ABC(Tarvik).ZIP"});
}

TEST_F(BackUpTest, WarningPicture)
{
    BACKWARN warning(backUpFolder());
    warning.show();
    support::grabPng(&warning, QDir::tempPath() + "/tarvik-utilities", "BACKWARN");
    BACKUP form;
    form.show();
    support::grabPng(&form, QDir::tempPath() + "/tarvik-utilities", "BACKUP");
}

}  // namespace
