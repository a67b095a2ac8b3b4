/*
 * Puts together the rental return register and the job's return list from one description and one
 * set of buttons. returnRegister describes the full form and jobReturnsRegister cuts it down,
 * while ReturnList holds the job that a new note is raised for, empty in the register. Both
 * constructors add their buttons first, then go to the last row and redraw. Printing passes
 * through completeReturnNote, which adds the totals and flags to the document.
 */
#include "despatch/returns.h"

#include "attachments/attachments.h"
#include "common/gridcolumns.h"
#include "common/opentables.h"
#include "despatch/returnfinder.h"
#include "despatch/returnheaders.h"
#include "despatch/returnitems.h"
#include "despatch/returnrules.h"
#include "report/report.h"
#include "store/decimal.h"

#include <QFont>
#include <QPushButton>

namespace despatch {

namespace {

QList<GridColumn> lineColumns(const QString& description)
{
    return {
        {"ITEMNO", "Rental Item", 90},
        {"PRODUCTNO", "Product No.", 150},
        memoColumn("DESCRIP", description, 320),
        numberColumn("QTY", "Quantity", 70),
        memoColumn("SERIALNOS", "Serial Nos.", 200),
    };
}

QList<GridColumn> headerColumns()
{
    return {
        {"CODE", "Code", 70},       {"CUSTOMER", "Customer", 70},  {"JOBNO", "Job/WO No.", 85},
        {"CONTACT", "Contact", 70}, {"CUSTREF", "Cust. Ref", 195}, {"DATERAISED", "Date Raised", 90},
    };
}

}  // namespace

void completeReturnNote(report::Document& document)
{
    store::Decimal returned;
    // Lines are taken by reference so that the flag lands in the document itself. A quantity that
    // cannot be parsed counts as zero: "2", "" and "1.5" make a TOTALQTY of 3.50.
    for (QVariantMap& line : document.lines) {
        line.insert("HASCOMMENTS", !line.value("COMMENTS").toString().trimmed().isEmpty());
        returned += store::Decimal::parse(line.value("QTY").toString().trimmed()).value_or(store::Decimal());
    }
    document.header.insert("TOTALQTY", returned.toString(2));
    document.header.insert("NOLINES", document.lines.isEmpty());
    document.header.insert("HASCOMMENTS", !document.header.value("COMMENTS").toString().trimmed().isEmpty());
    document.header.insert("HASVATNO", !document.header.value("TVKPJ_VATNO").toString().trimmed().isEmpty());
}

RegisterKind returnRegister()
{
    // RAISEDBY is added here and not in headerColumns, so that the job's list can go back to the
    // shorter set.
    QList<GridColumn> columns = headerColumns();
    columns.append({"RAISEDBY", "Raisedby", 70});
    return {
        .document = returnDocument(),
        .form = "RENTALRETURNS",
        .caption = "Rental Returns",
        .headerColumns = columns,
        .grids = {{RentalItems, "Grid2", "Rental Items", lineColumns("Description"), "Delete Rental Return Item No. "}},
        .first = "FirstReturn",
        .quickFind = "QuickReturn",
        .last = "LastReturn",
        .longTextFields = {"DESCRIP", "SERIALNOS"},
        .tables = {"TVKCONT", "TVKCURR", "TVKCUST", "TVKDDT", "TVKDESP", "TVKEMPL", "TVKHOL", "TVKJOBS", "TVKPJ",
                   "TVKPM", "TVKPROD", "TVKQSDT", "TVKQUOT", "TVKRATES", "TVKROLES", "TVKSUPP", "TVKUSER", "TVKASOW",
                   "TVKASST"},
        .texts = {.deleteQuestion = "Delete Return No. ", .linesExist = "Unable to delete - Rental Items Exist"},
        .showAttachments = &attachments::showAttachments,
        .link = returnLink(),
    };
}

RegisterKind jobReturnsRegister()
{
    // Starting from the full register keeps the tables, delete texts and job link the same in
    // both. A change to returnRegister therefore reaches the job's list too, unless it is replaced
    // below.
    RegisterKind kind = returnRegister();
    kind.form = "JOBRENTALRETURNS";
    kind.caption = "Job Rental Returns";
    kind.headerColumns = headerColumns();
    kind.grids.first().columns = lineColumns("Descrip");
    kind.first = kind.quickFind = kind.last = {};
    kind.showAttachments = {};
    kind.documentList = "TMPRETN";
    return kind;
}

ReturnList::ReturnList(RegisterKind kind, QString job, QWidget* parent)
    : DocumentRegister(std::move(kind), parent), job_(std::move(job))
{
}

void ReturnList::addHeaderButtons()
{
    QPushButton* add = addButton("AddReturn", "Add Return", [this] { addReturn(); });
    // The button is bold only where notes are raised for a fixed job; the register passes an empty
    // one.
    if (!job_.isEmpty()) {
        QFont bold = add->font();
        bold.setBold(true);
        add->setFont(bold);
    }
    needsRow(addButton("EditReturn", "Edit Return", [this] { editReturn(); }));
    addDeleteButton("DeleteReturn", "Delete Return");
}

void ReturnList::addLineButtons() { addItemButtons<ADDRENTALRETURNITEM, EDITRENTALRETURNITEM>(RentalItems); }

void ReturnList::addPrinting() { addPrintButtons("PreviewReturn", "PDFReturn", "PrintReturn", &completeReturnNote); }

void ReturnList::addReturn()
{
    // The form runs inside the callback, and its number is what openDocumentForm gets back, ""
    // after Quit. An empty job_ lets the user name the job.
    openDocumentForm([this] {
        CREATERENTALRETURN form(job_, this);
        form.exec();
        return form.number();
    });
}

void ReturnList::editReturn()
{
    // This method is public, so it checks for a current note itself and does nothing without one.
    if (hasDocument())
        openHeaderForm<EDITRENTALRETURN>();
}

RENTALRETURNS::RENTALRETURNS(QWidget* parent) : ReturnList(returnRegister(), {}, parent)
{
    addHeaderButtons();
    addFindButton("FindReturn", [this] {
        FINDRENTALRETURN form(this);
        form.exec();
        return form.selected();
    });
    addRenumberButton();
    addAttachmentsButton();
    addPrinting();
    addLineButtons();
    // The form opens on the last note in the table's order, drawn once all the buttons are there.
    table().bottom();
    redraw();
}

// The job register below has TVKJOBS open on its job.
JOBRENTALRETURNS::JOBRENTALRETURNS(QWidget* parent)
    : ReturnList(jobReturnsRegister(), opened("TVKJOBS").text("CODE"), parent)
{
    // The base constructor has already stored the job's CODE in job_, which addHeaderButtons
    // tests.
    addHeaderButtons();
    addPrinting();
    addRenumberButton();
    addLineButtons();
    table().bottom();
    redraw();
}

}  // namespace despatch
