/*
 * These tests fix the behaviour of the file helpers: taking paths apart, making names fit for
 * files, testing for existence, copying, choosing folders and opening documents. The path tests
 * are plain tables of text in and text out. The others work in a temporary folder that is filled
 * anew for each test, and compare results with paths built from its root. Where a dialog, a
 * message box or the shell is involved, a scripted world is given its answers first, then the
 * helper is called, and then the recorded requests are checked. The current folder is shared by
 * the whole process, so the fixture restores it after each test.
 */
#include "common/files.h"

#include "common/errors.h"
#include "common/globals.h"
#include "store/failure.h"
#include "support/scripted_world.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include "printing.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <functional>
#include <vector>

namespace {

// On this platform a path without a drive letter lies on the one root.
const QString CurrentDrive = "/";

struct PathCase {
    const char* name;
    QString path;
    QString expected;
};

TEST(Paths, Mypathabove)
{
    const std::vector<PathCase> cases = {
        {"folder gives its parent", "C:\\DATA\\SET1\\", "C:\\DATA\\"},
        {"file gives its folder", "C:\\DATA\\A.TXT", "C:\\DATA\\"},
        {"drive root gives the drive", "C:\\", "C:"},
        {"bare name", "ABC", ""},
        {"empty", "", ""},
        {"drive alone", "C:", ""},
        {"network share", "\\\\server\\share\\", "\\\\server\\"},
        {"Linux folder", "/home/user/data/", "/home/user/"},
        {"Linux file", "/home/user/a.txt", "/home/user/"},
        {"Linux top folder", "/home/", "/"},
        {"Linux root", "/", ""},
        {"mixed separators", "C:\\DATA/SET1/", "C:\\DATA/"},
        {"colon inside a name is no drive", "/srv/a:b", "/srv/"},
    };
    for (const PathCase& c : cases)
        EXPECT_EQ(MYPATHABOVE(c.path), c.expected) << c.name;
}

// Here a path that ends in a separator is already the folder and comes back whole, where
// MYPATHABOVE would go one level up. C:A.TXT has no separator, so the cut comes after the drive's
// colon.
TEST(Paths, Myfullpath)
{
    const std::vector<PathCase> cases = {
        {"file gives its folder", "C:\\DATA\\A.TXT", "C:\\DATA\\"},
        {"folder gives itself", "C:\\DATA\\", "C:\\DATA\\"},
        {"bare name", "ABC", ""},
        {"drive-relative name", "C:A.TXT", "C:"},
        {"Linux file", "/home/user/a.txt", "/home/user/"},
        {"Linux folder", "/home/user/", "/home/user/"},
        {"colon inside a name is no drive", "/srv/a:b", "/srv/"},
    };
    for (const PathCase& c : cases)
        EXPECT_EQ(MYFULLPATH(c.path), c.expected) << c.name;
}

// A leading drive letter is returned in the case it was written in. Anything else, network paths
// included, gives the one root, and a colon further inside a name must not be taken for a drive.
TEST(Paths, Myvolname)
{
    const std::vector<PathCase> cases = {
        {"drive of a folder", "C:\\DATA\\", "C:"},
        {"drive alone, as written", "d:", "d:"},
        {"network path gives the current drive", "\\\\server\\share\\DATA", CurrentDrive},
        {"relative path", "DATA\\SET1", CurrentDrive},
        {"empty", "", CurrentDrive},
        {"Linux path", "/home/user", CurrentDrive},
        {"colon inside a name is no drive", "/srv/a:b", CurrentDrive},
    };
    for (const PathCase& c : cases)
        EXPECT_EQ(MYVOLNAME(c.path), c.expected) << c.name;
}

struct SafeNameCase {
    const char* name;
    QString text;
    QChar replacement;
    QString expected;
};

// Each unsafe character is exchanged for one replacement, so the length stays the same: J. Smith
// becomes J__Smith, with one mark for the point and one for the blank. If only replacements
// remain, as with three points, the result is that many blanks. Colons, wildcards and quotes are
// left in.
TEST(Paths, DosFile)
{
    const std::vector<SafeNameCase> cases = {
        {"point and blank", "J. Smith", u'_', "J__Smith"},
        {"three points give three blanks", "...", u'_', "   "},
        {"colon passes", "a:b", u'_', "a:b"},
        {"empty", "", u'_', ""},
        {"every unsafe character", "a,b\\c/d|e>f<g", u'_', "a_b_c_d_e_f_g"},
        {"wildcards and quotes pass", "*?\"'", u'_', "*?\"'"},
        {"only the replacement gives blanks", "_ _", u'_', "   "},
        {"another replacement", "J. Smith", u'-', "J--Smith"},
    };
    for (const SafeNameCase& c : cases)
        EXPECT_EQ(DOS_FILE(c.text, c.replacement), c.expected) << c.name;
}

// A folder with a few kinds of entries, and the current folder put back afterwards.
class FilesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        // Links in the temporary path are resolved, because the current folder may be reported by
        // its real path and is compared with this text later. The separator is added so that names
        // can simply be appended.
        root = QDir(dir.path()).canonicalPath() + "/";
        write("TVKJOBS.DBF", "jobs");
        write("notes.txt", "notes");
        write(".hidden", "hidden");
        write("report[1].pdf", "pdf");
        write("a*b.txt", "starred");
        write("Tarvik.DBC", "container");
        write("readonly.txt", "fixed");
        // The permission is taken away only after the contents are written, since the file could
        // not be opened for writing afterwards.
        QFile::setPermissions(root + "readonly.txt", QFile::ReadOwner);
        QDir(root).mkpath("SUB");
        QDir(root).mkpath(".config");
        // A pipe has a name in the folder but is no regular file, so the existence tests must not
        // count it.
        ASSERT_EQ(mkfifo(QFile::encodeName(root + "pipe").constData(), 0600), 0);
    }
    void TearDown() override { QDir::setCurrent(startFolder); }

    // An ASSERT that fails in here ends only this helper and not the test that called it, although
    // the test is still marked as failed.
    void write(const QString& name, const QByteArray& contents)
    {
        QFile file(root + name);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(contents);
    }
    // Gives an empty array for a file that cannot be opened, so comparing with known contents also
    // shows that the file is there.
    QByteArray read(const QString& path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    QTemporaryDir dir;
    QString root;  // ends in "/"
    // Taken when the fixture is constructed, before a test can change the current folder, so
    // TearDown has the right one to return to.
    QString startFolder = QDir::currentPath();
};

