// Take-remaining as the documents still to come will use it: a despatch note taking a job's
// lines still to deliver, a return note its hired lines out and not back, a receipt an order's
// items still to receive, a sales invoice what is delivered and not invoiced; each a table of
// served lines and what they give. And two workstations taking at once, each line taken once.

#include "common/takeremaining.h"

#include "common/documentrules.h"
#include "store/failure.h"
#include "support/child_role.h"
#include "support/documentset.h"

#include <QFile>
#include <QThread>

using store::Decimal;
using support::documentNumber;

namespace {

// One line of a job or an order before the take, in the short form the case tables use; addServed
// turns it into a record.
struct Served {
    const char* type;
    const char* itemNo;
    int quantity;
    int counter;  // the rule's counter
    // The default, no product, does not hold a line back, nor does a code missing from TVKPROD
    // such as "NOSUCH"; "KEEP", which is there and not sendable, does.
    const char* product = "";
    int delivered = 0;  // for returns and invoices: DELIVERED beside the counter
};

DocumentKind despatchNotes()
{
    return {.word = "Despatch Note",
            .headers = "TVKDESP",
            .lines = "TVKDDT",
            .lineTag = "TVKDDT1",
            .documentField = "DESPNO"};
}

// The link between a document's lines and the job lines they serve. Rules over the same job lines
// differ in the counter they move, so delivering, returning and invoicing the same line do not
// disturb one another.
LineLink jobLink(const QString& counter, const QString& fixedType = {})
{
    return {.table = "TVKJSDT",
            .tag = "TVKJSDT1",
            .servedParent = "JOBNO",
            .parentField = "JOBNO",
            .itemField = "JOBITEMNO",
            .fixedType = fixedType,
            .counter = counter};
}

// taken picks the served lines and quantity says how much of each; that amount becomes the new
// line's QTY and is added to the counter. With 5 ordered and 2 delivered the new line has 3 and
// DELIVERED goes to 5.
TakeRemaining despatchRule()
{
    return {.link = jobLink("DELIVERED"),
            .types = {SaleItems, RentalItems},
            .taken = [](const store::Row& line) { return outstanding(line, "DELIVERED") && sendable(line); },
            .quantity = [](const store::Row& line) { return left(line, "DELIVERED"); }};
}

// What went out and has not come back (src/despatch/returnrules.h holds the real one).
TakeRemaining returnRule()
{
    // The quantity ordered plays no part: 5 ordered, 2 delivered and none returned gives 2 to come
    // back. The lambda is captured by value below because the rule outlives this function.
    const auto out = [](const store::Row& line) { return line.number("DELIVERED") - line.number("RETURNED"); };
    return {.link = jobLink("RETURNED", RentalItems),
            .types = {RentalItems},
            .taken = [out](const store::Row& line) { return out(line) > Decimal() && sendable(line); },
            .quantity = out};
}

// The same test as for despatch, but over an order's lines: the link names the order's own table,
// tag and item field, and RECEIVED is the counter.
TakeRemaining receiptRule()
{
    return {.link = {.table = "TVKODT",
                     .tag = "TVKODT1",
                     .servedParent = "ORDERNO",
                     .parentField = "ORDERNO",
                     .itemField = "ORDITEMNO",
                     .fixedType = SaleItems,
                     .counter = "RECEIVED"},
            .types = {SaleItems},
            .taken = [](const store::Row& line) { return outstanding(line, "RECEIVED") && sendable(line); },
            .quantity = [](const store::Row& line) { return left(line, "RECEIVED"); },
            .copied = {"PRODUCTNO", "DESCRIP", "SERIALNOS"}};
}

TakeRemaining salesInvoiceRule()
{
    // Whether a line is taken depends on QTY, but how much depends on DELIVERED, so a taken line
    // may come out as nothing or as a credit: delivered 4 and invoiced 6 gives -2.
    return {.link = jobLink("INVOICED"),
            .types = {SaleItems},
            .taken =
                [](const store::Row& line) {
                    // A line delivered beyond its quantity, 12 of 10, is left out altogether and
                    // not cut down to 10.
                    return outstanding(line, "INVOICED") && line.number("DELIVERED") <= line.number("QTY");
                },
            .quantity = [](const store::Row& line) { return line.number("DELIVERED") - line.number("INVOICED"); },
            .copied = {"PRODUCTNO", "DESCRIP", "UNITCOST", "FIXEDPRICE"},
            .complete =
                [](const store::Row& served, store::Values& line) {
                    // Reads QTY from the new line, which has to be filled in by then, and the
                    // price from the served one. Where lineTotal gives no value the cost is
                    // written as zero.
                    line.insert("TOTALCOST", lineTotal(served.number("UNITCOST"), line.value("QTY").number(),
                                                       served.logical("FIXEDPRICE"))
                                                 .value_or(Decimal()));
                }};
}

class TakeRemainingTest : public support::DocumentSet {
protected:
    void SetUp() override
    {
        // The base has to run first, as it makes the folder the tables are opened from.
        DocumentSet::SetUp();
        for (const char* table : {"TVKJSDT", "TVKODT", "TVKPROD", "TVKDDT", "TVKRTDT", "TVKRCDT", "TVKINDT"})
            store::tables().open(folder(), table);
        // The two products the sendable test tells apart. The code "NOSUCH" in the cases is left
        // out here on purpose.
        append("TVKPROD", {{"CODE", "SEND"}, {"SENDABLE", true}});
        append("TVKPROD", {{"CODE", "KEEP"}, {"SENDABLE", false}});
    }

