// Take-remaining through the add form: a sales invoice takes what each sale line has delivered and
// not invoiced (up to its quantity, a 'Total Price' line once) and raises INVOICED by it; a rental
// invoice bills the units despatched from their despatch, or the day after the period already
// invoiced, to their return or the invoice date; nothing is billed twice; and a take that is
// refused leaves no invoice, no line and no counter moved.

#include "fixture.h"

#include "common/datebox.h"
#include "invoicing/invoiceforms.h"

using namespace invoicestest;

namespace {

class TakeTest : public InvoicesTest {
protected:
    // Raises an invoice of the job on the date and takes its remaining items; its number.
    QString raise(int job, const QDate& date, const char* type = "Sales")
    {
        invoicing::ADDINVOICE form(documentNumber(job), list_.get());
        support::child<DateBox>(&form, "DateRaised")->setDate(date);
        QComboBox* types = combo(&form, "InvType");
        types->setCurrentIndex(types->findText(type));
        showVatBand(combo(&form, "VatBand"), "S");
        const std::size_t told = world.messages.shown().size();
        world.messages.answer(platform::Answer::Yes);
        EXPECT_TRUE(support::clickButton(&form, "Save"));
        EXPECT_EQ(world.messages.shown().size(), told + 1) << lastMessage().toStdString();
        return form.number();
    }
    void SetUp() override
    {
        InvoicesTest::SetUp();
        list_ = std::make_unique<invoicing::INVOICELIST>();
    }
    void TearDown() override
    {
        list_.reset();
        InvoicesTest::TearDown();
    }
    std::unique_ptr<invoicing::INVOICELIST> list_;
};

TEST_F(TakeTest, ASalesInvoiceTakesWhatWasDeliveredAndNotInvoicedAndRaisesInvoiced)
{
    addJob(1);
    const struct {
        const char* itemNo;
        int delivered, invoiced;
        bool totalPrice;
        int unitCost;
        int invoicedAfter;
    } lines[] = {
        {"001", 10, 0, false, 5, 10},  // all of it
        {"002", 6, 0, false, 5, 6},  // what went out
        {"003", 12, 0, false, 5, 10},  // delivered beyond its quantity: up to it
        {"004", 4, 6, false, 5, 4},  // less went out than was billed: a credit
        {"005", 0, 0, true, 500, 10},  // 'Total Price', nothing out: once, in full
        {"006", 10, 10, false, 5, 10},  // invoiced in full
    };
    for (const auto& l : lines)
        addJobLine(1, "ASA", l.itemNo, 10,
                   {{"DELIVERED", Decimal(l.delivered)},
                    {"INVOICED", Decimal(l.invoiced)},
                    {"FIXEDPRICE", l.totalPrice},
                    {"UNITCOST", Decimal(l.unitCost)}});
    addJobLine(1, "BRE", "001", 3, {{"DELIVERED", Decimal(3)}, {"UNITCOST", Decimal(9)}});
    const QString first = raise(1, {2024, 3, 31});
    EXPECT_EQ(invoiceLines(1), (QStringList{"ASA 001 001 10 50.00", "ASA 002 002 6 30.00", "ASA 003 003 10 50.00",
                                            "ASA 004 004 -2 -10.00", "ASA 005 005 10 500.00"}));
    for (const auto& l : lines)
        EXPECT_EQ(invoiced(1, l.itemNo), Decimal(l.invoicedAfter)) << l.itemNo;
    EXPECT_EQ(totals(1), "620.00 108.50 728.50") << "stored with the take";
    EXPECT_EQ(stored("TVKINDT", "TVKINDT1", documentNumber(1) + "ASA001", "VATRATE").number(), money("17.5"));

    // A second take bills nothing twice; a line with something still to deliver makes a line of
    // nothing.
    raise(1, {2024, 4, 30});
    EXPECT_EQ(invoiceLines(2), (QStringList{"ASA 001 002 0 0.00", "ASA 002 004 0 0.00"}));
    EXPECT_EQ(first, documentNumber(1));
}

TEST_F(TakeTest, ARentalInvoiceBillsTheUnitsOutByTheDay)
{
    const QDate march1(2024, 3, 1);
    const struct {
        const char* name;
        int otherCharges;
        QList<std::pair<QDate, int>> despatched;
        QList<std::pair<QDate, int>> returned;
        QDate invoicedUntil;  // a period already invoiced, or none
        QDate invoiceDate;
        QStringList lines;
    } cases[] = {
        {"out the whole month", 0, {{march1, 2}}, {}, {}, {2024, 3, 31}, {"BRE 001 001 2 620.00 1/3-31/3"}},
        {"other charges for the first day",
         50,
         {{march1, 2}},
         {},
         {},
         {2024, 3, 31},
         {"BRE 001 001 2 700.00 1/3-31/3"}},
        {"two days with other charges", 50, {{march1, 2}}, {}, {}, {2024, 3, 2}, {"BRE 001 001 2 100.00 1/3-2/3"}},
        {"one day with other charges", 50, {{march1, 2}}, {}, {}, march1, {"BRE 001 001 2 100.00 1/3-1/3"}},
        {"after a month invoiced",
         50,
         {{march1, 2}},
         {},
         {2024, 3, 31},
         {2024, 4, 30},
         {"BRE 001 001 2 600.00 1/4-30/4"}},
        {"returned after a month invoiced",
         0,
         {{march1, 2}},
         {{{2024, 4, 15}, 2}},
         {2024, 3, 31},
         {2024, 4, 30},
         {"BRE 001 001 2 300.00 1/4-15/4"}},
        {"after a first day invoiced", 50, {{march1, 2}}, {}, march1, {2024, 3, 31}, {"BRE 001 001 2 600.00 2/3-31/3"}},
        {"returned before the period invoiced",
         0,
         {{march1, 2}},
         {{{2024, 3, 20}, 2}},
         {2024, 3, 31},
         {2024, 4, 30},
         {}},
        {"invoiced before the despatch", 0, {{march1, 2}}, {}, {}, {2024, 2, 28}, {}},
        {"returned after the invoice date",
         0,
         {{march1, 2}},
         {{{2024, 4, 5}, 2}},
         {},
         {2024, 3, 31},
         {"BRE 001 001 2 720.00 1/3-5/4"}},
        {"part despatched", 0, {{march1, 1}}, {}, {}, {2024, 3, 10}, {"BRE 001 001 1 100.00 1/3-10/3"}},
        {"one back, one still out",
         0,
         {{march1, 2}},
         {{{2024, 3, 5}, 1}},
         {},
         {2024, 3, 10},
         {"BRE 001 001 1 50.00 1/3-5/3", "BRE 002 001 1 100.00 1/3-10/3"}},
        {"never despatched", 0, {}, {}, {}, {2024, 3, 31}, {}},
    };
    int job = 0, note = 0, invoice = 100;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ++job;
        addJob(job);
        addJobLine(job, "BRE", "001", 2, {{"UNITCOST", Decimal(10)}, {"MOBCOST", Decimal(c.otherCharges)}});
        // A sale line of the same number went out earlier: it is another line.
        addJobLine(job, "ASA", "001", 1, {{"DELIVERED", Decimal(1)}});
        append("TVKDESP", {{"CODE", documentNumber(900 + job)}, {"DATERAISED", QDate(2024, 2, 1)}});
        append("TVKDDT", {{"DESPNO", documentNumber(900 + job)},
                          {"ITEMTYPE", "ASA"},
                          {"ITEMNO", "001"},
                          {"JOBNO", documentNumber(job)},
                          {"JOBITEMNO", "001"},
                          {"QTY", Decimal(1)}});
        for (const auto& [date, qty] : c.despatched)
            despatch(++note, date, job, "001", qty);
        for (const auto& [date, qty] : c.returned)
            giveBack(++note, date, job, "001", qty);
        if (c.invoicedUntil.isValid()) {
            addInvoice(++invoice, {{"INVTYPE", "BRE"}, {"JOBNO", documentNumber(job)}});
            addInvoiceLine(invoice, "BRE", "001",
                           {{"JOBNO", documentNumber(job)},
                            {"JOBITEMNO", "001"},
                            {"STARTDT", march1},
                            {"ENDDT", c.invoicedUntil}});
        }
        const QString number = raise(job, c.invoiceDate, "Rental");
        ASSERT_FALSE(number.isEmpty());
        EXPECT_EQ(invoiceLines(number.toInt()), c.lines);
        EXPECT_EQ(invoiced(job, "001", "BRE"), Decimal(0)) << "rental never moves INVOICED";
        // Taken again on the same day, nothing is billed twice.
        EXPECT_TRUE(invoiceLines(raise(job, c.invoiceDate, "Rental").toInt()).isEmpty());
    }
}

TEST_F(TakeTest, ARefusedTakeLeavesNoInvoiceNoLineAndNoCounterMoved)
{
    addJob(1);
    addJobLine(1, "ASA", "001", 2, {{"DELIVERED", Decimal(2)}, {"UNITCOST", Decimal(5)}});
    addJobLine(1, "ASA", "002", 9999, {{"DELIVERED", Decimal(9999)}, {"UNITCOST", Decimal(999999999)}});
    invoicing::ADDINVOICE form(documentNumber(1), list_.get());
    showVatBand(combo(&form, "VatBand"), "S");
    world.messages.answer(platform::Answer::Yes);
    world.messages.answer(platform::Answer::Ok);
    EXPECT_TRUE(support::clickButton(&form, "Save"));
    EXPECT_EQ(lastMessage(),
              "Problem: The Total Cost of Job Item No. 002 would be above 999999999.99 - nothing was saved");
    EXPECT_EQ(form.number(), "");
    EXPECT_TRUE(codes("TVKINV").isEmpty()) << "the header goes with its lines, or not at all";
    EXPECT_EQ(open("TVKINDT").count(), 0);
    EXPECT_EQ(invoiced(1, "001"), Decimal(0));
}

}  // namespace
