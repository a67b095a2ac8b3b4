#include "quotations/quotations.h"

#include "attachments/attachments.h"
#include "common/globals.h"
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

QString multiLine(const store::Row& row, const QString& field)
{
    return withLineFeeds(withoutTrailingBlanks(row.text(field)));
}

QList<GridColumn> headerColumns()
{
    return {
        {"DEAD", "Dead", 40, true},    {"CODE", "Code", 70},
        {"CUSTOMER", "Customer", 70},  {"CONTACT", "Contact", 70},
        {"CUSTREF", "Cust. Ref", 150}, {"WELL", "Well", 110},
        {"CFIELD", "Field", 110},      {"DATERAISED", "Date Raised", 80},
        {"STATUS", "Status", 50},      {"RAISEDBY", "Raised By", 70},
    };
}

constexpr auto Right = Qt::AlignRight | Qt::AlignVCenter;

QList<GridColumn> saleColumns()
{
    return {
        {"ITEMNO", "Sales Item", 80},
        {"PRODUCTNO", "Product No.", 140},
        {"DESCRIP", "Description", 300, false, [](const store::Row& row) { return multiLine(row, "DESCRIP"); }},
        {"QTY", "Quantity", 70, false, {}, Right},
        {"FIXEDPRICE", "F.Price", 50},
        {"UNITCOST", "Unit Cost", 90, false, {}, Right},
        {"TOTALCOST", "Total Cost", 90, false, {}, Right},
    };
}

QList<GridColumn> rentalColumns()
{
    return {
        {"ITEMNO", "Rental Item", 80},
        {"PRODUCTNO", "Product No.", 140},
        {"DESCRIP", "Descrip", 220, false, [](const store::Row& row) { return multiLine(row, "DESCRIP"); }},
        {"QTY", "Quantity", 70, false, {}, Right},
        {"FIXEDPRICE", "", 30},
        {"MOBNOTES", "Mobilisation", 140, false, [](const store::Row& row) { return multiLine(row, "MOBNOTES"); }},
        {"MOBCOST", "Mob Cost", 80, false, {}, Right},
        {"RENTNOTES", "Rental", 140},
        {"UNITCOST", "Unit Cost", 90, false, {}, Right},
        {"TOTALCOST", "Total Cost", 90, false, {}, Right},
    };
}

// An item form over its grid: each line it saves shows there at once, without a refill.
template <class ItemForm>
void openItemForm(QWidget* parent, LineGrid* lines)
{
    ItemForm form(parent);
    form.whenChanged([lines] { lines->reread(); });
    form.exec();
}

}  // namespace

const QList<QuoteStatus>& quoteStatuses()
{
    static const QList<QuoteStatus> statuses = {
        {"PRIC", "Pricing"}, {"SUBM", "Submitted"}, {"WON ", "Won"}, {"LOST", "Lost"}, {"CANC", "Cancelled"}};
    return statuses;
}

DocumentKind quotationKind()
{
    return {
        .form = "QUOTATIONS",
        .caption = "Quotations",
        .word = "Quotation",
        .headers = "TVKQUOT",
        .headerTag = "TVKQUOT1",
        .lines = "TVKQSDT",
        .lineTag = "TVKQSDT1",
        .documentField = "QUOTENO",
        .saleWork = "TMPQSDT",
        .rentalWork = "TMPQRDT",
        .workTables = {"TMPQUOT"},
        .attachmentKind = "QUO",
        .quickFind = "QuickQuote",
        .first = "FirstQuote",
        .last = "LastQuote",
        .headerColumns = headerColumns(),
        .saleColumns = saleColumns(),
        .rentalColumns = rentalColumns(),
        .longTextFields = {"DESCRIP", "MOBNOTES"},
        .dependents = {{"TVKJOBS", "TVKJOBS3", "Jobs"}},
        .tables = {"TVKCUST", "TVKCONT", "TVKCURR", "TVKRATES", "TVKPROD", "TVKUSER", "TVKEMPL", "TVKROLES", "TVKSUPP",
                   "TVKHOL", "TVKPJ", "TVKPM"},
        .showAttachments = &attachments::showAttachments,
    };
}

