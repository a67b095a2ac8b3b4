/*
 * Passes a quotation's approval to the shared approval routine, and prepares the data its printed
 * layout reads. For printing, it looks up the currency's name, converts each line's costs at that
 * line's rate, marks the line as sale or rental and adds it to that sort's total. The totals and
 * flags go into the header once the lines are done.
 */
#include "quotations/quoteprint.h"

#include "common/documentapproval.h"
#include "common/documentrules.h"
#include "common/globals.h"
#include "common/opentables.h"
#include "common/text.h"
#include "datasets/password.h"
#include "quotations/quotations.h"
#include "report/report.h"
#include "store/decimal.h"
#include "store/keepplace.h"
#include "store/registry.h"

namespace quotations {

namespace {

// A text field of the row that `tag` finds by `key`, without its padding; empty when none.
QString lookedUp(const QString& table, const QString& tag, const QString& key, const QString& field)
{
    // A table that is not open gives an empty text; it is not opened for the lookup. The seek
    // moves a table that others may be using, hence KeepPlace.
    store::Table* open = store::tables().find(table);
    if (!open)
        return {};
    store::KeepPlace keep(*open);
    open->setOrder(tag);
    return open->seek(key) ? withoutTrailingBlanks(open->text(field)) : QString();
}

// Text that is empty or not a number counts as zero.
store::Decimal amount(const QVariant& shown)
{
    return store::Decimal::parse(shown.toString()).value_or(store::Decimal());
}

}  // namespace

bool approveQuotation(QWidget* parent)
{
    return approveDocument(
        quotationDocument(),
        {"Sorry only a Signatory can approve a quotation", "Sorry only an Admin user can 'unapprove' a quotation"},
        [](QWidget* form) {
            // The password form answers through this global, so it is cleared first: an earlier
            // approval's true must not count for this one.
            m.OKFLG = false;
            datasets::APPROVALSIGNATORY(form).exec();
            return m.OKFLG;
        },
        parent);
}

void completeQuotation(report::Document& document)
{
    QVariantMap& header = document.header;
    header.insert("CURRENCYNAME", lookedUp("TVKCURR", "TVKCURR1", header.value("CURRENCY").toString(), "DESCRIP"));

    store::Decimal sale, rentPerDay, otherCharges;
    bool hasSale = false, hasRental = false;
    // Taken by reference, so the inserts land in the document itself.
    for (QVariantMap& line : document.lines) {
        const bool rental = line.value("ITEMTYPE").toString() == "BRE";
        const store::Decimal rate = amount(line.value("RATE"));
        const store::Decimal total = currencyAmount(amount(line.value("TOTALCOST")), rate);
        line.insert("SALE", !rental);
        line.insert("HASCOMMENTS", !line.value("COMMENTS").toString().isEmpty());
        line.insert("HASRENTNOTES", !line.value("RENTNOTES").toString().isEmpty());
        line.insert("RENTAL", rental);
        line.insert("CURRUNIT", currencyAmount(amount(line.value("UNITCOST")), rate).toString(2));
        line.insert("CURRTOTAL", total.toString(2));
        // Other charges are kept apart from the daily price. A sale of 100, a rental of 20 per day
        // and its other charges of 15 give SALETOTAL 100.00, RENTTOTAL 20.00 and OTHERTOTAL 15.00.
        if (rental) {
            const store::Decimal other = currencyAmount(amount(line.value("MOBCOST")), rate);
            line.insert("CURRMOBCOST", other.toString(2));
            // Notes alone are enough to show the charge, even at 0.00.
            line.insert("HASMOBCOST", other.sign() != 0 || !line.value("MOBNOTES").toString().isEmpty());
            rentPerDay += total;
            otherCharges += other;
            hasRental = true;
        } else {
            sale += total;
            hasSale = true;
        }
    }
    header.insert("HASCOMMENTS", !header.value("COMMENTS").toString().isEmpty());
    header.insert("HASSALE", hasSale);
    header.insert("HASRENTAL", hasRental);
    header.insert("SALETOTAL", sale.toString(2));
    header.insert("RENTTOTAL", rentPerDay.toString(2));
    header.insert("OTHERTOTAL", otherCharges.toString(2));
    header.insert("ISAPPROVED", !header.value("TMPAPPROVED_NAMEREF").toString().isEmpty());
}

}  // namespace quotations
