// The job register: opening, the row colours and despatch pictures, deletes of jobs and lines with
// their refusals, quick find, the job document buttons and the finder's Select.

#include "fixture.h"

#include "jobs/findjob.h"
#include "support/modal_driver.h"
#include "support/widgets.h"

#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

using namespace jobstest;
using jobs::JOBLIST;

namespace {

QPushButton* button(const QWidget* form, const QString& name) { return support::child<QPushButton>(form, name); }

const QColor White(255, 255, 255);

// Jobs 1, 2 and 12 stand in the register for these tests: 1 and 2 bare, 12 with two sale lines
// (ASA), one rental line (BRE) and a despatch note. A job added here would shift the counts and
// the current job expected below.
class RegisterTest : public JobsTest {
protected:
    void SetUp() override
    {
        JobsTest::SetUp();
        addJob(1);
        addJob(2, "XYZ");
        addJob(12, "ABD", {{"WELL", "North 7"}});
        addLine(12, "ASA", "001", 5, 5);
        addLine(12, "ASA", "003", 4, 1);
        addLine(12, "BRE", "002", 2, 0);
        addDocument("TVKDESP", "00000500", 12);
    }
    static void selectRow(Grid* grid, int row) { grid->setCurrentIndex(grid->gridModel()->index(row, 1)); }
};

TEST_F(RegisterTest, OpensOnTheHighestJobWithItsLinesAndCaptions)
{
    JOBLIST list;
    EXPECT_EQ(list.windowTitle(), "Jobs / Work Orders");
    EXPECT_EQ(list.currentNumber(), jobNo(12));
    EXPECT_EQ(column(list.saleLines()->grid(), 1), (QStringList{"001", "003"}));
    EXPECT_EQ(column(list.saleLines()->grid(), 0), (QStringList{"IMAGE2", "IMAGE1"}));
    EXPECT_EQ(column(list.rentalLines()->grid(), 0), QStringList{"002"});
    // A star and bold type mark a button whose kind of document the job has. Job 12 has a despatch
    // note and no invoice, so one caption is marked and the other plain.
    EXPECT_EQ(button(&list, "DespatchNotes")->text(), "*Despatch Notes");
    EXPECT_TRUE(button(&list, "DespatchNotes")->font().bold());
    EXPECT_EQ(button(&list, "Invoices")->text(), "Invoices");
    EXPECT_FALSE(button(&list, "Invoices")->font().bold());
    EXPECT_FALSE(button(&list, "Renumber")->isEnabled());
    // No list is handed in yet: the buttons only show what the job has.
    for (const char* name : {"PurchaseOrders", "DespatchNotes", "RentalReturnNotes", "Invoices"})
        EXPECT_FALSE(button(&list, name)->isEnabled()) << name;
    for (const char* name : {"AddJob", "EditJob", "AddSale", "EditSale", "AddRental", "EditRental"})
        EXPECT_TRUE(button(&list, name)->isEnabled()) << name;
    // The list has not been shown, so isVisible() would be false whatever the button's state.
    // isVisibleTo() asks whether it would appear once its parent does.
    EXPECT_FALSE(support::child<QToolButton>(&list, "PDFJob")->isVisibleTo(&list));
    list.resize(1400, 900);
    support::grabPng(&list, Pictures, "JOBLIST");

    // Row 1 of jobs 1, 2 and 12 is job 2. No redraw() comes before the checks: the move itself has
    // to bring captions, buttons and line grids to the new job.
    selectRow(list.grid(), 1);
    EXPECT_EQ(list.currentNumber(), jobNo(2));
    EXPECT_EQ(button(&list, "DespatchNotes")->text(), "Despatch Notes");
    EXPECT_TRUE(button(&list, "Renumber")->isEnabled());
    EXPECT_EQ(list.saleLines()->grid()->gridModel()->rowCount(), 0);
}

// Every heading of the register's three grids shows whole in its column.
TEST_F(RegisterTest, EveryHeadingFitsItsColumn)
{
    JOBLIST list;
    for (const Grid* grid : {list.grid(), list.saleLines()->grid(), list.rentalLines()->grid()})
        EXPECT_EQ(support::clippedHeadings(grid), QStringList()) << grid->objectName().toStdString();
}

TEST_F(RegisterTest, RowColoursAndDespatchPictures)
{
    // This marker in COMMENTS is what makes an invoice a part invoice. The text after the line
    // break shows that the field may hold more than the marker.
    const QString marked = "[Part Invoiced]\r\nfirst half";
    // The picture goes by the sale lines: IMAGE2 when they are delivered in full, IMAGE1 when
    // partly, TEXT1 when nothing has gone. The colour counts rental lines too, so job 27 is white
    // and not BCOLOR. Invoices come before deliveries: job 21 is partly delivered yet takes SCOLOR
    // for its part invoice, and job 22 takes ACOLOR because one of its two invoices lacks the
    // marker.
    const struct {
        const char* name;
        int job;
        std::function<void(RegisterTest&)> make;
        QColor colour;
        const char* picture;
    } cases[] = {
        {"no lines, no invoices", 20, [](RegisterTest&) {}, m.BCOLOR, "TEXT1"},
        {"part-invoiced only", 21,
         [&](RegisterTest& t) {
             t.addLine(21, "ASA", "001", 3, 1);
             t.addDocument("TVKINV", "00000900", 21, {{"COMMENTS", marked}});
         },
         m.SCOLOR, "IMAGE1"},
        {"a part invoice and a full one", 22,
         [&](RegisterTest& t) {
             t.addLine(22, "ASA", "001", 3, 0);
             t.addDocument("TVKINV", "00000901", 22, {{"COMMENTS", marked}});
             t.addDocument("TVKINV", "00000902", 22, {{"COMMENTS", "all done"}});
         },
         m.ACOLOR, "TEXT1"},
        {"all delivered, no invoice", 23,
         [](RegisterTest& t) {
             // 3 delivered of 2 ordered still counts as delivered in full, so the comparison must
             // not be for equality.
             t.addLine(23, "ASA", "001", 2, 3);
             t.addLine(23, "BRE", "001", 1, 1);
         },
         m.BCOLOR, "IMAGE2"},
        {"partly delivered with a despatch note", 24,
         [](RegisterTest& t) {
             t.addLine(24, "ASA", "001", 5, 5);
             // This open rental line keeps the job from being fully delivered, hence PCOLOR with
             // the note below, while the picture stays IMAGE2 because the one sale line is
             // complete.
             t.addLine(24, "BRE", "001", 2, 0);
             t.addDocument("TVKDESP", "00000501", 24);
         },
         m.PCOLOR, "IMAGE2"},
        {"partly delivered, no despatch note", 25,
         [](RegisterTest& t) {
             t.addLine(25, "ASA", "001", 5, 5);
             t.addLine(25, "ASA", "002", 3, 0);
         },
         White, "IMAGE1"},
        {"nothing to send, nothing sent", 26, [](RegisterTest& t) { t.addLine(26, "ASA", "001", 0, 0); }, m.BCOLOR,
         "TEXT1"},
        {"only rental lines", 27, [](RegisterTest& t) { t.addLine(27, "BRE", "001", 1, 0); }, White, "TEXT1"},
    };
    for (const auto& c : cases) {
        addJob(c.job);
        c.make(*this);
    }
    JOBLIST list;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(list.goTo(jobNo(c.job)));
        // goTo() moves the table; the grid row is then found from the record number, as a row's
        // place depends on the jobs around it. A negative row means the record is not in the grid.
        const int row = list.grid()->gridModel()->rowOf(list.table().recno());
        ASSERT_GE(row, 0);
        for (int col = 0; col < list.grid()->gridModel()->columnCount(); ++col)
            EXPECT_EQ(background(list.grid(), row, col), c.colour) << col;
        // The cell holds the picture's name, not the image. despatchPicture() turns the name into
        // a pixmap, which is null for TEXT1.
        EXPECT_EQ(cell(list.grid(), row, 8), c.picture);
    }
    // The pictures themselves, as drawn.
    EXPECT_FALSE(jobs::despatchPicture("IMAGE1").isNull());
    EXPECT_FALSE(jobs::despatchPicture("IMAGE2").isNull());
    EXPECT_NE(jobs::despatchPicture("IMAGE1").toImage(), jobs::despatchPicture("IMAGE2").toImage());
    EXPECT_TRUE(jobs::despatchPicture("TEXT1").isNull());
    list.resize(1400, 900);
    list.show();
    support::grabPng(&list, Pictures, "JOBLIST-colours");
}

