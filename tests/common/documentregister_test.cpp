// The register block on its own, over the tests' note kinds: one grid or two as the kind says,
// its texts, a line's delete lowering the counter of the job line it serves by the stored quantity
// inside its own write (all or nothing with the kind's further step), Renumber enabled by the
// kind's refusal, and the list of one job's notes over a work table.

#include "documentfixture.h"

#include "common/printing.h"
#include "report/report.h"
#include "store/failure.h"
#include "support/modal_driver.h"
#include "support/widgets.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QToolButton>

using namespace documenttest;
using support::documentNumber;

namespace {

// Gives the tests two helpers over a register's grids: one reads the first column of each row from
// top to bottom, so a comparison checks both the rows and their order, and the other moves the
// current row, which the register is expected to follow.
class RegisterBlock : public NotesTest {
protected:
    static QStringList column(Grid* grid)
    {
        QStringList texts;
        for (int row = 0; row < grid->gridModel()->rowCount(); ++row)
            texts << support::cell(grid, row, 0);
        return texts;
    }
    static void select(Grid* grid, int row) { grid->setCurrentIndex(grid->gridModel()->index(row, 0)); }
};

TEST_F(RegisterBlock, OneGridOrTwoAsTheKindSays)
{
    addNote(3);
    addNoteLine(3, SaleItems, "001");
    addNoteLine(3, SaleItems, "002");
    addNoteLine(3, RentalItems, "001");
    const struct {
        const char* name;
        RegisterKind kind;
        QStringList sale;
        bool rental;
        const char* renumber;
        const char* linesExist;
    } cases[] = {
        {"two grids",
         noteRegister(),
         {"001", "002"},
         true,
         "Renumber all Sales and Rental Items",
         "Unable to delete - Sales/Rental Items Exist"},
        {"one grid", supplyRegister(), {"001", "002"}, false, "Renumber all Items", "Unable to delete - Items Exist"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        NotesRegister list(c.kind);
        EXPECT_EQ(list.currentNumber(), documentNumber(3));
        EXPECT_EQ(column(list.saleLines()->grid()), c.sale);
        // A kind without rental lines has a null rentalLines() and no Grid3 child, so code that
        // serves both kinds has to test the pointer before it touches the grid.
        EXPECT_EQ(list.rentalLines() != nullptr, c.rental);
        EXPECT_EQ(list.findChild<Grid*>("Grid3") != nullptr, c.rental);
        if (c.rental) {
            EXPECT_EQ(column(list.rentalLines()->grid()), QStringList{"001"});
        }
        // The answer has to be queued before the click, because the box opens and is answered
        // while clickButton is still running.
        world.messages.answer(platform::Answer::Ok);
        EXPECT_TRUE(support::clickButton(&list, "DeleteNote"));
        EXPECT_EQ(lastMessage(), QString("Problem: ") + c.linesExist);
        // The No leaves the item numbers alone, so the second case finds the same lines as the
        // first.
        world.messages.answer(platform::Answer::No);
        EXPECT_TRUE(support::clickButton(&list, "renumber"));
        EXPECT_EQ(lastMessage(), QString("Are You Sure: ") + c.renumber);
    }
    // The last line gone, the note may go: the question names it by the kind's word.
    store::Table lines = open("TVKNTDT");
    // Each step removes the row the table stands on, and the true returned keeps the walk going to
    // the next one.
    lines.forEach([&](const store::Row&) {
        lines.remove();
        return true;
    });
    // A new register is built once the lines are gone. Now the delete gets past the check for
    // existing lines and reaches its question, where Yes removes the note.
    NotesRegister list(supplyRegister());
    world.messages.answer(platform::Answer::Yes);
    EXPECT_TRUE(support::clickButton(&list, "DeleteNote"));
    EXPECT_EQ(lastMessage(), "Are You Sure: Delete Supply Note No. 00000003");
    EXPECT_TRUE(codes("TVKNOTE").isEmpty());
}

TEST_F(RegisterBlock, ALinesDeleteLowersItsJobLineByTheStoredQuantity)
{
    // Both job lines are item 001 of job 7, with 5 delivered on the sale line and 4 on the rental
    // line. The different figures show which counter a delete has moved.
    addJobLine(7, SaleItems, "001", 5, 5);
    addJobLine(7, RentalItems, "001", 4, 4);
    addNote(1);
    addNoteLine(1, SaleItems, "001", {{"JOBNO", documentNumber(7)}, {"JOBITEMNO", "001"}, {"QTY", Decimal(2)}});
    addNoteLine(1, RentalItems, "001", {{"JOBNO", documentNumber(7)}, {"JOBITEMNO", "001"}, {"QTY", Decimal(1)}});
    addNoteLine(1, SaleItems, "002", {{"QTY", Decimal(9)}});  // serves no job line
    NotesRegister list(noteRegister());
    // Another workstation changed the quantity after the grid showed it.
    store::Table other = open("TVKNTDT");
    other.setOrder("TVKNTDT1");
    // The key is the note number, the item type and the item number run together, here 00000001,
    // ASA and 001.
    ASSERT_TRUE(other.seek(documentNumber(1) + "ASA001"));
    other.put("QTY", Decimal(3));

    world.messages.answer(platform::Answer::Yes);
    EXPECT_TRUE(support::clickButton(&list, "DeleteASA"));
    EXPECT_EQ(lastMessage(), "Are You Sure: Delete Sale Item No. 001");
    // The counter goes from 5 to 5 - 3 = 2. Had the delete used the 2 still shown in the grid, 3
    // would be left.
    EXPECT_EQ(delivered(7, SaleItems, "001"), Decimal(2)) << "lowered by the 3 stored, not the 2 shown";
    EXPECT_EQ(delivered(7, RentalItems, "001"), Decimal(4)) << "the rental line of that number is another line";

    world.messages.answer(platform::Answer::Yes);
    EXPECT_TRUE(support::clickButton(&list, "DeleteBRE"));
    EXPECT_EQ(lastMessage(), "Are You Sure: Delete Rental Item No. 001");
    // The rental delete takes its own quantity of 1 from its own job line, 4 - 1 = 3.
    EXPECT_EQ(delivered(7, RentalItems, "001"), Decimal(3));

    world.messages.answer(platform::Answer::Yes);
    EXPECT_TRUE(support::clickButton(&list, "DeleteASA"));
    EXPECT_TRUE(noteLines(1).isEmpty());
    EXPECT_EQ(delivered(7, SaleItems, "001"), Decimal(2)) << "a line of no job moves nothing";
}

TEST_F(RegisterBlock, ALinesDeleteOverALineGoneOrChangedMeanwhileSaysSoAndDeletesNothing)
{
    const struct {
        const char* name;
        // When true, the change is made before the button is clicked, so the problem is the only
        // box shown. When false, the change is made while the delete question is waiting for its
        // answer.
        bool beforeTheQuestion;
        std::function<void(store::Table& lines, const QString& note)> meanwhile;
        const char* said;
        QStringList left;
    } cases[] = {
        {"gone before the question",
         true,
         [](store::Table& lines, const QString&) { lines.remove(); },
         "Problem: This item has been deleted at another workstation - nothing was deleted",
         {"ASA 002"}},
        {"gone while the question stood",
         false,
         [](store::Table& lines, const QString&) { lines.remove(); },
         "Problem: This item has been deleted at another workstation - nothing was deleted",
         {"ASA 002"}},
        {"another line renumbered into its place",
         false,
         [](store::Table& lines, const QString& note) {
             lines.remove();
             lines.seek(note + "ASA002");
             lines.put("ITEMNO", "001");
         },
         "Problem: This item has been deleted at another workstation - nothing was deleted",
         {"ASA 001"}},
        {"its quantity changed while the question stood",
         false,
         [](store::Table& lines, const QString&) { lines.put("QTY", Decimal(4)); },
         "Problem: This item has been changed at another workstation - nothing was deleted",
         {"ASA 001", "ASA 002"}},
    };
    int note = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ++note;
        // Each case has its own note and job, note 1 with job 11 and so on. The counter checked at
        // the end has not been touched by an earlier case, and the register opens on the newest
        // note without being told to.
        const int job = 10 + note;
        addJobLine(job, SaleItems, "001", 5, 5);
        addNote(note);
        addNoteLine(note, SaleItems, "001",
                    {{"JOBNO", documentNumber(job)}, {"JOBITEMNO", "001"}, {"QTY", Decimal(2)}});
        addNoteLine(note, SaleItems, "002", {{"QTY", Decimal(9)}});
        // The register is built before the line is changed, so its grid holds the old state when
        // the button is clicked.
        NotesRegister list(noteRegister());
        store::Table lines = open("TVKNTDT");
        lines.setOrder("TVKNTDT1");
        ASSERT_TRUE(lines.seek(documentNumber(note) + "ASA001"));
        if (c.beforeTheQuestion) {
            c.meanwhile(lines, documentNumber(note));
        } else {
            // The hook is handed over before the click and runs only when the question is up. The
            // Yes then confirms a delete whose line has already changed.
            world.messages.meanwhile([&] { c.meanwhile(lines, documentNumber(note)); });  // while the question stands
            world.messages.answer(platform::Answer::Yes);
        }
        // This Ok is for the problem box. In the cases with a question it comes second in the
        // queue, after the Yes.
        world.messages.answer(platform::Answer::Ok);
        EXPECT_TRUE(support::clickButton(&list, "DeleteASA"));
        EXPECT_EQ(lastMessage(), c.said);
        EXPECT_EQ(noteLines(note), c.left);
        EXPECT_EQ(delivered(job, SaleItems, "001"), Decimal(5)) << "no counter moved";
        // The refused delete must also refresh the grid, so that the user sees the lines as the
        // other workstation left them and not the rows loaded earlier.
        EXPECT_EQ(list.saleLines()->grid()->gridModel()->rowCount(), c.left.size())
            << "the grid shows them as they are";
    }
}

TEST_F(RegisterBlock, ALinesDeleteIsAllOrNothingWithTheKindsStep)
{
    addJobLine(7, SaleItems, "001", 5, 5);
    addNote(1);
    addNoteLine(1, SaleItems, "001", {{"JOBNO", documentNumber(7)}, {"JOBITEMNO", "001"}, {"QTY", Decimal(2)}});
    RegisterKind kind = noteRegister();
    int steps = 0;
    // Names the table the kind's step writes to, in addition to those the delete writes by itself.
    // The step then reaches it through opened().
    kind.itemDeleteWrites = {"TVKPROD"};
    // The step appends its row first and throws afterwards, and only on its first run. The failed
    // delete therefore has a write of the step to undo, and the second delete can go through.
    kind.itemDeleteStep = [&](const store::Row& line) {
        ++steps;
        EXPECT_EQ(line.text("ITEMNO"), "001");
        // What the step writes goes in with the delete or not at all.
        opened("TVKPROD").append({{"CODE", "STEP"}});
        if (steps == 1)
            throw tarvik::Failure(tarvik::errors::FileNotFound, "The step fails", {});
    };
    NotesRegister list(kind);
    world.messages.answer(platform::Answer::Yes);
    // The delete is called directly and not through the button, since an exception cannot be
    // relied on to travel through Qt's signal delivery to the test.
    EXPECT_THROW(list.deleteItem(SaleItems), tarvik::Failure);
    // The failure must undo all three writes together: the line is still stored, the counter is
    // still 5 and the step's row is not there.
    EXPECT_EQ(noteLines(1), QStringList{"ASA 001"});
    EXPECT_EQ(delivered(7, SaleItems, "001"), Decimal(5));
    EXPECT_EQ(open("TVKPROD").count(), 0);

    world.messages.answer(platform::Answer::Yes);
    EXPECT_TRUE(support::clickButton(&list, "DeleteASA"));
    EXPECT_TRUE(noteLines(1).isEmpty());
    // The second try lowers the counter once, 5 - 2 = 3. The single row in TVKPROD shows that
    // nothing of the first try was kept.
    EXPECT_EQ(delivered(7, SaleItems, "001"), Decimal(3));
    EXPECT_EQ(open("TVKPROD").count(), 1);
}

TEST_F(RegisterBlock, TheKindsDeleteRefusalAndWhatALinesDeleteMovesOnItsDocument)
{
    // The note starts with the text for its two lines, so the delete of one of them has to rewrite
    // it to be seen.
    addNote(1, {{"WELL", "2 lines"}});
    addNote(2);
    addNoteLine(1, SaleItems, "001");
    addNoteLine(1, SaleItems, "002");
    RegisterKind kind = noteRegister();
    QString held = "Unable to delete - Package Transactions Exist";
    // An empty text means the delete may go on. Any other text is shown as the problem and the
    // note stays.
    kind.deleteRefusal = [&](const QString& number) { return number == documentNumber(2) ? held : QString(); };
    // The note's own row counts its lines, in the delete's write.
    kind.linesChanged = [](const QString& number) {
        store::Table& notes = opened("TVKNOTE");
        store::Table& lines = opened("TVKNTDT");
        EXPECT_TRUE(notes.seek(number));
        int left = 0;
        // The prefix increment gives at least 1, so the callback is true for each line of this
        // note and false for a line of another note, which is not counted.
        if (lines.seek(number))
            lines.scan([&](const store::Row& row) { return row.text("NOTENO") == number && ++left; });
        notes.put("WELL", QString("%1 lines").arg(left));
    };
    NotesRegister list(kind);
    world.messages.answer(platform::Answer::Ok);
    EXPECT_TRUE(support::clickButton(&list, "DeleteNote"));
    EXPECT_EQ(lastMessage(), "Problem: " + held);
    EXPECT_EQ(codes("TVKNOTE"), (QStringList{documentNumber(1), documentNumber(2)}));
    // The register opened on note 2, the one with the refusal. goTo changes the current note, and
    // redraw brings the grids and buttons into step with it before the next click.
    ASSERT_TRUE(list.goTo(documentNumber(1)));
    list.redraw();
    world.messages.answer(platform::Answer::Yes);
    EXPECT_TRUE(support::clickButton(&list, "DeleteASA"));
    EXPECT_EQ(noteLines(1), QStringList{"ASA 002"});
    EXPECT_EQ(stored("TVKNOTE", "TVKNOTE1", documentNumber(1), "WELL").text().trimmed(), "1 lines");
}

TEST_F(RegisterBlock, RenumberIsEnabledByTheKindsRefusalAndAskedItAgain)
{
    addNote(1);
    addNote(2);
    addNoteLine(2, SaleItems, "004");
    QString refusal;
    RegisterKind kind = noteRegister();
    // The conditional applies to the whole test: note 1 is refused at any time, other notes only
    // once the captured text has been set. That text is a switch and is not itself shown.
    kind.renumberRefusal = [&](const QString& number) {
        return number == documentNumber(1) || !refusal.isEmpty() ? QString("Unable to renumber - Receipts Exist")
                                                                 : QString();
    };
    NotesRegister list(kind);
    QPushButton* renumber = list.renumberButton();
    // The register opens on note 2, which is not refused yet, so the button starts enabled.
    EXPECT_TRUE(renumber->isEnabled());
    ASSERT_TRUE(list.goTo(documentNumber(1)));
    list.redraw();
    EXPECT_FALSE(renumber->isEnabled());
    ASSERT_TRUE(list.goTo(documentNumber(2)));
    list.redraw();
    ASSERT_TRUE(renumber->isEnabled());
    // The kind would now refuse note 2 as well, but no redraw has happened, so the button can
    // still be clicked. The click must ask the kind again and not rely on the button's state.
    refusal = "raised elsewhere since";  // nothing has told the register yet
    // Two boxes are expected from one click: the question, answered Yes, and then the refusal,
    // answered Ok.
    world.messages.answer(platform::Answer::Yes);
    world.messages.answer(platform::Answer::Ok);
    renumber->click();
    EXPECT_EQ(lastMessage(), "Problem: Unable to renumber - Receipts Exist");
    EXPECT_EQ(noteLines(2), QStringList{"ASA 004"});
    // The refusal also brings the button up to date, so it does not invite a second try.
    EXPECT_FALSE(renumber->isEnabled());
}

TEST_F(RegisterBlock, TheListOfOneJobsNotes)
{
    // Only AS is entered as a user. Note 5 is raised by XX, for whom no user is added here.
    open("TVKUSER").append({{"NAMEREF", "AS"}, {"FORENAME", "Alan"}});
    addNote(2, {{"JOBNO", documentNumber(7)}, {"RAISEDBY", "AS"}});
    addNote(3, {{"JOBNO", documentNumber(8)}});
    addNote(5, {{"JOBNO", documentNumber(7)}, {"RAISEDBY", "XX"}});
    addNoteLine(2, SaleItems, "001");
    addNoteLine(5, RentalItems, "003");
    {
        // The job's notes, as the job list fills the list before it opens it.
        store::Table list = store::Table::open(m.TEMPDIR, "TMPNOTE");
        store::Table notes = open("TVKNOTE");
        // Copies the rows of job 7 into the work table, notes 2 and 5. Note 3 belongs to job 8 and
        // stays out.
        notes.forEach([&](const store::Row& row) {
            if (row.text("JOBNO") == documentNumber(7))
                list.append(notes.scatter());
            return true;
        });
    }
    NotesRegister list(jobNotesRegister());
    // This kind offers neither the quick find box nor the button for the first note, so both
    // lookups give null.
    EXPECT_EQ(list.quickFindBox(), nullptr);
    EXPECT_EQ(list.findChild<QToolButton*>("FirstNote"), nullptr);
    EXPECT_EQ(list.currentNumber(), documentNumber(5));
    EXPECT_EQ(list.headers().text("CODE"), documentNumber(5)) << "the data table stands on the list's note";
    EXPECT_EQ(column(list.rentalLines()->grid()), QStringList{"003"});
    // Moving the current row of the list must carry the data table and the line grids along to the
    // same note.
    select(list.grid(), 0);
    EXPECT_EQ(list.headers().text("CODE"), documentNumber(2));
    EXPECT_EQ(column(list.saleLines()->grid()), QStringList{"001"});

    // A note added for the job joins the list; an edited one is shown as stored.
    list.openDocumentForm([this] {
        addNote(9, {{"JOBNO", documentNumber(7)}, {"RAISEDBY", "AS"}});
        return documentNumber(9);
    });
    EXPECT_EQ(list.currentNumber(), documentNumber(9));
    EXPECT_EQ(list.grid()->gridModel()->rowCount(), 3);
    // The function stands in for the form and returns the number of the note it saved. As note 9
    // is already listed, its row has to be read again and not added a second time.
    list.openDocumentForm([this] {
        store::Table notes = open("TVKNOTE");
        notes.setOrder("TVKNOTE1");
        notes.seek(documentNumber(9));
        notes.put("RAISEDBY", "ZZ");
        return documentNumber(9);
    });
    // Row 2 is the third one, after notes 2 and 5, and column 1 shows who raised the note.
    EXPECT_EQ(support::cell(list.grid(), 2, 1), "ZZ");

    // The print takes the note's own raiser from the data table.
    report::setLayoutFolder(folder());
    QFile layout(folder() + "/FIELDNOTE.html");
    ASSERT_TRUE(layout.open(QIODevice::WriteOnly));
    layout.write("<p>{{header.CODE}} {{header.RAISEDBYNAME}}</p>");
    layout.close();
    ASSERT_TRUE(list.goTo(documentNumber(2)));
    list.redraw();
    // Sends the print to a PDF file. The Ok queued next answers the box that the print shows.
    m.ACROBAT = PdfFilePrinter;
    world.messages.answer(platform::Answer::Ok);
    list.print("ACROBAT");
    // The layout folder is a setting shared by the whole program, so it is set back before the
    // rest of the test runs.
    report::setLayoutFolder({});
    {
        store::Table raiser = store::Table::open(m.TEMPDIR, "TMPRAISEDBY");
        raiser.top();
        EXPECT_EQ(raiser.text("NAMEREF").trimmed(), "AS");
    }

    // A delete takes the note from the data table and the list; its neighbour becomes current.
    world.messages.answer(platform::Answer::Yes);
    // Note 2 is still current and has a sale line, so the queued Yes only closes the problem box
    // and nothing is deleted.
    EXPECT_TRUE(support::clickButton(&list, "DeleteNote"));
    EXPECT_EQ(lastMessage(), "Problem: Unable to delete - Sales/Rental Items Exist");
    ASSERT_TRUE(list.goTo(documentNumber(9)));
    list.redraw();
    world.messages.answer(platform::Answer::Yes);
    EXPECT_TRUE(support::clickButton(&list, "DeleteNote"));
    EXPECT_EQ(lastMessage(), "Are You Sure: Delete Field Note No. 00000009");
    EXPECT_EQ(codes("TVKNOTE"), (QStringList{documentNumber(2), documentNumber(3), documentNumber(5)}));
    EXPECT_EQ(list.grid()->gridModel()->rowCount(), 2);
    // Note 9 was the last row, so the row before it, note 5, becomes current.
    EXPECT_EQ(list.currentNumber(), documentNumber(5));
}

}  // namespace
