// Assets seeded from the firm's own serial numbers: which serials make assets, whose they are and
// where their first period says they are; a receipt moving them on; un-seeding by an order or a
// receipt, which never takes an asset that another line still carries and puts a received one
// back on order.

#include "receiptfixture.h"

#include "common/lineform.h"
#include "common/lineparts.h"
#include "common/opentables.h"
#include "purchasing/orderitems.h"
#include "purchasing/orders.h"
#include "purchasing/receipts.h"
#include "purchasing/seeding.h"

#include <QPlainTextEdit>

using namespace receipttest;
using namespace purchasing;

namespace {

// The tests compare period locations as whole text, so these two constants must match, blanks and
// zeros included, what seeding writes for order 5 and receipt 9.
const QString OnOrder5 = "Ordered On P.O. No. : 00000005";
const QString Received9 = "Received on No. : 00000009";

// SetUp leaves order 5 for customer ACME and receipt 9 against it. A test adds assets, periods and
// item lines, runs a seeding or un-seeding call on one line, then reads the result back through
// assets() and periods(). The seed helpers take the answers as a list, so no question is shown;
// the last test goes through the forms instead.
class SeedingTest : public ReceiptsTest {
protected:
    void SetUp() override
    {
        ReceiptsTest::SetUp();
        openRuleTables();
        addOrder(5, {{"CUSTOMER", "ACME"}, {"DATERAISED", QDate(2024, 2, 1)}});
        // The receipt is dated after the order, so the date of a period tells which document
        // stamped it: 2024-02-01 is the order, 2024-03-10 the receipt.
        addReceipt(9, 5, {{"DATERAISED", QDate(2024, 3, 10)}});
    }
    void TearDown() override
    {
        // Both functions hand out a reference to something that outlives the fixture, so what one
        // test puts there would still be in place for the next. They are emptied before the base
        // fixture is taken down.
        orderItemAssets() = {};
        orderReceiptsList() = {};
        ReceiptsTest::TearDown();
    }
    // The registry's table standing on the row of `key` in `tag`.
    static store::Table& row(const QString& table, const QString& tag, const QString& key)
    {
        // The table is handed out by reference, and its position is its state: a second call for
        // the same table moves the row an earlier caller is still holding.
        store::Table& rows = opened(table);
        rows.setOrder(tag);
        // EXPECT and not ASSERT, because ASSERT needs a function returning void. A missing key is
        // reported with its text and the test goes on with the table wherever the seek left it.
        EXPECT_TRUE(rows.seek(key)) << key.toStdString();
        return rows;
    }
    static store::Table& orderItem(int order, const QString& itemNo)
    {
        // The key is number, type and item run together: order 5, item 001 gives 00000005ASA001.
        // The ASA here is part of the item's key and is separate from its JOBITEMTYPE, which may
        // be BRE or NON on the same item.
        return row("TVKODT", "TVKODT1", number(order) + "ASA" + itemNo);
    }
    static store::Table& receiptItem(int receipt, const QString& itemNo)
    {
        return row("TVKRCDT", "TVKRCDT1", number(receipt) + "ASA" + itemNo);
    }
    static QSet<QString> yes(const QStringList& lines)
    {
        // Accepted serials go through serial() to get the blank-padded form that newOwnSerials
        // returns; a bare SN77 would not equal the padded one.
        QSet<QString> accepted;
        for (const QString& line : lines)
            accepted.insert(serial(line));
        return accepted;
    }
    void seedOrderItem(int order, const QString& itemNo, const QStringList& accepted)
    {
        // Item and header stand in two different tables, so seeking the header leaves the item's
        // row where it was and orderSeeding can read both.
        store::Table& item = orderItem(order, itemNo);
        store::Table& header = row("TVKORDR", "TVKORDR1", number(order));
        seedFromOrder(orderSeeding(item, header), yes(accepted));
    }
    void seedReceiptItem(int receipt, const QString& itemNo, const QStringList& accepted)
    {
        // As with the order, the line stays in place while the header is sought, since they are
        // rows of different tables.
        store::Table& line = receiptItem(receipt, itemNo);
        store::Table& header = row("TVKRCPT", "TVKRCPT1", number(receipt));
        seedFromReceipt(receiptSeeding(line, header), yes(accepted));
    }
};

TEST_F(SeedingTest, AnOrderSeedsEachNewOwnSerialAnsweredYesUnderTheNextCode)
{
    // The highest numeric code is 42, so seeding goes on from 00000043; the code ABC does not
    // disturb the count. SN10 is made an asset beforehand so that the line below also carries a
    // serial that is not new.
    addAsset("00000042", serial("SN10"));
    addAsset("ABC", serial("OLD2"));
    addOrderItem(5, "001", 2, 0,
                 {{"PRODUCTNO", "GAUGE"},
                  {"DESCRIP", "Pressure gauge"},
                  {"JOBITEMTYPE", "ASA"},
                  {"SERIALNOS", serials({"WEMBA0001", "ABC1", "SN77", "SN78", "SN10", "SN77"})}});
    // What the question is asked about: own, new, each once.
    EXPECT_EQ(newOwnSerials(orderItem(5, "001").text("SERIALNOS"), "GAUGE"),
              (QStringList{serial("WEMBA0001"), serial("SN77"), serial("SN78")}));
    EXPECT_EQ(addAssetQuestion(serial("SN77")), "Do you want to add Serial No. [SN77           ] as an Asset");
    EXPECT_TRUE(newOwnSerials(orderItem(5, "001").text("SERIALNOS"), "").isEmpty()) << "no product, no asset";

    seedOrderItem(5, "001", {"WEMBA0001", "SN77"});  // SN78 answered No
    // WEMBA0001 gets 43 and SN77 gets 44, following their order on the line. SN78 was declined and
    // uses up no code, and ABC1 is not one of the firm's own serials.
    EXPECT_EQ(assets(), (QStringList{"00000042 SN10 GAUGE", "00000043 WEMBA0001 GAUGE", "00000044 SN77 GAUGE",
                                     "ABC OLD2 GAUGE"}));
    for (const char* code : {"00000043", "00000044"})
        EXPECT_EQ(periods(code), QStringList{"ACME 2024-02-01 " + OnOrder5}) << code;
    EXPECT_TRUE(periods("00000042").isEmpty()) << "an order never changes an asset there already";
    store::Table seeded = open("TVKASST");
    seeded.setOrder("TVKASST1");
    // ASSERT, because the two reads below mean nothing unless the table stands on the seeded
    // asset.
    ASSERT_TRUE(seeded.seek("00000043"));
    EXPECT_EQ(seeded.text("DESCRIP"), "Pressure gauge");
    EXPECT_EQ(seeded.text("OWNER").trimmed(), "") << "the owner lives in the period";

    // Saved again, the same line seeds nothing more.
    seedOrderItem(5, "001", {"WEMBA0001", "SN77", "SN78"});
    // Four assets were there before this call. WEMBA0001 and SN77 are found and not made again,
    // while SN78, now among the accepted, is the fifth.
    EXPECT_EQ(assets().size(), 5);
}

TEST_F(SeedingTest, OnlyASaleLineMakesTheOrdersCustomerTheOwner)
{
    // The four lines differ in JOBITEMTYPE and serial. ASA gives the order's customer ACME, the
    // other three give OURS.
    const struct {
        const char* jobItemType;
        const char* serial;
        const char* owner;
    } cases[] = {{"ASA", "SN1", "ACME"}, {"BRE", "SN2", "OURS"}, {"MIX", "SN3", "OURS"}, {"NON", "SN4", "OURS"}};
    int item = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.jobItemType);
        // One counter gives both the item number and the expected asset code, because each round
        // seeds exactly one asset. The third round is item 003 and asset 00000003, so a round that
        // seeded none or two would upset the codes after it.
        const QString itemNo = QString::number(++item).rightJustified(3, u'0');
        addOrderItem(5, itemNo, 1, 0,
                     {{"PRODUCTNO", "GAUGE"}, {"JOBITEMTYPE", c.jobItemType}, {"SERIALNOS", serials({c.serial})}});
        seedOrderItem(5, itemNo, {c.serial});
        const QString code = number(item);
        EXPECT_EQ(periods(code), QStringList{QString(c.owner) + " 2024-02-01 " + OnOrder5});
    }
}

