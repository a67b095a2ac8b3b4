/*
 * Sets up two registers of despatch notes, the full one and the one for a single job, on top of
 * DocumentRegister. A RegisterKind describes the tables, columns and names of each, and the
 * constructors then add the buttons. The job's kind is the full one with some parts replaced, and
 * helper functions add the buttons both share, so a change to either shared part shows in both
 * forms. Finding, pro formas and attachments are offered in the full register only.
 */
#include "despatch/despatches.h"

#include "attachments/attachments.h"
#include "common/gridcolumns.h"
#include "common/opentables.h"
#include "despatch/despatchfinder.h"
#include "despatch/despatchforms.h"
#include "despatch/despatchitems.h"
#include "despatch/despatchkind.h"
#include "despatch/despatchprint.h"
#include "despatch/proforma.h"

#include <QPushButton>

namespace despatch {

namespace {

// A wider item number takes its room from the description, so each grid keeps its width.
QList<GridColumn> lineColumns(const QString& itemCaption, int itemWidth, const QString& descriptionCaption)
{
    // An item width of 80 leaves 320 for the description and one of 85 leaves 315; both grids come
    // to 810.
    return {
        {"ITEMNO", itemCaption, itemWidth},
        {"PRODUCTNO", "Product No.", 160},
        memoColumn("DESCRIP", descriptionCaption, 400 - itemWidth),
        numberColumn("QTY", "Quantity", 70),
        memoColumn("SERIALNOS", "Serial Nos.", 180),
    };
}

// Sale and rental lines have forms of their own, and the grid constant given with each pair of
// buttons ties them to the right lines.
void addLineButtons(DocumentRegister& list)
{
    list.addItemFormButtons<ADDDESPATCHSALEITEM, EDITDESPATCHSALEITEM>(SaleItems, "AddSale", "Add Sale Item",
                                                                       "EditSale", "Edit Sale Item");
    list.addItemDeleteButton(SaleItems, "DeleteSale", "Delete Sale Item");
    list.addItemFormButtons<ADDDESPATCHRENTITEM, EDITDESPATCHRENTITEM>(RentalItems, "AddRental", "Add Rental Item",
                                                                       "EditRental", "Edit Rental Item");
    list.addItemDeleteButton(RentalItems, "DeleteRental", "Delete Rental Item");
}

// The lambda holds `list` by reference, so the form must live as long as its button; both callers
// pass themselves.
void addEditAndDelete(DocumentRegister& list)
{
    list.needsRow(list.addButton("EditDespatch", "Edit Despatch", [&list] { list.openHeaderForm<EDITDESPATCH>(); }));
    list.addDeleteButton("DeleteDespatch", "Delete Despatch");
}

void addPrinting(DocumentRegister& list)
{
    list.addPrintButtons("PreviewDespatch", "PDFDespatch", "PrintDespatch", &completeDespatchNote);
}

}  // namespace

// The designated initializers have to follow the order in which RegisterKind declares its members,
// so a new entry cannot go just anywhere.
RegisterKind despatchRegister()
{
    return {
        .document = despatchDocument(),
        .form = "DESPATCHES",
        .caption = "Despatches",
        .headerColumns = {{"CODE", "Code", 70},
                          {"CUSTOMER", "Customer", 70},
                          {"JOBNO", "Job/WO No.", 85},
                          {"CONTACT", "Contact", 70},
                          {"CUSTREF", "Cust. Ref", 150},
                          {"WELL", "Well", 110},
                          {"CFIELD", "Field", 110},
                          {"DATERAISED", "Date Raised", 90}},
        .grids = {{SaleItems, "Grid2", "Sales Items", lineColumns("Sales Item", 80, "Description")},
                  {RentalItems, "Grid3", "Rental Items", lineColumns("Rental Item", 85, "Descrip")}},
        .first = "FirstDespatch",
        .quickFind = "QuickDespatch",
        .last = "LastDespatch",
        .longTextFields = {"DESCRIP", "SERIALNOS"},
        .tables = {"TVKCONT", "TVKCURR", "TVKCUST", "TVKEMPL", "TVKHOL", "TVKJOBS", "TVKPJ", "TVKPM", "TVKPROD",
                   "TVKQSDT", "TVKQUOT", "TVKRATES", "TVKROLES", "TVKSUPP", "TVKUSER", "TVKASOW", "TVKASST"},
        .texts = {.deleteQuestion = "Delete Despatch No. "},
        .showAttachments = &attachments::showAttachments,
        .link = despatchLink(),
    };
}

// Whatever is not replaced here, such as the two item grids, the tables and the link, follows
// despatchRegister().
RegisterKind jobDespatchesRegister()
{
    RegisterKind kind = despatchRegister();
    kind.form = "JOBDESPATCHES";
    kind.caption = "Job / Work Order Despatches";
    kind.headerColumns = {{"CODE", "Desp. No.", 80},
                          {"CUSTOMER", "Customer", 80},
                          {"RAISEDBY", "Raised By", 80},
                          {"DATERAISED", "Date Raised", 90}};
    kind.first = kind.quickFind = kind.last = {};
    // TMPDESP is the work table with the structure of TVKDESP, so the list comes from there.
    kind.documentList = "TMPDESP";
    return kind;
}

DESPATCHES::DESPATCHES(QWidget* parent) : DocumentRegister(despatchRegister(), parent)
{
    addButton("AddDespatch", "Add Despatch", [this] { openHeaderForm<CREATEDESPATCH>(); });
    addEditAndDelete(*this);
    addFindButton("FindDespatch", [this] {
        FINDDESPATCH form(this);
        form.exec();
        return form.selected();
    });
    addRenumberButton();
    proforma_ = addButton("Proforma", "Pro Forma", [this] { proforma(); });
    needsRow(proforma_);
    addAttachmentsButton();
    addPrinting(*this);
    addLineButtons(*this);

    // followNote() changes proforma_, so the button must exist before the callback is registered.
    onRowChanged([this] { followNote(); });
    table().bottom();
    redraw();
}

// Marks the button with a star and bold type when the current despatch has PROFORMA set.
// hasDocument() is asked first, so the field is not read without a despatch, and the plain look is
// put back in that case.
void DESPATCHES::followNote()
{
    const bool priced = hasDocument() && table().logical("PROFORMA");
    proforma_->setText(priced ? "*Pro Forma" : "Pro Forma");
    QFont font = proforma_->font();
    font.setBold(priced);
    proforma_->setFont(font);
}

void DESPATCHES::proforma()
{
    if (!hasDocument())
        return;
    // No despatch is created here, so an empty number is answered, unlike in
    // JOBDESPATCHES::addDespatch().
    openDocumentForm([this] {
        openProforma(this);
        return QString();
    });
}

// The job number is taken once from the row TVKJOBS stands on while the form is being built, so
// despatches added later still go to that job if the table moves.
JOBDESPATCHES::JOBDESPATCHES(QWidget* parent)
    : DocumentRegister(jobDespatchesRegister(), parent), jobNo_(opened("TVKJOBS").text("CODE"))
{
    QPushButton* add = addButton("AddDespatch", "Add Despatch", [this] { addDespatch(); });
    QFont bold = add->font();
    bold.setBold(true);
    add->setFont(bold);
    addEditAndDelete(*this);
    addRenumberButton();
    addPrinting(*this);
    addLineButtons(*this);

    // The list opens on its last despatch.
    table().bottom();
    redraw();
}

// Passes the job number to the form and answers the form's number after it has closed, for
// openDocumentForm() to use.
void JOBDESPATCHES::addDespatch()
{
    openDocumentForm([this] {
        CREATEDESPATCH form(jobNo_, this);
        form.exec();
        return form.number();
    });
}

}  // namespace despatch
