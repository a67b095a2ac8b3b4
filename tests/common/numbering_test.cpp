/*
 * Checks how the next free document, item and serial numbers are worked out, and JUST_PAST, which
 * raises the last character of a text. The numbering functions are given no table, so a test first
 * opens the tables they read, through an OpenTables object that must live until the calls are
 * done. A number comes from the highest one still in the table, so a deleted last number is handed
 * out again, and an empty text means the digits have run out. The last test checks where a call
 * leaves a table that its caller was using.
 */
#include "common/numbering.h"

#include "tables.h"

#include "printing.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {

using lookuptest::OpenTables;
using lookuptest::padded;
using lookuptest::Place;
using lookuptest::placeOf;

struct JustPastCase {
    const char* name;
    QString text;
    QString expected;
};

// The raised text sorts after the texts that begin with the given one: 00000001ASA001 and
// 00000001ASA999 both come before 00000001ASB. A trailing blank becomes an exclamation mark, the
// next character after it, and an empty text has nothing to raise and stays empty.
TEST(JustPast, LastCharacterOneHigher)
{
    const std::vector<JustPastCase> cases = {
        {"serial stub", "WEMBA-", "WEMBA."},
        {"document number and item type", "00000001ASA", "00000001ASB"},
        {"padded customer code ends in \"!\"", "ACME    ", "ACME   !"},
        {"one character", "A", "B"},
        {"digit", "0000000", "0000001"},
        {"empty text", "", ""},
    };
    for (const JustPastCase& c : cases)
        EXPECT_EQ(JUST_PAST(c.text), c.expected) << c.name;
}

struct DocumentCase {
    const char* name;
    std::vector<QString> codes;  // in the order added
    // Takes effect only for codes that are also in the list above, since a row is deleted right
    // after it is added.
    std::vector<QString> deleted;
    QString expected;
};

// The highest number with eight digits gives an empty text, as the next one would need nine.
TEST(NextDocument, HighestCodePlusOne)
{
    const std::vector<DocumentCase> cases = {
        {"empty table", {}, {}, "00000001"},
        {"gaps below the last code do not matter", {"00000001", "00000007"}, {}, "00000008"},
        {"the highest, not the last added", {"00000005", "00000002"}, {}, "00000006"},
        {"deleted highest code is given again", {"00000001", "00000002"}, {"00000002"}, "00000002"},
        {"only row deleted", {"00000004"}, {"00000004"}, "00000001"},
        // Only codes of 8 digits are numbers: a letter code sorts above them and is passed by.
        {"code with a letter is passed by", {"00000003", "X0000009"}, {}, "00000004"},
        {"code typed short is passed by", {"00000003", "42"}, {}, "00000004"},
        {"only codes that are not numbers", {"ABC", "42"}, {}, "00000001"},
        {"no number after 99999999", {"00000003", "99999999"}, {}, ""},
    };
    for (const DocumentCase& c : cases) {
        // Opened inside the loop, so each case starts without the rows of the one before.
        OpenTables tables;
        store::Table& jobs = tables.open("TVKJOBS");
        for (const QString& code : c.codes) {
            jobs.append({{"CODE", code}});
            // Removes the row just added, on which the table still stands, so this has to come
            // before the next append.
            if (std::find(c.deleted.begin(), c.deleted.end(), code) != c.deleted.end())
                jobs.remove();
        }
        EXPECT_EQ(GETNEXTJOB(), c.expected) << c.name;
    }
}

struct MemberTable {
    const char* table;
    std::function<QString()> next;
};

// The tables get 11, 12, 13 and so on, one number each. A function that read a neighbour's table
// would answer with a number that is off.
TEST(NextDocument, EachMemberReadsItsOwnTable)
{
    const std::vector<MemberTable> members = {
        {"TVKQUOT", GETNEXTQUOTE},        {"TVKJOBS", GETNEXTJOB},     {"TVKINV", GETNEXTINVOICE},
        {"TVKORDR", GETNEXTORDER},        {"TVKRCPT", GETNEXTRECEIPT}, {"TVKDESP", GETNEXTDESPATCH},
        {"TVKRETN", GETNEXTRENTALRETURN},
    };
    OpenTables tables;
    int number = 10;
    // All tables are filled before the first call, so that each function has the wrong tables open
    // to it as well.
    for (const MemberTable& member : members)
        tables.open(member.table, {{{"CODE", QString::number(++number).rightJustified(8, u'0')}}});
    number = 10;
    // The count runs again from 10 in the same order: the first table holds 00000011, so 00000012
    // is expected.
    for (const MemberTable& member : members)
        EXPECT_EQ(member.next(), QString::number(++number + 1).rightJustified(8, u'0')) << member.table;
}

