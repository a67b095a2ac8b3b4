/*
 * Describes the job register and runs its window: the columns, the job's tables, the buttons and
 * the despatch pictures. jobDocument() goes into jobRegister(), and the base register is
 * constructed from that; the JOBLIST constructor then adds the buttons, hooks up followJob() and
 * goes to the last job. A document button leads to openDocuments(), which fills the kind's work
 * tables, runs its list and goes back to the job. documents_ is kept in the order of
 * jobDocumentKinds(), and followJob() depends on that.
 */
#include "jobs/jobs.h"

#include "attachments/attachments.h"
#include "common/colours.h"
#include "common/globals.h"
#include "common/gridcolumns.h"
#include "common/numbering.h"
#include "common/opentables.h"
#include "common/text.h"
#include "jobs/copyquote.h"
#include "jobs/findjob.h"
#include "jobs/jobforms.h"
#include "jobs/jobitems.h"
#include "jobs/workorder.h"
#include "platform/services.h"
#include "store/keepplace.h"
#include "store/registry.h"
#include "store/transaction.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPushButton>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QToolButton>

namespace jobs {

namespace {

// Side of the square picture in pixels; the parcel's box is worked out from it.
constexpr int pictureSize = 20;

// CODE is used twice, as the job number and as the source of the despatch cell, which asks for the
// picture of the job without an item number. The despatch cell must stay last, because JOBLIST
// sets the picture delegate on the last column.
QList<GridColumn> headerColumns()
{
    return {
        {"CODE", "Code", 70},
        {"CUSTOMER", "Customer", 70},
        {"CONTACT", "Contact", 70},
        {"CUSTREF", "Cust. Ref", 150},
        {"WELL", "Well", 110},
        {"CFIELD", "Field", 110},
        {"DATERAISED", "Date Raised", 90},
        {"STATUS", "Status", 50},
        {"CODE", "Despatch", 70, false,
         [](const store::Row& row) { return JOBDESPIMAGE(row.text("CODE"), QString()); }},
    };
}

// The despatch cell must stay first, because JOBLIST sets the picture delegate on column 0 of this
// grid. It is given the item number as well, so its picture is the line's and not the whole job's.
QList<GridColumn> saleColumns()
{
    return {
        {"JOBNO", "Desp", 40, false,
         [](const store::Row& row) { return JOBDESPIMAGE(row.text("JOBNO"), row.text("ITEMNO")); }},
        {"ITEMNO", "Sales Item", 80},
        {"PRODUCTNO", "Product No.", 130},
        memoColumn("DESCRIP", "Description", 260),
        numberColumn("QTY", "Quantity", 65),
        {"FIXEDPRICE", "F.Price", 50},
        numberColumn("UNITCOST", "Unit Cost", 85),
        numberColumn("TOTALCOST", "Total Cost", 85),
        {"DATEREQD", "Date Required", 105},
        numberColumn("DELIVERED", "Despatched", 85),
        numberColumn("INVOICED", "Invoiced", 70),
    };
}

// Unlike the sale lines these have no despatch picture, so no delegate is set on their grid, and
// they show what was returned in place of what was invoiced.
QList<GridColumn> rentalColumns()
{
    return {
        {"ITEMNO", "Rental Item", 85},
        {"PRODUCTNO", "Product No.", 130},
        memoColumn("DESCRIP", "Description", 190),
        numberColumn("QTY", "Quantity", 65),
        {"FIXEDPRICE", "F.Price", 50},
        memoColumn("MOBNOTES", "Mobilisation", 120),
        numberColumn("MOBCOST", "Mob Cost", 75),
        {"RENTNOTES", "Rental", 120},
        numberColumn("UNITCOST", "Unit Cost", 85),
        numberColumn("TOTALCOST", "Total Cost", 85),
        {"DATEREQD", "Date Required", 105},
        numberColumn("DELIVERED", "Despatched", 85),
        numberColumn("RETURNED", "Returned", 70),
    };
}

// A despatch cell holds the name of the control it shows; it draws that picture, never the name.
class DespatchCell : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        // The option is copied because it comes in const. Its text is taken out before the style
        // draws the cell, which leaves the background and selection as in other cells but no name
        // under the picture.
        QStyleOptionViewItem plain = option;
        initStyleOption(&plain, index);
        const QString control = plain.text;
        plain.text.clear();
        plain.widget->style()->drawControl(QStyle::CE_ItemViewItem, &plain, painter, plain.widget);
        const QPixmap picture = despatchPicture(control);
        // A name without a picture leaves the cell blank.
        if (!picture.isNull())
            painter->drawPixmap(QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter, picture.size(), option.rect),
                                picture);
    }
};

}  // namespace

