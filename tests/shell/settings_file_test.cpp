/*
 * Tests the settings file: READ_INIFILE() fills the program variables from its lines,
 * UPDATE_INIFILE() writes them back, and moveSettingsFromWindir() brings in a copy left in the
 * Windows folder. A line's position is all that says what it holds: fifteen single values, a
 * hundred accounts rows and the export path, 116 lines in all. The helpers therefore build files
 * by line number, and the tests compare whole files or single positions. The tests share the
 * program variables, where m.INIFILE names the file and has to be set before a read or write.
 */
#include "shell_fixture.h"

#include "common/globals.h"
#include "shell/settings_file.h"
#include "store/failure.h"

#include <QStringList>

#include <functional>

namespace {

using shelltest::ShellTest;
using Row = std::pair<QString, QString>;

// Empty lines are kept, so a line break at the very end would show up as one line more; the counts
// of 116 rely on this.
QStringList fileLines(const QByteArray& content) { return QString::fromUtf8(content).split(QStringLiteral("\r\n")); }

// Breaks go only between lines, none after the last.
QByteArray fileOf(const QStringList& lines) { return lines.join(QStringLiteral("\r\n")).toUtf8(); }

// A file with a different text on every line, as one workstation would have written it.
QStringList fullFile()
{
    QStringList lines{
        "/data/Sales Set/",
        "/media/backup/",
        "/media/import/",
        "Office Laser",
        "/graphs/",
        "/data/Sales Set/",
        "/data/",
        "/zip/",
        "ZIP.EXE",
        "Sales Set 2024",
        "ANNE    ",
        "/shared/updates/",
        ".T.",
        "PDF File",
        "/sage/accounts/",
    };
    // An accounts line is a ten-character number followed directly by its folder: row 1 is
    // "PRJ0000001/sage/set1/". Every third row is left empty to stand for a free one.
    for (int row = 1; row <= 100; ++row)
        lines << (row % 3 == 0 ? QString()
                               : QStringLiteral("PRJ%1").arg(row, 7, 10, QLatin1Char('0'))
                                     + QStringLiteral("/sage/set%1/").arg(row));
    lines << "/exports/";
    return lines;
}

class SettingsFile : public ShellTest {};

TEST_F(SettingsFile, AllLinesReadAndWrittenBackUnchanged)
{
    const QStringList lines = fullFile();
    // 15 single lines, 100 accounts rows and the export path.
    ASSERT_EQ(lines.size(), 116);
    write(m.INIFILE, fileOf(lines));

    ASSERT_TRUE(READ_INIFILE());
    EXPECT_EQ(m.DATALOCATION, "/data/Sales Set/");
    EXPECT_EQ(m.PRINTERNAME, "Office Laser");
    EXPECT_EQ(m.LASTLOCATION, "/data/Sales Set/");
    EXPECT_EQ(m.USERNAME, "ANNE    ");
    EXPECT_TRUE(m.INSERTMODE);
    EXPECT_EQ(m.SAGELIST[0], (Row{"PRJ0000001", "/sage/set1/"}));
    // Index 2 is row 3, one of the empty ones; it must keep its place and not let the later rows
    // move up.
    EXPECT_EQ(m.SAGELIST[2], Row());
    EXPECT_EQ(m.SAGELIST[99], (Row{"PRJ0000100", "/sage/set100/"}));
    EXPECT_EQ(m.EXPTPATH, "/exports/");

    // No data set open and the main loop not begun: nothing changes.
    ASSERT_TRUE(UPDATE_INIFILE());
    EXPECT_EQ(read(m.INIFILE), fileOf(lines));

    m.MULTIDATA = true;
    UPDATE_INIFILE();
    QStringList multiple = lines;
    multiple[0] = "MULTIPLE";
    EXPECT_EQ(read(m.INIFILE), fileOf(multiple));
}

TEST_F(SettingsFile, VariablesWrittenAndReadBackAsTheyWere)
{
    m.DATALOCATION = "/data/Hire/";
    m.EXPORT_PATH = "/backup/";
    m.IMPORT_PATH = "/import/";
    m.PRINTERNAME = "Despatch Printer";
    m.GRAPH_PATH = "/graphs/";
    m.BASE_PATH = "/data/";
    m.ZIPPATH = "/zip/";
    m.ZIPEXE = "FBZIP.EXE";
    m.LASTPROJECT = "Hire Set";
    m.USERNAME = "BOB     ";
    m.UPDATELOCATION = "/updates/";
    m.INSERTMODE = true;
    m.ACROBAT = "PDF File";
    m.ACCTLOCATION = "/sage/";
    m.SAGELIST[4] = {"HIRE000001", "/sage/hire/"};
    m.EXPTPATH = "/exports/";
    // Copied before the write, so the comparison is with the values as set here, whatever the
    // write may change.
    const ProgramVariables written = m;
    UPDATE_INIFILE();
    const QByteArray file = read(m.INIFILE);
    EXPECT_EQ(fileLines(file).size(), 116);
    EXPECT_FALSE(file.endsWith("\r\n"));

    // Clears everything so that no value can pass merely by still being in memory. This loses the
    // file's name too, which is put back before the read.
    m = ProgramVariables{};
    m.INIFILE = written.INIFILE;
    ASSERT_TRUE(READ_INIFILE());
    const auto same = [&](auto member) { return m.*member == written.*member; };
    // All of these are QString members, as one list of member pointers has to share a single type.
    // The insert mode and the accounts rows have other types and are compared separately below.
    for (auto member : {&ProgramVariables::DATALOCATION, &ProgramVariables::EXPORT_PATH, &ProgramVariables::IMPORT_PATH,
                        &ProgramVariables::PRINTERNAME, &ProgramVariables::GRAPH_PATH, &ProgramVariables::BASE_PATH,
                        &ProgramVariables::ZIPPATH, &ProgramVariables::ZIPEXE, &ProgramVariables::LASTPROJECT,
                        &ProgramVariables::USERNAME, &ProgramVariables::UPDATELOCATION, &ProgramVariables::ACROBAT,
                        &ProgramVariables::ACCTLOCATION, &ProgramVariables::EXPTPATH})
        EXPECT_TRUE(same(member)) << (m.*member).toStdString();
    // LASTLOCATION was not set before the write, yet it comes back as the data location, so it
    // cannot join the loop above.
    EXPECT_EQ(m.LASTLOCATION, written.DATALOCATION);
    EXPECT_EQ(m.INSERTMODE, written.INSERTMODE);
    EXPECT_EQ(m.SAGELIST, written.SAGELIST);
}

struct ReadCase {
    const char* name;
    // Not the same as an empty file: a missing one makes the read return false, an empty one true.
    std::optional<QByteArray> file;  // none: no settings file
    bool read;
    std::function<void()> check;
};

void PrintTo(const ReadCase& c, std::ostream* out) { *out << c.name; }

class ReadingSettings : public ShellTest, public testing::WithParamInterface<ReadCase> {};

TEST_P(ReadingSettings, FillsTheVariablesLineByLine)
{
    const ReadCase& c = GetParam();
    if (c.file)
        write(m.INIFILE, *c.file);
    EXPECT_EQ(READ_INIFILE(), c.read);
    c.check();
    // Even a missing or damaged file is passed over without a message; only one that cannot be
    // opened is reported, in a later test.
    EXPECT_TRUE(world.messages.shown().empty());
}

// The settings line `number` set to `text` in a file of `count` lines that are otherwise empty.
QByteArray withLine(int number, const QString& text, int count = 116)
{
    QStringList lines(count);
    lines[number - 1] = text;
    return fileOf(lines);
}

const QString defaultBase = [] { return QStringLiteral("TVKDATA") + QDir::separator(); }();

// Lines the file lacks leave their variables at the start values, while an empty line that is
// present can set an empty one: an empty file keeps DATALOCATION as MULTIPLE, but an empty first
// line clears it. Some values are changed on reading: PKZIP25.EXE becomes FBZIP.EXE, a blank base
// path becomes the default under m.WHEREAMI, and anything but ".T." turns insert mode off. The
// damaged file gives its length explicitly because it contains a zero byte.
INSTANTIATE_TEST_SUITE_P(
    Cases, ReadingSettings,
    testing::Values(
        ReadCase{"NoFileKeepsTheStartValues", std::nullopt, false,
                 [] {
                     EXPECT_EQ(m.DATALOCATION, "MULTIPLE");
                     EXPECT_EQ(m.PRINTERNAME, "DEFAULT");
                     EXPECT_EQ(m.USERNAME, "        ");
                     EXPECT_TRUE(m.BASE_PATH.endsWith(defaultBase));
                 }},
        ReadCase{"TenLinesLeaveTheRestAtTheirStartValues",
                 fileOf({"/data/", "/b/", "/i/", "Office Laser", "/g/", "/data/", "/base/", "/z/", "Z.EXE", "Set"}),
                 true,
                 [] {
                     EXPECT_EQ(m.LASTPROJECT, "Set");
                     EXPECT_TRUE(m.USERNAME.trimmed().isEmpty());
                     EXPECT_EQ(m.UPDATELOCATION, "");
                     EXPECT_EQ(m.ACROBAT, "");
                     EXPECT_EQ(m.ACCTLOCATION, "");
                     EXPECT_FALSE(m.INSERTMODE);
                     EXPECT_EQ(m.SAGELIST[0], Row());
                     EXPECT_EQ(m.EXPTPATH, "");
                 }},
        ReadCase{"EmptyFileHasNoLines", QByteArray(), true,
                 [] {
                     EXPECT_EQ(m.DATALOCATION, "MULTIPLE");
                     EXPECT_EQ(m.PRINTERNAME, "DEFAULT");
                 }},
        ReadCase{"EmptyFirstLineIsAnEmptyValue", withLine(2, "/b/"), true, [] { EXPECT_EQ(m.DATALOCATION, ""); }},
        ReadCase{"InsertModeOn", withLine(13, ".T."), true, [] { EXPECT_TRUE(m.INSERTMODE); }},
        ReadCase{"InsertModeOff", withLine(13, ".F."), true, [] { EXPECT_FALSE(m.INSERTMODE); }},
        ReadCase{"InsertModeNeedsTheDots", withLine(13, "T"), true, [] { EXPECT_FALSE(m.INSERTMODE); }},
        ReadCase{"InsertModeEmptyLine", withLine(13, ""), true, [] { EXPECT_FALSE(m.INSERTMODE); }},
        ReadCase{"OldZipProgramBecomesTheNewOne", withLine(9, "PKZIP25.EXE"), true,
                 [] { EXPECT_EQ(m.ZIPEXE, "FBZIP.EXE"); }},
        ReadCase{"EmptyBasePathGivesTheDefault", withLine(7, "  "), true,
                 [] { EXPECT_EQ(m.BASE_PATH, m.WHEREAMI + defaultBase); }},
        ReadCase{"LongPathDoesNotShiftTheLinesAfterIt",
                 fileOf({"/d/", "/" + QString(300, u'x') + "/", "/import/", "Office Laser"}), true,
                 [] {
                     EXPECT_EQ(m.EXPORT_PATH.size(), 302);
                     EXPECT_EQ(m.IMPORT_PATH, "/import/");
                     EXPECT_EQ(m.PRINTERNAME, "Office Laser");
                 }},
        ReadCase{"LineFeedsAlone", QByteArray("/d/\n/b/\n/i/\nOffice Laser\n"), true,
                 [] {
                     EXPECT_EQ(m.DATALOCATION, "/d/");
                     EXPECT_EQ(m.PRINTERNAME, "Office Laser");
                     // The line feed after the fourth line does not count as an empty fifth one,
                     // which is where the graph path is read.
                     EXPECT_EQ(m.GRAPH_PATH, "C:\\");
                 }},
        ReadCase{"DamagedBytesReadWithoutHarm", QByteArray("\xff\xfe\x00\x01\r\n\x80\x81\r", 8), true,
                 [] { EXPECT_FALSE(m.DATALOCATION.isEmpty()); }},
        ReadCase{"BlankAccountsLineIsAFreeRow", withLine(17, "    "), true, [] { EXPECT_EQ(m.SAGELIST[1], Row()); }},
        ReadCase{"ShortAccountsLineIsANumberAlone", withLine(16, "PRJ1"), true,
                 [] {
                     // With fewer than ten characters the whole line is the number, and nothing is
                     // left for the folder.
                     EXPECT_EQ(m.SAGELIST[0], (Row{"PRJ1", ""}));
                 }}),
    [](const testing::TestParamInfo<ReadCase>& info) { return info.param.name; });

TEST_F(SettingsFile, ThatCannotBeOpenedIsReportedAndLeavesTheStartValues)
{
    // The path exists but cannot be opened as a file, which separates this case from a missing
    // file, where no message is shown.
    QDir().mkpath(m.INIFILE);  // a folder where the file should be
    world.messages.answer(platform::Answer::Ok);

    EXPECT_FALSE(READ_INIFILE());
    ASSERT_EQ(world.messages.shown().size(), 1u);
    EXPECT_EQ(world.messages.shown()[0].title, "Error");
    EXPECT_EQ(world.messages.shown()[0].text, "Unable to create or read CONFIG file");
    EXPECT_EQ(world.messages.shown()[0].buttons, platform::Buttons::Ok);
    EXPECT_EQ(m.DATALOCATION, "MULTIPLE");
    EXPECT_EQ(m.PRINTERNAME, "DEFAULT");
}

TEST_F(SettingsFile, ShortFileIsWrittenBackWhole)
{
    write(m.INIFILE, withLine(9, "PKZIP25.EXE", 10));
    READ_INIFILE();
    UPDATE_INIFILE();
    const QStringList lines = fileLines(read(m.INIFILE));
    ASSERT_EQ(lines.size(), 116);
    EXPECT_EQ(lines[8], "FBZIP.EXE");
    EXPECT_EQ(lines[12], ".F.");
}

TEST_F(SettingsFile, NoFileIsMadeWithAllItsLines)
{
    // Finds no file and leaves the start values, which the update then writes out.
    READ_INIFILE();
    m.MULTIDATA = true;
    UPDATE_INIFILE();
    const QStringList lines = fileLines(read(m.INIFILE));
    ASSERT_EQ(lines.size(), 116);
    EXPECT_EQ(lines[0], "MULTIPLE");
    EXPECT_EQ(lines[3], "DEFAULT");
    // The user name is eight characters wide, so a blank one is written as eight blanks and not as
    // an empty line.
    EXPECT_EQ(lines[10], "        ");
}

TEST_F(SettingsFile, ThatCannotBeWrittenFailsForTheGeneralPolicy)
{
    // The folder is missing, so the file cannot be made. Unlike a failed read, this throws and
    // leaves the report to the caller.
    m.INIFILE = path("no such folder/Tarvik.INI");
    EXPECT_THROW(UPDATE_INIFILE(), tarvik::Failure);
}

struct AccountsCase {
    const char* name;
    // Fills the accounts rows before the update; an empty one leaves them at their start values.
    std::function<void()> arrange;
    QString project;
    std::vector<std::pair<int, std::pair<QString, QString>>> rows;  // row (1 to 100) and what it holds after
};

void PrintTo(const AccountsCase& c, std::ostream* out) { *out << c.name; }

class AccountsFolders : public ShellTest, public testing::WithParamInterface<AccountsCase> {};

TEST_P(AccountsFolders, TheOpenDataSetsRowHoldsTheFolderInForce)
{
    const AccountsCase& c = GetParam();
    c.arrange();
    m.PROJECT = c.project;
    // The folder in force, which the update is to store in the row whose number is m.PROJECT.
    m.ACCTLOCATION = "/sage/now/";
    UPDATE_INIFILE();
    const QStringList lines = fileLines(read(m.INIFILE));
    for (const auto& [row, held] : c.rows) {
        EXPECT_EQ(m.SAGELIST[row - 1], held) << "row " << row;
        // A free row is written as an empty line, a taken one as its number and folder run
        // together.
        const QString line = held.first.isEmpty() ? QString() : held.first + held.second;
        EXPECT_EQ(lines[15 + row - 1], line) << "row " << row;
    }
}

// A number already listed has its folder rewritten in place, so it never takes a second row; a new
// one takes the first free row, here row 3 after two taken. With no data set open nothing is
// stored, although a folder is in force. When all hundred rows belong to others, none is given up
// and the new folder is not kept.
INSTANTIATE_TEST_SUITE_P(
    Cases, AccountsFolders,
    testing::Values(AccountsCase{"FirstOpeningTakesTheNextFreeRow",
                                 [] {
                                     m.SAGELIST[0] = {"PRJ0000001", "/sage/one/"};
                                     m.SAGELIST[1] = {"PRJ0000002", "/sage/two/"};
                                 },
                                 "PRJ0000003",
                                 {{1, {"PRJ0000001", "/sage/one/"}}, {3, {"PRJ0000003", "/sage/now/"}}, {4, {}}}},
                    AccountsCase{"LaterOpeningRewritesItsRow",
                                 [] {
                                     m.SAGELIST[0] = {"PRJ0000001", "/sage/one/"};
                                     m.SAGELIST[1] = {"PRJ0000002", "/sage/old/"};
                                 },
                                 "PRJ0000002",
                                 {{2, {"PRJ0000002", "/sage/now/"}}, {3, {}}}},
                    AccountsCase{"NoDataSetOpen", [] {}, "", {{1, {}}}},
                    AccountsCase{
                        "AllRowsTaken",
                        [] {
                            // "OTHER" and five digits make up the ten characters of a full number.
                            for (int row = 0; row < 100; ++row)
                                m.SAGELIST[row] = {QStringLiteral("OTHER%1").arg(row, 5, 10, QLatin1Char('0')), "/s/"};
                        },
                        "PRJ0000009",
                        {{1, Row{"OTHER00000", "/s/"}}, {100, Row{"OTHER00099", "/s/"}}}}),
    [](const testing::TestParamInfo<AccountsCase>& info) { return info.param.name; });

struct MoveCase {
    const char* name;
    QString windowsName;  // the file left in the Windows folder; empty: none
    std::optional<QByteArray> beside;  // the program folder's file before
    QByteArray after;  // the program folder's file after; empty: none
    // When false, m.WINDIR stays empty although the folder and its file exist, so the move has
    // nowhere to look.
    bool windirSet = true;
};

void PrintTo(const MoveCase& c, std::ostream* out) { *out << c.name; }

class SettingsFromWindir : public ShellTest, public testing::WithParamInterface<MoveCase> {};

TEST_P(SettingsFromWindir, ReplacesTheOneBesideTheProgram)
{
    const MoveCase& c = GetParam();
    // Ends in a slash because the file name is added to it directly.
    const QString windows = path("windows") + u'/';
    QDir().mkpath(windows);
    if (!c.windowsName.isEmpty())
        write(windows + c.windowsName, "from windows");
    if (c.beside)
        write(m.INIFILE, *c.beside);
    m.WINDIR = c.windirSet ? windows : QString();

    moveSettingsFromWindir();

    EXPECT_EQ(QFileInfo::exists(m.INIFILE), !c.after.isEmpty());
    EXPECT_EQ(read(m.INIFILE), c.after);
    // With no Windows folder set its file stays where it is, so the folder is expected to be empty
    // only in the other cases.
    if (c.windirSet) {
        EXPECT_TRUE(QDir(windows).isEmpty()) << "the Windows folder's file is gone";
    }
}

// A copy in the Windows folder wins over the one beside the program and is found whatever its
// capitals, even where file names are case-sensitive; it ends up under the name in m.INIFILE. With
// no such copy, or no folder set, the file beside the program is left as it was.
INSTANTIATE_TEST_SUITE_P(Cases, SettingsFromWindir,
                         testing::Values(MoveCase{"BothPresent", "Tarvik.INI", "beside", "from windows"},
                                         MoveCase{"OnlyInWindir", "Tarvik.INI", std::nullopt, "from windows"},
                                         MoveCase{"NameInOtherCapitals", "TARVIK.ini", "beside", "from windows"},
                                         MoveCase{"NoneInWindir", "", "beside", "beside"},
                                         MoveCase{"WindirNotSet", "Tarvik.INI", "beside", "beside", false}),
                         [](const testing::TestParamInfo<MoveCase>& info) { return info.param.name; });

}  // namespace
