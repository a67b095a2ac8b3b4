// The rules every document keeps: number and item-number boxes, next numbers, saving under a free
// number with two workstations at once, line totals and cuts to a field's width.

#include "tables.h"

#include "common/documentrules.h"
#include "support/child_role.h"

#include <QDir>
#include <QFile>
#include <QSet>
#include <QThread>

#include <vector>

#include <gtest/gtest.h>

using lookuptest::OpenTables;
using store::Decimal;

namespace {

// Two results must be kept apart: an empty text means that no number was given, which includes
// zero, while nullopt means that the entry is refused. Blanks around the digits are dropped, but a
// blank between them, a sign, a point or a ninth digit leads to refusal.
TEST(DocumentNumberEntry, DigitsOnlyPaddedToEight)
{
    const struct {
        const char* typed;
        std::optional<QString> held;
    } cases[] = {
        {"5", "00000005"},
        {"12", "00000012"},
        {" 42 ", "00000042"},
        {"12345678", "12345678"},
        {"", ""},
        {"   ", ""},
        {"0", ""},
        {"0000", ""},
        {"5a", std::nullopt},
        {"-5", std::nullopt},
        {"1.5", std::nullopt},
        {"123456789", std::nullopt},
        {"1 2", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(documentNumberEntry(c.typed), c.held) << c.typed;
}

// Reads more leniently than the document number: it takes the number the text begins with and
// rounds it, so 3.6kg gives 004 and 2.5 gives 003. Zero, a negative number or no leading number
// gives an empty text. Only a number too large for three digits is refused.
TEST(ItemNumberEntry, WholeNumberOfThreeDigits)
{
    const struct {
        const char* typed;
        std::optional<QString> held;
    } cases[] = {
        {"7", "007"},
        {"12", "012"},
        {"999", "999"},
        {"2.5", "003"},
        {"2.4", "002"},
        {"0", ""},
        {"-3", ""},
        {"abc", ""},
        {"", ""},
        {"1000", std::nullopt},
        // The number the text begins with.
        {"7a", "007"},
        {"12b", "012"},
        {" 5 x", "005"},
        {"3.6kg", "004"},
        {"a7", ""},
        {"0b", ""},
        {"1000x", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(itemNumberEntry(c.typed), c.held) << c.typed;
}

// Unlike an item number, a quantity may not be followed by other text, so 3a is refused. An empty
// box counts as zero, and the largest entry tried that still passes is 9999.99.
TEST(QuantityEntry, ANumberFromNothingTo9999)
{
    const struct {
        const char* typed;
        std::optional<QString> held;
    } cases[] = {
        {"3", "3.00"},     {" 2.5 ", "2.50"},     {"0", "0.00"},        {"", "0.00"},         {"9999.99", "9999.99"},
        {"1.005", "1.01"}, {"abc", std::nullopt}, {"3a", std::nullopt}, {"-1", std::nullopt}, {"10000", std::nullopt},
    };
    for (const auto& c : cases) {
        const std::optional<Decimal> quantity = quantityEntry(c.typed);
        // Compared as text with two decimals, so 1.005 reads 1.01 and a refused entry stays apart
        // from 0.00.
        EXPECT_EQ(quantity ? std::optional<QString>(quantity->toString(2)) : std::nullopt, c.held) << c.typed;
    }
}

// A total is rounded to two decimals with halves going away from zero: 1.15 times 0.50 is 0.575,
// which gives 0.58, and the negative one gives -0.58. Twice 500000000.00 is wider than
// 999999999.99, so there is no total at all rather than a cut one.
TEST(LineTotal, ExactAndRefusedWhenTooWide)
{
    const struct {
        const char* name;
        const char* unit;
        const char* qty;
        bool totalPrice;
        std::optional<QString> total;
    } cases[] = {
        {"halves round away from zero", "1.15", "0.50", false, "0.58"},
        {"total price basis ignores the quantity", "250.00", "4", true, "250.00"},
        {"negative credit", "-1.15", "0.50", false, "-0.58"},
        {"widest total", "999999999.99", "1", false, "999999999.99"},
        {"above the widest total", "500000000.00", "2", false, std::nullopt},
        {"rounding takes it above", "999999999.99", "1.00001", false, std::nullopt},
    };
    for (const auto& c : cases) {
        const auto total = lineTotal(Decimal::fromString(QString::fromLatin1(c.unit)),
                                     Decimal::fromString(QString::fromLatin1(c.qty)), c.totalPrice);
        EXPECT_EQ(total ? std::optional<QString>(total->toString()) : std::nullopt, c.total) << c.name;
    }
    // 10.05 times 1.500 is 15.075, which is rounded to 15.08.
    EXPECT_EQ(currencyAmount(Decimal::fromString(u"10.05"), Decimal::fromString(u"1.500")).toString(), "15.08");
}

struct SerialCase {
    const char* name;
    QString text, serial, expected;
};

// withSerial pads the serial to 15 characters and ends it with CR LF. It first adds a CR LF if the
// text does not yet end in a line break, and a lone line feed counts as one. A serial that is
// already there is added again, and a blank one leaves the text unchanged.
TEST(SerialNumbers, AChosenOneGoesOnALineOfItsOwn)
{
    const std::vector<SerialCase> cases = {
        {"into an empty text", "", "AB123", "AB123          \r\n"},
        {"after a line break", "SN1            \r\n", "AB123", "SN1            \r\nAB123          \r\n"},
        {"after a line typed without a break", "TYPED", "AB123", "TYPED\r\nAB123          \r\n"},
        {"after a box's line feed", "TYPED\n", "AB123", "TYPED\nAB123          \r\n"},
        {"as the picker hands it back, padded", "", "AB123          ", "AB123          \r\n"},
        {"a whole 15 characters", "", "ABCDEFGHIJKLMNO", "ABCDEFGHIJKLMNO\r\n"},
        {"the same serial twice", "AB123          \r\n", "AB123          ", "AB123          \r\nAB123          \r\n"},
        {"nothing chosen", "TYPED", "", "TYPED"},
        {"a blank choice from an empty list", "TYPED", QString(15, u' '), "TYPED"},
    };
    for (const SerialCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(withSerial(c.text, c.serial), c.expected);
    }
}

TEST(SerialNumbers, PurchasingsPaddedForm)
{
    // Blanks before a serial and empty lines are dropped. The rest is padded or cut to 15
    // characters, so the 18 characters of the second serial lose their last three, and small
    // letters stay small.
    EXPECT_EQ(paddedSerials("  sn1\r\n\r\nWEMBA0000000000001\r\n\r\n"), "sn1            \r\nWEMBA0000000000\r\n");
    EXPECT_EQ(paddedSerials(""), "");
}

// The width is a limit and not a fixed length. A cut at 4 in the middle of a CR LF would leave a
// lone CR, so the CR goes too and three characters remain. A character stored as a surrogate pair
// counts as one, so a width of 2 keeps the A and the whole emoji.
TEST(CutToWidth, NeverSplitsALineBreakOrACharacter)
{
    const struct {
        const char* name;
        QString text;
        int width;
        QString kept;
    } cases[] = {
        {"short text kept", "AB", 30, "AB"},
        {"cut at the width", "ABCDEF", 4, "ABCD"},
        {"CR LF kept whole", "AB\r\nCD", 4, "AB\r\n"},
        {"cut between CR and LF drops the CR", "ABC\r\nD", 4, "ABC"},
        {"character beyond the basic plane", QStringLiteral("A\U0001F600B"), 2, QStringLiteral("A\U0001F600")},
    };
    for (const auto& c : cases)
        EXPECT_EQ(cutToWidth(c.text, c.width), c.kept) << c.name;
}

TEST(NextDocumentNumber, KeepsTheCallersPlace)
{
    OpenTables tables;
    // The higher number is stored first. Without the index, the last record would be 00000001 and
    // would suggest the wrong next number.
    store::Table& quotes = tables.open("TVKQUOT", {{{"CODE", "00000002"}}, {{"CODE", "00000001"}}});
    quotes.setOrder("");
    quotes.go(2);
    EXPECT_EQ(nextDocumentNumberIn(quotes, "TVKQUOT1"), "00000003");
    // The function needs the index to find the highest number, so it has to put back both the
    // caller's order and the caller's record.
    EXPECT_EQ(quotes.order(), "");
    EXPECT_EQ(quotes.recno(), 2);
}

TEST(AppendNumberedDocument, ATakenNumberGoesUnderTheNextFreeOne)
{
    OpenTables tables;
    store::Table& quotes = tables.open("TVKQUOT", {{{"CODE", "00000001"}}, {{"CODE", "00000004"}}});
    // Number 2 lies in the gap between 1 and 4 and is free, so it is kept as asked and not moved
    // behind the highest.
    const auto free = appendNumberedDocument(quotes, "TVKQUOT1", "00000002", {{"CUSTOMER", "ACME"}});
    ASSERT_TRUE(free);
    EXPECT_EQ(free->number, "00000002");
    EXPECT_FALSE(free->renumbered);
    EXPECT_EQ(quotes.text("CUSTOMER").trimmed(), "ACME");

    // Number 4 is taken, so the row is saved under 4 + 1 = 5, and renumbered tells the caller that
    // the number shown before no longer holds. The table is left on the new row.
    const auto taken = appendNumberedDocument(quotes, "TVKQUOT1", "00000004", {{"CUSTOMER", "BETA"}});
    ASSERT_TRUE(taken);
    EXPECT_EQ(taken->number, "00000005");
    EXPECT_TRUE(taken->renumbered);
    EXPECT_EQ(quotes.text("CODE"), "00000005");
    EXPECT_EQ(quotes.text("CUSTOMER").trimmed(), "BETA");

    quotes.append({{"CODE", "99999999"}});
    // Number 1 is taken and the highest is now 99999999, after which no number of eight digits is
    // left. The result is empty, and the count of 5 is made up of two rows at the start, two saved
    // and the one appended here.
    EXPECT_FALSE(appendNumberedDocument(quotes, "TVKQUOT1", "00000001", {}));
    EXPECT_EQ(quotes.count(), 5);  // nothing written for the refused one
}

TEST(AppendNumberedItem, ATakenItemNumberBecomesTheHighestPlusOne)
{
    OpenTables tables;
    store::Table& lines = tables.open("TVKQSDT", {
                                                     {{"QUOTENO", "00000002"}, {"ITEMTYPE", "ASA"}, {"ITEMNO", "001"}},
                                                     {{"QUOTENO", "00000002"}, {"ITEMTYPE", "ASA"}, {"ITEMNO", "005"}},
                                                     {{"QUOTENO", "00000002"}, {"ITEMTYPE", "BRE"}, {"ITEMNO", "007"}},
                                                     {{"QUOTENO", "00000003"}, {"ITEMTYPE", "ASA"}, {"ITEMNO", "999"}},
                                                 });
    // The cases share one table and build on each other. Saving 003 first fills a gap, and the
    // taken 001 then gets 5 + 1 = 6, the highest of its type in that quotation. The rental 007 and
    // the 999 of the other quotation do not count there.
    const struct {
        const char* name;
        QString quote;
        QString type;
        QString wanted;
        std::optional<QString> saved;
    } cases[] = {
        {"free number kept, gaps stay", "00000002", "ASA", "003", "003"},
        {"taken number: highest of the type plus one", "00000002", "ASA", "001", "006"},
        {"rental lines counted apart", "00000002", "BRE", "001", "001"},
        {"taken rental number", "00000002", "BRE", "007", "008"},
        {"no number after 999", "00000003", "ASA", "999", std::nullopt},
    };
    for (const auto& c : cases) {
        const std::int64_t before = lines.count();
        const auto saved = appendNumberedItem(lines, "TVKQSDT1", "QUOTENO", c.quote, c.type, c.wanted,
                                              {{"DESCRIP", QString::fromLatin1(c.name)}});
        EXPECT_EQ(saved, c.saved) << c.name;
        // A refused item must leave no row behind, while a saved one adds exactly one and leaves
        // the table on it.
        EXPECT_EQ(lines.count(), before + (c.saved ? 1 : 0)) << c.name;
        if (saved)
            EXPECT_EQ(lines.text("DESCRIP"), c.name);
    }
}

// Two workstations saving quotations at once, each with the number it was shown: none is stored
// twice, and each saves every one it tried.
constexpr int perWorkstation = 40;

TEST(AppendNumberedDocument, TwoWorkstationsAtOnceNeverStoreOneNumber)
{
    OpenTables tables;
    tables.open("TVKQUOT");
    // The table is created here and then closed, so that the two child processes open it for
    // themselves.
    store::tables().close("TVKQUOT");
    // Each child runs the disabled test below as a workstation of its own. The environment tells
    // it the shared folder and its letter.
    support::ChildRole first("*DISABLED_SaveQuotations*",
                             {{"TARVIK_PEER_FOLDER", tables.folder()}, {"TARVIK_PEER", "A"}});
    support::ChildRole second("*DISABLED_SaveQuotations*",
                              {{"TARVIK_PEER_FOLDER", tables.folder()}, {"TARVIK_PEER", "B"}});
    // Both are ready before either saves, so their saves overlap.
    QThread::msleep(300);
    // The file's existence is the starting signal. Opening it for writing creates it, and the
    // temporary object closes it at the end of the statement.
    QFile(QDir(tables.folder()).filePath("GO")).open(QIODevice::WriteOnly);
    ASSERT_TRUE(first.finished());
    ASSERT_TRUE(second.finished());

    store::Table quotes = store::Table::open(tables.folder(), "TVKQUOT");
    QSet<QString> codes;
    int renumbered = 0;
    quotes.forEach([&](const store::Row& row) {
        codes.insert(row.text("CODE"));
        renumbered += row.text("STATUS").startsWith("R") ? 1 : 0;
        return true;
    });
    // Both figures are needed: 80 rows show that no save was lost, and 80 different codes show
    // that none was stored twice.
    EXPECT_EQ(quotes.count(), 2 * perWorkstation);
    EXPECT_EQ(codes.size(), 2 * perWorkstation);
    EXPECT_EQ(quotes.count(), quotes.recordCount());
    // Only recorded and not tested, because how often the two collide depends on timing.
    RecordProperty("renumbered", renumbered);
}

// The prefix keeps GoogleTest from running this in an ordinary run. It is the body of one child
// process and stops at once if no folder was given.
TEST(AppendNumberedDocumentPeer, DISABLED_SaveQuotations)
{
    const QString folder = qEnvironmentVariable("TARVIK_PEER_FOLDER");
    const QString who = qEnvironmentVariable("TARVIK_PEER");
    ASSERT_FALSE(folder.isEmpty());
    store::Table quotes = store::Table::open(folder, "TVKQUOT");
    // Looks for the signal every 5 ms and gives up waiting after about 20 seconds, so a child does
    // not wait forever if the parent never creates the file.
    for (int waited = 0; !QFile::exists(QDir(folder).filePath("GO")) && waited < 20000; waited += 5)
        QThread::msleep(5);
    for (int i = 0; i < perWorkstation; ++i) {
        // The number the form showed when it opened, taken before the other saved its own.
        const QString shown = nextDocumentNumberIn(quotes, "TVKQUOT1");
        const auto saved = appendNumberedDocument(quotes, "TVKQUOT1", shown, {{"CUSTREF", who}});
        ASSERT_TRUE(saved);
        // The table stands on the row just saved, so the mark goes onto that row. The parent
        // counts these marks.
        if (saved->renumbered)
            quotes.put("STATUS", "R");
        QThread::msleep(3);  // a user between two saves: the other workstation gets its turn
    }
}

}  // namespace
