#pragma once
// The invoice's sale and rental line forms on the register's open tables: the current TVKINV row is
// the invoice, the current TMPISDT or TMPIRDT row the line an edit form changes. A line bills a job
// line of the invoice's job, chosen on the add form and fixed afterwards; a sale line moves that
// line's INVOICED by its quantity in its own write, a rental line moves nothing. Every line's write
// also stores the invoice's totals again. A rental line's total is the day charge of its period
// (hirecharge.h).

#include "common/lineform.h"

namespace invoicing {

LineKind invoiceItemKind(const QString& itemType, FormMode mode);

// The line forms open on the quantity.
template <bool rental, FormMode mode>
class InvoiceItemForm : public LineForm {
public:
    explicit InvoiceItemForm(QWidget* parent = nullptr)
        : LineForm(invoiceItemKind(rental ? RentalItems : SaleItems, mode), mode, parent)
    {
        setEntryBox(quantity());
        quantity()->setFocus();
    }
};

using ADDINVOICESALEITEM = InvoiceItemForm<false, FormMode::Adding>;
using EDITINVOICESALEITEM = InvoiceItemForm<false, FormMode::Editing>;
using ADDINVOICERENTITEM = InvoiceItemForm<true, FormMode::Adding>;
using EDITINVOICERENTITEM = InvoiceItemForm<true, FormMode::Editing>;

}  // namespace invoicing