TEST_F(SeedingTest, AReceiptMovesTheOrdersPeriodOnOrAddsOneOfItsOwn)
{
    addOrderItem(5, "001", 6, 0, {{"PRODUCTNO", "GAUGE"}, {"JOBITEMTYPE", "ASA"}});
    // Three assets in different states meet the receipt: SN1 has the period order 5 gave it, SN2
    // has a period from elsewhere, and SN3 has none. SN4 and SN5 are new, and ABC6 is not an own
    // serial.
    addAsset("00000001", serial("SN1"));
    addPeriod("00000001", QDate(2024, 2, 1), OnOrder5, "ACME");
    addAsset("00000002", serial("SN2"));
    addPeriod("00000002", QDate(2023, 1, 1), "Yard");
    addAsset("00000003", serial("SN3"));
    addReceiptItem(9, "001", 5, "001", 6,
                   {{"PRODUCTNO", "GAUGE"}, {"SERIALNOS", serials({"SN1", "SN2", "SN3", "SN4", "SN5", "ABC6"})}});
    seedReceiptItem(9, "001", {"SN4"});  // SN5 answered No
    EXPECT_EQ(periods("00000001"), QStringList{"ACME 2024-03-10 " + Received9}) << "re-stamped, its owner kept";
    // The Yard period stays as it was and the receipt's is added after it. Its owner is ACME
    // because the receipt item receives order item 001, which is a sale line.
    EXPECT_EQ(periods("00000002"), (QStringList{"OURS 2023-01-01 Yard", "ACME 2024-03-10 " + Received9}));
    EXPECT_EQ(periods("00000003"), QStringList{"ACME 2024-03-10 " + Received9});
    // SN4 takes the next code after 00000003. The declined SN5 and the foreign ABC6 leave no
    // trace.
    EXPECT_EQ(assets(),
              (QStringList{"00000001 SN1 GAUGE", "00000002 SN2 GAUGE", "00000003 SN3 GAUGE", "00000004 SN4 GAUGE"}));
    EXPECT_EQ(periods("00000004"), QStringList{"ACME 2024-03-10 " + Received9});

    // Saved again: the periods that name the receipt are the receipt's; nothing is added.
    seedReceiptItem(9, "001", {});
    EXPECT_EQ(periods("00000002").size(), 2);
    EXPECT_EQ(periods("00000004").size(), 1);

    // A receipt item that receives no order item gives a new asset to the firm itself.
    addReceiptItem(9, "002", 5, "", 1, {{"PRODUCTNO", "GAUGE"}, {"SERIALNOS", serials({"WEMBA9"})}});
    seedReceiptItem(9, "002", {"WEMBA9"});
    // Four assets exist by now, so this one is 00000005. With no order item behind the line there
    // is no sale to take a customer from, although the receipt itself belongs to order 5.
    EXPECT_EQ(periods("00000005"), QStringList{"OURS 2024-03-10 " + Received9});
}