TEST_F(RegisterTest, DeleteJobIsRefusedWhileAnythingNamesIt)
{
    // One job per table, so a refusal can come from a single kind of record and its text proves
    // which table was looked at.
    const struct {
        int job;
        const char* table;
        const char* refusal;
    } cases[] = {
        {30, "TVKJSDT", "Unable to delete - Sales/Rental Items Exist"},
        {31, "TVKORDR", "Unable to delete - Purchase Orders Exist"},
        {32, "TVKDESP", "Unable to delete - Despatch Notes Exist"},
        {33, "TVKRETN", "Unable to delete - Rental Return Notes Exist"},
        {34, "TVKINV", "Unable to delete - Invoices Exist"},
        {35, "TVKATTS", "Unable to delete - Attachments Exist"},
    };
    for (const auto& c : cases) {
        addJob(c.job);
        // Lines and attachments have their own link to the job; the other tables take a document
        // whose number is the job's, 32 giving 00000032. QString() is needed because == on the
        // bare pointers would compare addresses.
        if (QString(c.table) == "TVKJSDT")
            addLine(c.job, "BRE", "001");  // rental lines only
        else if (QString(c.table) == "TVKATTS")
            open("TVKATTS").append({{"ATTTYPE", "JOB"}, {"REFNO", jobNo(c.job)}, {"ATTNO", "1"}});
        else
            addDocument(c.table, QString::number(c.job).rightJustified(8, u'0'), c.job);
    }
    JOBLIST list;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.job);
        ASSERT_TRUE(list.goTo(jobNo(c.job)));
        // The answer is queued before the click because the message is shown inside it. A single
        // Ok will do: the refusal comes in place of the question.
        world.messages.answer(platform::Answer::Ok);
        EXPECT_TRUE(support::clickButton(&list, "DeleteJob"));
        EXPECT_EQ(lastMessage(), QString("Problem: ") + c.refusal);
    }
    EXPECT_EQ(codes().size(), 9);

    ASSERT_TRUE(list.goTo(jobNo(2)));
    world.messages.answer(platform::Answer::Yes);
    EXPECT_TRUE(support::clickButton(&list, "DeleteJob"));
    EXPECT_EQ(lastMessage(), "Are You Sure: Delete Job/Work Order No. 00000002");
    EXPECT_FALSE(codes().contains(jobNo(2)));
    EXPECT_EQ(list.currentNumber(), jobNo(1));
    // The first job gone, the new first is current.
    world.messages.answer(platform::Answer::Yes);
    EXPECT_TRUE(support::clickButton(&list, "DeleteJob"));
    EXPECT_EQ(list.currentNumber(), jobNo(12));
}