class NextItem : public testing::Test {
protected:
    // The rows go in out of order, so the highest item is not simply the last row. Documents 1, 3
    // and 4 lie around document 2 and catch a search that runs past its own document or type.
    void SetUp() override
    {
        // Quotation 2 has sale items 001 to 003 and rental item 001; quotation 1 a sale item.
        lines = &tables.open("TVKQSDT", {
                                            {{"QUOTENO", "00000002"}, {"ITEMTYPE", "ASA"}, {"ITEMNO", "002"}},
                                            {{"QUOTENO", "00000002"}, {"ITEMTYPE", "BRE"}, {"ITEMNO", "001"}},
                                            {{"QUOTENO", "00000002"}, {"ITEMTYPE", "ASA"}, {"ITEMNO", "001"}},
                                            {{"QUOTENO", "00000002"}, {"ITEMTYPE", "ASA"}, {"ITEMNO", "003"}},
                                            {{"QUOTENO", "00000001"}, {"ITEMTYPE", "ASA"}, {"ITEMNO", "001"}},
                                            {{"QUOTENO", "00000003"}, {"ITEMTYPE", "BRE"}, {"ITEMNO", "009"}},
                                            {{"QUOTENO", "00000004"}, {"ITEMTYPE", "ASA"}, {"ITEMNO", "999"}},
                                        });
    }

    OpenTables tables;
    // Points to the table that the member above keeps open; it is not owned here.
    store::Table* lines = nullptr;
};

struct ItemCase {
    const char* name;
    QString documentNo;
    QString itemType;
    QString expected;
};

// An item number has three digits, so after 999 the answer is an empty text. A document or type
// without lines starts at 001, even when the neighbouring lines have higher numbers.
TEST_F(NextItem, PerDocumentAndType)
{
    const std::vector<ItemCase> cases = {
        {"sale items 001 to 003", "00000002", "ASA", "004"},
        {"rental item 001", "00000002", "BRE", "002"},
        {"no line of the type, other type present", "00000003", "ASA", "001"},
        {"document without lines, in between others", "00000001", "BRE", "001"},
        {"document before every line", "00000000", "ASA", "001"},
        {"document after every line", "00000009", "BRE", "001"},
        {"no item number after 999", "00000004", "ASA", ""},
    };
    for (const ItemCase& c : cases)
        EXPECT_EQ(GETNEXTQUOTEITEMNO(c.documentNo, c.itemType), c.expected) << c.name;
}

TEST_F(NextItem, DeletedHighestItemIsGivenAgain)
{
    // Records count in the order they were added in SetUp, so changing the rows there moves this
    // number too.
    lines->go(4);  // 00000002 ASA 003
    lines->remove();
    EXPECT_EQ(GETNEXTQUOTEITEMNO("00000002", "ASA"), "003");
}

TEST_F(NextItem, EmptyTable)
{
    lines->forEach([&](const store::Row&) {
        lines->remove();
        // Returning true carries the walk on to the next row, until none is left.
        return true;
    });
    EXPECT_EQ(GETNEXTQUOTEITEMNO("00000002", "ASA"), "001");
}

struct ItemMember {
    const char* table;
    // The tables name their document number differently, so the field is part of the case.
    const char* documentField;
    QString (*next)(const QString&, const QString&);
};

TEST(NextItemMembers, EachReadsItsOwnLines)
{
    const std::vector<ItemMember> members = {
        {"TVKQSDT", "QUOTENO", GETNEXTQUOTEITEMNO},         {"TVKJSDT", "JOBNO", GETNEXTJOBITEMNO},
        {"TVKODT", "ORDERNO", GETNEXTORDERITEMNO},          {"TVKRCDT", "RECEIPTNO", GETNEXTRECEIPTITEMNO},
        {"TVKDDT", "DESPNO", GETNEXTDESPATCHITEMNO},        {"TVKINDT", "INVOICENO", GETNEXTINVOICEITEMNO},
        {"TVKRTDT", "RETURNNO", GETNEXTRENTALRETURNITEMNO},
    };
    OpenTables tables;
    for (const ItemMember& member : members)
        tables.open(member.table, {{{member.documentField, "00000005"}, {"ITEMTYPE", "BRE"}, {"ITEMNO", "007"}}});
    for (const ItemMember& member : members) {
        // Each table holds rental item 007 only. The rental type goes on to 008, while the sale
        // type starts at 001, which shows that the type is looked at too.
        EXPECT_EQ(member.next("00000005", "BRE"), "008") << member.table;
        EXPECT_EQ(member.next("00000005", "ASA"), "001") << member.table;
    }
}

struct SerialCase {
    const char* name;
    std::vector<QString> serials;  // of TVKASST, in the order added
    QString deleted;  // a serial whose asset is deleted
    QString stub;
    // How many serial numbers are wanted; the result is the last of them. Five on a new stub run
    // from A1000 to A1004.
    int count;
    QString expected;
};