TEST_F(SeedingTest, AnOrderUnseedsOnlyAnAssetNoOtherLineCarries)
{
    // In the carried texts %1 stands for the serial of the round. In the fourth case the other
    // line reads XSN4, which contains SN4 but is a different serial: whole lines are compared, so
    // the asset still goes. In the second case the match is on the second line of the text, so the
    // lines after the first count too.
    const struct {
        const char* name;
        QStringList periods;  // locations, from 2024-02-01 a day apart
        const char* table;  // another line carrying a serial text
        QStringList carried;
        bool deleted;
    } cases[] = {
        {"only on order", {OnOrder5}, nullptr, {}, true},
        {"on another order's item", {OnOrder5}, "TVKODT", {"X1", "%1"}, false},
        {"on a receipt line", {OnOrder5}, "TVKRCDT", {"%1"}, false},
        {"inside another serial", {OnOrder5}, "TVKODT", {"X%1"}, true},
        {"received meanwhile", {Received9}, nullptr, {}, false},
        {"a second period entered", {OnOrder5, "Yard"}, nullptr, {}, false},
    };
    int item = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ++item;
        const QString itemNo = QString::number(item).rightJustified(3, u'0');
        const QString code = number(item);
        const QString serialNo = "SN" + QString::number(item);
        addAsset(code, serial(serialNo));
        for (int i = 0; i < c.periods.size(); ++i)
            addPeriod(code, QDate(2024, 2, 1 + i), c.periods.at(i));
        QStringList carried;
        for (const QString& line : c.carried)
            carried << QString(line).replace("%1", serialNo);
        // The QString makes this a comparison of text and not of pointers. A null table matches
        // neither branch, and the round then has no other line carrying the serial.
        if (c.table == QString("TVKODT"))
            addOrderItem(6, itemNo, 1, 0, {{"SERIALNOS", serials(carried)}});
        else if (c.table)
            addReceiptItem(9, itemNo, 0, "", 1, {{"SERIALNOS", serials(carried)}});
        // The line being un-seeded is still in the table, with its serial, when unseedOrderItem
        // runs. It must not count as a carrier of its own asset, or the first case would keep it.
        addOrderItem(5, itemNo, 1, 0, {{"SERIALNOS", serials({serialNo})}});
        unseedOrderItem(orderItem(5, itemNo));
        // The asset and its periods have to go together or stay together, so both are held against
        // the same flag.
        EXPECT_EQ(!assets().contains(code + " " + serialNo + " GAUGE"), c.deleted);
        EXPECT_EQ(periods(code).isEmpty(), c.deleted);
    }
}