// The two flags are the answers expected from MYFILE, which understands wildcards, and from
// fileExists, which looks for one exact name.
struct ExistsCase {
    const char* name;
    QString path;  // under the test folder unless absolute
    bool myfile;
    bool exact;
};

// Neither function finds folders, hidden files or pipes, and upper and lower case are different
// names. Only * and ? act as wildcards for MYFILE, while brackets stand for themselves. A file
// really named a*b.txt is found by both, because its exact name exists.
TEST_F(FilesTest, MyfileAndTheExactTest)
{
    const std::vector<ExistsCase> cases = {
        {"plain file", "notes.txt", true, true},
        {"read-only file", "readonly.txt", true, true},
        {"other case is another file", "NOTES.TXT", false, false},
        {"folder name", "SUB", false, false},
        {"folder with separator", "SUB/", false, false},
        {"hidden file", ".hidden", false, false},
        {"hidden by pattern", ".h*", false, false},
        {"pipe", "pipe", false, false},
        {"pattern with a match", "*.DBF", true, false},
        {"pattern without a match", "*.BAK", false, false},
        {"question mark", "TVKJOB?.DBF", true, false},
        {"pattern never finds a folder", "S*", false, false},
        {"brackets are plain characters", "report[1].pdf", true, true},
        {"wildcards around brackets", "report?1?.pdf", true, false},
        {"typed star matches others", "*.txt", true, false},
        {"file whose name holds a star", "a*b.txt", true, true},
        {"backslashes separate", "\\SUB\\..\\notes.txt", true, true},
        {"missing file", "missing.txt", false, false},
        {"the test folder itself", "/", false, false},
    };
    for (const ExistsCase& c : cases) {
        // For a case that starts with a separator, the root loses its own first, so the two do not
        // double up. The backslash case thus still points into the test folder.
        const QString path =
            c.path.startsWith('/') || c.path.startsWith('\\') ? root.chopped(1) + c.path : root + c.path;
        EXPECT_EQ(MYFILE(path), c.myfile) << c.name;
        EXPECT_EQ(fileExists(path), c.exact) << c.name;
    }
    EXPECT_FALSE(MYFILE(""));
    EXPECT_FALSE(MYFILE("   "));
    EXPECT_FALSE(fileExists(""));
}