TEST_F(RegisterTest, DeleteLineIsRefusedWhileItIsServed)
{
    addJob(40);
    // All eight lines are on job 40. The first three are refused by amounts on the line itself,
    // the next four by a row in another document's table that names the line, and the last is
    // deleted although such a row carries its number.
    const struct {
        const char* name;
        const char* type;
        const char* itemNo;
        std::function<void(RegisterTest&)> make;
        const char* refusal;  // "" deletes
    } cases[] = {
        {"despatched", "ASA", "001", [](RegisterTest& t) { t.addLine(40, "ASA", "001", 2, 1); },
         "Unable to delete - Despatched Items Exist"},
        {"returned", "BRE", "001",
         [](RegisterTest& t) {
             t.addLine(40, "BRE", "001", 2, 0, {{"RETURNED", n(1)}});
         },
         "Unable to delete - Returned Items Exist"},
        {"invoiced", "ASA", "002",
         [](RegisterTest& t) {
             t.addLine(40, "ASA", "002", 2, 0, {{"INVOICED", n(2)}});
         },
         "Unable to delete - Invoiced Items Exist"},
        {"on a despatch note", "ASA", "003",
         [](RegisterTest& t) {
             t.addLine(40, "ASA", "003");
             t.open("TVKDDT").append(
                 {{"DESPNO", "00000001"}, {"ITEMTYPE", "ASA"}, {"JOBNO", jobNo(40)}, {"JOBITEMNO", "003"}});
         },
         "Unable to delete - Despatch Note Items Exist"},
        {"on a return note", "BRE", "002",
         [](RegisterTest& t) {
             t.addLine(40, "BRE", "002");
             t.open("TVKRTDT").append(
                 {{"RETURNNO", "00000001"}, {"ITEMTYPE", "BRE"}, {"JOBNO", jobNo(40)}, {"JOBITEMNO", "002"}});
         },
         "Unable to delete - Rental Return Items Exist"},
        {"on an invoice", "ASA", "004",
         [](RegisterTest& t) {
             t.addLine(40, "ASA", "004");
             t.open("TVKINDT").append(
                 {{"INVOICENO", "00000001"}, {"ITEMTYPE", "ASA"}, {"JOBNO", jobNo(40)}, {"JOBITEMNO", "004"}});
         },
         "Unable to delete - Invoice Items Exist"},
        {"on a purchase order", "BRE", "003",
         [](RegisterTest& t) {
             t.addLine(40, "BRE", "003");
             t.open("TVKODT").append({{"ORDERNO", "00000001"},
                                      {"ITEMTYPE", "ASA"},
                                      {"JOBNO", jobNo(40)},
                                      {"JOBITEMNO", "003"},
                                      {"JOBITEMTYPE", "BRE"}});
         },
         "Unable to delete - Purchase Order Items Exist"},
        {"another type's number on a despatch note", "BRE", "005",
         [](RegisterTest& t) {
             // The row below matches on job and number but is for a sale, so a check that left out
             // the type would refuse this delete.
             t.addLine(40, "BRE", "005");
             t.open("TVKDDT").append(
                 {{"DESPNO", "00000002"}, {"ITEMTYPE", "ASA"}, {"JOBNO", jobNo(40)}, {"JOBITEMNO", "005"}});
         },
         ""},
    };
    for (const auto& c : cases)
        c.make(*this);
    JOBLIST list;
    ASSERT_TRUE(list.goTo(jobNo(40)));
    list.redraw();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const bool sale = QString(c.type) == "ASA";
        LineGrid* grid = sale ? list.saleLines() : list.rentalLines();
        // The row is searched by item number. indexOf() gives -1 for a missing line, and the
        // assertion then stops before a wrong row is selected.
        const int row = column(grid->grid(), sale ? 1 : 0).indexOf(c.itemNo);
        ASSERT_GE(row, 0);
        selectRow(grid->grid(), row);
        const QString line = QString(c.type) + " " + c.itemNo + " " + c.type + c.itemNo;
        if (QString(c.refusal).isEmpty()) {
            world.messages.answer(platform::Answer::Yes);
            EXPECT_TRUE(support::clickButton(&list, sale ? "DeleteSale" : "DeleteRental"));
            EXPECT_EQ(lastMessage(), QString("Are You Sure: Delete Rental Item No. ") + c.itemNo);
            EXPECT_FALSE(lines(40).contains(line));
        } else {
            world.messages.answer(platform::Answer::Ok);
            EXPECT_TRUE(support::clickButton(&list, sale ? "DeleteSale" : "DeleteRental"));
            EXPECT_EQ(lastMessage(), QString("Problem: ") + c.refusal);
            EXPECT_TRUE(lines(40).contains(line));
        }
    }
}

