/*
 * Runs four text procedures through tables of cases: matching by option, decoding of escapes,
 * tidying of memo text and joining of a name. Each test fills a vector of its own case struct and
 * makes one call per row. A failed expectation prints the row's name and lets the remaining rows
 * run. The rows share no state, so their order does not matter.
 */
#include "common/text.h"

#include "printing.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

struct WorksOutCase {
    const char* name;
    int option;
    QString target;
    QString searched;
    bool matches;
};

TEST(WorksOut, MatchesByOption)
{
    // Option 1 matches at the start, 2 at the end, and 3 or 0 anywhere in the text. Letter case is
    // ignored, so "N OF" is found in "Main Office".
    const std::vector<WorksOutCase> cases = {
        {"empty target matches anything", 1, "", "Main Office", true},
        {"empty target matches empty text", 3, "", "", true},
        {"begins with", 1, "main", "Main Office", true},
        {"begins with, not there", 1, "office", "Main Office", false},
        {"target longer than searched", 1, "Main Office 2", "Main", false},
        {"ends with, trailing blanks dropped", 2, "office", "Main Office     ", true},
        {"ends with, not there", 2, "main", "Main Office", false},
        {"anywhere", 3, "N OF", "Main Office", true},
        {"anywhere, any other option", 0, "ffi", "Main Office", true},
        {"anywhere, not there", 3, "depot", "Main Office", false},
    };
    for (const WorksOutCase& c : cases)
        EXPECT_EQ(WORKS_OUT(c.option, c.target, c.searched), c.matches) << c.name;
}

struct TextCase {
    const char* name;
    QString text;
    QString expected;
};

TEST(Uncodetext, DecodesTheFourEscapesInEitherCase)
{
    // CR comes from C, LF from N, the single quote from L and the double quote from Q. Each escape
    // needs its own closing percent sign, so two in a row have "%%" between them.
    const std::vector<TextCase> cases = {
        {"capitals", "a%/C%b%/N%c%/L%d%/Q%e", "a\rb\nc'd\"e"},
        {"small letters", "%/c%%/n%%/l%%/q%", "\r\n'\""},
        {"mixed case is not an escape", "%/Cq%/c", "%/Cq%/c"},
        {"other letters stay", "%/X% 50%/", "%/X% 50%/"},
    };
    for (const TextCase& c : cases)
        EXPECT_EQ(UNCODETEXT(c.text), c.expected) << c.name;
}

struct MemoCase {
    const char* name;
    QString text;
    bool dropLastBreak;
    QString expected;
};

TEST(Memotrim, TidiesLines)
{
    const QString longWord(300, u'x');
    // The 280 character limit falls exactly after word 56 (56 x 5), which leaves 4 words for the
    // second line.
    const QString words = QString("word ").repeated(60);  // 300 characters
    // Without dropLastBreak the last line is closed with CR LF even if the input had no break
    // there, as "A\rB\nC" shows.
    const std::vector<MemoCase> cases = {
        {"only breaks and blanks", "\r\n  \r\n \r\n", false, ""},
        {"empty text", "", false, ""},
        {"leading blanks go, trailing empty lines go", "  A\r\nB\r\n\r\n\r\n", false, "A\r\nB\r\n"},
        {"and the last break too", "  A\r\nB\r\n\r\n\r\n", true, "A\r\nB"},
        {"empty lines between stay", "\r\nA\r\n   \r\nB", false, "\r\nA\r\n\r\nB\r\n"},
        {"lone CR and LF break lines", "A\rB\nC", false, "A\r\nB\r\nC\r\n"},
        {"escapes decoded first", "A%/C%%/N%  B%/c%%/n%", false, "A\r\nB\r\n"},
        {"long word cut at the width", longWord, false, QString(280, u'x') + "\r\n" + QString(20, u'x') + "\r\n"},
        {"long line broken between words", words, true,
         QString("word ").repeated(56) + "\r\n" + QString("word ").repeated(4)},
    };
    for (const MemoCase& c : cases)
        EXPECT_EQ(MEMOTRIM(c.text, c.dropLastBreak), c.expected) << c.name;
}

struct NameCase {
    const char* name;
    QString title;
    QString forename;
    QString surname;
    int width;
    QString expected;
};

TEST(Fullname, JoinsTheParts)
{
    // Width 0 neither cuts nor pads. Otherwise the result has exactly that width: "John Smith" at
    // 5 becomes "John ", with the blank counted.
    const std::vector<NameCase> cases = {
        {"all three, blanks trimmed", " Mr ", " John ", "Smith  ", 0, "Mr John Smith"},
        {"no forename", "Mr", "", "Smith", 0, "Mr Smith"},
        {"title alone keeps its blank", "Mr", "", "", 0, "Mr "},
        {"no title", "", "John", "Smith", 0, "John Smith"},
        {"forename alone", "", "John", "", 0, "John"},
        {"cut to the width", "", "John", "Smith", 5, "John "},
        {"padded to the width", "", "", "Smith", 8, "Smith   "},
        {"nothing at all", "", "", "", 3, "   "},
    };
    for (const NameCase& c : cases)
        EXPECT_EQ(FULLNAME(c.title, c.forename, c.surname, c.width), c.expected) << c.name;
}

}  // namespace
