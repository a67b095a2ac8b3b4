/*
 * Provides two list windows: one picks a quotation and hands back its number, the other shows the
 * jobs in TMPJOBS. Each has a helper as its first base class, which opens the table before the
 * ListForm base is constructed on it. Changing the order of the bases would hand ListForm a table
 * not yet open.
 */
#include "quotations/selquotation.h"

#include "common/globals.h"
#include "common/handover.h"
#include "common/opentables.h"
#include "common/text.h"
#include "quotations/quotations.h"
#include "store/registry.h"

#include <QFont>
#include <QPushButton>

namespace quotations {

QuotationPickerTables::QuotationPickerTables()
{
    openedHere_.openTables({quotationDocument().headers}, m.DATALOCATION);
}

SELQUOTATION::SELQUOTATION(const QString& start, QWidget* parent)
    : ListForm("SELQUOTATION", "Select Quotation", "Select Quotation", opened(quotationDocument().headers),
               {{"CODE", "Code", 80}, {"CUSTOMER", "Customer", 90}, {"DATERAISED", "Date Raised", 90}}, parent)
{
    grid()->setObjectName("Grid1");
    QPushButton* select = addPicker({.select =
                                         [this] {
                                             // End of file or a blank code refuses the choice, so
                                             // an empty chosen() can stand for Quit.
                                             const QString code = table().text("CODE");
                                             if (table().eof() || code.trimmed().isEmpty())
                                                 return false;
                                             chosen_ = code;
                                             return true;
                                         },
                                     .nothingChosen = [this] { chosen_.clear(); }});
    QFont bold = select->font();
    bold.setBold(true);
    select->setFont(bold);
    store::Table& quotes = table();
    quotes.setOrder(quotationDocument().headerTag);
    // The number is trimmed and made into a key of width 8 before the seek. A failed seek would
    // leave no row current, so the list then goes to the last quotation.
    if (nothingChosen(start) || !quotes.seek(fieldKey(start.trimmed(), 8)))
        quotes.bottom();
    redraw();
}

QuotationJobsTables::QuotationJobsTables()
{
    store::tables().open(m.TEMPDIR, "TMPJOBS", {}, store::Access::Exclusive).setOrder("TMPJOBS");
}

// Bases are destroyed in reverse order, so the table closes only after the ListForm that shows it
// has gone.
QuotationJobsTables::~QuotationJobsTables() { store::tables().close("TMPJOBS"); }

QUOTATIONJOBS::QUOTATIONJOBS(QWidget* parent)
    : ListForm("QUOTATIONJOBS", "Quotation Jobs", "Quotation Jobs", store::tables().get("TMPJOBS"),
               {{"CODE", "Job No.", 80},
                {"CUSTOMER", "Customer", 80},
                {"CONTACT", "Contact", 80},
                {"CUSTREF", "Customer Reference", 180},
                {"TELNO", "Tel. No.", 120},
                {"EMAIL", "E-Mail", 180},
                {"MOBNO", "Mobile No.", 120}},
               parent)
{
    grid()->setObjectName("Grid1");
    finder_ = new NumberFinder(this, "FirstJob", "QuickJobs", "LastJob");
    addToBar(finder_);
    // The list opens on the last job in TMPJOBS order.
    table().bottom();
    redraw();
}

}  // namespace quotations