    // Adds one served line under document 7, the job or order the tests take from. The counter's
    // field is named by the caller, since the same job table serves several rules.
    void addServed(const QString& table, const Served& s, const QString& counter) const
    {
        store::Values row{{table == "TVKODT" ? "ORDERNO" : "JOBNO", documentNumber(7)},
                          {"ITEMTYPE", s.type},
                          {"ITEMNO", s.itemNo},
                          {"PRODUCTNO", s.product},
                          {"DESCRIP", QString(s.type) + s.itemNo},
                          {"QTY", Decimal(s.quantity)},
                          {"UNITCOST", Decimal(5)},
                          {counter, Decimal(s.counter)}};
        // Written only when given: in the despatch cases DELIVERED is itself the counter, and a
        // zero here would overwrite it.
        if (s.delivered)
            row.insert("DELIVERED", Decimal(s.delivered));
        append(table, row);
    }
    // Shows the served lines in tag order as "ASA 001 5, BRE 001 2": type, item and counter. It
    // opens the table afresh, so the position of the registry's table is not disturbed.
    QString counters(const QString& table, const QString& counter) const
    {
        QStringList found;
        store::Table rows = open(table);
        rows.setOrder(table + "1");
        rows.forEach([&](const store::Row& row) {
            found << row.text("ITEMTYPE") + " " + row.text("ITEMNO") + " " + row.number(counter).toString(0);
            return true;
        });
        return found.join(", ");
    }
};

TEST_F(TakeRemainingTest, EachKindTakesWhatIsLeftAndMovesItsCounter)
{
    // In taken, the four parts are type, new item number, served item number and quantity. New
    // numbers run from 001 within each type, so the despatch note's "BRE 002 004 1" is its second
    // rental line, serving job item 004. In after, lines that were passed over show their counter
    // unchanged.
    const struct {
        const char* name;
        TakeRemaining rule;
        DocumentKind document;
        const char* servedTable;
        const char* counter;
        QList<Served> served;
        const char* taken;
        const char* after;
    } cases[] = {
        {"despatch note",
         despatchRule(),
         despatchNotes(),
         "TVKJSDT",
         "DELIVERED",
         {{"ASA", "001", 5, 2},
          {"ASA", "002", 1, 1},
          {"ASA", "003", 3, 0, "KEEP"},
          {"BRE", "001", 2, 0},
          {"BRE", "004", 1, 0, "NOSUCH"}},
         "ASA 001 001 3, BRE 001 001 2, BRE 002 004 1",
         "ASA 001 5, ASA 002 1, ASA 003 0, BRE 001 2, BRE 004 1"},
        {"rental return note",
         returnRule(),
         {.lines = "TVKRTDT", .lineTag = "TVKRTDT1", .documentField = "RETURNNO"},
         "TVKJSDT",
         "RETURNED",
         {{"ASA", "001", 5, 0, "", 5},
          {"BRE", "002", 5, 0, "", 2},
          {"BRE", "003", 5, 2, "SEND", 5},
          {"BRE", "004", 3, 0, "", 0},
          {"BRE", "005", 2, 2, "", 2},
          {"BRE", "006", 1, 0, "KEEP", 1}},
         "BRE 001 002 2, BRE 002 003 3",
         "ASA 001 0, BRE 002 2, BRE 003 5, BRE 004 0, BRE 005 2, BRE 006 0"},
        {"goods receipt",
         receiptRule(),
         {.lines = "TVKRCDT", .lineTag = "TVKRCDT1", .documentField = "RECEIPTNO"},
         "TVKODT",
         "RECEIVED",
         {{"ASA", "001", 10, 4}, {"ASA", "002", 2, 2}, {"ASA", "003", 1, 0, "KEEP"}, {"ASA", "004", 1, 0, "NOSUCH"}},
         "ASA 001 001 6, ASA 002 004 1",
         "ASA 001 10, ASA 002 2, ASA 003 0, ASA 004 1"},
        {"sales invoice",
         salesInvoiceRule(),
         {.lines = "TVKINDT", .lineTag = "TVKINDT1", .documentField = "INVOICENO"},
         "TVKJSDT",
         "INVOICED",
         {{"ASA", "001", 10, 0, "", 10},
          {"ASA", "002", 10, 6, "", 6},
          {"ASA", "003", 10, 0, "", 12},
          {"ASA", "004", 10, 6, "", 4},
          {"ASA", "005", 10, 10, "", 10},
          {"BRE", "001", 10, 0, "", 10}},
         "ASA 001 001 10, ASA 002 002 0, ASA 003 004 -2",
         "ASA 001 10, ASA 002 6, ASA 003 0, ASA 004 4, ASA 005 10, BRE 001 0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        store::Table& servedTable = store::tables().get(c.servedTable);
        // Three of the cases share TVKJSDT, so the lines of the case before have to go before this
        // one's are added.
        servedTable.forEach([&](const store::Row&) {
            servedTable.remove();
            return true;
        });
        for (const Served& s : c.served)
            addServed(c.servedTable, s, c.counter);
        // 40 is the document that takes, 7 the job or order it takes from.
        const QList<store::Values> lines = takeRemaining(c.rule, c.document, documentNumber(40), documentNumber(7));
        QStringList taken;
        for (const store::Values& line : lines) {
            EXPECT_EQ(line.value(c.document.documentField).text(), documentNumber(40));
            EXPECT_EQ(line.value(c.rule.link.parentField).text(), documentNumber(7));
            taken << line.value("ITEMTYPE").text() + " " + line.value("ITEMNO").text() + " "
                         + line.value(c.rule.link.itemField).text() + " " + line.value("QTY").number().toString(0);
        }
        EXPECT_EQ(taken.join(", "), c.taken);
        EXPECT_EQ(counters(c.servedTable, c.counter), c.after);
        // Each case writes to a line table of its own, so the whole table's count is this case's
        // lines.
        EXPECT_EQ(open(c.document.lines).count(), lines.size()) << "written as answered";
        // A second take finds nothing left.
        if (QString(c.name) != "sales invoice") {
            // The invoice is left out because its rule would take again: items 002 and 004 stand
            // at 6 and 4 invoiced of 10, still open by quantity, and would give lines of nothing.
            EXPECT_TRUE(takeRemaining(c.rule, c.document, documentNumber(41), documentNumber(7)).isEmpty());
        }
    }
    // The invoice's lines take their prices: 10 at 5.00, and the credit of 2.
    store::Table invoiced = open("TVKINDT");
    invoiced.setOrder("TVKINDT1");
    // The key is document number, type and item number. 003 is the invoice's own number for job
    // item 004, the one with 4 delivered and 6 invoiced, so -2 at 5.00 makes -10.
    ASSERT_TRUE(invoiced.seek(documentNumber(40) + "ASA003"));
    EXPECT_EQ(invoiced.number("TOTALCOST"), Decimal(-10));
}

TEST_F(TakeRemainingTest, NothingIsTakenWithoutAJobOrADocument)
{
    addServed("TVKJSDT", {"ASA", "001", 5, 0}, "DELIVERED");
    // Eight blanks are how an empty job number reads from its field; they have to count as no job,
    // just as the empty document number does below.
    EXPECT_TRUE(takeRemaining(despatchRule(), despatchNotes(), documentNumber(40), "        ").isEmpty());
    EXPECT_TRUE(takeRemaining(despatchRule(), despatchNotes(), "", documentNumber(7)).isEmpty());
    EXPECT_EQ(counters("TVKJSDT", "DELIVERED"), "ASA 001 0");
}

TEST_F(TakeRemainingTest, WhatEachLineWritesElseIsInTheSameWrite)
{
    addServed("TVKODT", {"ASA", "001", 3, 0}, "RECEIVED");
    addServed("TVKODT", {"ASA", "002", 2, 1}, "RECEIVED");
    const DocumentKind receipts{.lines = "TVKRCDT", .lineTag = "TVKRCDT1", .documentField = "RECEIPTNO"};
    TakeRemaining rule = receiptRule();
    // Names the table the step below writes, so that its records are given up together with the
    // lines and counters.
    rule.alsoWrites = {"TVKPROD"};
    QStringList seen;
    bool fail = true;
    // Called for each new line with the served line beside it. It fails on the second call, when
    // the first line has been through completely, so the checks can show that the first is undone
    // too.
    rule.written = [&](const store::Row& served, const store::Row& line) {
        seen << served.text("ITEMNO") + " " + line.text("ITEMNO") + " " + line.number("QTY").toString(0);
        store::tables().get("TVKPROD").append({{"CODE", "STEP" + line.text("ITEMNO")}});
        if (fail && seen.size() == 2)
            throw tarvik::Failure(tarvik::errors::FileNotFound, "The step fails", {});
    };
    EXPECT_THROW(takeRemaining(rule, receipts, documentNumber(40), documentNumber(7)), tarvik::Failure);
    // Both lines were reached before the failure, so the empty tables below come from undoing and
    // not from stopping early.
    EXPECT_EQ(seen, (QStringList{"001 001 3", "002 002 1"}));
    EXPECT_EQ(open("TVKRCDT").count(), 0);
    EXPECT_EQ(counters("TVKODT", "RECEIVED"), "ASA 001 0, ASA 002 1");
    EXPECT_EQ(open("TVKPROD").count(), 2) << "nothing the step wrote stands";

    // The step holds fail and seen by reference, so the same rule now goes through: TVKPROD has
    // its two products and two records from the step.
    fail = false;
    seen.clear();
    EXPECT_EQ(takeRemaining(rule, receipts, documentNumber(40), documentNumber(7)).size(), 2);
    EXPECT_EQ(counters("TVKODT", "RECEIVED"), "ASA 001 3, ASA 002 2");
    EXPECT_EQ(open("TVKPROD").count(), 4);
}

TEST_F(TakeRemainingTest, AServedLineMayGiveSeveralLinesOrGiveUpTheWholeTake)
{
    addServed("TVKJSDT", {"BRE", "001", 4, 0}, "INVOICED");
    addServed("TVKJSDT", {"BRE", "002", 1, 0}, "INVOICED");
    addServed("TVKJSDT", {"BRE", "003", 2, 0}, "INVOICED");
    const DocumentKind invoices{.lines = "TVKINDT", .lineTag = "TVKINDT1", .documentField = "INVOICENO"};
    // One unit on a line of its own, the rest together; a line of nothing is no line.
    TakeRemaining split{.link = jobLink("INVOICED"),
                        .types = {RentalItems},
                        .taken = [](const store::Row&) { return true; },
                        .quantity = {},
                        .staged =
                            [](const store::Row& served) {
                                // The rise of the counter is given apart from the lines, and here
                                // covers them all: a served 4 gives lines of 1 and 3 and a rise of
                                // 4.
                                StagedLines staged{.counterRise = served.number("QTY")};
                                const Decimal rest = served.number("QTY") - Decimal(1);
                                staged.lines << store::Values{{"QTY", Decimal(1)}, {"TOTALCOST", Decimal(7)}};
                                // With a quantity of 1 the rest is 0 and no second line is made,
                                // as for BRE 002.
                                if (rest.sign() > 0)
                                    staged.lines << store::Values{{"QTY", rest}};
                                return staged;
                            }};
    QStringList taken;
    // The staged lines hold only QTY and at most TOTALCOST; item numbers, the link to the job line
    // and DESCRIP are filled in by takeRemaining.
    for (const store::Values& line : takeRemaining(split, invoices, documentNumber(40), documentNumber(7)))
        taken << line.value("ITEMNO").text() + " " + line.value("JOBITEMNO").text() + " "
                     + line.value("QTY").number().toString(0) + " " + line.value("DESCRIP").text();
    EXPECT_EQ(taken.join(", "), "001 001 1 BRE001, 002 001 3 BRE001, 003 002 1 BRE002, 004 003 1 BRE003, "
                                "005 003 1 BRE003");
    EXPECT_EQ(counters("TVKJSDT", "INVOICED"), "BRE 001 4, BRE 002 1, BRE 003 2");

    // Given up at the third line, inside a write of the caller's own: nothing of either stays.
    store::tables().open(folder(), "TVKINV");
    TakeRemaining refusing = split;
    // Holds split by reference, so split has to stay alive as long as this rule. Its taken test
    // passes fully invoiced lines too, which is how this second take gets as far as 003.
    refusing.staged = [&split](const store::Row& served) {
        if (served.text("ITEMNO") == "003")
            throw TakeRemainingRefused{"no"};
        return split.staged(served);
    };
    store::Table& headers = store::tables().get("TVKINV");
    try {
        // The caller's write takes in the header table besides the two that takeRemaining writes.
        // The refusal leaves this block before commit, so the header added first goes as well as
        // the lines.
        WriteTogether write({&headers, &store::tables().get("TVKINDT"), &store::tables().get("TVKJSDT")});
        headers.append({{"CODE", documentNumber(41)}});
        takeRemaining(refusing, invoices, documentNumber(41), documentNumber(7));
        write.commit();
        ADD_FAILURE() << "not given up";
    } catch (const TakeRemainingRefused& refused) {
        EXPECT_EQ(refused.reason, "no");
    }
    EXPECT_EQ(open("TVKINV").count(), 0);
    EXPECT_EQ(open("TVKINDT").count(), 5) << "the first take's lines only";
    EXPECT_EQ(counters("TVKJSDT", "INVOICED"), "BRE 001 4, BRE 002 1, BRE 003 2");
}

// Two workstations taking the same job's remaining items at once: each item is taken once.
constexpr int jobLines = 30;

TEST_F(TakeRemainingTest, TwoWorkstationsNeverTakeTheSameItems)
{
    // Thirty lines of 2 items each, so 60 items to share out between the two.
    for (int i = 1; i <= jobLines; ++i)
        addServed("TVKJSDT", {"ASA", qPrintable(QString::number(i).rightJustified(3, u'0')), 2, 0}, "DELIVERED");
    // Closed here before the children start, so that they open the tables for themselves.
    store::tables().closeAll();
    // Each child runs the disabled test below, with the folder and its own number passed in the
    // environment.
    support::ChildRole first("TakeRemainingPeer.DISABLED_Takes",
                             {{"TARVIK_PEER_FOLDER", folder()}, {"TARVIK_PEER", "1"}});
    support::ChildRole second("TakeRemainingPeer.DISABLED_Takes",
                              {{"TARVIK_PEER_FOLDER", folder()}, {"TARVIK_PEER", "2"}});
    // Waits until both children have their tables open, for about 20 seconds at most. Without this
    // meeting point the first could take everything before the second had started, and nothing
    // would be tested.
    for (int waited = 0;
         waited < 20000 && !(QFile::exists(folder() + "/READY1") && QFile::exists(folder() + "/READY2")); waited += 5)
        QThread::msleep(5);
    // Opening for writing creates the file, and its being there is the signal; it has no content.
    QFile(folder() + "/GO").open(QIODevice::WriteOnly);
    ASSERT_TRUE(first.finished());
    ASSERT_TRUE(second.finished());
    store::Table despatched = open("TVKDDT");
    Decimal total;
    despatched.forEach([&](const store::Row& row) {
        total += row.number("QTY");
        return true;
    });
    // The sum shows errors both ways: an item taken twice makes it more than 60, a lost one less.
    EXPECT_EQ(total, Decimal(2 * jobLines)) << "every item taken exactly once";
    // Item numbers run from 001 to 030 and so follow their blank with a 0; " 2" can therefore
    // match nothing but a counter of 2.
    EXPECT_EQ(counters("TVKJSDT", "DELIVERED").count(" 2"), jobLines);
}

// The children's part. The DISABLED_ prefix keeps it out of an ordinary run, where there would be
// no folder and no partner.
TEST(TakeRemainingPeer, DISABLED_Takes)
{
    const QString folder = qEnvironmentVariable("TARVIK_PEER_FOLDER");
    // The number also keeps the documents apart: workstation 1 writes notes 100 to 104 and
    // workstation 2 writes 200 to 204.
    const QString who = qEnvironmentVariable("TARVIK_PEER");
    ASSERT_FALSE(folder.isEmpty());
    for (const char* table : {"TVKJSDT", "TVKDDT", "TVKPROD"})
        store::tables().open(folder, table);
    // Announced only after the tables are open, so that the wait for GO is all that stands between
    // this process and its first take.
    QFile(folder + "/READY" + who).open(QIODevice::WriteOnly);
    // The wait has a limit, so a child whose parent has gone does not hang for good.
    for (int waited = 0; !QFile::exists(folder + "/GO") && waited < 20000; waited += 5)
        QThread::msleep(5);
    // Several despatch notes in a row, each taking what the other left.
    for (int note = 0; note < 5; ++note)
        takeRemaining(despatchRule(), despatchNotes(), documentNumber(who.toInt() * 100 + note), documentNumber(7));
    store::tables().closeAll();
}

}  // namespace
