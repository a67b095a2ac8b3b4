/*
 * Finds one value per call, usually by switching a registry table to a keyed tag, seeking and
 * reading a field of the row found. KeepPlace is created before the order is set or the table
 * moves, so that it holds the caller's place and not the look-up's. Nominal accounts and tax codes
 * end in the parameter table (params.h), under designators N and V.
 */
#include "common/lookups.h"

#include "common/params.h"
#include "common/windows1252.h"
#include "store/keepplace.h"
#include "store/registry.h"

QString currencySymbolOf(const QList<std::int64_t>& codes)
{
    QString symbol;
    for (std::int64_t code : codes)
        if (code > 0 && code <= 255)
            symbol += windows1252Char(static_cast<unsigned char>(code));
    return symbol;
}

QString GETCUSTOMERBYJOBNO(const QString& jobNo)
{
    store::Table& jobs = store::tables().get("TVKJOBS");
    store::KeepPlace keep(jobs);
    jobs.setOrder("TVKJOBS1");
    // The result is not tested: after a miss the field reads as blanks, which is the answer for an
    // unknown job.
    jobs.seek(jobNo);
    return jobs.text("CUSTOMER");
}

QString GETJOBTYPE(const QString& jobNo)
{
    store::Table& lines = store::tables().get("TVKJSDT");
    store::KeepPlace keep(lines);
    lines.setOrder("TVKJSDT1");
    // The tag's key is job number then item type, so one seek per type tells whether at least one
    // such line exists. A job with rental lines only misses here and hits on the next seek, giving
    // BRE.
    const bool sale = lines.seek(jobNo + "ASA");
    const bool rental = lines.seek(jobNo + "BRE");
    if (sale)
        return rental ? "MIX" : "ASA";
    return rental ? "BRE" : "NON";
}

QString GETCURRSYMBOLBYREF(const QString& currency)
{
    store::Table& currencies = store::tables().get("TVKCURR");
    store::KeepPlace keep(currencies);
    currencies.setOrder("TVKCURR1");
    if (!currencies.seek(currency))
        return {};
    // One read of the row: grids ask for a symbol on every row they paint.
    const store::Values row = currencies.scatter();
    QList<std::int64_t> codes;
    for (const char* field : {"CHARCODE1", "CHARCODE2", "CHARCODE3", "CHARCODE4"})
        codes << row.value(field).number().rounded(0).units();
    return currencySymbolOf(codes);
}

QString GETSELFCUSTOMER()
{
    store::Table& customers = store::tables().get("TVKCUST");
    store::KeepPlace keep(customers);
    QString code = "WEMBA   ";
    // Returning false ends the walk at the first ticked row; if none stops it, the preset code
    // stands.
    customers.forEach([&](const store::Row& row) {
        if (!row.logical("SELF"))
            return true;
        code = row.text("CODE");
        return false;
    });
    return code;
}

QString GETNOMINALCODEBYREF(const QString& customer, const QString& invoiceType)
{
    QString nominal = "  ";
    {
        store::Table& customers = store::tables().get("TVKCUST");
        store::KeepPlace keep(customers);
        customers.setOrder("TVKCUST1");
        // A shorter code could match the first customer whose code begins with it, hence the
        // length test before the seek.
        if (customer.size() == 8 && customers.seek(customer))
            nominal = customers.text(invoiceType == "ASA" ? "SALENOM" : "RENTNOM");
    }
    return GETPARAMTEXT1BYREF("N", nominal);
}

QString FIXTAXCDBYBAND(const QString& band)
{
    const QString mapped = GETMAPBYREF("V", band);
    return mapped.trimmed().isEmpty() ? band : mapped;
}