TEST_F(SeedingTest, AReceiptUnseedsPuttingTheAssetBackOnOrderWhileTheOrderCarriesIt)
{
    // The receipt's period turns back into the order's, with the order's date and location, when
    // the order item still carries the serial and no other receipt does. Without either carrier
    // the asset goes. Another receipt, or a second period, leaves the periods exactly as they
    // were.
    const struct {
        const char* name;
        QStringList periods;
        bool onOrderItem;
        bool onOtherReceipt;
        QStringList after;  // the asset's periods, empty when it went
    } cases[] = {
        {"still on order", {Received9}, true, false, {"ACME 2024-02-01 " + OnOrder5}},
        {"on no other line", {Received9}, false, false, {}},
        {"on another receipt", {Received9}, true, true, {"ACME 2024-03-10 " + Received9}},
        {"a second period entered",
         {Received9, "Yard"},
         true,
         false,
         {"ACME 2024-03-10 " + Received9, "ACME 2024-03-11 Yard"}},
    };
    int item = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ++item;
        const QString itemNo = QString::number(item).rightJustified(3, u'0');
        const QString code = number(item);
        const QString serialNo = "SN" + QString::number(item);
        addAsset(code, serial(serialNo));
        for (int i = 0; i < c.periods.size(); ++i)
            addPeriod(code, QDate(2024, 3, 10 + i), c.periods.at(i), "ACME");
        // The order item exists in each round, so the second case differs from the first only in
        // its empty serial text, not in a missing order line.
        addOrderItem(5, itemNo, 1, 1, {{"SERIALNOS", c.onOrderItem ? serials({serialNo}) : QString()}});
        if (c.onOtherReceipt)
            addReceiptItem(10, itemNo, 5, itemNo, 1, {{"SERIALNOS", serials({serialNo})}});
        addReceiptItem(9, itemNo, 5, itemNo, 1, {{"SERIALNOS", serials({serialNo})}});
        unseedReceiptItem(receiptItem(9, itemNo));
        EXPECT_EQ(periods(code), c.after);
        // An empty list of periods stands for an asset that is gone, so the register must agree
        // with it.
        EXPECT_EQ(assets().contains(code + " " + serialNo + " GAUGE"), !c.after.isEmpty());
    }
}

