/*
 * Turns invoices into rows of TVKEXPT and those rows into a CSV file for the accounts package.
 * buildExport fills the table, reprocessExport judges its rows again after corrections,
 * blackListExcluded takes ticked rows out, and writeExportFile writes what is left with the status
 * "OK". The functions share the registry's open tables, so the order and position one of them sets
 * on a table is what the next one finds. The walks that lead to changes gather records first and
 * write afterwards by record number. The check on texts runs both when a status is given and again
 * when a line is written.
 */
#include "invoicing/accounts/exportrules.h"

#include "invoicing/invoicetotals.h"

#include "common/globals.h"
#include "common/lookups.h"
#include "common/text.h"
#include "common/windows1252.h"
#include "store/registry.h"
#include "store/transaction.h"

#include <QFile>
#include <QHash>
#include <QSaveFile>

#include <vector>

namespace accounts {

namespace {

// These are the fields exportLine puts between quotes. A text field added to the line belongs here
// too, or it would be written unchecked.
const QStringList ExportTexts = {"TRNTYPE", "ACCTREF", "NOMINAL", "DEPTNO", "TRNREF", "TRNDETL", "TAXCD"};

// Gives the registry's own table by reference, so setOrder, seek and go act on the table every
// other user of that alias sees.
store::Table& table(const char* alias) { return store::tables().get(QString::fromLatin1(alias)); }

// TVKHEAD's key of an export row: its reference, the first letter of its type, its account.
QString headerKey(const QString& reference, const QString& type, const QString& account)
{
    // Only the first letter of the type counts: "SI" and "SC" both give "S", so an invoice and a
    // credit with the same reference and account share one key.
    return fieldKey(reference, 8) + type.left(1) + fieldKey(account, 8);
}

// Moves TVKHEAD and sets its order on each call, so callers need not prepare it; the position in
// TVKEXPT is not touched.
bool inPackage(const QString& reference, const QString& type, const QString& account)
{
    store::Table& headers = table("TVKHEAD");
    headers.setOrder("TVKHEAD");
    return headers.seek(headerKey(reference, type, account));
}

// One amount other than zero is enough: net 0.00 with tax 5.00 still counts as a transaction.
bool hasAmount(const store::Decimal& net, const store::Decimal& tax) { return !net.isZero() || !tax.isZero(); }

// Covers 0x00 to 0x1F, 0x7F and 0x80 to 0x9F. A no-break space (0xA0) is the first character above
// them that passes.
bool controlCharacter(QChar c)
{
    const char16_t u = c.unicode();
    return u < 0x20 || (u >= 0x7F && u < 0xA0);
}

// The customer's account in TVKSALES: the one its reference names, or when it has none, the one
// whose reference equals the code.
struct Account {
    // Stays false in a default Account, which is how a failed search is reported; the texts are
    // then empty.
    bool found = false;
    QString reference;
    QString name;
};

// Leaves TVKSALES on the record found and in SAGEREF order. The reference handed back is the one
// stored in the table, not the argument.
Account accountByReference(const QString& reference)
{
    store::Table& accounts = table("TVKSALES");
    accounts.setOrder("SAGEREF");
    if (!accounts.seek(reference))
        return {};
    return {true, accounts.text("SAGEREF"), accounts.text("CUSNAME")};
}

}  // namespace

// The two limits differ at their own day. With an earliest date of 31 March, an invoice of 31
// March is out and one of 1 April is in; with a year end of 31 March, the invoice of 31 March is
// in. An invoice without a valid date is left out whatever the limits.
bool inExportPeriod(const QDate& raised, const QDate& earliest, const QDate& yearEnd)
{
    if (!raised.isValid())
        return false;
    return (!earliest.isValid() || raised > earliest) && (!yearEnd.isValid() || raised >= yearEnd);
}

bool invalidExportText(const QStringList& texts)
{
    for (const QString& value : texts) {
        // Trailing blanks go first because exportLine drops them too, so the text tested is the
        // text written.
        const QString text = withoutTrailingBlanks(value);
        const QString start = text.trimmed().left(1);
        // An empty start has to be ruled out, since contains() is true for an empty string and
        // every blank field would be refused. " =1" is refused because its first character after
        // the blank is "="; "A-1" passes because its "-" is not at the start.
        if (!start.isEmpty() && QStringLiteral("=+-@").contains(start))
            return true;
        if (text.contains(u'"') || std::any_of(text.begin(), text.end(), controlCharacter) || !toWindows1252(text))
            return true;
    }
    return false;
}

bool invalidExportText(const store::Row& row)
{
    QStringList texts;
    for (const QString& field : ExportTexts)
        texts << row.text(field);
    return invalidExportText(texts);
}

// Works in three passes: the invoices of the period, their lines, then one row for each invoice.
// Besides TVKEXPT it may correct totals in TVKINV and fill in references and names in TVKCUST.
int buildExport(const QDate& earliest, const QDate& yearEnd)
{
    store::Table& invoices = table("TVKINV");
    store::Table& lines = table("TVKINDT");
    store::Table& customers = table("TVKCUST");
    store::Table& rows = table("TVKEXPT");
    invoices.setOrder("TVKINV1");
    customers.setOrder("TVKCUST1");
    table("TVKHEAD").setOrder("TVKHEAD");

    // The transactions open before the first write, so emptying TVKEXPT and filling it again
    // belong to one transaction. Both ways out of the function commit all three.
    store::Transaction rowsWrite(rows);
    store::Transaction customersWrite(customers);
    store::Transaction invoicesWrite(invoices);
    // The tables only read take their read lock once for the whole build.
    const store::ReadTogether reading[] = {store::ReadTogether(lines), store::ReadTogether(table("TVKHEAD")),
                                           store::ReadTogether(table("TVKSALES")), store::ReadTogether(table("TVKPM"))};
    rows.zap();

    // The invoices of the period, in number order, with one walk.
    struct Invoice {
        std::int64_t record;
        QString code, customer, type, details, currency, band;
        QDate raised;
        store::Decimal rate, net, vat, total;
        QList<invoicing::InvoiceLine> lines;
    };
    std::vector<Invoice> taken;
    // Holds positions in the vector rather than pointers, because the vector moves its elements as
    // it grows.
    QHash<QString, std::size_t> takenOf;
    invoices.forEach([&](const store::Row& invoice) {
        const QDate raised = invoice.date("DATERAISED");
        if (!inExportPeriod(raised, earliest, yearEnd))
            return true;
        // size() is read before push_back, so it is the index the new element is about to take.
        takenOf.insert(invoice.text("CODE"), taken.size());
        taken.push_back({invoice.recno(),
                         invoice.text("CODE"),
                         invoice.text("CUSTOMER"),
                         invoice.text("INVTYPE"),
                         invoice.text("CUSTREF"),
                         invoice.text("CURRENCY"),
                         invoice.text("VATBAND"),
                         raised,
                         invoice.number("RATE"),
                         invoice.number("NETCOST"),
                         invoice.number("VATCOST"),
                         invoice.number("TOTALCOST"),
                         {}});
        return true;
    });
    // With no invoice in the period the table stays empty: the commits here keep the zap.
    if (taken.empty()) {
        invoicesWrite.commit();
        customersWrite.commit();
        rowsWrite.commit();
        return 0;
    }
    // Their lines with one walk, from the first invoice taken to the last.
    const QString last = taken.back().code;
    // The walk depends on lines sorted by invoice number: it starts near the first invoice taken
    // and can stop at the first number beyond the last.
    lines.setOrder("TVKINDT1");
    lines.seekNear(taken.front().code);
    if (!lines.eof())
        lines.scan([&](const store::Row& line) {
            const QString invoiceNo = line.text("INVOICENO");
            if (invoiceNo > last)
                return false;
            // Invoices are taken by date, so numbers between the first and the last may belong to
            // invoices outside the period; their lines are passed over here.
            if (const auto at = takenOf.constFind(invoiceNo); at != takenOf.cend())
                taken[*at].lines.append({line.number("TOTALCOST"), line.text("VATBAND"), line.number("VATRATE")});
            return true;
        });

    // One build reads each customer, account, nominal account and tax code once.
    struct Customer {
        bool found = false;
        QString reference;
    };
    QHash<QString, Customer> customerOf;
    QHash<QString, Account> accountOf;
    QHash<QString, QString> nominalOf;
    QHash<QString, QString> taxCodeOf;
    // A search that found nothing is remembered as well, so an unknown reference is looked up
    // once. The result is a copy, which stays valid when the hash grows.
    const auto account = [&](const QString& reference) {
        auto known = accountOf.find(reference);
        if (known == accountOf.end())
            known = accountOf.insert(reference, accountByReference(reference));
        return *known;
    };

    int count = 0;
    for (const Invoice& invoice : taken) {
        const QString& code = invoice.code;
        const QString& customerCode = invoice.customer;
        const QString& type = invoice.type;

        const invoicing::InvoiceTotals totals = invoicing::invoiceTotals(invoice.lines);
        // Writes only when a stored figure differs from the lines. This comes before the test
        // against the package, so an invoice that gets no row still has its totals put right.
        if (invoice.net != totals.net || invoice.vat != totals.vat || invoice.total != totals.total) {
            invoices.go(invoice.record);
            invoicing::storeTotals(invoices, totals);
        }

        // The iterator stays usable through the rest of the pass, since account() inserts into
        // another hash.
        auto customer = customerOf.find(customerCode);
        if (customer == customerOf.end()) {
            Customer found;
            if (customers.seek(customerCode)) {
                found.found = true;
                found.reference = customers.text("SAGEREF");
            }
            customer = customerOf.insert(customerCode, found);
        }
        Account matched;
        // A customer with a reference is matched by that reference alone; if TVKSALES lacks it,
        // the code is not tried. The code serves when the reference is blank or the customer is
        // missing, and in the latter case nothing is written to TVKCUST.
        if (customer->found && !customer->reference.trimmed().isEmpty()) {
            matched = account(customer->reference);
        } else {
            matched = account(customerCode);
            if (matched.found && customer->found) {
                // The customer may have come from the hash, leaving the table on some other
                // record, so it is found again before the writes.
                customers.seek(customerCode);
                customers.put("SAGEREF", customerCode);
                if (customers.text("CUSTNAME").trimmed().isEmpty())
                    customers.put("CUSTNAME", matched.name);
                // Keeps the remembered customer in step with the table: its next invoice takes the
                // branch above and writes nothing.
                customer->reference = customerCode;
            }
        }

        const store::Decimal& rate = invoice.rate;
        // A rate of zero or less means no conversion. Net 100.10 at 1.2345 is 123.57345 and
        // becomes 123.57; at rate 0 it stays 100.10. Net and tax are rounded separately.
        const bool converted = rate > store::Decimal(0);
        const store::Decimal net = (converted ? totals.net * rate : totals.net).rounded(2);
        const store::Decimal tax = (converted ? totals.vat * rate : totals.vat).rounded(2);
        // Decided by the total before conversion; a total of exactly zero counts as "SI".
        const QString transactionType = totals.total >= store::Decimal(0) ? "SI" : "SC";
        const QString accountReference = matched.found ? matched.reference : QString();
        // Needs the matched account, which is part of the key. A row skipped here is not counted
        // and costs no nominal or tax code lookup.
        if (inPackage(code, transactionType, accountReference))
            continue;

        // The nominal account depends on customer and invoice type together, so both make up the
        // key.
        auto nominal = nominalOf.find(customerCode + type);
        if (nominal == nominalOf.end())
            nominal = nominalOf.insert(customerCode + type, GETNOMINALCODEBYREF(customerCode, type).left(8));
        auto taxCode = taxCodeOf.find(invoice.band);
        if (taxCode == taxCodeOf.end())
            taxCode = taxCodeOf.insert(invoice.band, FIXTAXCDBYBAND(invoice.band));

        const QString& details = invoice.details;
        // The first reason that applies wins: a zero invoice of an unmatched customer is noted as
        // zero value. The empty text in the list stands in the department's place, as the build
        // fills no DEPTNO.
        QString note;
        if (!hasAmount(net, tax))
            note = ZeroValue;
        else if (accountReference.trimmed().isEmpty())
            note = CustomerNotMatched;
        else if (invalidExportText({transactionType, accountReference, *nominal, {}, code, details, *taxCode}))
            note = InvalidCharacter;
        // IMPTACCT and INVTYPE keep what the invoice said, and reprocessExport later starts from
        // them to find the account and nominal again.
        rows.append({{"STATUS", note.isEmpty() ? "OK" : ""},
                     {"NOTES", note},
                     {"TRNREF", code},
                     {"IMPTACCT", customerCode},
                     {"INVTYPE", type},
                     {"ACCTREF", accountReference},
                     {"IMPTCURR", invoice.currency},
                     {"NETGDS", net},
                     {"TAXGDS", tax},
                     {"TRNTYPE", transactionType},
                     {"TRNDATE", invoice.raised},
                     {"TRNDETL", details},
                     {"NOMINAL", *nominal},
                     {"IMPTNOM", *nominal},
                     {"TAXCD", *taxCode},
                     {"IMPTTAX", taxCode->left(1)},
                     {"EXCHRATE", rate}});
        ++count;
    }
    invoicesWrite.commit();
    customersWrite.commit();
    rowsWrite.commit();
    return count;
}

// Unlike the build it reads no invoices and removes no rows: amounts, texts and types stay as they
// are, and a row the package already holds gets a note instead of being dropped.
void reprocessExport()
{
    store::Table& rows = table("TVKEXPT");
    store::Table& customers = table("TVKCUST");
    customers.setOrder("TVKCUST1");
    // In the order the rows were added: the walk changes STATUS, which leads the grid's tag.
    rows.setOrder({});
    std::vector<std::int64_t> records;
    rows.forEach([&](const store::Row& row) {
        records.push_back(row.recno());
        return true;
    });

    store::Transaction rowsWrite(rows);
    store::Transaction customersWrite(customers);
    for (const std::int64_t record : records) {
        rows.go(record);
        // Both fields are cleared first, because the last step of the pass fills just one of them.
        store::Values values{{"STATUS", ""}, {"NOTES", ""}};
        // Rows of other types keep the account and nominal they hold and are only judged again.
        if (rows.text("TRNTYPE").startsWith(u'S')) {
            const QString code = rows.text("IMPTACCT");
            Account matched;
            // A code missing from TVKCUST leaves the account unmatched without a look at TVKSALES,
            // so ACCTREF is emptied.
            if (customers.seek(code)) {
                if (!customers.text("SAGEREF").trimmed().isEmpty()) {
                    matched = accountByReference(customers.text("SAGEREF"));
                } else {
                    matched = accountByReference(customers.text("CODE"));
                    if (matched.found)
                        customers.put("SAGEREF", customers.text("CODE"));
                }
            }
            values.insert("ACCTREF", matched.found ? matched.reference : QString());
            values.insert("NOMINAL", GETNOMINALCODEBYREF(code, rows.text("INVTYPE")).left(8));
        }
        // The tests below read the row from the table, so the new account and nominal must be
        // stored before them.
        rows.gather(values);

        // Again the first reason wins, but here the account comes before the amount: a zero row
        // without an account is noted as an account problem.
        QString note;
        if (rows.text("ACCTREF").trimmed().isEmpty())
            note = AccountProblem;
        else if (rows.text("NOMINAL").trimmed().isEmpty())
            note = NominalProblem;
        else if (inPackage(rows.text("TRNREF"), rows.text("TRNTYPE"), rows.text("ACCTREF")))
            note = AlreadyInSage;
        else if (!hasAmount(rows.number("NETGDS"), rows.number("TAXGDS")))
            note = ZeroValue;
        else if (invalidExportText(rows))
            note = InvalidCharacter;
        rows.put(note.isEmpty() ? "STATUS" : "NOTES", note.isEmpty() ? "OK" : note);
    }
    customersWrite.commit();
    rowsWrite.commit();
    // Puts back the grid's order, which was switched off for the walk.
    rows.setOrder("TVKEXPT");
    rows.top();
}

BlackListing blackListExcluded(const QString& dataFolder)
{
    store::Table& rows = table("TVKEXPT");
    struct Excluded {
        std::int64_t record;
        QString reference;
        QString type;
        QString account;
    };
    // Gathered before anything is removed, so the walk does not run over a table that is losing
    // rows.
    std::vector<Excluded> excluded;
    rows.forEach([&](const store::Row& row) {
        if (row.logical("EXCLUDE"))
            excluded.push_back({row.recno(), row.text("TRNREF"), row.text("TRNTYPE"), row.text("ACCTREF")});
        return true;
    });

    BlackListing counts;
    // Opened at the first row that needs it, then kept for the rest. If the package holds every
    // ticked row, TVKBLOCK is neither made nor opened.
    std::optional<store::Table> blocked;
    store::Transaction rowsWrite(rows);
    for (const Excluded& row : excluded) {
        if (!inPackage(row.reference, row.type, row.account)) {
            if (!blocked) {
                if (!store::tableExists(dataFolder, "TVKBLOCK"))
                    store::createTable(dataFolder, {"TVKBLOCK", table("TVKHEAD").layout().fields, {}});
                blocked = store::Table::open(dataFolder, "TVKBLOCK", store::Access::Exclusive);
            }
            // The type is cut to its first letter, as in the key of TVKHEAD, whose fields this
            // table copies.
            blocked->append({{"TRNREF", row.reference}, {"TRNTYPE", row.type.left(1)}, {"TRNACC", row.account}});
            ++counts.blackListed;
        }
        rows.go(row.record);
        rows.remove();
        // Counts each ticked row, so blackListed is never larger: three ticked rows, one of them
        // in the package, give 3 excluded and 2 black-listed.
        ++counts.excluded;
    }
    rowsWrite.commit();
    rows.top();
    return counts;
}

std::optional<QByteArray> exportLine(const store::Row& row)
{
    // With quotes refused here, the texts can stand between quotes without any doubling.
    if (invalidExportText(row))
        return std::nullopt;
    // Texts are quoted even when empty; the date and the numbers go without quotes. A row might
    // read "SI","ABC","4000","",31/03/2024,"1001","Goods",100.00,"T1",20.00,1.0000.
    const auto text = [&](const char* field) { return '"' + withoutTrailingBlanks(row.text(field)) + '"'; };
    // Day, month and four-digit year whatever the data set's date order: the package reads them so.
    const QStringList fields = {text("TRNTYPE"),
                                text("ACCTREF"),
                                text("NOMINAL"),
                                text("DEPTNO"),
                                row.date("TRNDATE").toString("dd/MM/yyyy"),
                                text("TRNREF"),
                                text("TRNDETL"),
                                row.number("NETGDS").toString(2),
                                text("TAXCD"),
                                row.number("TAXGDS").toString(2),
                                row.number("EXCHRATE").toString(4)};
    return toWindows1252(fields.join(u','));
}

QString exportFileName(const QDate& today) { return (m.SYSTEMNAME + today.toString("yyyyMMdd") + ".csv").toLower(); }

ExportFile writeExportFile(const QString& path)
{
    store::Table& rows = table("TVKEXPT");
    // A different order from the grid's, set for this walk and put back after it.
    rows.setOrder("TVKEXPT2");
    ExportFile result;
    QByteArray content;
    std::vector<std::int64_t> refused;
    rows.forEach([&](const store::Row& row) {
        if (row.text("STATUS") != "OK" || row.logical("EXCLUDE"))
            return true;
        if (const std::optional<QByteArray> line = exportLine(row)) {
            // The last line ends in CR LF too, so the number of CR LF pairs equals the number of
            // rows.
            content += *line + "\r\n";
            ++result.selected;
        } else {
            refused.push_back(row.recno());
        }
        return true;
    });
    if (!refused.empty()) {
        // Runs after the walk and is committed before the file is made, so the notes remain even
        // when the file cannot be created.
        store::Transaction write(rows);
        for (const std::int64_t record : refused) {
            rows.go(record);
            rows.gather({{"STATUS", ""}, {"NOTES", InvalidCharacter}});
        }
        write.commit();
    }
    rows.setOrder("TVKEXPT");
    rows.top();

    // QSaveFile writes to a temporary file and replaces the target at commit(), so a failed open,
    // write or commit leaves an earlier file in place.
    QSaveFile out(path);
    if (!out.open(QIODevice::WriteOnly) || out.write(content) != content.size() || !out.commit()) {
        result.outcome = ExportFile::Outcome::NotCreated;
        result.error = out.errorString();
        return result;
    }
    // Read back: the file must hold every row selected, as written.
    QFile back(path);
    const QByteArray written = back.open(QIODevice::ReadOnly) ? back.readAll() : QByteArray();
    // Counting works because control characters are refused: no text can bring in a CR LF of its
    // own.
    result.written = static_cast<int>(written.count("\r\n"));
    // The count alone would miss a changed character, so the bytes are compared as well.
    if (result.written != result.selected || written != content) {
        result.outcome = ExportFile::Outcome::Incomplete;
        QFile::remove(path);
    }
    return result;
}

}  // namespace accounts
