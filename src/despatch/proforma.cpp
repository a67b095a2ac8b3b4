/*
 * Runs the pro forma invoice of the current despatch note. openProforma has the stored lines
 * priced first, then PROFORMA copies them into TMPPROF and shows that copy in its grid. Ticks and
 * the edits of EDITPROFORMA go through writeProformaLine, which changes the stored line and then
 * the copy, so the two stay equal. The net total is taken from the copy and stored in the note's
 * header before printing and on leaving. A refusal comes back as a text, empty meaning success,
 * and is shown by refuse.
 */
#include "despatch/proforma.h"

#include "common/documentheader.h"
#include "common/documentrules.h"
#include "common/files.h"
#include "common/globals.h"
#include "common/gridcolumns.h"
#include "common/opentables.h"
#include "common/printing.h"
#include "datasets/worktables.h"
#include "despatch/despatchkind.h"
#include "despatch/despatchprint.h"
#include "despatch/proformarules.h"
#include "platform/services.h"
#include "store/keepplace.h"
#include "store/registry.h"
#include "store/transaction.h"

#include <QCheckBox>

namespace despatch {

namespace {

const QString Lines = QStringLiteral("TMPPROF");

void refuse(const QString& text) { platform::tell("Problem", text, platform::Icon::Exclamation); }

QList<GridColumn> proformaColumns()
{
    GridColumn tick{"PROFORMA", "Proforma", 70, true};
    // The tick goes to the stored line before the copy, so a refused tick leaves both as they
    // were.
    tick.write = [](store::Table& copy, const store::Value& ticked) {
        if (const QString problem = writeProformaLine(copy, {{"PROFORMA", ticked}}); !problem.isEmpty())
            refuse(problem);
    };
    return {
        tick,
        {"PRODUCTNO", "Product No", 150},
        memoColumn("DESCRIP", "Description", 300),
        {"FIXEDPRICE", "Fixed Price", 75},
        numberColumn("QTY", "Quantity", 70),
        numberColumn("UNITCOST", "Unit Cost", 95),
        numberColumn("TOTALCOST", "Total Cost", 95),
    };
}

QString money(const store::Decimal& amount) { return amount.toString(2); }

}  // namespace

void openProforma(QWidget* parent)
{
    // Pricing must come before the form is built, because the form copies the lines as they stand
    // at that moment.
    if (const QString problem = priceProforma(); !problem.isEmpty()) {
        refuse(problem);
        return;
    }
    PROFORMA(parent).exec();
}

// Runs before ListForm's constructor because ProformaLines is the first base of PROFORMA;
// opened(Lines) there needs TMPPROF to be open already.
ProformaLines::ProformaLines()
{
    const DocumentKind kind = despatchDocument();
    // The work table takes its structure from the note's lines, so a whole row can be copied
    // across, and is indexed by note, item type and item number.
    datasets::makeWorkTable(localPath(m.TEMPDIR), kind.lines, Lines,
                            {{Lines, {kind.documentField, "ITEMTYPE", "ITEMNO"}}});
    store::Table& copy = store::tables().open(m.TEMPDIR, Lines, {}, store::Access::Exclusive);
    copy.setOrder(Lines);
    const store::Table& headers = opened(kind.headers);
    store::Table& lines = opened(kind.lines);
    store::KeepPlace place(lines);
    lines.setOrder(kind.lineTag);
    // Without a current note the number stays empty, nothing is copied and the form opens on an
    // empty table.
    const QString number = headers.eof() ? QString() : headers.text("CODE");
    store::Transaction write(copy);
    if (!number.isEmpty() && lines.seek(number))
        lines.scan([&](const store::Row& row) {
            // The tag keeps a note's lines together, so the first line of another note ends the
            // scan.
            if (row.text(kind.documentField) != number)
                return false;
            // The whole row is copied, not just the columns shown: writeProformaLine later
            // compares every field with the stored line to notice a change made elsewhere.
            copy.append(lines.scatter());
            return true;
        });
    write.commit();
}

// Bases go in reverse order, so the table is closed after the ListForm that shows it has been
// destroyed.
ProformaLines::~ProformaLines() { store::tables().close(Lines); }

PROFORMA::PROFORMA(QWidget* parent)
    : ListForm("PROFORMA", "Pro Forma Invoice", "Pro Forma Invoice", opened(Lines), proformaColumns(), parent)
{
    grid()->setObjectName("Grid1");
    grid()->setRowHeight(34);
    QPushButton* edit = addButton("EditDetails", "Edit Details", [this] { editDetails(); });
    QFont bold = edit->font();
    bold.setBold(true);
    edit->setFont(bold);
    needsRow(edit);
    addPrintButtons("PreviewProForma", "PDFProForma", "PrintProForma", [this](const QString& mode) { print(mode); });
    table().bottom();
    redraw();
}

void PROFORMA::editDetails()
{
    if (!hasRow())
        return;
    openChild<EDITPROFORMA>();
}

void PROFORMA::print(const QString& mode)
{
    // The total is stored before the document is put together, and a total that cannot be stored
    // stops the print.
    if (const QString problem = storeProformaNetTotal(table()); !problem.isEmpty()) {
        refuse(problem);
        return;
    }
    PrintSetup setup = printSetup(despatchDocument());
    // PROFORMA serves twice here: first as the layout's name in place of the despatch note's own,
    // then as the logical field a line must have set to be printed.
    setup.layout = "PROFORMA";
    setup.lineTick = "PROFORMA";
    printDocument(setup, mode, this, &completeProforma);
    table().top();
    redraw();
}

void PROFORMA::reject()
{
    // A total that cannot be stored is reported, but the form closes all the same.
    if (const QString problem = storeProformaNetTotal(table()); !problem.isEmpty())
        refuse(problem);
    ListForm::reject();
}

EDITPROFORMA::EDITPROFORMA(QWidget* parent)
    : EditForm("EDITPROFORMA", "Edit Proforms Details", "Edit Proforms Details", "\\<Save Changes", parent)
{
    const store::Table& copy = opened(Lines);
    include_ = new QCheckBox("Include on Proforma", this);
    include_->setObjectName("Include");
    addRow("", include_);
    quantity_ = addMasked("Qty", "Quantity", "\\d{0,4}(\\.\\d{0,2})?");
    quantity_->setEnabled(false);
    unitCost_ = addMasked("UnitCost", "Unit Cost", "\\d{0,9}(\\.\\d{0,2})?");
    unitCost_->setAlignment(Qt::AlignRight);
    fixedPrice_ = new QCheckBox("'Total Price' basis", this);
    fixedPrice_->setObjectName("FixedPrice");
    addRow("", fixedPrice_);
    totalCost_ = addFixed("TotalCost", "Total Cost");
    totalCost_->setAlignment(Qt::AlignRight);
    for (QLineEdit* box : {quantity_, totalCost_})
        box->setMaximumWidth(unitCost_->maximumWidth());

    include_->setChecked(!copy.eof() && copy.logical("PROFORMA"));
    fixedPrice_->setChecked(!copy.eof() && copy.logical("FIXEDPRICE"));
    quantity_->setText(money(copy.number("QTY")));
    unitCost_->setText(money(copy.number("UNITCOST")));
    totalCost_->setText(money(copy.number("TOTALCOST")));
    whenLeft(unitCost_, [this] { recalculate(); });
    // Connected after the boxes have been filled, so loading the stored basis does not set off a
    // recalculation.
    connect(fixedPrice_, &QCheckBox::toggled, this, [this] { recalculate(); });
    setEntryBox(unitCost_);
    unitCost_->setFocus();
}

// Only changes what is shown. A unit cost of 12.50 and a quantity of 4 give 50.00, or 12.50 with
// the 'Total Price' box ticked. Text that does not parse counts as zero, and a total too large for
// its field leaves the box empty.
void EDITPROFORMA::recalculate()
{
    const std::optional<store::Decimal> total =
        lineTotal(store::Decimal::parse(unitCost_->text()).value_or(store::Decimal()),
                  store::Decimal::parse(quantity_->text()).value_or(store::Decimal()), fixedPrice_->isChecked());
    totalCost_->setText(total ? money(*total) : QString());
}

bool EDITPROFORMA::save()
{
    store::Table& copy = opened(Lines);
    if (copy.eof())
        return true;
    const store::Decimal unitCost = store::Decimal::parse(unitCost_->text()).value_or(store::Decimal());
    // The quantity as the line holds it: the write below goes only onto the line as copied.
    const std::optional<store::Decimal> total = lineTotal(unitCost, copy.number("QTY"), fixedPrice_->isChecked());
    // Returning false before anything is written keeps the form open with the entries as typed.
    if (!total) {
        refuse("The Total Cost would be above 999999999.99 - nothing was saved");
        unitCost_->setFocus();
        return false;
    }
    // Cost, basis, total and tick go in as one write, so a stored total cannot part from the cost
    // it was worked out from.
    const QString problem = writeProformaLine(copy, {{"UNITCOST", unitCost},
                                                     {"FIXEDPRICE", fixedPrice_->isChecked()},
                                                     {"TOTALCOST", *total},
                                                     {"PROFORMA", include_->isChecked()}});
    if (!problem.isEmpty()) {
        refuse(problem);
        return false;
    }
    changed();
    return true;
}

}  // namespace despatch
