// The invoice register and the list of one job's invoices: the grid of the invoice's own type, the
// totals stored on entering a row, the grey of a part-invoiced invoice, the deletes with their
// refusals and the counter a sale line's delete moves, the quick find, and the line exports.

#include "fixture.h"

#include "common/colours.h"
#include "common/grid.h"
#include "common/listform.h"
#include "platform/spreadsheet.h"

#include <QDir>
#include <QFile>
#include <QPushButton>

using namespace invoicestest;

namespace {

class RegisterTest : public InvoicesTest {
protected:
    // Asks the model for the row's colour through its first cell, so no painting is needed.
    static QColor background(Grid* grid, int row)
    {
        return grid->gridModel()->data(grid->gridModel()->index(row, 0), Qt::BackgroundRole).value<QColor>();
    }
};

TEST_F(RegisterTest, TheColumnsTheGreyOfAPartInvoicedInvoiceAndTheGridOfItsType)
{
    // The stored total of 100 has no lines behind it. It stands until the row is entered, which
    // the end of this test relies on.
    addInvoice(
        1, {{"COMMENTS", "Paid in full"}, {"TOTALCOST", Decimal(100)}, {"CURRENCY", "GBP"}, {"RATE", money("1.2")}});
    // The marker is on the second line of the comments here, and in other letter case on the first
    // line of invoice 3. Both must turn the row grey, while "Paid in full" leaves it white.
    addInvoice(
        2, {{"INVTYPE", "BRE"}, {"COMMENTS", "first month\r\n[part invoiced] by hand"}, {"JOBNO", documentNumber(7)}});
    addInvoice(3, {{"COMMENTS", "[Part Invoiced]\r\n"}, {"JOBNO", documentNumber(7)}});
    addJob(7);
    // Each case opens its own list and names the invoices and row colours expected, in grid order.
    // Invoice 1 has no job, so the job's list leaves it out.
    const struct {
        const char* name;
        std::function<std::unique_ptr<invoicing::InvoiceRegister>()> open;
        QStringList shown;
        QList<QColor> colours;
    } cases[] = {
        {"all invoices",
         [] { return std::make_unique<invoicing::INVOICELIST>(); },
         {documentNumber(1), documentNumber(2), documentNumber(3)},
         {Qt::white, m.SCOLOR, m.SCOLOR}},
        {"the job's",
         [this] {
             prepareJobList(7);
             return std::make_unique<invoicing::JOBINVOICES>();
         },
         {documentNumber(2), documentNumber(3)},
         {m.SCOLOR, m.SCOLOR}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<invoicing::InvoiceRegister> list = c.open();
        Grid* grid = list->grid();
        QStringList captions, shown;
        for (int column = 0; column < grid->gridModel()->columnCount(); ++column)
            captions << grid->gridModel()->headerData(column, Qt::Horizontal, Qt::DisplayRole).toString();
        // The order fixes the column numbers used below: 2 is the Type and 8 the Cost in Currency.
        EXPECT_EQ(captions.join(","), "Invoice No.,Job No.,Type,Customer,Customer Ref,Net Cost,VAT Element,Total "
                                      "Cost,Cost in Currency");
        QList<QColor> colours;
        for (int row = 0; row < grid->gridModel()->rowCount(); ++row) {
            shown << support::cell(grid, row, 0);
            colours << background(grid, row);
        }
        EXPECT_EQ(shown, c.shown);
        EXPECT_EQ(colours, c.colours);
        EXPECT_EQ(list->currentNumber(), documentNumber(3)) << "it opens on the last";
        // A child widget does not count as visible until its window is shown, so the checks on the
        // line grids need this call. The list still stands on invoice 3, which shows the sale
        // lines.
        list->show();
        EXPECT_TRUE(list->saleLines()->isVisible());
        EXPECT_FALSE(list->rentalLines()->isVisible());
        // Invoice 2 is of type BRE, so entering it must swap the sale grid for the rental one.
        ASSERT_TRUE(list->goTo(documentNumber(2)));
        list->redraw();
        EXPECT_EQ(support::cell(grid, grid->currentIndex().row(), 2), "Rental");
        EXPECT_FALSE(list->saleLines()->isVisible()) << "a rental invoice shows its rental lines";
        EXPECT_TRUE(list->rentalLines()->isVisible());
    }
    // The lists above entered only invoices 3 and 2, so invoice 1 still has its stored total: 100
    // at rate 1.2 shows as 120.00. The redraw then enters the row and stores the sum of no lines.
    invoicing::INVOICELIST list;
    ASSERT_TRUE(list.goTo(documentNumber(1)));
    EXPECT_EQ(support::cell(list.grid(), 0, 8), QString::fromUtf8("\u00a3 120.00"))
        << "the currency's symbol, then the total at the invoice's rate";
    list.redraw();
    EXPECT_EQ(support::cell(list.grid(), 0, 8), QString::fromUtf8("\u00a3 0.00"))
        << "entering the row stored the totals of its lines: none";
}

TEST_F(RegisterTest, EnteringAnInvoiceStoresItsTotalsFromBothKindsOfLineAtEachLinesRate)
{
    // The stored net of 99 is deliberately stale and must give way to the sum of the lines.
    addInvoice(1, {{"NETCOST", Decimal(99)}});
    // Each line's VAT is 0.03 x 17.5% = 0.00525. Rounded line by line that would make 3 x 0.01 =
    // 0.03; summed first it is 0.01575, which rounds to 0.02 and gives a total of 0.11.
    for (const char* item : {"001", "002", "003"})
        addInvoiceLine(1, "ASA", item, {{"TOTALCOST", money("0.03")}, {"VATBAND", "S"}, {"VATRATE", money("17.5")}});
    addInvoice(2);
    // A sale line and a rental line on one invoice: net 100 + 50 = 150, VAT 17.50 from the sale
    // line alone, total 167.50.
    addInvoiceLine(2, "ASA", "001", {{"TOTALCOST", Decimal(100)}, {"VATBAND", "S"}, {"VATRATE", money("17.5")}});
    addInvoiceLine(2, "BRE", "001", {{"TOTALCOST", Decimal(50)}, {"VATBAND", "Z"}, {"VATRATE", Decimal(0)}});
    addInvoice(3, {{"NETCOST", Decimal(5)}, {"TOTALCOST", Decimal(5)}});
    invoicing::INVOICELIST list;
    // The list opens on its last invoice, and that already counts as entering it: the stale 5s are
    // gone without any goTo or redraw.
    EXPECT_EQ(totals(3), "0.00 0.00 0.00") << "no lines";
    ASSERT_TRUE(list.goTo(documentNumber(1)));
    list.redraw();
    EXPECT_EQ(totals(1), "0.09 0.02 0.11") << "the VAT of 0.01575 rounded once";
    ASSERT_TRUE(list.goTo(documentNumber(2)));
    list.redraw();
    EXPECT_EQ(totals(2), "150.00 17.50 167.50") << "each line at its own rate, both kinds";
}

TEST_F(RegisterTest, DeletesAndTheirRefusals)
{
    addJob(7);
    // Five of this job line count as invoiced, so deleting the invoice line for 3 must leave 2.
    addJobLine(7, "ASA", "001", 5, {{"INVOICED", Decimal(5)}});
    addJobLine(7, "BRE", "001", 2);
    addInvoice(1);
    addInvoice(2, {{"JOBNO", documentNumber(7)}});
    addInvoiceLine(2, "ASA", "001",
                   {{"JOBNO", documentNumber(7)},
                    {"JOBITEMNO", "001"},
                    {"QTY", Decimal(3)},
                    {"TOTALCOST", Decimal(30)},
                    {"VATRATE", money("17.5")}});
    addInvoiceLine(2, "ASA", "002", {{"JOBNO", documentNumber(7)}, {"JOBITEMNO", "009"}, {"TOTALCOST", Decimal(4)}});
    addInvoice(3, {{"INVTYPE", "BRE"}, {"JOBNO", documentNumber(7)}});
    addInvoiceLine(3, "BRE", "001", {{"JOBNO", documentNumber(7)}, {"JOBITEMNO", "001"}});
    store::createTable(folder(), *datasets::layoutAt("TVKHEAD", "1.19"));
    append("TVKHEAD", {{"TRNREF", documentNumber(1)}, {"TRNTYPE", "I"}, {"TRNACC", "ABC"}});
    invoicing::INVOICELIST list;
    ASSERT_TRUE(list.goTo(documentNumber(2)));
    list.redraw();

    // Invoice 2 still has both its lines, so the delete is refused with a message that takes Ok
    // and not a question that takes Yes.
    world.messages.answer(platform::Answer::Ok);
    EXPECT_TRUE(support::clickButton(&list, "DeleteInvoice"));
    EXPECT_EQ(lastMessage(), "Problem: Unable to delete - Sales/Rental Items Exist");

    world.messages.answer(platform::Answer::Yes);
    EXPECT_TRUE(support::clickButton(&list, "DeleteSale"));
    EXPECT_EQ(lastMessage(), "Are You Sure: Delete Sale Item No. 001");
    EXPECT_EQ(invoiced(7, "001"), Decimal(2)) << "lowered by the line's 3";
    // Of the lines' 30 and 4 only the 4 is left. No redraw comes between, so the delete itself
    // must have stored the new totals.
    EXPECT_EQ(totals(2), "4.00 0.00 4.00") << "the totals follow in the delete's write";
    world.messages.answer(platform::Answer::Yes);
    EXPECT_TRUE(support::clickButton(&list, "DeleteSale"));
    EXPECT_EQ(invoiced(7, "001"), Decimal(2)) << "a line whose job line is missing moves nothing";

    ASSERT_TRUE(list.goTo(documentNumber(3)));
    list.redraw();
    world.messages.answer(platform::Answer::Yes);
    EXPECT_TRUE(support::clickButton(&list, "DeleteRental"));
    EXPECT_EQ(lastMessage(), "Are You Sure: Delete Rental Item No. 001");
    // A rental line's delete leaves the counter of its job line alone.
    EXPECT_EQ(invoiced(7, "001", "BRE"), Decimal(0));
    EXPECT_TRUE(invoiceLines(3).isEmpty());

    // Invoice 1 has no lines, so it gets past the first refusal and meets the second one.
    ASSERT_TRUE(list.goTo(documentNumber(1)));
    list.redraw();
    world.messages.answer(platform::Answer::Ok);
    EXPECT_TRUE(support::clickButton(&list, "DeleteInvoice"));
    EXPECT_EQ(lastMessage(), "Problem: Unable to delete - Sage Transactions Exist") << "the package holds it";

    // Invoice 2 has lost its lines above and has no transaction in TVKHEAD, so the button that
    // refused it before now asks and deletes.
    ASSERT_TRUE(list.goTo(documentNumber(2)));
    list.redraw();
    world.messages.answer(platform::Answer::Yes);
    EXPECT_TRUE(support::clickButton(&list, "DeleteInvoice"));
    EXPECT_EQ(lastMessage(), "Are You Sure: Delete Invoice No. " + documentNumber(2));
    EXPECT_EQ(codes("TVKINV"), (QStringList{documentNumber(1), documentNumber(3)}));
    EXPECT_EQ(list.currentNumber(), documentNumber(1)) << "the invoice before it";
}

TEST_F(RegisterTest, TheJobsListDeletesFromItsListAndFindsOnlyTheJobsInvoices)
{
    addJob(7);
    // This invoice belongs to job 8: it exists in the table but must stay out of reach of job 7's
    // list.
    addInvoice(5, {{"JOBNO", documentNumber(8)}});
    addInvoice(12, {{"JOBNO", documentNumber(7)}});
    addInvoice(13, {{"JOBNO", documentNumber(7)}});
    prepareJobList(7);
    invoicing::JOBINVOICES list;
    QLineEdit* quick = list.quickFindBox();
    ASSERT_TRUE(quick);
    // The finds run in this order on one list, each starting where the last one ended. "A" matches
    // nothing and "5" is another job's invoice, so both must leave the list on 12.
    const struct {
        const char* typed;
        int current;
    } finds[] = {{"12", 12}, {"A", 12}, {"5", 12}, {"13", 13}};
    for (const auto& f : finds) {
        SCOPED_TRACE(f.typed);
        support::typeInto(&list, "QuickInvoice", f.typed);
        EXPECT_EQ(list.currentNumber(), documentNumber(f.current));
    }
    // The last find left the list on 13, so that is the invoice deleted; 5 and 12 stay in the
    // table, but only 12 in the job's list.
    world.messages.answer(platform::Answer::Yes);
    EXPECT_TRUE(support::clickButton(&list, "DeleteInvoice"));
    EXPECT_EQ(codes("TVKINV"), (QStringList{documentNumber(5), documentNumber(12)}));
    EXPECT_EQ(list.grid()->gridModel()->rowCount(), 1) << "gone from the job's list too";
    EXPECT_EQ(list.currentNumber(), documentNumber(12));
    for (const char* absent : {"Attachments", "ExportSales", "ExportRentals"})
        EXPECT_FALSE(list.findChild<QPushButton*>(absent)) << absent;
}

TEST_F(RegisterTest, WithoutAnInvoiceTheButtonsThatNeedOneAreDisabled)
{
    invoicing::INVOICELIST list;
    list.show();
    // No invoice has been added, so there is no current one to work on; AddInvoice needs none and
    // stays enabled.
    for (const char* name : {"EditInvoice", "DeleteInvoice", "AddSale", "EditSale", "DeleteSale", "Attachments"})
        EXPECT_FALSE(support::child<QPushButton>(&list, name)->isEnabled()) << name;
    EXPECT_TRUE(support::child<QPushButton>(&list, "AddInvoice")->isEnabled());
}

TEST_F(RegisterTest, TheExportsWriteEveryLineOfTheirKindWithItsInvoicesCustomerAndDate)
{
    addInvoice(1, {{"CUSTOMER", "ABC"}, {"DATERAISED", QDate(2024, 3, 4)}});
    addInvoice(2, {{"CUSTOMER", "XYZ"}, {"INVTYPE", "BRE"}});
    addInvoiceLine(1, "ASA", "001", {{"PRODUCTNO", "GAUGE"}, {"QTY", Decimal(3)}});
    addInvoiceLine(2, "BRE", "001", {{"PRODUCTNO", "PUMP"}});
    // A sale line on a rental invoice: the export chooses by the kind of the line and not by the
    // type of the invoice, so HOSE is written and PUMP is not.
    addInvoiceLine(2, "ASA", "001", {{"PRODUCTNO", "HOSE"}});
    invoicing::INVOICELIST list;
    list.exportLines("ASA");
    const QString path = QDir(m.TEMPDIR).filePath("EXPORTSALES.XLSX");
    // An ASSERT, because front() on an empty list is undefined.
    ASSERT_EQ(world.shell.opened().size(), 1u);
    EXPECT_EQ(QDir::cleanPath(world.shell.opened().front()), QDir::cleanPath(path));
    const platform::SheetResult read = platform::readActiveSheet(path);
    ASSERT_TRUE(read.sheet) << read.error.toStdString();
    const platform::Sheet& sheet = *read.sheet;
    EXPECT_EQ(sheet.text(0, 0), "INVOICENO");
    QStringList products;
    // Row 0 holds the headings, so the two sale lines are in rows 1 and 2.
    for (int row = 1; row <= 2; ++row)
        products << sheet.text(row, 5);
    EXPECT_EQ(products, (QStringList{"GAUGE", "HOSE"})) << "the sale lines of every invoice, in line order";
    // Finds the column by its heading, so the customer may move in the sheet. The limit of 40 ends
    // the search if the heading is missing, and the checks below then fail.
    int customer = 0;
    while (sheet.text(0, customer) != "CUSTOMER" && customer < 40)
        ++customer;
    EXPECT_EQ(sheet.text(1, customer), "ABC");
    EXPECT_EQ(sheet.text(2, customer), "XYZ");
    EXPECT_TRUE(world.messages.shown().empty()) << lastMessage().toStdString();
}

// Every heading of every grid of the invoice register and of the job's list shows whole in its
// column.
TEST_F(RegisterTest, EveryHeadingFitsItsColumn)
{
    for (const bool jobList : {false, true}) {
        const RegisterKind kind = invoicing::invoiceRegister(jobList);
        SCOPED_TRACE(kind.form.toStdString());
        DocumentRegister list(kind);
        // Takes the line grids from the kind itself, so a grid added to the register's definition
        // is checked without a change here.
        QList<const Grid*> grids{list.grid()};
        for (const ItemGrid& lines : kind.grids)
            grids << list.items(lines.type)->grid();
        // Comparing with an empty list makes a failure name the clipped headings.
        for (const Grid* grid : grids)
            EXPECT_EQ(support::clippedHeadings(grid), QStringList()) << grid->objectName().toStdString();
        support::grabPng(&list, QDir::tempPath() + "/tarvik-invoices", kind.form + "-headings");
    }
}

}  // namespace
