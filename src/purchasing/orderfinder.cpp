/*
 * Sets up two ways to find a purchase order: FINDORDER, a search by criteria described by
 * findOrderKind(), and SELORDER, a list to pick from. Values travel through the shared program
 * variables: SELORDER reads m.ORDERNO and m.SUPPLIER when it is built, and leaves the picked
 * number in m.ORDERNO. SELORDER::choose() wraps that exchange, so its caller passes and receives
 * plain values and finds both variables as they were.
 */
#include "purchasing/orderfinder.h"

#include "common/documentrules.h"
#include "common/globals.h"
#include "common/handover.h"
#include "common/lookups.h"
#include "common/numbering.h"
#include "common/text.h"
#include "jobs/seljob.h"
#include "purchasing/orders.h"
#include "reference/companypickers.h"

#include <QLineEdit>
#include <QPushButton>

namespace purchasing {

namespace {

constexpr int supplierWidth = 8;

// Starts from the general description of the order document and replaces what is particular to
// this form. The criteria find each other by name: the JobNo functions look up "Customer", so
// renaming that criterion means changing them too.
FinderKind findOrderKind()
{
    FinderKind kind = finderKind(orderDocument());
    kind.form = "FINDORDER";
    kind.caption = "Find Purchase Order";
    kind.backCaption = "Search From \\<Last Order Backwards";
    kind.forwardCaption = "Search From \\<First Order Forwards";
    kind.selectCaption = "Select Order";
    kind.columns = {{"CODE", "Order No.", 80},
                    {"JOBNO", "Job No.", 80},
                    {"SUPPLIER", "Supplier", 80},
                    {"DATERAISED", "Date Raised", 90}};
    kind.numberCriterion = &ProgramVariables::SRCORDERNO;
    kind.pickCompany = companyPickers(CompanySide::Supplier).companies;
    kind.more = {
        {.name = "JobNo",
         .label = "Job No.",
         .field = "JOBNO",
         .criterion = &ProgramVariables::SRCJOBNO,
         .number = true,
         .pick =
             [](DocumentFinder& finder, QLineEdit* box) {
                 QLineEdit* customer = finder.criterion("Customer");
                 // The customer already typed is handed to the job picker along with the job
                 // number. If nothing is picked, the box keeps its text.
                 jobs::SELJOB picker(box->text().isEmpty() ? NothingChosenMarker : box->text(),
                                     customer->text().trimmed(), &finder);
                 picker.exec();
                 if (picker.chosen().isEmpty())
                     return;
                 box->setText(picker.chosen());
                 box->setFocus();
             },
         // The job's customer, blank when there is no such job.
         .left =
             [](DocumentFinder& finder, QLineEdit* box) {
                 // An empty job number leaves the customer as typed, so a search by customer alone
                 // remains possible.
                 if (!box->text().isEmpty())
                     finder.criterion("Customer")->setText(withoutTrailingBlanks(GETCUSTOMERBYJOBNO(box->text())));
             }},
        {.name = "Customer",
         .label = "Customer",
         .field = "CUSTOMER",
         .criterion = &ProgramVariables::SRCCLIENT,
         .pick =
             [](DocumentFinder& finder, QLineEdit* box) {
                 const QString typed = box->text().trimmed();
                 // The company picker takes its starting value from m.CLIENT and returns its
                 // answer there, hence the marker for an empty box and the test after the call.
                 m.CLIENT = typed.isEmpty() ? NothingChosenMarker : typed;
                 m.CONTACT.clear();
                 companyPickers(CompanySide::Customer).companies(&finder);
                 if (nothingChosen(m.CLIENT))
                     return;
                 box->setText(withoutTrailingBlanks(m.CLIENT));
                 box->setFocus();
             }},
    };
    return kind;
}

}  // namespace

FINDORDER::FINDORDER(QWidget* parent) : DocumentFinder(findOrderKind(), parent) {}

// Opens the table that SELORDER passes to its ListForm base, so this part has to be constructed
// before ListForm.
OwnOrderCursor::OwnOrderCursor() : orders_(store::Table::open(m.DATALOCATION, "TVKORDR")) {}

SELORDER::SELORDER(QWidget* parent)
    : ListForm("SELORDER", "Select Order", "Select Order", orders_,
               {{"CODE", "Code", 80}, {"SUPPLIER", "Supplier", 90}, {"DATERAISED", "Date Raised", 90}}, parent),
      supplier_(m.SUPPLIER.trimmed().isEmpty() ? QString() : fieldKey(m.SUPPLIER.trimmed(), supplierWidth))
{
    grid()->setObjectName("Grid1");
    select_ = addPicker({.select =
                             [this] {
                                 // The row is tested again here, not just through the button's
                                 // state; a refused row leaves m.ORDERNO untouched.
                                 if (!selectable())
                                     return false;
                                 m.ORDERNO = table().text("CODE");
                                 return true;
                             },
                         .nothingChosen = [] { m.ORDERNO.clear(); }});
    if (!supplier_.isEmpty())
        grid()->gridModel()->setRowColour(
            [this](const store::Row& row) { return row.text("SUPPLIER") == supplier_ ? QColor(Qt::white) : m.SCOLOR; });
    onRowChanged([this] { select_->setEnabled(selectable()); });

    orders_.setOrder("TVKORDR1");
    const QString asked = m.ORDERNO.trimmed();
    // The tests run left to right, so the seek is made only when an order was asked for. If it is
    // found, the list starts there, whichever supplier it belongs to.
    if (nothingChosen(m.ORDERNO) || asked.isEmpty() || !orders_.seek(fieldKey(asked, documentNumberWidth))) {
        if (!supplier_.isEmpty()) {
            // The supplier's last order, else the last of the supplier before it in that order.
            orders_.setOrder("TVKORDR2");
            // With orders of ACME, ACME and BOLT, the search for ACME lands on BOLT, and one step
            // back gives the second ACME. Stepping back from the first row runs off the start, and
            // the list then begins at the top.
            orders_.seekNear(JUST_PAST(supplier_));
            orders_.skip(-1);
            if (orders_.bof() || orders_.eof())
                orders_.top();
        } else {
            orders_.bottom();
        }
    }
    redraw();
}

bool SELORDER::selectable() const
{
    return hasRow() && !table().text("CODE").trimmed().isEmpty()
           && (supplier_.isEmpty() || table().text("SUPPLIER") == supplier_);
}

// Runs the picker and returns the chosen code as the table holds it, or an empty string when none
// was chosen. The result is copied out before the caller's m.ORDERNO and m.SUPPLIER are put back;
// the other way round it would be lost.
QString SELORDER::choose(const QString& orderNo, const QString& supplier, QWidget* parent)
{
    const QString handedIn = m.ORDERNO;
    const QString supplierIn = m.SUPPLIER;
    m.ORDERNO = orderNo.trimmed().isEmpty() ? NothingChosenMarker : orderNo;
    m.SUPPLIER = supplier.trimmed();
    SELORDER(parent).exec();
    const QString chosen = m.ORDERNO.trimmed().isEmpty() ? QString() : m.ORDERNO;
    m.ORDERNO = handedIn;
    m.SUPPLIER = supplierIn;
    return chosen;
}

}  // namespace purchasing