// Behind the stub the first character is taken as the letter and the rest as the number, so 12345
// reads as 1 and 2345 and is followed by 12346. After 9999 the letter moves on and the number
// starts again at 1000: three steps from A9998 are A9999, B1000 and B1001.
TEST(NextSerial, LetterAndFourPlaces)
{
    const std::vector<SerialCase> cases = {
        {"stub without serials", {"SN-A1000"}, {}, "WEMBA-", 1, "WEMBA-A1000"},
        {"empty table", {}, {}, "WEMBA-", 1, "WEMBA-A1000"},
        {"end serial of a new stub", {}, {}, "SN-", 5, "SN-A1004"},
        {"after the last serial of the stub",
         {"WEMBA-A1003", "WEMBA-A1005", "WEMBA-A1004"},
         {},
         "WEMBA-",
         1,
         "WEMBA-A1006"},
        {"serials of stubs above and below are passed over",
         {"WEMBA-A1001", "WEMBB-A5000", "WEMB-A7000"},
         {},
         "WEMBA-",
         1,
         "WEMBA-A1002"},
        {"A9999 is followed by B1000", {"WEMBA-A9999"}, {}, "WEMBA-", 1, "WEMBA-B1000"},
        {"a jump past the wrap as single steps", {"WEMBA-A9998"}, {}, "WEMBA-", 3, "WEMBA-B1001"},
        {"later letter comes last", {"WEMBA-B1000", "WEMBA-A9999"}, {}, "WEMBA-", 1, "WEMBA-B1001"},
        {"serial typed in another form is read as letter and number", {"WEMBA-12345"}, {}, "WEMBA-", 1, "WEMBA-12346"},
        {"number below 1000 is written in 4 places", {"WEMBA-C12"}, {}, "WEMBA-", 1, "WEMBA-C  13"},
        {"deleted last serial is given again",
         {"WEMBA-A1000", "WEMBA-A1001"},
         "WEMBA-A1001",
         "WEMBA-",
         1,
         "WEMBA-A1001"},
    };
    for (const SerialCase& c : cases) {
        OpenTables tables;
        store::Table& assets = tables.open("TVKASST");
        int code = 0;
        for (const QString& serial : c.serials) {
            assets.append({{"CODE", QString::number(++code).rightJustified(8, u'0')}, {"SERIALNO", serial}});
            // Cases that delete nothing leave this text empty, and it then matches none of the
            // serials.
            if (serial == c.deleted)
                assets.remove();
        }
        EXPECT_EQ(GETNEXTSERIALNO(c.stub, c.count), c.expected) << c.name;
    }
}

struct PlaceCase {
    const char* name;
    QString table;
    QString callerOrder;
    std::int64_t callerRecord;  // 0: at end of file
    std::function<void()> call;
    // Equal to callerRecord, except where the caller stood at the end of the file: there the table
    // stays on the row the search found, though the caller's order still comes back.
    std::int64_t expectedRecord;
};

TEST(NumberingPlace, CallerKeepsOrderAndRecord)
{
    OpenTables tables;
    // The higher code is added first, so the row found is record 1. That tells it apart from the
    // last record of the table, which is 2.
    tables.open("TVKJOBS", {{{"CODE", "00000002"}}, {{"CODE", "00000001"}}});
    tables.open("TVKJSDT", {
                               {{"JOBNO", "00000001"}, {"ITEMTYPE", "ASA"}, {"ITEMNO", "001"}},
                               {{"JOBNO", "00000001"}, {"ITEMTYPE", "ASA"}, {"ITEMNO", "002"}},
                               {{"JOBNO", "00000002"}, {"ITEMTYPE", "ASA"}, {"ITEMNO", "001"}},
                           });
    // The caller's place is the second asset, which has no serial number, while the search ends on
    // the first. Staying on record 2 therefore means the place was put back.
    tables.open("TVKASST", {{{"CODE", "00000001"}, {"SERIALNO", "SN-A1000"}}, {{"CODE", "00000002"}}});
    const std::vector<PlaceCase> cases = {
        {"document number, record order", "TVKJOBS", "", 2, [] { GETNEXTJOB(); }, 2},
        {"document number, other tag", "TVKJOBS", "TVKJOBS2", 1, [] { GETNEXTJOB(); }, 1},
        {"document number, caller at end of file: on the last row", "TVKJOBS", "", 0, [] { GETNEXTJOB(); }, 1},
        {"item number", "TVKJSDT", "TVKJSDT2", 3, [] { GETNEXTJOBITEMNO("00000001", "ASA"); }, 3},
        {"item number, caller at end of file: on the document's last line", "TVKJSDT", "", 0,
         [] { GETNEXTJOBITEMNO("00000001", "ASA"); }, 2},
        {"serial", "TVKASST", "TVKASST1", 2, [] { GETNEXTSERIALNO("SN-"); }, 2},
    };
    for (const PlaceCase& c : cases) {
        // The tables are shared by all cases, so the caller's order and record are set anew before
        // each call.
        store::Table& table = lookuptest::placeCaller(c.table, c.callerOrder, c.callerRecord);
        c.call();
        EXPECT_EQ(placeOf(table), (Place{c.callerOrder, c.expectedRecord})) << c.name;
    }
}

}  // namespace