TEST_F(FilesTest, MyfileRelativeToTheCurrentFolder)
{
    // Names without a folder are looked up in the current one, so it has to be the test folder
    // here. TearDown moves back.
    QDir::setCurrent(root);
    EXPECT_TRUE(MYFILE("notes.txt"));
    EXPECT_TRUE(MYFILE("*.DBF"));
    EXPECT_FALSE(MYFILE("*.ZIP"));
}

TEST_F(FilesTest, FileInFolderIgnoresCase)
{
    // Two files that differ only in case can stand side by side here. The one spelled exactly as
    // asked must win, and only without such a match is case ignored. The result carries the name
    // as stored, so tarvik.dbc gives Tarvik.DBC.
    write("locked.dct", "lower");
    write("LOCKED.DCT", "upper");
    const std::vector<PathCase> cases = {
        {"other case", "tarvik.dbc", root + "Tarvik.DBC"},
        {"exact spelling first", "LOCKED.DCT", root + "LOCKED.DCT"},
        {"exact spelling first, small letters", "locked.dct", root + "locked.dct"},
        {"none", "TVKUSER.DBF", ""},
        {"folder is no file", "sub", ""},
    };
    for (const PathCase& c : cases)
        EXPECT_EQ(fileInFolder(root, c.path), c.expected) << c.name;
    EXPECT_EQ(fileInFolder(root.chopped(1), "TARVIK.DBC"), root + "Tarvik.DBC") << "folder without separator";
}

