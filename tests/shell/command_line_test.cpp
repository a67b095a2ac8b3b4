/*
 * Checks how the program's arguments become a document folder or a list of fix days. The arguments
 * are joined with blanks into one text and a switch counts just at its start, so a second switch
 * ends up inside the first one's value or is dropped. Each case gives the arguments and both
 * expected results.
 */
#include "shell/command_line.h"

#include <QDir>

#include <gtest/gtest.h>

namespace {

const QString sep = QDir::separator();
// Eight characters of day names and 16 blanks, 24 in all.
const QString ukStandard = QStringLiteral("SAT,SUN,") + QString(16, u' ');

struct SwitchCase {
    const char* name;
    QStringList arguments;
    // No value means that no folder was given, which differs from "-P" alone: that gives the root.
    std::optional<QString> documentFolder;
    QString fixDays;
};

void PrintTo(const SwitchCase& c, std::ostream* out) { *out << c.name; }

class CommandLine : public testing::TestWithParam<SwitchCase> {};

TEST_P(CommandLine, GivesTheSwitchAtTheStartOfTheJoinedText)
{
    const SwitchCase& c = GetParam();
    const Switches switches = readCommandLine(c.arguments);
    EXPECT_EQ(switches.documentFolder, c.documentFolder);
    EXPECT_EQ(switches.fixDays, c.fixDays);
}

// The switch letter may be small, but "UKSTD" must be in capitals to mean the standard days. Text
// after it is dropped, whereas a list of own days keeps what follows: "-ISAT," and "-P/data" give
// "SAT, -P/data". In the last case "j" is the tenth argument and is left out.
INSTANTIATE_TEST_SUITE_P(
    Arguments, CommandLine,
    testing::Values(SwitchCase{"QuotedPathSplitAtItsBlank", {"-P'C:\\My", "Docs\\'"}, "C:\\My Docs\\", ""},
                    SwitchCase{"SmallLetterAndNoClosingSeparator", {"-pD:\\WS"}, "D:\\WS" + sep, ""},
                    SwitchCase{"HomeFolderPath", {"-P/home/anne/work place"}, "/home/anne/work place/", ""},
                    SwitchCase{"FolderAloneIsTheRoot", {"-P"}, sep, ""},
                    SwitchCase{"UkStandardPadded", {"-IUKSTD"}, std::nullopt, ukStandard},
                    SwitchCase{"OwnDays", {"-ISUN,"}, std::nullopt, "SUN,"},
                    SwitchCase{"UkStandardInSmallLettersIsAList", {"-iukstd"}, std::nullopt, "ukstd"},
                    SwitchCase{"BothFolderFirst", {"-P/data", "-ISUN,"}, "/data -ISUN," + sep, ""},
                    SwitchCase{"BothDaysFirst", {"-IUKSTD", "-P/data"}, std::nullopt, ukStandard},
                    SwitchCase{"BothOwnDaysFirst", {"-ISAT,", "-P/data"}, std::nullopt, "SAT, -P/data"},
                    SwitchCase{"SwitchNotAtTheStart", {"start", "-P/data"}, std::nullopt, ""},
                    SwitchCase{"None", {}, std::nullopt, ""},
                    SwitchCase{"OnlyNineArgumentsJoined",
                               {"-P/a", "b", "c", "d", "e", "f", "g", "h", "i", "j"},
                               "/a b c d e f g h i" + sep,
                               ""}),
    [](const testing::TestParamInfo<SwitchCase>& info) { return info.param.name; });

}  // namespace
