// The keyboard order of the job forms: the controls Tab reaches, in the order laid out, Quit last,
// and the control that has the focus when each opens.

#include "fixture.h"

#include "common/handover.h"
#include "jobs/copyquote.h"
#include "jobs/findjob.h"
#include "jobs/jobitems.h"
#include "jobs/seljob.h"

#include <memory>

using namespace jobstest;

namespace {

// Opens job forms and pickers one after another and compares the order in which Tab reaches their
// controls, and the control focused at the start, with the lists in a table. Each entry holds a
// function that builds its form, so a form exists only during its own turn of the loop. The
// register built beforehand serves as the parent for forms that need one and must outlive them.
class KeyboardTest : public JobsTest {};

TEST_F(KeyboardTest, TabFollowsTheLayoutAndEndsOnQuit)
{
    // One job with a line of each type, so the pickers and the register's lists have rows to stand
    // on.
    addJob(1);
    addLine(1, "ASA", "001");
    addLine(1, "BRE", "001");
    jobs::JOBLIST list;  // the finder works on the register's tables
    const struct {
        const char* name;
        // A function rather than a finished form: building them all at once would have several
        // working on the same tables.
        std::function<std::unique_ptr<QWidget>()> open;
        const char* chain;
        // The first focus need not be the first in the chain: ADDJOB starts on Customer though Tab
        // order begins with Code. The copying form's chain has no QuoteNo, because that box is
        // disabled there.
        const char* focus;
    } cases[] = {
        {"JOBLIST", [] { return std::make_unique<jobs::JOBLIST>(); },
         "Grid1,Grid2,AddSale,EditSale,DeleteSale,Grid3,AddRental,EditRental,DeleteRental,FirstJob,QuickJob,"
         "LastJob,AddJob,EditJob,DeleteJob,FindJob,Renumber,Attachments,PreviewJob,PrintJob,Quit",
         "Grid1"},
        {"ADDJOB", [&list] { return std::make_unique<jobs::ADDJOB>(&list); },
         "Code,Customer,Contact,TelNo,MobNo,EMail,Address,WELL,CFIELD,DateRaised,RAISEDBY,Datereqd,QuoteNo,Status,"
         "CustRef,Currency,Comments,Outcome,Customers,Contacts,SCalendar,RCalendar,Save,Quit",
         "Customer"},
        {"COPYQUOTETOJOB", [&list] { return std::make_unique<jobs::COPYQUOTETOJOB>(&list); },
         "Code,Customer,Contact,TelNo,MobNo,EMail,Address,WELL,CFIELD,DateRaised,RAISEDBY,Datereqd,Status,CustRef,"
         "Currency,Comments,Outcome,Quotations,Customers,Contacts,SCalendar,RCalendar,Save,Quit",
         "Customer"},
        {"ADDJOBRENTITEM", [&list] { return std::make_unique<jobs::ADDJOBRENTITEM>(&list); },
         "ITEMNO,PRODUCTNO,Qty,Descrip,UnitCost,FixedPrice,MobCost,Datereqd,Products,RCalendar,PerDay,FirstDay,"
         "MobNotes,RentNotes,Comments,Continue,Save,Quit",
         "PRODUCTNO"},
        {"FINDJOB", [&list] { return std::make_unique<jobs::FINDJOB>(&list); },
         "Code,Customer,DateRaised,DateRaisedTo,Customers,SCalendar,ECalendar,SrchBack,SRCHFWD,Grid1,Quit", "Code"},
        {"SELJOB", [] { return std::make_unique<jobs::SELJOB>(NothingChosenMarker, ""); }, "Grid1,Select,Quit",
         "Grid1"},
        {"SELJOBITEM", [] { return std::make_unique<jobs::SELJOBITEM>(jobNo(1), "ASA"); }, "Grid1,Select,Quit",
         "Grid1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<QWidget> form = c.open();
        // Shown before anything is read, since Qt gives focus only to widgets that are visible.
        form->show();
        const QStringList chain = support::tabChain(form.get());
        // Joined into one string, so a failure prints both orders whole.
        EXPECT_EQ(chain.join(","), c.chain);
        EXPECT_EQ(support::focusName(form.get()), c.focus);
    }
}

}  // namespace