TEST_F(FilesTest, CopyFileMakesTheFolderAndKeepsTimeAndPermissions)
{
    // A fixed time in the past, since a copy that did not carry the time over would show the
    // moment it was made.
    const QDateTime modified(QDate(2023, 6, 1), QTime(12, 30, 15));
    {
        // The time can only be set through an open file, and the braces close it again before the
        // copy begins.
        QFile source(root + "notes.txt");
        ASSERT_TRUE(source.open(QIODevice::ReadWrite));
        ASSERT_TRUE(source.setFileTime(modified, QFileDevice::FileModificationTime));
    }
    QFile::setPermissions(root + "notes.txt", QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

    // Neither NEW nor DEEP exists yet, so both levels have to be made. The backslashes also check
    // that the destination is turned into a local path.
    const QString destination = root + "NEW\\DEEP\\copy.txt";
    EXPECT_TRUE(COPY_FILE(root + "notes.txt", destination));
    const QString local = root + "NEW/DEEP/copy.txt";
    EXPECT_EQ(read(local), "notes");
    EXPECT_EQ(QFileInfo(local).lastModified(), modified);
    EXPECT_TRUE(QFileInfo(local).isExecutable());
}

TEST_F(FilesTest, CopyFileReplacesTheDestination)
{
    EXPECT_TRUE(COPY_FILE(root + "TVKJOBS.DBF", root + "notes.txt"));
    EXPECT_EQ(read(root + "notes.txt"), "jobs");
    // The pattern would also catch a helper file named after the destination with something added,
    // hidden or not. One match means that only the destination itself is there.
    EXPECT_EQ(QDir(root).entryList({"notes.txt*"}, QDir::Files | QDir::Hidden).size(), 1) << "no leftovers";
}

TEST_F(FilesTest, CopyFileToAHiddenNameIsNotFound)
{
    // The answer is false although the file has been written, because hidden names do not count as
    // found, just as with MYFILE. A caller must not conclude from false that nothing was copied.
    EXPECT_FALSE(COPY_FILE(root + "notes.txt", root + ".copy"));
    EXPECT_EQ(read(root + ".copy"), "notes");
}

struct FailedCopyCase {
    const char* name;
    QString source;
    QString destination;
};

TEST_F(FilesTest, FailedCopyGoesToTheCallersPolicyAndGivesFalse)
{
    const std::vector<FailedCopyCase> cases = {
        {"missing source over an existing destination", "missing.txt", "notes.txt"},
        {"destination is a folder", "notes.txt", "SUB"},
        {"destination folder cannot be made", "notes.txt", "TVKJOBS.DBF/copy.txt"},
    };
    for (const FailedCopyCase& c : cases) {
        EXPECT_THROW(COPY_FILE(root + c.source, root + c.destination), tarvik::Failure) << c.name;
        bool copied = false;
        // The same copy is run again under FILEERR, which keeps the failure from reaching the
        // caller, so the code after it goes on. Outside it, the failure is thrown.
        FILEERR([&] { copied = COPY_FILE(root + c.source, root + c.destination); });
        EXPECT_FALSE(copied) << c.name;
    }
    // The first case had this file as its destination. A source that cannot be read must not cost
    // the user the file already there.
    EXPECT_EQ(read(root + "notes.txt"), "notes") << "destination left as it was";
}

struct GetDirCase {
    const char* name;
    QString start;
    QString chosen;  // "" cancels; "@" stands for the test folder
    QString expected;
};

// A cancelled dialog gives back the start folder exactly as passed in. A chosen folder gets its
// separator if it lacks one. If the choice is not an existing folder, the result is the folder
// above it, so a file name leads to the folder that holds it.
TEST_F(FilesTest, Mygetdir)
{
    const std::vector<GetDirCase> cases = {
        {"cancelled without a start folder", "", "", ""},
        {"cancelled gives the start folder unchanged", "C:\\DATA\\", "", "C:\\DATA\\"},
        {"chosen folder gets its separator", "", "@SUB", "@SUB/"},
        {"chosen folder with separator", "", "@SUB/", "@SUB/"},
        {"hidden folder exists", "", "@.config", "@.config/"},
        {"no such folder gives the folder above", "", "@gone/", "@"},
        {"a file gives its folder", "", "@notes.txt", "@"},
    };
    for (const GetDirCase& c : cases) {
        support::ScriptedWorld world;
        // The root ends in a separator, so @SUB turns into a full path without another one. The
        // answer must be queued before the call, since the dialog opens inside it.
        world.files.answer(QString(c.chosen).replace("@", root));
        EXPECT_EQ(MYGETDIR(c.start, "Path To Back-Up To", "Select Path"), QString(c.expected).replace("@", root))
            << c.name;
        // Stops the test if no dialog was opened, because the checks that follow read the first
        // request.
        ASSERT_EQ(world.files.requests().size(), 1u);
        EXPECT_EQ(world.files.requests()[0].kind, "chooseFolder");
        EXPECT_EQ(world.files.requests()[0].title, "Select Path");
        // The dialog gets the start folder in its local form, while the value returned on cancel
        // keeps its original spelling.
        EXPECT_EQ(world.files.requests()[0].folder, localPath(c.start));
    }
}

TEST_F(FilesTest, MygetdirDefaults)
{
    support::ScriptedWorld world;
    world.files.answer("");
    EXPECT_EQ(MYGETDIR(), "");
    EXPECT_EQ(world.files.requests().at(0).title, "Select Folder");
}

struct BrowserCase {
    const char* name;
    QString target;  // under the test folder unless it holds "://"
    QString arguments;
    bool testFile;
    QString opened;  // what the shell was asked to open, "" for nothing
    QString started;
    QStringList startArguments;
    bool problemShown;
};

// With the test on, a target that is no file is reported and nothing is opened, which holds for a
// web address too. A program is started with its arguments split, and the quotes keep a b together
// as one argument. Other targets are handed to the shell to open.
TEST_F(FilesTest, Browser)
{
    write("updater", "#!/bin/sh\nexit 0\n");
    QFile::setPermissions(root + "updater", QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    write("sheet.xlsx", "PK");
    // This document has the executable bit but must still be opened and not started, so the bit
    // alone does not make a file a program.
    QFile::setPermissions(root + "sheet.xlsx", QFile::ReadOwner | QFile::ExeOwner);

    const std::vector<BrowserCase> cases = {
        {"missing file is reported", "missing.xlsx", "", true, "", "", {}, true},
        {"document is opened", "notes.txt", "", true, "notes.txt", "", {}, false},
        {"document with the executable bit is opened", "sheet.xlsx", "", true, "sheet.xlsx", "", {}, false},
        {"program is started", "updater", "-q \"a b\"", true, "", "updater", {"-q", "a b"}, false},
        {"web page without the test",
         "https://example.com/TarvikModLog.html",
         "",
         false,
         "https://example.com/TarvikModLog.html",
         "",
         {},
         false},
        {"web page with the test is not a file", "https://example.com/", "", true, "", "", {}, true},
    };
    for (const BrowserCase& c : cases) {
        support::ScriptedWorld world;
        // Web addresses and empty names stay as they are, and other names are placed in the test
        // folder.
        const auto full = [&](const QString& name) {
            return name.isEmpty() || name.contains("://") ? name : root + name;
        };
        if (c.problemShown)
            world.messages.answer(platform::Answer::Ok);

        // The result is false in each case, even when something was opened or started, so it tells
        // a caller nothing about success.
        EXPECT_FALSE(BROWSER(full(c.target), c.arguments, c.testFile)) << c.name;

        std::vector<QString> opened;
        if (!c.opened.isEmpty())
            opened.push_back(full(c.opened));
        EXPECT_EQ(world.shell.opened(), opened) << c.name;
        // The size is asserted first, because the checks below read element 0 and must not run on
        // an empty list.
        ASSERT_EQ(world.shell.started().size(), c.started.isEmpty() ? 0u : 1u) << c.name;
        if (!c.started.isEmpty()) {
            EXPECT_EQ(world.shell.started()[0].program, full(c.started)) << c.name;
            EXPECT_EQ(world.shell.started()[0].arguments, c.startArguments) << c.name;
        }
        ASSERT_EQ(world.messages.shown().size(), c.problemShown ? 1u : 0u) << c.name;
        if (c.problemShown) {
            const platform::Message& box = world.messages.shown()[0];
            EXPECT_EQ(box.title, "Problem");
            EXPECT_EQ(box.text, "Unable to locate the File/Page:" + full(c.target));
            EXPECT_EQ(box.icon, platform::Icon::Exclamation);
        }
    }
}

// Notes the current folder at the moment the folder dialog opens.
class FolderDialogSpy : public support::ScriptedFileDialogs {
public:
    QString currentAtDialog;
    // Only records the current folder and then leaves the answer to the scripted dialog. The
    // separator is added to match the form of the test's root.
    QString chooseFolder(const QString& title, const QString& folder) override
    {
        currentAtDialog = QDir::currentPath() + "/";
        return ScriptedFileDialogs::chooseFolder(title, folder);
    }
};

struct PickerCase {
    const char* name;
    QString value;  // "@" stands for the test folder
    QString dataLocation;
    QString chosen;
    QString expected;
    QString currentAtDialog;
    QString currentAfter;
};

// pickFolder enters the value's folder if it exists, opens the dialog there, and afterwards moves
// to the data folder. A missing folder is not entered, so the dialog opens from where the program
// stood. When the data location is MULTIPLE or empty, the last step is left out and the current
// folder stays as it was.
TEST_F(FilesTest, PickFolder)
{
    QDir(root).mkpath("DATA");
    const std::vector<PickerCase> cases = {
        {"enters the value, gives the choice, data folder after", "@SUB/", "@DATA\\", "@.config", "@.config/", "@SUB/",
         "@DATA/"},
        {"a missing folder is not entered; cancel gives the start", "@gone/", "@DATA/", "", "@gone/", "@", "@DATA/"},
        {"no data set open: the folder stays", "@SUB/", "MULTIPLE", "", "@SUB/", "@SUB/", "@SUB/"},
        {"empty value: nothing entered", "", "", "", "", "@", "@"},
    };
    // The data location outlives this test, so its value is kept and put back after the last case.
    const QString savedLocation = m.DATALOCATION;
    for (const PickerCase& c : cases) {
        const auto at = [&](const QString& text) { return QString(text).replace("@", root); };
        support::ScriptedWorld world;
        FolderDialogSpy dialogs;
        // Puts the spy in place of the scripted file dialogs. It is declared after the world and
        // the spy, so it is destroyed first and never points to an object that is already gone.
        platform::ServicesOverride spy({.files = &dialogs});
        dialogs.answer(at(c.chosen));
        m.DATALOCATION = at(c.dataLocation);
        // The case before may have left the process in another folder, and what is expected of
        // each case assumes a start in the root.
        QDir::setCurrent(root);

        EXPECT_EQ(pickFolder(at(c.value), at(c.value), "Select Folder", "Select Folder"), at(c.expected)) << c.name;
        EXPECT_EQ(dialogs.currentAtDialog, at(c.currentAtDialog)) << c.name;
        EXPECT_EQ(QDir::currentPath() + "/", at(c.currentAfter)) << c.name;
    }
    m.DATALOCATION = savedLocation;
}

}  // namespace
