// The finder block's further criteria, over the tests' supply notes: a number criterion
// zero-padded on leaving with its own step, a prefix criterion, each kept for the next finder.

#include "documentfixture.h"

#include "common/documentfinder.h"
#include "support/widgets.h"

#include <QCoreApplication>
#include <QFocusEvent>
#include <QPushButton>

using namespace documenttest;
using support::documentNumber;

namespace {

// Adds nothing to NotesTest but a suite name of its own; each test still starts with new tables.
class FinderBlock : public NotesTest {};

// A supply note finder with two further criteria. Leaving JobNo also writes to Customer: "AB" and
// the last digit of the job number, so 7 gives "AB7" whether or not the number is padded yet.
FinderKind supplyFinder()
{
    FinderKind kind = finderKind(supplyDocument());
    kind.form = "FINDSUPPLYNOTE";
    kind.caption = "Find Supply Note";
    kind.backCaption = "Search Backwards";
    kind.forwardCaption = "Search Forwards";
    kind.selectCaption = "Select Note";
    kind.numberCriterion = &ProgramVariables::SRCQUOTENO;
    kind.more = {
        {.name = "JobNo",
         .label = "Job No.",
         .field = "JOBNO",
         .criterion = &ProgramVariables::SRCJOBNO,
         .number = true,
         .left = [](DocumentFinder& finder,
                    QLineEdit* box) { finder.criterion("Customer")->setText("AB" + box->text().right(1)); }},
        {.name = "Customer", .label = "Customer", .field = "CUSTOMER", .criterion = &ProgramVariables::SRCCLIENT}};
    return kind;
}

// Notes 1 and 2 match: 3 has another job and 4 another customer, while "AB7X" passes because "AB7"
// is its beginning.
TEST_F(FinderBlock, FurtherCriteriaNarrowTheWalkAndAreKept)
{
    addNote(1, {{"SUPPLIER", "S1"}, {"JOBNO", documentNumber(7)}, {"CUSTOMER", "AB7"}});
    addNote(2, {{"SUPPLIER", "S2"}, {"JOBNO", documentNumber(7)}, {"CUSTOMER", "AB7X"}});
    addNote(3, {{"SUPPLIER", "S1"}, {"JOBNO", documentNumber(8)}, {"CUSTOMER", "AB7"}});
    addNote(4, {{"SUPPLIER", "S1"}, {"JOBNO", documentNumber(7)}, {"CUSTOMER", "ZZ"}});
    NotesRegister list(supplyRegister());
    {
        DocumentFinder finder(supplyFinder(), &list);
        QLineEdit* job = finder.criterion("JobNo");
        ASSERT_TRUE(job && finder.criterion("Customer"));
        EXPECT_EQ(finder.criterion("Nothing"), nullptr);
        job->setText("7");
        finder.show();
        // Setting the text does not leave the box, so the focus event is sent by hand. sendEvent
        // delivers it at once, and the padded text can be checked on the next line.
        QFocusEvent left(QEvent::FocusOut, Qt::TabFocusReason);
        QCoreApplication::sendEvent(job, &left);
        EXPECT_EQ(job->text(), documentNumber(7));
        EXPECT_EQ(finder.criterion("Customer")->text(), "AB7") << "the criterion's own step";
        // Both directions must give the same two notes. The second pass also shows that a search
        // starts its results afresh, as leftovers would make four codes.
        for (bool backwards : {true, false}) {
            finder.search(backwards);
            store::Table& results = store::tables().get("TMPNOTE");
            QStringList found;
            results.top();
            for (; !results.eof(); results.skip())
                found << results.text("CODE");
            EXPECT_EQ(found, (QStringList{documentNumber(1), documentNumber(2)}));
        }
        support::clickButton(&finder, "Quit");
    }
    // The criteria outlive the finder in the program variables its kind points to, and a new
    // finder starts from them.
    EXPECT_EQ(m.SRCJOBNO, documentNumber(7));
    EXPECT_EQ(m.SRCCLIENT, "AB7");
    DocumentFinder again(supplyFinder(), &list);
    EXPECT_EQ(again.criterion("JobNo")->text(), documentNumber(7));
    EXPECT_EQ(again.criterion("Customer")->text(), "AB7");
}

}  // namespace