QUOTATIONS::QUOTATIONS(QWidget* parent) : DocumentRegister(quotationKind(), parent)
{
    store::tables().get("TMPQUOT").setOrder("TMPQUOT");
    for (const QString& work : {QStringLiteral("TMPQSDT"), QStringLiteral("TMPQRDT")})
        store::tables().get(work).setOrder(work);
    grid()->gridModel()->setRowColour(
        [](const store::Row& row) { return row.logical("DEAD") ? DeadGrey : QColor(Qt::white); });

    addButton("AddQuote", "Add Quote", [this] { addQuote(); });
    needsRow(addButton("EditQuote", "Edit Quote", [this] { editQuote(); }));
    addDeleteButton("DeleteQuote", "Delete Quote");
    addRenumberButton();
    addButton("FindQuote", "Find...", [this] { findQuote(); });
    jobs_ = addButton("QuotationJobs", "Jobs", [this] { quotationJobs(); });
    needsRow(jobs_);
    addAttachmentsButton();
    approve_ = addButton("ApproveQuote", "Approve", [this] { approveQuote(); });
    addPrintButtons("PreviewQuote", "PDFQuote", "PrintQuote",
                    [this](const QString& PRINTOUTPUT) { printQuotation(PRINTOUTPUT, this); });

    needsRow(saleLines()->addButton(
        "AddSale", "Add Sale Item", [this] { addSaleItem(); }, LinesAfter::Reread));
    saleLines()->needsRow(saleLines()->addButton(
        "EditSale", "Edit Sale Item", [this] { openItemForm<EDITQUOTESALEITEM>(this, saleLines()); },
        LinesAfter::Reread));
    addItemButtons(SaleItems, "DeleteSale", "Delete Sale Item", "btnUPSales", "btnDownSales");
    needsRow(rentalLines()->addButton(
        "AddRental", "Add Rental Item", [this] { openItemForm<ADDQUOTERENTITEM>(this, rentalLines()); },
        LinesAfter::Reread));
    rentalLines()->needsRow(rentalLines()->addButton(
        "EditRental", "Edit Rental Item", [this] { openItemForm<EDITQUOTERENTITEM>(this, rentalLines()); },
        LinesAfter::Reread));
    addItemButtons(RentalItems, "DeleteRental", "Delete Rental Item", "btnUpRental", "btnDnRental");

    onRowChanged([this] { followQuotation(); });
    quickFindBox()->clear();
    table().bottom();
    redraw();
}

void QUOTATIONS::followQuotation()
{
    bool raised = false;
    if (hasDocument()) {
        store::Table& jobs = store::tables().get("TVKJOBS");
        store::KeepPlace place(jobs);
        jobs.setOrder("TVKJOBS3");
        raised = jobs.seek(currentNumber());
    }
    jobs_->setText(raised ? "*Jobs..." : "Jobs...");
    QFont font = jobs_->font();
    font.setBold(raised);
    jobs_->setFont(font);
    const QString approved = withoutTrailingBlanks(table().text("APPROVED"));
    approve_->setText(approved.isEmpty() ? "Not App'd" : "App'd By :" + approved);
    approve_->setEnabled(hasDocument() && (m.SIGNATORY || (m.SUPERUSER && !approved.isEmpty())));
}

void QUOTATIONS::approveQuote()
{
    if (!hasDocument())
        return;
    approveQuotation(this);
    redraw();
}

void QUOTATIONS::addSaleItem()
{
    if (!hasDocument())
        return;
    openItemForm<ADDQUOTESALEITEM>(this, saleLines());
    saleLines()->grid()->setFocus();
}

void QUOTATIONS::addQuote()
{
    if (platform::askYesNo("Copy Existing", "Do you want to copy an existing Quotation", platform::Icon::Exclamation)) {
        openDocumentForm([this] {
            COPYQUOTE form(this);
            form.exec();
            return form.number();
        });
        return;
    }
    QString saved;
    openDocumentForm([this, &saved] {
        ADDQUOTE form(this);
        form.exec();
        saved = form.number();
        return saved;
    });
    // Straight on to the new quotation's first sale item.
    if (!saved.isEmpty() && hasDocument() && currentNumber() == saved)
        addSaleItem();
}

void QUOTATIONS::editQuote()
{
    openDocumentForm([this] {
        EDITQUOTE form(this);
        form.exec();
        return form.number();
    });
}

void QUOTATIONS::findQuote()
{
    openDocumentForm([this] {
        FINDQUOTE form(this);
        form.exec();
        return form.selected();
    });
}

void QUOTATIONS::quotationJobs()
{
    if (!hasDocument())
        return;
    // A jobs list below this one keeps its own: this list is built afresh only when none is open.
    if (!store::tables().find("TMPJOBS")) {
        datasets::makeWorkTables({{"TMPJOBS", "TVKJOBS", {"CODE"}}});
        store::Table& list = store::tables().open(m.TEMPDIR, "TMPJOBS", {}, store::Access::Exclusive);
        store::Table& jobs = store::tables().get("TVKJOBS");
        {
            store::KeepPlace place(jobs);
            jobs.setOrder("TVKJOBS3");
            const QString number = currentNumber();
            if (jobs.seek(number))
                jobs.scan([&](const store::Row& row) {
                    if (row.text("QUOTENO") != number)
                        return false;
                    list.append(jobs.scatter());
                    return true;
                });
        }
        store::tables().close("TMPJOBS");
    }
    openDocumentForm([this] {
        QUOTATIONJOBS(this).exec();
        return QString();
    });
}

}  // namespace quotations
