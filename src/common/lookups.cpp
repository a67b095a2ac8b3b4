#include "common/lookups.h"

#include "common/params.h"
#include "store/keepplace.h"
#include "store/registry.h"

#include <array>

namespace {

// Characters 128 to 159 of Windows-1252; the five codes it leaves out keep their own value.
constexpr std::array<char16_t, 32> windows1252High = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

}  // namespace

QString currencySymbolOf(const QList<std::int64_t>& codes)
{
    QString symbol;
    for (std::int64_t code : codes)
        if (code > 0 && code <= 255)
            symbol += code >= 128 && code < 160 ? QChar(windows1252High[code - 128]) : QChar(int(code));
    return symbol;
}

QString GETCUSTOMERBYJOBNO(const QString& jobNo)
{
    store::Table& jobs = store::tables().get("TVKJOBS");
    store::KeepPlace keep(jobs);
    jobs.setOrder("TVKJOBS1");
    jobs.seek(jobNo);
    return jobs.text("CUSTOMER");
}

QString GETJOBTYPE(const QString& jobNo)
{
    store::Table& lines = store::tables().get("TVKJSDT");
    store::KeepPlace keep(lines);
    lines.setOrder("TVKJSDT1");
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
