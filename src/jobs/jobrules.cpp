/*
 * Finds in the open tables which documents were raised from a job, copies their headers into work
 * tables, and says what forbids deleting a job line or renumbering a job. One list of document
 * kinds drives the existence test, the work tables and the renumbering refusal. The look-ups move
 * tables that other code has open, so each holds a KeepPlace while it seeks. A refusal is the text
 * to show, and an empty one lets the action go ahead.
 */
#include "jobs/jobrules.h"

#include "common/globals.h"
#include "common/opentables.h"
#include "store/keepplace.h"
#include "store/registry.h"
#include "store/transaction.h"

namespace jobs {

namespace {

// The key may be just the front of the tag's key, as a job number is of JOBNO + CODE, so one match
// is enough and no row is read.
bool anyWithPrefix(const QString& table, const QString& tag, const QString& key)
{
    store::Table& rows = opened(table);
    store::KeepPlace place(rows);
    rows.setOrder(tag);
    return rows.seek(key);
}

// Whether a line of another document names the job line: its JOBNO + JOBITEMNO, and the line's
// type in `typeField`.
bool namedBy(const QString& table, const QString& typeField, const store::Row& line)
{
    store::Table& rows = opened(table);
    store::KeepPlace place(rows);
    // The tag is named after the table, TVKDDT3 for TVKDDT, so a table passed in needs such a tag
    // that starts with JOBNO + JOBITEMNO.
    rows.setOrder(table + "3");
    const QString key = line.text("JOBNO") + line.text("ITEMNO");
    bool named = false;
    if (rows.seek(key))
        rows.scan([&](const store::Row& row) {
            if (row.text("JOBNO") + row.text("JOBITEMNO") != key)
                return false;
            // An order item from before its job-line type was kept names either kind.
            const QString type = row.text(typeField).trimmed();
            named = type.isEmpty() || type == line.text("ITEMTYPE");
            // A row of the other item type leaves the scan running over the same key; the first
            // match ends it.
            return !named;
        });
    return named;
}

}  // namespace

const QList<JobDocumentKind>& jobDocumentKinds()
{
    // Static because the register's buttons keep references to its elements. The order counts too:
    // JOBLIST pairs its buttons with the kinds by position.
    static const QList<JobDocumentKind> kinds = {
        {"PurchaseOrders",
         "Purchase Orders",
         "TVKORDR",
         "TVKORDR3",
         "TMPORDR",
         {{"TMPODT", "TVKODT", {"ORDERNO", "ITEMNO"}}},
         &JobDocumentLists::JOBPURCHASEORDERS},
        {"DespatchNotes",
         "Despatch Notes",
         "TVKDESP",
         "TVKDESP3",
         "TMPDESP",
         {{"TMPDSDT", "TVKDDT", {"DESPNO", "ITEMNO"}}, {"TMPDRDT", "TVKDDT", {"DESPNO", "ITEMNO"}}},
         &JobDocumentLists::JOBDESPATCHES},
        {"RentalReturnNotes",
         "Rental Return Notes",
         "TVKRETN",
         "TVKRETN2",
         "TMPRETN",
         {{"TMPRTDT", "TVKRTDT", {"RETURNNO", "ITEMNO"}}},
         &JobDocumentLists::JOBRENTALRETURNS},
        {"Invoices",
         "Invoices",
         "TVKINV",
         "TVKINV3",
         "TMPINV",
         {{"TMPISDT", "TVKINDT", {"INVOICENO", "ITEMNO"}}, {"TMPIRDT", "TVKINDT", {"INVOICENO", "ITEMNO"}}},
         &JobDocumentLists::JOBINVOICES},
    };
    return kinds;
}

JobDocumentLists& jobDocumentLists()
{
    static JobDocumentLists lists;
    return lists;
}

bool hasJobDocument(const JobDocumentKind& kind, const QString& jobNo)
{
    return anyWithPrefix(kind.headers, kind.tag, jobNo);
}

void prepareJobDocuments(const JobDocumentKind& kind, const QString& jobNo)
{
    datasets::makeWorkTables(kind.lineWork + datasets::WorkTables{{kind.headerWork, kind.headers, {"CODE"}}});
    store::Table copies = store::Table::open(m.TEMPDIR, kind.headerWork, store::Access::Exclusive);
    store::Table& headers = opened(kind.headers);
    store::KeepPlace place(headers);
    headers.setOrder(kind.tag);
    store::Transaction write(copies);
    if (headers.seek(jobNo))
        headers.scan([&](const store::Row& row) {
            // The seek found the job's first header in job order, so the first row of another job
            // ends the copying.
            if (row.text("JOBNO") != jobNo)
                return false;
            copies.append(headers.scatter());
            return true;
        });
    write.commit();
}

QString renumberRefusal(const QString& jobNo)
{
    // The first kind found gives the text: a job with orders and invoices gets "Unable to renumber
    // - Purchase Orders Exist".
    for (const JobDocumentKind& kind : jobDocumentKinds())
        if (hasJobDocument(kind, jobNo))
            return "Unable to renumber - " + kind.caption + " Exist";
    return {};
}

QString jobLineDeleteRefusal(const store::Row& line)
{
    // The line's own counters are tried before any table is searched. A line with DELIVERED 2 and
    // INVOICED 1 is refused for its despatched items.
    const struct {
        const char* counter;
        const char* counted;
    } counters[] = {{"DELIVERED", "Despatched"}, {"RETURNED", "Returned"}, {"INVOICED", "Invoiced"}};
    for (const auto& c : counters)
        if (!line.number(c.counter).isZero())
            return QString("Unable to delete - %1 Items Exist").arg(c.counted);
    // Order items hold the job line's type in JOBITEMTYPE, the other three tables in ITEMTYPE.
    const struct {
        const char* table;
        const char* typeField;
        const char* exist;
    } documents[] = {{"TVKDDT", "ITEMTYPE", "Despatch Note Items"},
                     {"TVKRTDT", "ITEMTYPE", "Rental Return Items"},
                     {"TVKINDT", "ITEMTYPE", "Invoice Items"},
                     {"TVKODT", "JOBITEMTYPE", "Purchase Order Items"}};
    for (const auto& d : documents)
        if (namedBy(d.table, d.typeField, line))
            return QString("Unable to delete - %1 Exist").arg(d.exist);
    return {};
}

}  // namespace jobs