QPixmap despatchPicture(const QString& control)
{
    if (control != "IMAGE1" && control != "IMAGE2")
        return {};
    // A brown parcel with its string; the part parcel is the same parcel half filled.
    QPixmap picture(pictureSize, pictureSize);
    // A new pixmap's contents are undefined, so it is cleared before anything is drawn; the cell's
    // background then shows around the parcel.
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    // Runs from 2.5 to 17.5 across and from 5.5 to 16.5 down. The halves centre the one-pixel
    // outline on whole pixels, which keeps it sharp under antialiasing.
    const QRectF box(2.5, 5.5, pictureSize - 5, pictureSize - 9);
    const QColor brown(176, 122, 62);
    painter.setPen(QPen(QColor(96, 60, 20), 1));
    if (control == "IMAGE2") {
        painter.setBrush(brown);
        painter.drawRect(box);
    } else {
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(box);
        // The lower half, from 11 down to 16.5, is filled after the outline is drawn, so it is
        // drawn in by half a pixel on the left and right to leave the side lines visible.
        painter.fillRect(QRectF(box.left() + 0.5, box.center().y(), box.width() - 1, box.height() / 2), brown);
    }
    // The string comes last, or the brown would cover it.
    painter.drawLine(QPointF(box.center().x(), box.top()), QPointF(box.center().x(), box.bottom()));
    painter.drawLine(QPointF(box.left(), box.center().y()), QPointF(box.right(), box.center().y()));
    return picture;
}

// The work order also finds its status name here, so a code added to the list is printed by its
// name there too.
const QList<CodeAndName>& jobStatuses()
{
    static const QList<CodeAndName> statuses = {{"INIT", "Initiated"}, {"DELI", "Delivered"}, {"CANC", "Cancelled"}};
    return statuses;
}

// Both item types are stored in TVKJSDT and told apart by their type, but each has a work table of
// its own, which its grid shows.
DocumentKind jobDocument()
{
    return {
        .word = "Job/Work Order",
        .headers = "TVKJOBS",
        .headerTag = "TVKJOBS1",
        .numberLabel = "Job No.",
        .lines = "TVKJSDT",
        .lineTag = "TVKJSDT1",
        .documentField = "JOBNO",
        .items = {{SaleItems, "TMPJSDT"}, {RentalItems, "TMPJRDT"}},
        .results = "TMPJOBS",
        .attachmentKind = "JOB",
        .layout = "WORKORDER",
        .nextNumber = &GETNEXTJOB,
        .nextItemNumber = &GETNEXTJOBITEMNO,
    };
}

// The dependents name the same header tables and tags as jobDocumentKinds(), so a new kind of job
// document has to be entered in both places. The tables listed include those that
// jobLineDeleteRefusal() searches, TVKDDT, TVKRTDT, TVKINDT and TVKODT, since it expects to find
// them open.
RegisterKind jobRegister()
{
    return {
        .document = jobDocument(),
        .form = "JOBLIST",
        .caption = "Jobs / Work Orders",
        .headerColumns = headerColumns(),
        .grids = {{SaleItems, "Grid2", "Sales Items", saleColumns()},
                  {RentalItems, "Grid3", "Rental Items", rentalColumns()}},
        .first = "FirstJob",
        .quickFind = "QuickJob",
        .last = "LastJob",
        .longTextFields = {"DESCRIP", "MOBNOTES"},
        .dependents = {{"TVKORDR", "TVKORDR3", "Purchase Orders"},
                       {"TVKDESP", "TVKDESP3", "Despatch Notes"},
                       {"TVKRETN", "TVKRETN2", "Rental Return Notes"},
                       {"TVKINV", "TVKINV3", "Invoices"}},
        .tables = {"TVKCONT", "TVKCURR", "TVKCUST",  "TVKEMPL",  "TVKHOL",  "TVKPJ",   "TVKPM",  "TVKPROD",
                   "TVKQSDT", "TVKQUOT", "TVKRATES", "TVKROLES", "TVKSUPP", "TVKUSER", "TVKDDT", "TVKASOW",
                   "TVKASST", "TVKODT",  "TVKRCDT",  "TVKRCPT",  "TVKRTDT", "TVKINDT"},
        .showAttachments = &attachments::showAttachments,
        .itemDeleteRefusal = &jobLineDeleteRefusal,
        .renumberRefusal = &renumberRefusal,
    };
}