// The line is deletable when the button is pressed and is despatched while the question is on
// screen. The delete must look again after Yes, or it would remove a line that has since been
// served.
TEST_F(RegisterTest, ALineServedWhileTheQuestionStoodStays)
{
    addJob(41);
    addLine(41, "ASA", "001");
    JOBLIST list;
    struct Despatcher : platform::Messages {
        // The fixture's own messages, borrowed. Passing calls on to them keeps the queued answers
        // and lastMessage() working.
        platform::Messages* inner;
        QString folder;
        platform::Answer show(const platform::Message& message) override
        {
            if (message.title == "Are You Sure") {
                store::Table other = store::Table::open(folder, "TVKJSDT");
                other.setOrder("TVKJSDT1");
                // The index key is job, type and item number run together: 00000041ASA001. A table
                // object of its own plays the other workstation.
                if (other.seek(jobNo(41) + "ASA001"))
                    other.put("DELIVERED", store::Decimal(1));
            }
            return inner->show(message);
        }
    } despatcher;
    despatcher.inner = &world.messages;
    despatcher.folder = folder();
    world.messages.answer(platform::Answer::Yes);
    world.messages.answer(platform::Answer::Ok);
    {
        // The override lasts for this block, and despatcher is declared outside it, so the object
        // outlives the pointer given here.
        platform::ServicesOverride despatching({.messages = &despatcher});
        EXPECT_TRUE(support::clickButton(&list, "DeleteSale"));
    }
    EXPECT_EQ(lastMessage(), "Problem: Unable to delete - Despatched Items Exist");
    EXPECT_EQ(lines(41).size(), 1);
}

