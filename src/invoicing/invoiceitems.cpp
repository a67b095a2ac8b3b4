/*
 * Describes the invoice's sale and rental line forms as a LineKind, from which the forms are then
 * built. The kind starts from what all documents' lines share, is given the invoice's own captions
 * and rules, and last gets its parts, which bring the job link, the band, the pricing and, for
 * rentals, the hire's notes and dates. Sale and rental lines share the totals part, through which
 * a line's write reaches the invoice's stored totals.
 */
#include "invoicing/invoiceitems.h"

#include "common/lineparts.h"
#include "invoicing/hirecharge.h"
#include "invoicing/invoices.h"
#include "invoicing/invoicetake.h"
#include "jobs/seljob.h"
#include "reference/products.h"
#include "store/registry.h"

namespace invoicing {

namespace {

// Whatever a line's write changes, the invoice's stored totals follow in it; the header table is
// taken first, as in every write.
class TotalsPart : public LinePart {
public:
    TotalsPart() : LinePart(LineSlot::AfterComment) {}
    void build(LineForm&) override {}
    QList<store::Table*> writesFirst(const LineForm&) const override { return {&store::tables().get("TVKINV")}; }
    void written(LineForm& form, const store::Row&, const store::Values&) override
    {
        storeInvoiceTotals(form.documentNo());
    }
};

QString chooseJobItem(const QString& jobNo, const QString& itemType, const QString&, QWidget* form)
{
    // The picker is modal and lives only for this call, so its choice has to be read before
    // returning.
    jobs::SELJOBITEM picker(jobNo, itemType, form);
    picker.exec();
    return picker.chosen();
}

PeriodCharge rentalCharge(const store::Decimal& perDay, const store::Decimal& quantity,
                          const store::Decimal& otherCharges, const QDate& start, const QDate& end, bool totalPrice)
{
    const DayCharge charge = dayCharge(perDay, quantity, otherCharges, start, end, totalPrice);
    // A refused period gives no total and no caption, only the text that says why; otherwise the
    // refusal text stays empty.
    if (charge.refusal)
        return {std::nullopt, {}, hireRefusalText(*charge.refusal)};
    return {charge.total, charge.caption};
}

}  // namespace

LineKind invoiceItemKind(const QString& itemType, FormMode mode)
{
    const bool rental = itemType == RentalItems;
    const bool adding = mode == FormMode::Adding;
    LineKind kind = namedLineKind(invoiceDocument(), itemType, mode, "INVOICE");
    kind.caption = (adding ? "Add Invoice " : "Edit Invoice ") + QString(rental ? "Rental Item" : "Sale Item");
    kind.numberBox = "InvoiceNo";
    kind.addSaveCaption = "Save \\<New Item";
    kind.saveCaption = "Save \\<Changes";
    kind.continues = false;
    kind.refill = ProductRefill::WhenChangedHere;
    kind.negativeQuantity = true;
    kind.pickProduct = &chooseProductInto;
    // What a chosen job line hands to the form. The mobilisation and rental notes fields join the
    // list for a rental line alone.
    QStringList fills{"UNITCOST", "FIXEDPRICE", "CURRENCY", "RATE", "COMMENTS"};
    if (rental)
        fills << "MOBCOST"
              << "MOBNOTES"
              << "RENTNOTES";
    const LinePartMaker link = linkPart({.link = invoiceLink(),
                                         .pick = &chooseJobItem,
                                         .proposeRemaining = false,
                                         .fills = fills,
                                         .required = "You must complete the Job Item No."});
    // The kind holds makers, not parts, so each form built from it gets a TotalsPart of its own.
    auto totals = [] { return std::make_unique<TotalsPart>(); };
    if (rental) {
        // The price comes from RENTPRICE and counts per day; the dates part then works out the
        // line's total through rentalCharge, from that price, the quantity, the other charges and
        // the period.
        kind.parts = {vatBandPart(),
                      pricingPart({.priceField = "RENTPRICE", .unitCaption = "Per Day", .negative = true}),
                      otherChargesPart(true),
                      hireNotesPart(),
                      hireDatesPart(&rentalCharge),
                      totals};
        // The rental edit form neither shows nor changes the line's job link.
        if (adding)
            kind.parts.prepend(link);
    } else {
        // Unlike the rental form, the sale form keeps the link when editing too: a sale line
        // counts in its job line's INVOICED, so a changed quantity has to move that counter.
        kind.parts = {link, vatBandPart(), pricingPart({.negative = true}), totals};
    }
    return kind;
}

}  // namespace invoicing
