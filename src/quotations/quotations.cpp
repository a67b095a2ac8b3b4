/*
 * Describes the quotation as a kind of document and builds its register window.
 * quotationDocument() gives the tables, index tags and numbering, and quotationRegister() wraps it
 * with columns, grids and captions. The QUOTATIONS constructor hands that to DocumentRegister and
 * adds the buttons. From then on followQuotation() keeps the Jobs and Approve buttons in step with
 * the current row, while approveQuote() and quotationJobs() act on it.
 */
#include "quotations/quotations.h"

#include "attachments/attachments.h"
#include "common/documentapproval.h"
#include "common/globals.h"
#include "common/gridcolumns.h"
#include "common/numbering.h"
#include "common/text.h"
#include "datasets/worktables.h"
#include "platform/services.h"
#include "quotations/findquote.h"
#include "quotations/quoteforms.h"
#include "quotations/quoteitems.h"
#include "quotations/quoteprint.h"
#include "quotations/selquotation.h"
#include "store/keepplace.h"
#include "store/registry.h"

#include <QPushButton>

namespace quotations {

namespace {

const QColor DeadGrey(128, 128, 128);

QList<GridColumn> headerColumns()
{
    return {
        {"DEAD", "Dead", 40, true},    {"CODE", "Code", 70},
        {"CUSTOMER", "Customer", 70},  {"CONTACT", "Contact", 70},
        {"CUSTREF", "Cust. Ref", 150}, {"WELL", "Well", 110},
        {"CFIELD", "Field", 110},      {"DATERAISED", "Date Raised", 90},
        {"STATUS", "Status", 50},      {"RAISEDBY", "Raised By", 80},
    };
}

QList<GridColumn> saleColumns()
{
    return {
        {"ITEMNO", "Sales Item", 80},
        {"PRODUCTNO", "Product No.", 140},
        memoColumn("DESCRIP", "Description", 300),
        numberColumn("QTY", "Quantity", 70),
        {"FIXEDPRICE", "F.Price", 50},
        numberColumn("UNITCOST", "Unit Cost", 90),
        numberColumn("TOTALCOST", "Total Cost", 90),
    };
}

QList<GridColumn> rentalColumns()
{
    return {
        {"ITEMNO", "Rental Item", 85},
        {"PRODUCTNO", "Product No.", 140},
        memoColumn("DESCRIP", "Descrip", 220),
        numberColumn("QTY", "Quantity", 70),
        {"FIXEDPRICE", "", 30},
        memoColumn("MOBNOTES", "Mobilisation", 140),
        numberColumn("MOBCOST", "Mob Cost", 80),
        {"RENTNOTES", "Rental", 140},
        numberColumn("UNITCOST", "Unit Cost", 90),
        numberColumn("TOTALCOST", "Total Cost", 90),
    };
}

}  // namespace

const QList<CodeAndName>& quoteStatuses()
{
    // The codes are all four characters wide, so Won carries a trailing blank. An exact compare
    // with "WON" would fail.
    static const QList<CodeAndName> statuses = {
        {"PRIC", "Pricing"}, {"SUBM", "Submitted"}, {"WON ", "Won"}, {"LOST", "Lost"}, {"CANC", "Cancelled"}};
    return statuses;
}

DocumentKind quotationDocument()
{
    // Sale and rental items share the one line table TVKQSDT; `items` gives each type a list of
    // its own, TMPQSDT and TMPQRDT.
    return {
        .word = "Quotation",
        .headers = "TVKQUOT",
        .headerTag = "TVKQUOT1",
        .numberLabel = "Quote No.",
        .lines = "TVKQSDT",
        .lineTag = "TVKQSDT1",
        .documentField = "QUOTENO",
        .items = {{SaleItems, "TMPQSDT"}, {RentalItems, "TMPQRDT"}},
        .results = "TMPQUOT",
        .attachmentKind = "QUO",
        .layout = "QUOTATION",
        .printsRaiser = true,
        .printsApprover = true,
        .nextNumber = &GETNEXTQUOTE,
        .nextItemNumber = &GETNEXTQUOTEITEMNO,
    };
}

RegisterKind quotationRegister()
{
    return {
        .document = quotationDocument(),
        .form = "QUOTATIONS",
        .caption = "Quotations",
        .headerColumns = headerColumns(),
        .grids = {{SaleItems, "Grid2", "Sales Items", saleColumns()},
                  {RentalItems, "Grid3", "Rental Items", rentalColumns()}},
        .first = "FirstQuote",
        .quickFind = "QuickQuote",
        .last = "LastQuote",
        .longTextFields = {"DESCRIP", "MOBNOTES"},
        .dependents = {{"TVKJOBS", "TVKJOBS3", "Jobs"}},
        .tables = {"TVKCUST", "TVKCONT", "TVKCURR", "TVKRATES", "TVKPROD", "TVKUSER", "TVKEMPL", "TVKROLES", "TVKSUPP",
                   "TVKHOL", "TVKPJ", "TVKPM"},
        .showAttachments = &attachments::showAttachments,
    };
}

QUOTATIONS::QUOTATIONS(QWidget* parent) : DocumentRegister(quotationRegister(), parent)
{
    grid()->gridModel()->setRowColour(
        [](const store::Row& row) { return row.logical("DEAD") ? DeadGrey : QColor(Qt::white); });

    addButton("AddQuote", "Add Quote", [this] {
        addDocument<COPYQUOTE, ADDQUOTE, ADDQUOTESALEITEM>("Do you want to copy an existing Quotation");
    });
    needsRow(addButton("EditQuote", "Edit Quote", [this] { openHeaderForm<EDITQUOTE>(); }));
    addDeleteButton("DeleteQuote", "Delete Quote");
    addRenumberButton();
    addFindButton("FindQuote", [this] {
        // The result of exec() is not looked at: what the finder reports through selected() is
        // what the register gets.
        FINDQUOTE form(this);
        form.exec();
        return form.selected();
    });
    // Kept in a member because followQuotation() rewrites its caption and font for each quotation.
    jobs_ = addButton("QuotationJobs", "Jobs", [this] { quotationJobs(); });
    needsRow(jobs_);
    addAttachmentsButton();
    approve_ = addButton("ApproveQuote", "Approve", [this] { approveQuote(); });
    addPrintButtons("PreviewQuote", "PDFQuote", "PrintQuote", &completeQuotation);

    addItemButtons<ADDQUOTESALEITEM, EDITQUOTESALEITEM>(SaleItems);
    addItemMoveButtons(SaleItems, "btnUPSales", "btnDownSales");
    addItemButtons<ADDQUOTERENTITEM, EDITQUOTERENTITEM>(RentalItems);
    addItemMoveButtons(RentalItems, "btnUpRental", "btnDnRental");

    // Connected after jobs_ and approve_ are set, because followQuotation() uses both without
    // testing them. The register then opens on the last quotation.
    onRowChanged([this] { followQuotation(); });
    table().bottom();
    redraw();
}

void QUOTATIONS::followQuotation()
{
    // Stays false when the register has no quotation, so the button then shows the plain caption.
    bool raised = false;
    if (hasDocument()) {
        // This is the registry's shared jobs table, so its place and order are put back after the
        // lookup. One hit on the quotation number is enough; the jobs are not counted.
        store::Table& jobs = opened("TVKJOBS");
        store::KeepPlace place(jobs);
        jobs.setOrder("TVKJOBS3");
        raised = jobs.seek(currentNumber());
    }
    jobs_->setText(raised ? "*Jobs..." : "Jobs...");
    QFont font = jobs_->font();
    font.setBold(raised);
    jobs_->setFont(font);
    const QString approved = table().text("APPROVED");
    approve_->setText(approvalCaption(approved));
    // Approving needs both a current quotation and a user whom mayApprove() lets act on the
    // present approval state.
    approve_->setEnabled(hasDocument() && mayApprove(approved));
}

void QUOTATIONS::approveQuote()
{
    if (!hasDocument())
        return;
    approveQuotation(this);
    // The approval may have changed the row, so the register is drawn again.
    redraw();
}

void QUOTATIONS::quotationJobs()
{
    if (!hasDocument())
        return;
    // A jobs list below this one keeps its own: this list is built afresh only when none is open.
    if (!store::tables().find("TMPJOBS")) {
        datasets::makeWorkTables({{"TMPJOBS", "TVKJOBS", {"CODE"}}});
        // The list was just built and is opened exclusively for filling; the jobs are copied into
        // it from TVKJOBS below.
        store::Table& list = store::tables().open(m.TEMPDIR, "TMPJOBS", {}, store::Access::Exclusive);
        store::Table& jobs = opened("TVKJOBS");
        {
            store::KeepPlace place(jobs);
            // In this order the jobs of one quotation stand together: the seek finds the first,
            // and the scan ends at the first row with another number. With no job the seek fails
            // and the list stays empty.
            jobs.setOrder("TVKJOBS3");
            const QString number = currentNumber();
            if (jobs.seek(number))
                jobs.scan([&](const store::Row& row) {
                    if (row.text(document().documentField) != number)
                        return false;
                    // Copies the record the scan stands on, as `row` and `jobs` are at the same
                    // place.
                    list.append(jobs.scatter());
                    return true;
                });
        }
        // Must be closed before the form opens. The test above takes an open TMPJOBS as a list in
        // use, so one left open here would keep the next quotation's jobs from being gathered.
        store::tables().close("TMPJOBS");
    }
    openDocumentForm([this] {
        QUOTATIONJOBS(this).exec();
        return QString();
    });
}

}  // namespace quotations