TEST_F(RegisterTest, QuickJobReadsTheLeadingNumber)
{
    addJob(7);
    JOBLIST list;
    ASSERT_TRUE(list.goTo(jobNo(2)));
    // The cases run on one register, so an expected job can depend on the case before. 7a and 12x4
    // go to 7 and 12 by their leading digits; a7 has none, 99 is no job and the empty text names
    // nothing, so these three stay on 12. Typing 1 goes to job 1, not 12: the number is matched
    // whole.
    const struct {
        const char* typed;
        int current;
    } cases[] = {{"a", 2}, {"7", 7}, {"1", 1}, {"7a", 7}, {"12x4", 12}, {"a7", 12}, {"99", 12}, {"", 12}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        support::typeInto(&list, "QuickJob", c.typed);
        EXPECT_EQ(list.currentNumber(), jobNo(c.current));
    }
    EXPECT_EQ(column(list.saleLines()->grid(), 1), (QStringList{"001", "003"}));
}

TEST_F(RegisterTest, ADocumentListOpensOnTheJobsOwnDocuments)
{
    addDocument("TVKDESP", "00000510", 12, {{"COMMENTS", "second"}});
    addDocument("TVKDESP", "00000520", 2);
    bool opened = false;
    // The despatch list is a function handed in from outside. This one runs inside the button's
    // click, so it sees the temporary tables as the register prepared them, and the locals it
    // captures by reference are still alive.
    jobs::jobDocumentLists().JOBDESPATCHES = [&] {
        opened = true;
        QStringList copied;
        store::Table despatches = store::Table::open(m.TEMPDIR, "TMPDESP");
        despatches.forEach([&](const store::Row& row) {
            copied << row.text("CODE") + " " + row.text("COMMENTS");
            return true;
        });
        EXPECT_EQ(copied, (QStringList{"00000500 ", "00000510 second"}));
        for (const char* lines : {"TMPDSDT", "TMPDRDT"})
            EXPECT_EQ(store::Table::open(m.TEMPDIR, lines).recordCount(), 0) << lines;
        // The list writes a despatch note for the job and its counter.
        store::Table jobLines = open("TVKJSDT");
        jobLines.setOrder("TVKJSDT1");
        if (jobLines.seek(jobNo(12) + "ASA003"))
            jobLines.put("DELIVERED", n(4));
    };
    JOBLIST list;
    ASSERT_TRUE(list.goTo(jobNo(2)));
    list.redraw();
    EXPECT_TRUE(button(&list, "DespatchNotes")->isEnabled());
    EXPECT_FALSE(button(&list, "Invoices")->isEnabled());
    ASSERT_TRUE(list.goTo(jobNo(12)));
    list.redraw();
    EXPECT_TRUE(support::clickButton(&list, "DespatchNotes"));
    EXPECT_TRUE(opened);
    EXPECT_EQ(list.currentNumber(), jobNo(12));
    EXPECT_EQ(column(list.saleLines()->grid(), 0), (QStringList{"IMAGE2", "IMAGE2"}));
}

