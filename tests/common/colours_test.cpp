/*
 * Checks the functions that turn stored jobs, orders and invoices into a row colour or an image
 * name, and the one that tells whether an attachment's file exists. The table-driven tests fill
 * new tables for each case, call the function with one job or order number and compare the result;
 * rows of a neighbouring number are added to show that they are left out. Most expected colours
 * are read from the program-wide m, so they follow its settings. The attachment test changes
 * m.DATALOCATION for its own folder and has to put it back.
 */
#include "common/colours.h"

#include "common/globals.h"

#include "tables.h"

#include "printing.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <vector>

// Failed comparisons show colours by name.
inline void PrintTo(const QColor& colour, std::ostream* out) { *out << colour.name().toStdString(); }

namespace {

using lookuptest::OpenTables;
using lookuptest::padded;
using lookuptest::Place;
using lookuptest::placeOf;
using store::Decimal;

// Expected wherever none of the coloured states applies; a fixed value rather than a setting in m.
const QColor White(255, 255, 255);

// One TVKJSDT row of a job. Its item number is not given here but follows from its place in the
// case. ASA rows act as sale lines and BRE rows as rental lines.
struct Line {
    const char* type;
    int qty;
    int delivered;
};

// Each entry of invoiceComments makes one invoice. An empty text is still an invoice, and one
// without the part marker; an empty list means that the job has none.
struct JobCase {
    const char* name;
    std::vector<QString> invoiceComments;
    std::vector<Line> lines;
    bool despatched;
    QColor expected;
};

TEST(Jobcolor, InvoicesThenDeliveriesThenDespatches)
{
    // The order of the rules matters. Any invoice without the part marker gives ACOLOR, and marked
    // ones alone give SCOLOR, whatever was delivered. Without invoices, a job with no line short
    // is BCOLOR, even if despatched. Only then do complete sale lines with a despatch give PCOLOR:
    // ASA 5 of 5 and BRE 1 of 2 is PCOLOR with a despatch and White without.
    const std::vector<JobCase> cases = {
        {"a part invoice and a full one: green", {"[Part Invoiced]\r\nFirst half", "Balance"}, {}, false, m.ACOLOR},
        {"only a part invoice, nothing delivered: grey", {"[Part Invoiced]\r\n"}, {{"ASA", 5, 0}}, false, m.SCOLOR},
        {"marker in small letters", {"see [part invoiced] above"}, {}, false, m.SCOLOR},
        {"a full invoice", {""}, {{"ASA", 5, 0}}, false, m.ACOLOR},
        {"sale delivered, rental not, despatched: cyan", {}, {{"ASA", 5, 5}, {"BRE", 2, 1}}, true, m.PCOLOR},
        {"sale delivered, rental not, no despatch: white", {}, {{"ASA", 5, 5}, {"BRE", 2, 1}}, false, White},
        {"every line delivered, rental too: yellow", {}, {{"ASA", 5, 5}, {"BRE", 2, 3}}, true, m.BCOLOR},
        {"no lines and no invoices: yellow", {}, {}, false, m.BCOLOR},
    };
    for (const JobCase& c : cases) {
        // Declared inside the loop so that rows of one case cannot reach the next.
        OpenTables tables;
        store::Table& invoices = tables.open("TVKINV");
        store::Table& lines = tables.open("TVKJSDT");
        store::Table& despatches = tables.open("TVKDESP");
        int number = 0;
        for (const QString& comments : c.invoiceComments)
            invoices.append({{"CODE", QString::number(++number).rightJustified(8, u'0')},
                             {"JOBNO", "00000007"},
                             {"COMMENTS", comments}});
        int item = 0;
        for (const Line& line : c.lines)
            lines.append({{"JOBNO", "00000007"},
                          {"ITEMTYPE", line.type},
                          {"ITEMNO", QString::number(++item).rightJustified(3, u'0')},
                          {"QTY", line.qty},
                          {"DELIVERED", line.delivered}});
        if (c.despatched)
            despatches.append({{"CODE", "00000001"}, {"JOBNO", "00000007"}});
        // Another job's rows never count.
        invoices.append({{"CODE", "00000099"}, {"JOBNO", "00000008"}});
        // Jobs 6 and 8 lie on either side of job 7, so a search running too far either way shows
        // up. This undelivered line would spoil the BCOLOR cases, and the uncommented invoice
        // above would count as a full one.
        lines.append({{"JOBNO", "00000006"}, {"ITEMTYPE", "ASA"}, {"ITEMNO", "001"}, {"QTY", 9}});
        // Counting this despatch would turn the case without one from White to PCOLOR.
        despatches.append({{"CODE", "00000098"}, {"JOBNO", "00000008"}});

        EXPECT_EQ(JOBCOLOR("00000007"), c.expected) << c.name;
    }
}

// An empty itemNo asks about the whole job; otherwise only the line with that number is looked at.
struct DespatchImageCase {
    const char* name;
    std::vector<Line> lines;
    QString itemNo;
    QString expected;
};

TEST(Jobdespimage, SaleLinesDeliveredInFullOrInPart)
{
    // Only sale lines count. All delivered in full gives IMAGE2, some delivery short of that gives
    // IMAGE1, and none gives TEXT1. A line of quantity 0 with nothing delivered counts as
    // undelivered, so beside a line of 5 of 5 it lowers the result to IMAGE1.
    const std::vector<DespatchImageCase> cases = {
        {"5 of 5 and 0 of 3: part parcel", {{"ASA", 5, 5}, {"ASA", 3, 0}}, "", "IMAGE1"},
        {"5 of 5 and 3 of 3: parcel", {{"ASA", 5, 5}, {"ASA", 3, 3}}, "", "IMAGE2"},
        {"more than ordered counts as in full", {{"ASA", 5, 6}}, "", "IMAGE2"},
        {"only rental lines: empty", {{"BRE", 2, 2}}, "", "TEXT1"},
        {"no lines: empty", {}, "", "TEXT1"},
        {"nothing delivered: empty", {{"ASA", 5, 0}, {"BRE", 1, 1}}, "", "TEXT1"},
        {"quantity 0 and nothing delivered keeps off the parcel", {{"ASA", 5, 5}, {"ASA", 0, 0}}, "", "IMAGE1"},
        {"the one item asked for", {{"ASA", 5, 0}, {"ASA", 3, 3}}, "002", "IMAGE2"},
        {"one item not delivered", {{"ASA", 5, 0}, {"ASA", 3, 3}}, "001", "TEXT1"},
        {"an item number of a rental line", {{"ASA", 5, 5}, {"BRE", 3, 3}}, "002", "TEXT1"},
    };
    for (const DespatchImageCase& c : cases) {
        OpenTables tables;
        store::Table& lines = tables.open("TVKJSDT");
        int item = 0;
        for (const Line& line : c.lines)
            lines.append({{"JOBNO", "00000007"},
                          {"ITEMTYPE", line.type},
                          {"ITEMNO", QString::number(++item).rightJustified(3, u'0')},
                          {"QTY", line.qty},
                          {"DELIVERED", line.delivered}});
        // Fully delivered, so counting it would turn the case without lines from TEXT1 to IMAGE2.
        lines.append({{"JOBNO", "00000008"}, {"ITEMTYPE", "ASA"}, {"ITEMNO", "001"}, {"QTY", 1}, {"DELIVERED", 1}});
        EXPECT_EQ(JOBDESPIMAGE("00000007", c.itemNo), c.expected) << c.name;
    }
}

// One order line; each entry of receiptComments makes a separate receipt line booked against it.
struct OrderItem {
    int qty;
    int received;
    std::vector<QString> receiptComments;
};

struct OrderCase {
    const char* name;
    std::vector<OrderItem> items;
    QColor expected;
};

TEST(Ordercolor, ReceivedAndInvoicedRemarks)
{
    // Quantities come first: one item short gives White whatever the remarks say. After that the
    // receipt lines decide: one without either remark gives PCOLOR, a mere "Invoice Received"
    // among remarked ones gives BCOLOR, and otherwise the result is ACOLOR. An order without items
    // or without receipt lines has nothing to hold it back and so ends as ACOLOR too.
    const std::vector<OrderCase> cases = {
        {"one line remarked received, the other in full: yellow",
         {{2, 2, {"Invoice Received : 01/02/2024"}}, {1, 1, {"Invoiced In Full : 03/02/2024"}}},
         m.BCOLOR},
        {"both lines invoiced in full: green",
         {{2, 2, {"Invoiced In Full : 01/02/2024"}}, {1, 1, {"Invoiced In Full : 03/02/2024"}}},
         m.ACOLOR},
        {"one item short: white whatever the remarks",
         {{2, 1, {"Invoiced In Full : 01/02/2024"}}, {1, 1, {"Invoiced In Full : 03/02/2024"}}},
         White},
        {"received in full, a line unremarked: cyan", {{2, 2, {"Invoiced In Full : 01/02/2024", "Part"}}}, m.PCOLOR},
        {"no items: green", {}, m.ACOLOR},
        {"received in full without receipt lines counts as invoiced", {{2, 2, {}}}, m.ACOLOR},
        {"remarks in any case", {{2, 2, {"note: invoiced in full"}}}, m.ACOLOR},
    };
    for (const OrderCase& c : cases) {
        OpenTables tables;
        store::Table& items = tables.open("TVKODT");
        store::Table& receiptLines = tables.open("TVKRCDT");
        // Both counters run through the whole case, so every receipt line gets a RECEIPTNO of its
        // own even when several belong to one item.
        int item = 0, receipt = 0;
        for (const OrderItem& orderItem : c.items) {
            const QString itemNo = QString::number(++item).rightJustified(3, u'0');
            items.append({{"ORDERNO", "00000003"},
                          {"ITEMTYPE", "ASA"},
                          {"ITEMNO", itemNo},
                          {"QTY", orderItem.qty},
                          {"RECEIVED", orderItem.received}});
            // ORDITEMNO ties the receipt line to the order item. The receipt's own ITEMNO stays
            // "001" throughout and says nothing about which item was received.
            for (const QString& comments : orderItem.receiptComments)
                receiptLines.append({{"RECEIPTNO", QString::number(++receipt).rightJustified(8, u'0')},
                                     {"ITEMTYPE", "ASA"},
                                     {"ITEMNO", "001"},
                                     {"ORDERNO", "00000003"},
                                     {"ORDITEMNO", itemNo},
                                     {"COMMENTS", comments}});
        }
        // Another order's short item and unremarked receipt line never count.
        items.append({{"ORDERNO", "00000004"}, {"ITEMTYPE", "ASA"}, {"ITEMNO", "001"}, {"QTY", 5}});
        // Without comments this line counts as unremarked and would turn an ACOLOR case to PCOLOR;
        // the item above, with nothing received, would turn it White.
        receiptLines.append({{"RECEIPTNO", "00000099"}, {"ORDERNO", "00000004"}, {"ORDITEMNO", "001"}});

        EXPECT_EQ(ORDERCOLOR("00000003"), c.expected) << c.name;
    }
}

// Sets up order 3 with items 001 and 003 received in full and 002 at 1 of 4, so that one order
// shows three different item colours.
class OrderGrid : public testing::Test {
protected:
    void SetUp() override
    {
        items = &tables.open(
            "TVKODT",
            {
                {{"ORDERNO", "00000003"}, {"ITEMTYPE", "ASA"}, {"ITEMNO", "001"}, {"QTY", 2}, {"RECEIVED", 2}},
                {{"ORDERNO", "00000003"}, {"ITEMTYPE", "ASA"}, {"ITEMNO", "002"}, {"QTY", 4}, {"RECEIVED", 1}},
                {{"ORDERNO", "00000003"}, {"ITEMTYPE", "ASA"}, {"ITEMNO", "003"}, {"QTY", 1}, {"RECEIVED", 1}},
            });
        // The second receipt line is item 002 of its receipt but belongs to order item 003.
        // Matching on ITEMNO instead of ORDITEMNO would miss its remark.
        receiptLines = &tables.open("TVKRCDT", {
                                                   {{"RECEIPTNO", "00000001"},
                                                    {"ITEMTYPE", "ASA"},
                                                    {"ITEMNO", "001"},
                                                    {"ORDERNO", "00000003"},
                                                    {"ORDITEMNO", "001"},
                                                    {"COMMENTS", "Invoiced In Full : 01/02/2024"}},
                                                   {{"RECEIPTNO", "00000001"},
                                                    {"ITEMTYPE", "ASA"},
                                                    {"ITEMNO", "002"},
                                                    {"ORDERNO", "00000003"},
                                                    {"ORDITEMNO", "003"},
                                                    {"COMMENTS", "Invoice Received : 01/02/2024"}},
                                               });
    }