TEST_F(SeedingTest, AnEditUnseedsTheSerialsTakenOffTheLine)
{
    // The result keeps the order of the old text and gives the serials in their padded form.
    EXPECT_EQ(removedSerials(serials({"SN1", "SN2", "SN3"}), serials({"SN2"})),
              (QStringList{serial("SN1"), serial("SN3")}));
    // The old text is split at its line break, and the blanks before SN1 in the new text do not
    // make it another serial, so sn2 alone was removed.
    EXPECT_EQ(removedSerials("SN1\r\nsn2", "  SN1"), QStringList{serial("sn2")}) << "compared as stored";
    EXPECT_TRUE(removedSerials(serials({"SN1"}), serials({"SN1", "SN4"})).isEmpty());
}

// The order register's item forms and its item delete, with what receipts hand the orders: the
// first item carrying an own serial asks and seeds, the second finds the asset and asks nothing;
// the serial taken off one item, and that item deleted, leave the asset the other item carries;
// deleting the last item carrying it takes the asset away.
TEST_F(SeedingTest, TheOrderItemFormsSeedAndTheirDeletesUnseedOnlyTheLastCarrier)
{
    connectOrders();
    datasets::makeWorkTables(ORDERS::workTables());
    ORDERS list;
    // The item forms below work on the order the register stands on, so the test stops here if
    // that is not order 5.
    ASSERT_EQ(list.currentNumber(), number(5));
    const QString question = "Add Asset: Do you want to add Serial No. [" + serial("SN1") + "] as an Asset";
    for (const int item : {1, 2}) {
        SCOPED_TRACE(item);
        ADDPURCHASE add(&list);
        support::typeInto(&add, "PRODUCTNO", "GAUGE");
        // Typing into a box from a test does not run what happens when the user leaves it, so
        // productLeft() here and boxLeft() below are called by hand before Save.
        add.productLeft();
        support::child<QPlainTextEdit>(&add, "SerialNos")->setPlainText("sn1");
        add.part<SerialNumbersPart>()->boxLeft();
        // Messages pile up through the whole test; the count taken here lets mid() below pick out
        // what this Save alone has shown.
        const std::size_t before = world.messages.shown().size();
        // The answer has to wait in the queue before the click, since the question comes up during
        // Save. For item 2 none is queued, because SN1 is an asset by then.
        if (item == 1)
            world.messages.answer(platform::Answer::Yes);
        EXPECT_TRUE(support::clickButton(&add, "Save"));
        EXPECT_EQ(messages().mid(qsizetype(before)), item == 1 ? QStringList{question} : QStringList{});
    }
    EXPECT_EQ(assets(), QStringList{"00000001 SN1 GAUGE"});
    EXPECT_EQ(periods("00000001"), QStringList{"OURS 2024-02-01 " + OnOrder5}) << "no job line served";

    // The items were added through separate forms, so the register is redrawn before its line
    // table is used. top() then stands on item 001, the row that the edit form opens on.
    list.redraw();
    store::Table& items = list.saleLines()->table();
    items.top();
    {
        EDITPURCHASE edit(&list);
        support::child<QPlainTextEdit>(&edit, "SerialNos")->setPlainText("");
        EXPECT_TRUE(support::clickButton(&edit, "Save"));
    }
    EXPECT_EQ(assets(), QStringList{"00000001 SN1 GAUGE"}) << "item 002 still carries it";
    list.redraw();
    items.top();
    world.messages.answer(platform::Answer::Yes);
    EXPECT_TRUE(support::clickButton(&list, "DeletePurchase"));
    // The item deleted first is 001, whose serial was already taken off, so item 002 still holds
    // the asset.
    EXPECT_EQ(assets(), QStringList{"00000001 SN1 GAUGE"});
    list.redraw();
    items.top();
    world.messages.answer(platform::Answer::Yes);
    EXPECT_TRUE(support::clickButton(&list, "DeletePurchase"));
    EXPECT_TRUE(assets().isEmpty()) << "the last item carrying it went";
    EXPECT_TRUE(periods("00000001").isEmpty());
    // Three answers were queued, one for the seeding and one for each delete. None left over means
    // that each question really came up.
    EXPECT_EQ(world.messages.unused(), 0u);
}

}  // namespace
