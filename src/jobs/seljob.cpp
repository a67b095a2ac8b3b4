/*
 * Lets the user pick a job, or one line of a job. In both classes the base that holds the table
 * comes before ListForm, so the table is open before the form is built on it and closes after it.
 * SELJOB reads TVKJOBS through its own cursor, while SELJOBITEM shows a work table filled with the
 * job's lines of one type. The pick is kept in chosen_, which the caller reads when the picker has
 * closed.
 */
#include "jobs/seljob.h"

#include "common/globals.h"
#include "common/handover.h"
#include "common/numbering.h"
#include "common/opentables.h"
#include "common/text.h"
#include "datasets/worktables.h"
#include "store/keepplace.h"
#include "store/registry.h"
#include "store/transaction.h"

#include <QFont>
#include <QPushButton>

namespace jobs {

namespace {

constexpr int customerWidth = 8;

void makeBold(QPushButton* button)
{
    QFont bold = button->font();
    bold.setBold(true);
    button->setFont(bold);
}

}  // namespace

OwnJobCursor::OwnJobCursor() : jobs_(store::Table::open(m.DATALOCATION, "TVKJOBS")) {}

// The customer is made into a key of the field's width, since it is both compared with stored
// values and sought in an index. A blank one stays empty and lifts the restriction to one
// customer.
SELJOB::SELJOB(const QString& jobNo, const QString& customer, QWidget* parent)
    : ListForm("SELJOB", "Select Job/Work Order", "Select Job/Work Order", jobs_,
               {{"CODE", "Code", 80}, {"CUSTOMER", "Customer", 90}, {"DATERAISED", "Date Raised", 90}}, parent),
      customer_(customer.trimmed().isEmpty() ? QString() : fieldKey(customer, customerWidth))
{
    grid()->setObjectName("Grid1");
    select_ = addPicker({.select =
                             [this] {
                                 // A job that may not be taken leaves chosen_ as it was.
                                 if (!selectable())
                                     return false;
                                 chosen_ = table().text("CODE");
                                 return true;
                             },
                         .nothingChosen = [this] { chosen_.clear(); }});
    makeBold(select_);
    if (!customer_.isEmpty())
        grid()->gridModel()->setRowColour(
            [this](const store::Row& row) { return row.text("CUSTOMER") == customer_ ? QColor(Qt::white) : m.SCOLOR; });
    onRowChanged([this] { select_->setEnabled(selectable()); });

    jobs_.setOrder("TVKJOBS1");
    // The marker is tested first, so it is never sought as a job number. The fallbacks below also
    // serve a number that is not found.
    if (nothingChosen(jobNo) || !jobs_.seek(fieldKey(jobNo.trimmed(), 8))) {
        if (!customer_.isEmpty()) {
            // The customer's last job, else the job just before the customer's place.
            jobs_.setOrder("TVKJOBS2");
            // Aims behind the customer's last key and steps back one row. With jobs of customers
            // A, B, B and C, a search for B stops at C and steps back to the second B.
            jobs_.seekNear(JUST_PAST(customer_));
            jobs_.skip(-1);
        } else {
            jobs_.bottom();
        }
    }
    redraw();
}

bool SELJOB::selectable() const
{
    // customer_ has the full field width, so it is compared with the stored value untrimmed.
    return hasRow() && !table().text("CODE").trimmed().isEmpty()
           && (customer_.isEmpty() || table().text("CUSTOMER") == customer_);
}

JobItemListTable::JobItemListTable(const QString& jobNo, const QString& itemType)
{
    datasets::makeWorkTables({{JobItemList, "TVKJSDT", {"ITEMNO"}}});
    // Opened in the registry, because SELJOBITEM passes it to ListForm through opened(); the
    // destructor closes it there.
    store::Table& list = store::tables().open(m.TEMPDIR, JobItemList, {}, store::Access::Exclusive);
    list.setOrder(JobItemList);
    TablesOpenedHere lines({"TVKJSDT"}, m.DATALOCATION);
    store::Table& jobLines = opened("TVKJSDT");
    store::KeepPlace place(jobLines);
    jobLines.setOrder("TVKJSDT1");
    // Job number and item type together lead the tag, so the lines wanted lie side by side and the
    // scan stops at the first other key.
    const QString key = fieldKey(jobNo, 8) + itemType;
    store::Transaction fill(list);
    if (jobLines.seek(key))
        jobLines.scan([&](const store::Row& row) {
            if (row.text("JOBNO") + row.text("ITEMTYPE") != key)
                return false;
            list.append(jobLines.scatter());
            return true;
        });
    fill.commit();
    list.top();
}

// Bases are destroyed in reverse order, so the form is gone before its table is closed.
JobItemListTable::~JobItemListTable() { store::tables().close(JobItemList); }

SELJOBITEM::SELJOBITEM(const QString& jobNo, const QString& itemType, QWidget* parent)
    : JobItemListTable(jobNo, itemType),
      ListForm("SELJOBITEM", "Select Job Item", "Select Job Item", opened(JobItemList),
               {{"ITEMNO", "Item No", 60},
                {"PRODUCTNO", "Product No.", 140},
                {"DESCRIP", "Description", 260, false,
                 [](const store::Row& row) { return withLineFeeds(withoutTrailingBlanks(row.text("DESCRIP"))); }},
                {"QTY", "Qty", 60, false, {}, Qt::AlignRight | Qt::AlignVCenter},
                {"DELIVERED", "Delivered", 70, false, {}, Qt::AlignRight | Qt::AlignVCenter},
                {"RETURNED", "Returned", 70, false, {}, Qt::AlignRight | Qt::AlignVCenter},
                {"INVOICED", "Invoiced", 70, false, {}, Qt::AlignRight | Qt::AlignVCenter}},
               parent)
{
    grid()->setObjectName("Grid1");
    grid()->gridModel()->setRowColour([](const store::Row& row) {
        // A line delivered in full, such as 5 of 5, is coloured but can still be chosen.
        return row.number("DELIVERED") >= row.number("QTY") ? m.SCOLOR : QColor(Qt::white);
    });
    makeBold(addPicker({.name = "Select",
                        .caption = "\\<Select",
                        .select =
                            [this] {
                                // On an empty list the pick still succeeds, with an empty item
                                // number.
                                chosen_ = hasRow() ? table().text("ITEMNO") : QString();
                                return true;
                            },
                        .nothingChosen = [this] { chosen_.clear(); }}));
    table().top();
    redraw();
}

}  // namespace jobs
