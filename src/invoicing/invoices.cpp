/*
 * Runs the invoice register, either over all invoices or over the copies of one job's invoices.
 * The builders at the top describe the document, its grids and its tables; InvoiceRegister passes
 * that description to DocumentRegister and adds the buttons and the row hook. Entering a row
 * stores the invoice's totals again and shows the grid of its type, while adding and editing go
 * through the header forms. INVOICELIST can also write the lines of one type to a workbook.
 */
#include "invoicing/invoices.h"

#include "attachments/attachments.h"
#include "common/colours.h"
#include "common/files.h"
#include "common/globals.h"
#include "common/gridcolumns.h"
#include "common/lookups.h"
#include "common/numbering.h"
#include "common/opentables.h"
#include "common/text.h"
#include "invoicing/invoiceforms.h"
#include "invoicing/invoiceitems.h"
#include "invoicing/invoiceprint.h"
#include "invoicing/invoicetake.h"
#include "platform/services.h"
#include "platform/spreadsheet.h"
#include "store/failure.h"
#include "store/keepplace.h"
#include "store/registry.h"

#include <QDir>
#include <QFile>

namespace invoicing {

namespace {

QList<GridColumn> headerColumns()
{
    // TOTALCOST appears twice: once as stored, and once through costInCurrency, which works the
    // figure out for each row and stores nothing.
    return {
        {"CODE", "Invoice No.", 80},
        {"JOBNO", "Job No.", 70},
        {"INVTYPE", "Type", 55, false, [](const store::Row& row) { return invoiceTypeName(row.text("INVTYPE")); }},
        {"CUSTOMER", "Customer", 70},
        {"CUSTREF", "Customer Ref", 170},
        numberColumn("NETCOST", "Net Cost", 90),
        numberColumn("VATCOST", "VAT Element", 90),
        numberColumn("TOTALCOST", "Total Cost", 90),
        {"TOTALCOST", "Cost in Currency", 120, false, &costInCurrency, Qt::AlignRight | Qt::AlignVCenter},
    };
}

QList<GridColumn> saleColumns()
{
    return {
        {"ITEMNO", "Sales Item", 80},
        {"PRODUCTNO", "Product No.", 140},
        memoColumn("DESCRIP", "Description", 310),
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
        {"PRODUCTNO", "Product No.", 120},
        memoColumn("DESCRIP", "Descrip", 180),
        numberColumn("QTY", "Quantity", 65),
        {"FIXEDPRICE", "F.Price", 50},
        {"MOBNOTES", "Mobilisation", 110},
        numberColumn("MOBCOST", "Mob Cost", 75),
        {"RENTNOTES", "Rental Notes", 110},
        numberColumn("UNITCOST", "Unit Cost", 80),
        numberColumn("TOTALCOST", "Total Cost", 85),
        {"STARTDT", "Start Date", 80},
        {"ENDDT", "End Date", 80},
    };
}

const QString Problem = QStringLiteral("Problem");

void refuse(const QString& text) { platform::tell(Problem, text, platform::Icon::Exclamation); }

}  // namespace

DocumentKind invoiceDocument()
{
    // The one description that the register and the line forms share, and that a take of a job's
    // remaining items is given. Lines of both types live in TVKINDT; the items list pairs each
    // type with the work table its grid and forms use.
    return {
        .word = "Invoice",
        .headers = "TVKINV",
        .headerTag = "TVKINV1",
        .numberLabel = "Invoice No.",
        .lines = "TVKINDT",
        .lineTag = "TVKINDT1",
        .documentField = "INVOICENO",
        .items = {{SaleItems, "TMPISDT"}, {RentalItems, "TMPIRDT"}},
        .attachmentKind = "INV",
        .layout = "INVOICE",
        .nextNumber = &GETNEXTINVOICE,
        .nextItemNumber = &GETNEXTINVOICEITEMNO,
    };
}

RegisterKind invoiceRegister(bool jobList)
{
    // Both registers share everything here but the form name and the caption. The linesChanged
    // hook stores the invoice's totals again, so they keep up with line changes the register
    // itself makes.
    RegisterKind kind{
        .document = invoiceDocument(),
        .form = jobList ? "JOBINVOICES" : "INVOICELIST",
        .caption = jobList ? "Job Invoices" : "Invoices",
        .headerColumns = headerColumns(),
        .grids = {{SaleItems, "Grid2", "Sales Items", saleColumns()},
                  {RentalItems, "Grid3", "Rental Items", rentalColumns()}},
        .first = "FirstInvoice",
        .quickFind = "QuickInvoice",
        .last = "LastInvoice",
        .longTextFields = {"DESCRIP"},
        .deleteRefusal = &packageRefusal,
        .tables = {"TVKJOBS", "TVKJSDT", "TVKCUST", "TVKCONT", "TVKCURR", "TVKRATES", "TVKPM", "TVKPROD", "TVKDESP",
                   "TVKDDT", "TVKRETN", "TVKRTDT", "TVKHOL", "TVKPJ", "TVKUSER"},
        .showAttachments = &attachments::showAttachments,
        .link = invoiceLink(),
        .linesChanged = [](const QString& number) { storeInvoiceTotals(number); },
    };
    // A filled documentList is also how InvoiceRegister's constructor tells the job's list from
    // the full one, so it must stay empty for the latter.
    if (jobList)
        kind.documentList = "TMPINV";
    return kind;
}

QString invoiceTypeName(const QString& invoiceType)
{
    return invoiceType == SaleItems ? QStringLiteral("Sales") : QStringLiteral("Rental");
}

QString costInCurrency(const store::Row& invoice)
{
    // Rounded to two places before it is shown: 99.99 at a rate of 1.25 is 124.9875, shown as
    // 124.99.
    const store::Decimal amount = (invoice.number("TOTALCOST") * invoice.number("RATE")).rounded(2);
    return GETCURRSYMBOLBYREF(invoice.text("CURRENCY")) + " " + amount.toString(2);
}

QString packageRefusal(const QString& number)
{
    // An empty answer lets the delete go on, and without a TVKHEAD table there is nothing that
    // could hold the invoice.
    if (!store::tableExists(localPath(m.DATALOCATION), "TVKHEAD"))
        return {};
    try {
        // Opened for the look-up alone: the accounts export takes it for its own use.
        store::Table headers = store::Table::open(localPath(m.DATALOCATION), "TVKHEAD");
        // The order has to be set before the seek, which looks the invoice number up in it as an
        // eight-character key.
        headers.setOrder("TVKHEAD");
        if (headers.seek(fieldKey(number, 8)))
            return QStringLiteral("Unable to delete - Sage Transactions Exist");
    } catch (const tarvik::Failure&) {
        // A table that cannot be opened or read refuses the delete, because it is then unknown
        // whether the invoice is in it.
        return QStringLiteral("Unable to delete - the Sage transactions are in use elsewhere, try again later");
    }
    return {};
}

// The base class takes over the kind by move, so the body has to ask this->kind(): the parameter
// of that name hides the method and has already been moved from.
InvoiceRegister::InvoiceRegister(RegisterKind kind, QString jobNo, QWidget* parent)
    : DocumentRegister(std::move(kind), parent), jobNo_(std::move(jobNo))
{
    // The job's list colours its copies of the invoices, which follow every change.
    const bool jobList = !this->kind().documentList.isEmpty();
    // The colour is worked out from the row's COMMENTS, by a different rule for the job's list
    // than for the full one. The flag is captured by value, as the function outlives the
    // constructor.
    grid()->gridModel()->setRowColour([jobList](const store::Row& row) {
        return jobList ? JOBINVCOLOR(row.text("COMMENTS")) : INVCOLOR(row.text("COMMENTS"));
    });
    addButton("AddInvoice", "Add Invoice", [this] { addInvoice(); });
    needsRow(addButton("EditInvoice", "Edit Invoice", [this] { editInvoice(); }));
    addDeleteButton("DeleteInvoice", "Delete Invoice");
    addRenumberButton("Renumber");
    addPrintButtons("PreviewInvoice", "PDFInvoice", "PrintInvoice", &completeInvoice);

    addItemButtons<ADDINVOICESALEITEM, EDITINVOICESALEITEM>(SaleItems);
    addItemButtons<ADDINVOICERENTITEM, EDITINVOICERENTITEM>(RentalItems);
    onRowChanged([this] { enterInvoice(); });
}

void InvoiceRegister::enterInvoice()
{
    // An empty register shows the sales grid. The test for a current invoice must come first, as
    // INVTYPE can only be read when there is one.
    const bool sales = !hasDocument() || headers().text("INVTYPE") == SaleItems;
    // Line changes store the totals as well; doing it on entry too corrects an invoice whose
    // totals no longer agree with its lines.
    if (hasDocument())
        storeInvoiceTotals(currentNumber());
    // Exactly one of the two grids shows at a time, so changing this rule for one means changing
    // it for the other.
    saleLines()->setVisible(sales);
    rentalLines()->setVisible(!sales);
}

void InvoiceRegister::addInvoice()
{
    // The form exists only inside this function, so its number is read before it goes; it is ""
    // when the user quits. An empty jobNo_ leaves the job open on the form, a filled one fixes it.
    openDocumentForm([this] {
        ADDINVOICE form(jobNo_, this);
        form.exec();
        return form.number();
    });
}

void InvoiceRegister::editInvoice()
{
    // The method is public, so it checks for a current invoice itself and does not lean on its
    // button needing a row.
    if (hasDocument())
        openHeaderForm<EDITINVOICE>();
}

INVOICELIST::INVOICELIST(QWidget* parent) : InvoiceRegister(invoiceRegister(false), QString(), parent)
{
    addAttachmentsButton();
    addButton("ExportSales", "Export Sales", [this] { exportLines(SaleItems); });
    addButton("ExportRentals", "Export Rentals", [this] { exportLines(RentalItems); });
    // The list opens on its last invoice; the redraw comes after the move so that the grid shows
    // the new place.
    table().bottom();
    redraw();
}

void INVOICELIST::exportLines(const QString& itemType)
{
    const QString name =
        itemType == SaleItems ? QStringLiteral("EXPORTSALES.XLSX") : QStringLiteral("EXPORTRENTALS.XLSX");
    const QString path = QDir(localPath(m.TEMPDIR)).filePath(name);
    // The old workbook is removed before any table is read. If it is still there afterwards, as
    // when another program holds it open, the export stops and changes nothing.
    QFile::remove(path);
    if (QFile::exists(path)) {
        refuse("Sorry you seem to have " + name + " open in Excel already");
        return;
    }
    store::Table& lines = opened("TVKINDT");
    store::Table& invoices = headers();
    // These are the register's own open tables, and the export reorders and moves both. The
    // keepers put the places back on every way out, the failed write included.
    store::KeepPlace keepLines(lines);
    store::KeepPlace keepInvoices(invoices);
    // Memo fields are left out. The order of this list sets the columns of the heading and of
    // every row, so both must go on using it.
    QStringList fields;
    for (const store::Field& field : lines.layout().fields)
        if (field.type != store::FieldType::Memo)
            fields << field.name;
    platform::SpreadsheetWriter writer(path);
    writer.addSheet();
    writer.writeHeader(0, fields + QStringList{"CUSTOMER", "DATERAISED"});
    // Both orders matter: the seek finds an invoice by its number in TVKINV1, and TVKINDT1 keeps
    // an invoice's lines together, without which the look-up below would run again and again.
    invoices.setOrder("TVKINV1");
    lines.setOrder("TVKINDT1");
    int row = 0;
    QString invoice;
    QString customer;
    QDate raised;
    // Holds row by reference, so it writes to whichever row the walk has reached. Numbers and
    // dates go in as such rather than as text, which lets the workbook calculate and sort with
    // them; an invalid date or a blank text leaves its cell empty.
    const auto write = [&writer, &row](int column, const store::Value& value) {
        switch (value.kind()) {
        case store::Value::Kind::Number:
            writer.writeNumber(row, column, value.number().toDouble());
            break;
        case store::Value::Kind::Date:
            if (value.date().isValid())
                writer.writeDate(row, column, value.date());
            break;
        case store::Value::Kind::Logical:
            writer.writeText(row, column, value.logical() ? "TRUE" : "FALSE");
            break;
        default:
            if (const QString text = withoutTrailingBlanks(value.text()); !text.isEmpty())
                writer.writeText(row, column, text);
        }
    };
    lines.forEach([&](const store::Row& line) {
        // Returning true carries the walk on to the next line. A line of the other type leaves
        // before the row is counted, so the sheet gets no gaps.
        if (line.text("ITEMTYPE") != itemType)
            return true;
        // The lines come invoice by invoice: each invoice is looked up once.
        if (line.text("INVOICENO") != invoice) {
            invoice = line.text("INVOICENO");
            // A line whose invoice is not found is still exported, with both cells empty; clearing
            // them also keeps the previous invoice's customer and date off it.
            const bool found = invoices.seek(invoice);
            customer = found ? invoices.text("CUSTOMER") : QString();
            raised = found ? invoices.date("DATERAISED") : QDate();
        }
        // Row 0 holds the headings, so the first exported line goes to row 1.
        ++row;
        for (int column = 0; column < fields.size(); ++column)
            write(column, line.value(fields.at(column)));
        // Columns count from 0, so the two invoice columns follow the line's own: with 20 fields
        // they are columns 20 and 21.
        write(int(fields.size()), customer);
        write(int(fields.size()) + 1, raised);
        return true;
    });
    // The workbook has to be closed before the shell is asked to open it, and a failure to write
    // it is reported here.
    if (!writer.close()) {
        refuse("Unable to write " + name + ": " + writer.error());
        return;
    }
    BROWSER(path);
    redraw();
}

// The job number is read while the base is being built, so TVKJOBS must already be open and on the
// right job. It is kept as a copy, and later moves in TVKJOBS do not change the job a new invoice
// is raised for.
JOBINVOICES::JOBINVOICES(QWidget* parent)
    : InvoiceRegister(invoiceRegister(true), opened("TVKJOBS").text("CODE"), parent)
{
    table().bottom();
    redraw();
}

}  // namespace invoicing
