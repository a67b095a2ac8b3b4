/*
 * Gives the shared take-remaining its rules for invoices, and keeps an invoice's stored totals in
 * step with its lines. The header's values are read once and captured by the rule's functions,
 * which work out what each job line owes, turn that into invoice lines and add the currency, rate
 * and band. The totals are summed from the invoice's lines and written to its header row, then to
 * its copy in the job's list if that is open.
 */
#include "invoicing/invoicetake.h"

#include "common/params.h"
#include "common/text.h"
#include "invoicing/invoicetotals.h"
#include "invoicing/takeremaining.h"
#include "store/keepplace.h"
#include "store/registry.h"
#include "store/transaction.h"

namespace invoicing {

namespace {

QString refusalText(OwedRefusal refusal, const JobLine& line)
{
    // Every refusal but the missing date is worded as a total too large, so a new OwedRefusal
    // value needs a branch of its own here.
    if (refusal == OwedRefusal::NoInvoiceDate)
        return QStringLiteral("The Date Raised is needed to charge the hire of items still out - nothing was saved");
    return "The Total Cost of Job Item No. " + line.itemNo + " would be above 999999999.99 - nothing was saved";
}

}  // namespace

LineLink invoiceLink()
{
    return {.table = "TVKJSDT",
            .tag = "TVKJSDT1",
            .servedParent = "JOBNO",
            .parentField = "JOBNO",
            .itemField = "JOBITEMNO",
            .counter = "INVOICED",
            .countedTypes = {SaleItems}};
}

TakeRemaining invoiceTakeRemaining(const store::Values& invoice)
{
    const bool sales = invoice.value("INVTYPE").text() == SaleItems;
    const QDate invoiceDate = invoice.value("DATERAISED").date();
    const QString band = invoice.value("VATBAND").text();
    // Worked out once and copied into the function below, so all the new lines carry the same VAT
    // rate and nothing refers to `invoice` after this call returns.
    store::Values carried{{"CURRENCY", invoice.value("CURRENCY")},
                          {"RATE", invoice.value("RATE")},
                          {"VATBAND", band},
                          {"VATRATE", GETPARAMCURR1BYREF("V", fieldKey(band, 2), store::Decimal())}};
    // Every job line of the invoice's type is let through by `taken`; what it still owes, if
    // anything, is decided in `staged`.
    return {.link = invoiceLink(),
            .types = {sales ? SaleItems : RentalItems},
            .taken = [](const store::Row&) { return true; },
            .quantity = {},
            .copied = {},
            .complete = [carried](const store::Row&, store::Values& line) { line.insert(carried); },
            .staged =
                [sales, invoiceDate](const store::Row& served) {
                    const JobLine line = JobLine::read(served);
                    // A sale is judged from the job line alone. A hire also needs the line's hire
                    // history, and the invoice's date to end the charge for items still out.
                    const Outstanding owed =
                        sales ? saleOutstanding(line)
                              : hireOutstanding(line, readHireHistory(line.jobNo, line.itemNo), invoiceDate);
                    if (owed.refusal)
                        throw TakeRemainingRefused{refusalText(*owed.refusal, line)};
                    // One job line can give several invoice lines, as a hire is charged by its
                    // periods, but its counter rises once, by the whole amount.
                    StagedLines staged{.counterRise = owed.invoicedRaise};
                    for (const StagedLine& each : owed.lines)
                        staged.lines << invoiceLineFields(line, each);
                    return staged;
                }};
}

bool storeInvoiceTotals(const QString& invoiceNo)
{
    const QString key = fieldKey(invoiceNo, 8);
    store::Table& invoices = store::tables().get("TVKINV");
    store::KeepPlace keep(invoices);
    invoices.setOrder("TVKINV1");
    const InvoiceTotals totals = totalsOfInvoice(store::tables().get("TVKINDT"), key);
    {
        store::Transaction write(invoices);
        // Leaving here drops the write uncommitted, and the job's list is not touched either.
        if (!invoices.seek(key))
            return false;
        storeTotals(invoices, totals);
        write.commit();
    }
    // The list of one job's invoices shows them too.
    if (store::Table* list = store::tables().find("TMPINV")) {
        store::KeepPlace keepList(*list);
        list->setOrder("TMPINV");
        // An invoice missing from the job's list is no failure: its totals are already stored on
        // TVKINV, and the answer stays true.
        if (list->seek(key))
            storeTotals(*list, totals);
    }
    return true;
}

}  // namespace invoicing