TEST_F(RegisterTest, AFoundJobGoneBeforeSelectLeavesTheRegisterWhereItWasAndSaysSo)
{
    JOBLIST list;
    ASSERT_TRUE(list.goTo(jobNo(2)));
    support::ModalDriver driver;
    driver.expect<QDialog>("FINDJOB", [this](QDialog* dialog) {
        auto* finder = static_cast<jobs::FINDJOB*>(dialog);
        finder->search(true);
        EXPECT_EQ(column(finder->results(), 0), (QStringList{jobNo(1), jobNo(2), jobNo(12)}));
        support::grabPng(dialog, Pictures, "FINDJOB");
        // A second table object plays the other workstation: job 12 goes after the search has
        // listed it and before select() takes it. No row is picked, so select() works on the one
        // the search left current.
        store::Table other = open("TVKJOBS");
        other.setOrder("TVKJOBS1");
        ASSERT_TRUE(other.seek(jobNo(12)));
        other.remove();
        finder->select();
    });
    world.messages.answer(platform::Answer::Ok);
    EXPECT_TRUE(support::clickButton(&list, "FindJob"));
    EXPECT_EQ(lastMessage(), "Problem: Job/Work Order No. 00000012 has been deleted at another workstation");
    EXPECT_EQ(list.currentNumber(), jobNo(2));

    // Row 0 is job 1, which still exists, so the choice is taken without a message. The results
    // are there without a new search().
    driver.expect<QDialog>("FINDJOB", [](QDialog* dialog) {
        auto* finder = static_cast<jobs::FINDJOB*>(dialog);
        finder->results()->setCurrentIndex(finder->results()->gridModel()->index(0, 0));
        finder->select();
    });
    EXPECT_TRUE(support::clickButton(&list, "FindJob"));
    EXPECT_EQ(list.currentNumber(), jobNo(1));
}

TEST_F(RegisterTest, WithoutJobsOnlyFindWorks)
{
    // Emptying the table is done with exclusive access, and the handle is a temporary, gone at the
    // end of the statement before the register opens. Job 12's lines and despatch note remain, so
    // the disabled buttons come from having no current job.
    store::Table::open(folder(), "TVKJOBS", store::Access::Exclusive).zap();
    JOBLIST list;
    EXPECT_FALSE(list.hasDocument());
    for (const char* name : {"DeleteJob", "Renumber", "DespatchNotes", "Attachments", "DeleteSale", "DeleteRental"})
        EXPECT_FALSE(button(&list, name)->isEnabled()) << name;
    EXPECT_TRUE(button(&list, "FindJob")->isEnabled());
    EXPECT_FALSE(support::child<QToolButton>(&list, "PreviewJob")->isEnabled());
}

}  // namespace
