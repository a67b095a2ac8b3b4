#pragma once
// The accounts export without a window: the build of TVKEXPT from the invoices of the period,
// reprocessing (each row's account, nominal account and status found again), black-listing the
// excluded rows, and the export file. Each works on the tables open in the program's registry:
// TVKEXPT (for exclusive use), TVKINV, TVKINDT, TVKCUST, TVKSALES, TVKHEAD and TVKPM, and makes
// each of its table's writes one transaction.
//
// A row may be exported only with the status "OK"; without it NOTES says why. A row whose texts
// the export file cannot carry safely gets no status and the note "Invalid Character in Export
// Data" instead.

#include "store/table.h"

#include <QByteArray>
#include <QDate>
#include <QString>
#include <QStringList>

#include <optional>

namespace accounts {

inline const QString CustomerNotMatched = QStringLiteral("Customer not matched to a Sage Account");
inline const QString ZeroValue = QStringLiteral("Zero Value Transaction");
inline const QString AccountProblem = QStringLiteral("Account Reference Problem");
inline const QString NominalProblem = QStringLiteral("Nominal Account Problem");
inline const QString AlreadyInSage = QStringLiteral("Transaction Already in SAGE");
inline const QString InvalidCharacter = QStringLiteral("Invalid Character in Export Data");

// Taken by the build: raised after the earliest export date and not before the year end, where an
// empty date lies before every date.
bool inExportPeriod(const QDate& raised, const QDate& earliest, const QDate& yearEnd);

// True when a text the export file writes from the row (type, account, nominal, department,
// reference, details, tax code) holds a double quote, a control character or a character
// Windows-1252 has no code for, or begins (after blanks) with "=", "+", "-" or "@", which a
// spreadsheet would take for a formula.
bool invalidExportText(const store::Row& row);
// The same test of the texts themselves, in that order.
bool invalidExportText(const QStringList& texts);

// Empties TVKEXPT and fills it with one row per invoice of the period in invoice-number order,
// each invoice's totals first worked out again from its lines and stored; invoices the package
// holds already (TVKHEAD) are left out. Customers without an account reference take the one that
// equals their code, and an empty name that account's. The number of rows.
int buildExport(const QDate& earliest, const QDate& yearEnd);

// Finds every row's account and nominal account again and gives it its status anew.
void reprocessExport();

struct BlackListing {
    int blackListed = 0;
    int excluded = 0;
};
// Each ticked row leaves TVKEXPT; those the package does not hold go into TVKBLOCK in the data
// folder, made when missing.
BlackListing blackListExcluded(const QString& dataFolder);

// The export file's line of a row (without its CR LF) in Windows-1252; nothing when the row's
// texts may not be written.
std::optional<QByteArray> exportLine(const store::Row& row);
// "tarvik20240331.csv"
QString exportFileName(const QDate& today);

struct ExportFile {
    enum class Outcome { Written, NotCreated, Incomplete };
    Outcome outcome = Outcome::Written;
    int selected = 0;  // rows chosen: status "OK", not excluded, texts allowed
    int written = 0;  // lines the file holds when read back
    QString error;
};
// Writes the rows with the status "OK" and no exclude tick, in invoice-number order, to `path`
// (replacing a file there only once the new one is complete), and reads it back: a file that
// does not hold every row selected is removed again. A row refused on its texts loses its status
// and takes the note instead.
ExportFile writeExportFile(const QString& path);

}  // namespace accounts