    OpenTables tables;
    // Both pointers refer to tables opened through the member above and are not owned here.
    store::Table* items = nullptr;
    store::Table* receiptLines = nullptr;
};

TEST_F(OrderGrid, EachItemByItsOwnRule)
{
    EXPECT_EQ(ORDERITEMCOLOR("00000003", "ASA", "001"), m.ACOLOR);
    EXPECT_EQ(ORDERITEMCOLOR("00000003", "ASA", "002"), White);
    EXPECT_EQ(ORDERITEMCOLOR("00000003", "ASA", "003"), m.BCOLOR);
    // The single short item 002 makes the whole order White, although the other two have colours
    // of their own.
    EXPECT_EQ(ORDERCOLOR("00000003"), White);
}

TEST_F(OrderGrid, DrawingLeavesTheOtherHandlersWhereTheyStand)
{
    // Puts the shared tables in states that a lookup would easily disturb: one in a chosen order
    // on record 2, the other without an order and past its last row. Drawing a grid must not move
    // a table another part of the program is standing on.
    items->setOrder("TVKODT3");
    items->go(2);
    receiptLines->setOrder({});
    receiptLines->bottom();
    receiptLines->skip();  // at end of file
    ORDERCOLOR("00000003");
    for (const char* item : {"001", "002", "003"})
        ORDERITEMCOLOR("00000003", "ASA", item);
    EXPECT_EQ(placeOf(*items), (Place{"TVKODT3", 2}));
    EXPECT_EQ(receiptLines->order(), "");
}

TEST(PlainColours, FromTheDrawnRowsValues)
{
    struct Case {
        const char* name;
        QColor colour;
        QColor expected;
    };
    // The colours are worked out while this list is built; the loop only compares them. The text
    // rules differ: RUNCOLOR wants FULL REDRESS at the start and in capitals, while the invoice
    // marker is found in any case but needs its brackets. For the export status, OK wins, and an
    // empty status is BCOLOR only when both amounts are 0, a negative amount counting as an
    // amount.
    const std::vector<Case> cases = {
        {"export status OK, amounts 0: green", EXPTSTATUS_COLOUR("OK", Decimal(0), Decimal(0)), m.ACOLOR},
        {"export status empty, amounts 0: yellow", EXPTSTATUS_COLOUR("  ", Decimal(0), Decimal(0)), m.BCOLOR},
        {"export status empty, net amount: white", EXPTSTATUS_COLOUR("  ", Decimal(10), Decimal(0)), White},
        {"export status empty, tax amount: white", EXPTSTATUS_COLOUR("", Decimal(0), Decimal::fromUnits(-1, 2)), White},
        {"withdrawn product: grey", PRODUCTCOLOUR(true), m.SCOLOR},
        {"product in the catalogue: white", PRODUCTCOLOUR(false), White},
        {"FULL REDRESS and blanks: yellow", RUNCOLOR(padded("FULL REDRESS", 30)), m.BCOLOR},
        {"FULL REDRESS and more words", RUNCOLOR("FULL REDRESS by J. Smith"), m.BCOLOR},
        {"the words in small letters: white", RUNCOLOR(padded("full redress", 30)), White},
        {"another technician", RUNCOLOR(padded("J. Smith", 30)), White},
        {"part invoice", INVCOLOR("[Part Invoiced]\r\nFirst half"), m.SCOLOR},
        {"invoice without the marker", INVCOLOR("Part invoiced"), White},
        {"job's part invoice", JOBINVCOLOR("[PART INVOICED]"), m.SCOLOR},
        {"job's invoice without comments", JOBINVCOLOR(""), White},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.colour, c.expected) << c.name;
}

TEST(AttThere, StoredFileInTheAttachmentsFolder)
{
    QTemporaryDir dataSet;
    // m is shared by the whole test program, so the old location is kept here and restored at the
    // end. The EXPECT checks carry on after a failure, so that last line is still reached.
    const QString saved = m.DATALOCATION;
    m.DATALOCATION = dataSet.path() + "/";
    QDir(dataSet.path()).mkpath("Attachments");
    const QString refNo = padded("ACME*", 30);
    // The reference goes into the file name with its filling blanks, so the name looked for has to
    // be built from the padded text as well.
    const QString stored = dataSet.filePath("Attachments/CUS" + refNo + "(Att 00000001).PDF");
    // Opening for writing creates the file, and it closes again on leaving the lambda. It stays
    // empty, as only its presence is asked about.
    const auto putBack = [&] {
        QFile file(stored);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    };

    putBack();
    EXPECT_TRUE(ATT_THERE("CUS", refNo, "00000001", "PDF"));
    EXPECT_TRUE(ATT_THERE("CUS", refNo, "00000001", "pdf")) << "extension as the original name has it";
    EXPECT_FALSE(ATT_THERE("CUS", refNo, "00000002", "PDF")) << "another number";
    EXPECT_FALSE(ATT_THERE("CUS", padded("ACMEX", 30), "00000001", "PDF")) << "\"*\" is no wildcard";
    // The same question is put again after removing the file and after restoring it, so an answer
    // remembered from an earlier call would fail.
    QFile::remove(stored);
    EXPECT_FALSE(ATT_THERE("CUS", refNo, "00000001", "PDF")) << "removed by hand";
    putBack();
    EXPECT_TRUE(ATT_THERE("CUS", refNo, "00000001", "PDF")) << "put back";
    m.DATALOCATION = saved;
}

}  // namespace