JOBLIST::JOBLIST(QWidget* parent) : DocumentRegister(jobRegister(), parent)
{
    grid()->gridModel()->setRowColour([](const store::Row& row) { return JOBCOLOR(row.text("CODE")); });
    // A view does not take ownership of a delegate, so the grid is made its parent and deletes it.
    // The column is counted from headerColumns(): nine columns put the picture in column 8.
    grid()->setItemDelegateForColumn(headerColumns().size() - 1, new DespatchCell(grid()));
    saleLines()->grid()->setItemDelegateForColumn(0, new DespatchCell(saleLines()->grid()));

    addButton("AddJob", "Add Job/Work Order", [this] {
        addDocument<COPYQUOTETOJOB, ADDJOB, ADDJOBSALEITEM>("Do you want to copy an existing Quotation");
    });
    needsRow(addButton("EditJob", "Edit Job/Work Order", [this] { openHeaderForm<EDITJOB>(); }));
    addDeleteButton("DeleteJob", "Delete Job/Work Order");
    addFindButton("FindJob", [this] {
        FINDJOB form(this);
        form.exec();
        return form.selected();
    });
    addRenumberButton("Renumber");
    // The job's documents on a row of their own: one bar of every button is wider than the screen.
    for (const JobDocumentKind& kind : jobDocumentKinds())
        documents_ << addButtonOnSecondRow(kind.button, kind.caption, [this, &kind] { openDocuments(kind); });
    addAttachmentsButton();
    addPrintButtons("PreviewJob", "PDFJob", "PrintJob", &addWorkOrderDetails);

    addItemButtons<ADDJOBSALEITEM, EDITJOBSALEITEM>(SaleItems);
    addItemButtons<ADDJOBRENTITEM, EDITJOBRENTITEM>(RentalItems);

    // Hooked up once the document buttons exist, since followJob() goes through them, and before
    // the move to the last job below.
    onRowChanged([this] { followJob(); });
    table().bottom();
    redraw();
}

// Gives nullptr when no document button has the name, so a caller has to test for it.
QPushButton* JOBLIST::documentButton(const QString& name) const
{
    for (QPushButton* button : documents_)
        if (button->objectName() == name)
            return button;
    return nullptr;
}

void JOBLIST::followJob()
{
    const QString number = currentNumber();
    for (int i = 0; i < documents_.size(); ++i) {
        // Button i belongs to kind i, as the constructor added them in this order.
        const JobDocumentKind& kind = jobDocumentKinds().at(i);
        // Without a current job no index is searched, and each button falls back to its plain
        // caption. With one that has invoices, the last button reads "*Invoices" in bold.
        const bool present = hasDocument() && hasJobDocument(kind, number);
        QPushButton* button = documents_.at(i);
        button->setText(present ? "*" + kind.caption : kind.caption);
        QFont font = button->font();
        font.setBold(present);
        button->setFont(font);
        // Until a kind's list is handed in, its button only shows whether the job has one.
        button->setEnabled(hasDocument() && bool(jobDocumentLists().*kind.list));
    }
}

void JOBLIST::openDocuments(const JobDocumentKind& kind)
{
    const std::function<void()>& list = jobDocumentLists().*kind.list;
    // Nothing is built when there is no job or no list to show it, so the work tables stay as they
    // were.
    if (!hasDocument() || !list)
        return;
    prepareJobDocuments(kind, currentNumber());
    // The list may move the register's table or change its length, so the record number is noted
    // first. Afterwards it is used only if it still lies between 1 and the record count.
    const std::int64_t place = table().recno();
    list();
    if (place >= 1 && place <= table().recordCount())
        table().go(place);
    // The list may have added or removed documents, so the register is drawn again even when the
    // old place is gone.
    redraw();
}

}  // namespace jobs
