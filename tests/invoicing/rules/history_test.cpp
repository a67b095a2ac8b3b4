// A job rental line's history read from the open despatch, return and invoice tables, and the
// invoice line a staged line becomes.

#include "invoicing/takeremaining.h"

#include "datasets/schema.h"
#include "store/registry.h"
#include "store/table.h"
#include "support/printing.h"

#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using store::Decimal;

// Fills real tables in a temporary directory with despatch, return and invoice rows, reads one
// rental job line's history back through readHireHistory, and compares it as short texts. The
// longer test then carries that history on: hireOutstanding stages the lines still owed,
// invoiceLineFields turns them into rows, and the rows are read back from the invoice line table.
// The tables are reached through the shared registry, so they must be created and opened before a
// test and closed after it.
QDate day(int month, int dayOfMonth) { return {2024, month, dayOfMonth}; }

class HireHistoryTables : public testing::Test {
protected:
    void SetUp() override
    {
        // A failed assertion here ends SetUp and keeps the test body from running, so no table is
        // created under a path that does not exist.
        ASSERT_TRUE(dir_.isValid());
        for (const char* name : {"TVKDDT", "TVKDESP", "TVKRTDT", "TVKRETN", "TVKINDT", "TVKJSDT"}) {
            store::createTable(dir_.path(), *datasets::layoutAt(name, "1.19"));
            store::tables().open(dir_.path(), name);
        }
    }
    // Closing comes before the fixture's members are destroyed, because the temporary directory
    // deletes its files when it goes.
    void TearDown() override { store::tables().closeAll(); }

    static store::Table& table(const char* name) { return store::tables().get(name); }
    // The field holding the note number is passed in because it differs by table: DESPNO on
    // despatch lines, RETURNNO on return lines. The note itself is not created here, which lets a
    // test write a line whose note does not exist.
    static void line(const char* table, const char* noteField, const char* note, const char* type, const char* item,
                     const char* job, const char* jobItem, int quantity)
    {
        store::tables().get(table).append({{noteField, note},
                                           {"ITEMTYPE", type},
                                           {"ITEMNO", item},
                                           {"JOBNO", job},
                                           {"JOBITEMNO", jobItem},
                                           {"QTY", quantity}});
    }
    static void note(const char* table, const char* code, const QDate& date)
    {
        store::tables().get(table).append({{"CODE", code}, {"DATERAISED", date}});
    }

private:
    QTemporaryDir dir_;
};

QStringList described(const QList<invoicing::Movement>& movements)
{
    QStringList texts;
    // A movement with no date prints "no note", so a line whose note is missing shows up in the
    // comparison instead of vanishing from it.
    for (const invoicing::Movement& movement : movements)
        texts << movement.note + "/" + movement.item + " "
                     + (movement.date.isNull() ? QStringLiteral("no note") : movement.date.toString("dd/MM")) + " "
                     + movement.quantity.toString(0);
    return texts;
}

TEST_F(HireHistoryTables, TheRentalLinesServingTheJobLineWithTheirNotesDates)
{
    note("TVKDESP", "00000001", day(3, 1));
    note("TVKDESP", "00000002", day(3, 10));
    note("TVKDESP", "00000003", day(2, 1));
    // The later note's line is appended first, while the expected list runs by note number, so the
    // result cannot simply follow the order of entry.
    line("TVKDDT", "DESPNO", "00000002", "BRE", "001", "00000001", "001", 1);
    line("TVKDDT", "DESPNO", "00000001", "BRE", "002", "00000001", "001", 2);
    // The job's sale line 001 went out earlier: another job line, of the same number.
    line("TVKDDT", "DESPNO", "00000003", "ASA", "001", "00000001", "001", 5);
    // This line and the next each differ from the wanted key in one part, the job item and then
    // the job; their quantity of 7 would stand out if either were picked up.
    line("TVKDDT", "DESPNO", "00000001", "BRE", "001", "00000001", "002", 7);
    line("TVKDDT", "DESPNO", "00000001", "BRE", "001", "00000002", "001", 7);
    line("TVKDDT", "DESPNO", "00000009", "BRE", "001", "00000001", "001", 4);  // its note is gone
    note("TVKRETN", "00000001", day(3, 20));
    line("TVKRTDT", "RETURNNO", "00000001", "BRE", "001", "00000001", "001", 2);
    line("TVKRTDT", "RETURNNO", "00000001", "BRE", "002", "00000001", "002", 7);
    store::Table& invoiced = table("TVKINDT");
    invoiced.append({{"INVOICENO", "00000001"},
                     {"ITEMTYPE", "BRE"},
                     {"JOBNO", "00000001"},
                     {"JOBITEMNO", "001"},
                     {"ENDDT", day(3, 5)}});
    // A sale line of the same job and item number, with no end date: if the type were ignored it
    // would add a second entry to invoicedUntil.
    invoiced.append({{"INVOICENO", "00000002"}, {"ITEMTYPE", "ASA"}, {"JOBNO", "00000001"}, {"JOBITEMNO", "001"}});
    invoiced.append({{"INVOICENO", "00000002"},
                     {"ITEMTYPE", "BRE"},
                     {"JOBNO", "00000001"},
                     {"JOBITEMNO", "002"},
                     {"ENDDT", day(3, 25)}});

    // The callers' places are theirs.
    store::Table& despatches = table("TVKDDT");
    // Both tables get a known order and record, one with a named order and one with none, so that
    // the checks after the read can tell whether it put them back.
    despatches.setOrder("TVKDDT1");
    despatches.go(2);
    table("TVKDESP").setOrder({});
    table("TVKDESP").go(3);

    const invoicing::HireHistory history = invoicing::readHireHistory("00000001", "001");
    EXPECT_EQ(described(history.despatched),
              (QStringList{"00000001/002 01/03 2", "00000002/001 10/03 1", "00000009/001 no note 4"}));
    EXPECT_EQ(described(history.returned), QStringList{"00000001/001 20/03 2"});
    EXPECT_EQ(history.invoicedUntil, QList<QDate>{day(3, 5)});
    EXPECT_EQ(despatches.order(), "TVKDDT1");
    EXPECT_EQ(despatches.recno(), 2);
    EXPECT_EQ(table("TVKDESP").order(), "");
    EXPECT_EQ(table("TVKDESP").recno(), 3);

    // Job 1's rental line 001 on an invoice of 31 March: the two units of 1 March came back on the
    // 20th, the one of the 10th is still out; the days to the 5th were invoiced.
    store::Table& jobLines = table("TVKJSDT");
    jobLines.append({{"JOBNO", "00000001"},
                     {"ITEMTYPE", "BRE"},
                     {"ITEMNO", "001"},
                     {"PRODUCTNO", "PUMP"},
                     {"DESCRIP", "Pump\r\nskid"},
                     {"QTY", 3},
                     {"UNITCOST", Decimal::fromString(u"10.00")},
                     {"MOBCOST", Decimal::fromString(u"50.00")},
                     {"MOBNOTES", "First Day"},
                     {"RENTNOTES", "Weekly"}});
    const invoicing::JobLine jobLine = invoicing::JobLine::read(jobLines);
    const invoicing::Outstanding owed = invoicing::hireOutstanding(jobLine, history, day(3, 31));
    // The lines are used below, so a refusal or a wrong count stops the test here.
    ASSERT_FALSE(owed.refusal);
    ASSERT_EQ(owed.lines.size(), 2);

    for (const invoicing::StagedLine& staged : owed.lines)
        invoiced.append(invoicing::invoiceLineFields(jobLine, staged));
    QStringList written;
    invoiced.setOrder("TVKINDT3");
    // The key is the job number followed by the job item number, 00000001 and 001.
    invoiced.seek("00000001001");
    invoiced.scan([&](const store::Row& row) {
        if (row.text("JOBITEMNO") != "001")
            return false;
        // The staged lines are stored with a blank invoice number, which tells them from the rows
        // entered above under invoices 00000001 and 00000002.
        if (row.text("INVOICENO").trimmed().isEmpty())
            written << row.text("ITEMTYPE") + " " + row.text("PRODUCTNO").trimmed() + " " + row.text("DESCRIP") + " "
                           + row.number("QTY").toString(0) + " x " + row.date("STARTDT").toString("dd/MM") + "-"
                           + row.date("ENDDT").toString("dd/MM") + " at " + row.number("UNITCOST").toString(2) + " "
                           + row.number("TOTALCOST").toString(2) + " mob " + row.number("MOBCOST").toString(2) + " "
                           + row.text("MOBNOTES").trimmed() + "|" + row.text("RENTNOTES").trimmed()
                           + (row.logical("FIXEDPRICE") ? " fixed" : "");
        return true;
    });
    // Two units run from 6 March, the day after the invoiced period, to the 20th: 15 days x 2 x
    // 10.00 = 300.00, without other charges. The third starts on its own despatch day: 50.00 + 21
    // x 10.00 = 260.00. The 4 units whose note is gone are not billed.
    EXPECT_EQ(written,
              (QStringList{"BRE PUMP Pump\r\nskid 2 x 06/03-20/03 at 10.00 300.00 mob 0.00 |Weekly",
                           "BRE PUMP Pump\r\nskid 1 x 10/03-31/03 at 10.00 260.00 mob 50.00 First Day|Weekly"}));
}

TEST_F(HireHistoryTables, ALineWithNothingAgainstItHasNoHistory)
{
    note("TVKDESP", "00000001", day(3, 1));
    line("TVKDDT", "DESPNO", "00000001", "BRE", "001", "00000001", "001", 2);
    const invoicing::HireHistory history = invoicing::readHireHistory("00000001", "003");
    EXPECT_TRUE(history.despatched.isEmpty());
    EXPECT_TRUE(history.returned.isEmpty());
    EXPECT_TRUE(history.invoicedUntil.isEmpty());
}

}  // namespace
