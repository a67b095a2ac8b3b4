#pragma once
// The rules behind the asset register's other forms, without their widgets: certification codes
// (TVKPM rows of designator "C"), an asset's certificates (TVKCERT, mirrored in TMPCERT) and run
// records (TVKRUNS, mirrored in TMPRUNS), series of new assets, the asset search into TMPASST,
// and the rows of the register spreadsheet. Each reads the tables the register (or CCODES) keeps
// open in the registry.

#include "store/table.h"
#include "store/value.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

namespace assets {

// The work table `work` (TMPCERT, TMPRUNS) built anew in m.TEMPDIR with the fields of `data`
// and one tag on `key`, opened for this workstation alone and filled with the asset's rows of
// `data` (found on `tag`, which begins with ASSETNO), memos included.
store::Table& openAssetRows(const QString& work, const QString& data, const QStringList& key, const QString& tag,
                            const QString& asset);

// Certification codes --------------------------------------------------------------------------

enum class CodeRefusal { None, Exists, InUse };

// Appends the code "C" + `code` to `codes` (TVKPM) unless it is there; test and append in one
// transaction. The new row is current afterwards.
CodeRefusal addCertificationCode(store::Table& codes, const QString& code, const QString& description);

// Deletes the current code of `codes` unless a live certificate (TVKCERT) carries it; the code
// before it becomes current, or the first.
CodeRefusal deleteCertificationCode(store::Table& codes);

// Certificates ---------------------------------------------------------------------------------

// The key of TVKCERT2 and TMPCERT: asset, type and date (eight blanks for none).
QString certificateKey(const QString& asset, const QString& type, const QDate& date);

enum class CertificateRefusal { None, Taken, NoNumberLeft, Vanished, AttachmentsExist };

struct CertificateWrite {
    CertificateRefusal refusal = CertificateRefusal::None;
    QString code;
};

// Appends a certificate of the asset (`values`: CTYPE, DATE, RENEW, COMMENTS) in one transaction:
// the asset, type and date tested, the number taken after the highest. A copy goes into TMPCERT,
// where it is current.
CertificateWrite addCertificate(const QString& asset, const store::Values& values);

// Rewrites the certificate that was `openedType` on `openedDate`; a changed type or date is
// tested against the asset's other certificates. The current TMPCERT row takes the saved row.
CertificateRefusal rewriteCertificate(const QString& asset, const QString& openedType, const QDate& openedDate,
                                      const store::Values& values);

// Deletes the certificate `code` and the current TMPCERT row (the one before becomes current),
// unless it has attachments.
CertificateRefusal deleteCertificate(const QString& code);

// Whether the asset's latest certificate of some type must be renewed by `today` + 30 days (a
// latest one without a renewal date hides the older ones of its type).
bool certificatesDueSoon(const QString& asset, const QDate& today);

// Run records ----------------------------------------------------------------------------------

constexpr std::int64_t mostRuns = 99999;  // RUNS N5,0
constexpr std::int64_t mostTotalRuns = 999999;  // what "Total Runs" can show

bool isFullRedress(const QString& technician);

struct RunTotals {
    std::int64_t total = 0;
    std::int64_t recent = 0;  // after the latest full redress
};
RunTotals runTotals(const QString& asset);

// The attachment key of a run record: the asset and the date as yyyymmdd.
QString runKey(const QString& asset, const QDate& date);

enum class RunRefusal { None, DateTaken, TooManyRuns, TotalTooLarge, Vanished, AttachmentsExist };

// Appends a run record of the asset (`values` with DATE) unless the asset has one that day, in
// one transaction; a copy goes into TMPRUNS.
RunRefusal addRun(const QString& asset, const store::Values& values);
// Rewrites the record of that day (its date stays); the current TMPRUNS row takes it.
RunRefusal rewriteRun(const QString& asset, const QDate& date, const store::Values& values);
// Deletes the record of that day and the current TMPRUNS row, unless it has attachments.
RunRefusal deleteRun(const QString& asset, const QDate& date);

// Series of assets -----------------------------------------------------------------------------

// The serial `step` places after the last generated serial of `prefix` (prefix, a letter, four
// digits): serials of the prefix whose four characters after the letter are not all digits are
// passed over, so "SN-A99" does not lead to "SN-A 100" again and again. Nothing when the letter
// would have to pass "Z" (or "9").
std::optional<QString> nextSeriesSerial(store::Table& assets, const QString& prefix, int step = 1);

struct SeriesResult {
    enum class Outcome { Done, SerialTaken, PastLastLetter, NoCodeLeft } outcome = Outcome::Done;
    int made = 0;
    QString serial;  // the serial that stopped the series
    QString lastCode;
};

// Appends `count` assets with the next serials of `prefix` and `values` (PRODUCTNO, DESCRIP,
// COMMENTS); each serial is found, tested and appended in one transaction against other
// workstations. Stops at the first refusal.
SeriesResult createSeries(store::Table& assets, const QString& prefix, int count, const store::Values& values);

// Asset search ---------------------------------------------------------------------------------

struct AssetSearch {
    QString first;  // upper-cased, trimmed
    QString second;
    bool backwards = true;
    QDate today;
    // Told before each asset (hits so far, its place from 1); false ends the walk.
    std::function<bool(int found, int position)> progress = {};
};

// The owner code of a "CURRENT OWNER:" term, and the term completed with "WEMBA" when nothing
// follows the colon.
QString currentOwnerTerm(const QString& term);

// Walks the assets in `assets`' order (kept) and appends each hit to `results` (TMPASST, emptied
// first), with the owner and location of `today`. Answers the hits.
int searchAssets(store::Table& assets, store::Table& results, const AssetSearch& search);

// Spreadsheets ---------------------------------------------------------------------------------

// A workbook's path in m.TEMPDIR: `stem` followed by `typed` made safe for a file name (only
// letters, digits, "-" and "_" are kept; anything else becomes "_") and ".xlsx".
QString workbookPath(const QString& stem, const QString& typed);

// Removes the workbook an earlier run left; false when it is still there (held open).
bool clearWorkbook(const QString& path);

// A table exported as a workbook: a heading row, then the rows; texts are written as texts
// (never formulas), numbers as numbers, dates as dates. The error text, empty when written.
QString writeRows(const QString& path, const QStringList& headings, const std::vector<store::Values>& rows,
                  const QStringList& fields);

// The register spreadsheet's rows: the assets that `owner` (8 characters; blank for every asset)
// holds today, in product and serial order or, `bySerial`, serial order, each with its owner and
// location today, the first purchase-order item carrying its serial (ORDERNO, its QTY) and the
// received date of the first receipt item carrying it (DATERECD).
std::vector<store::Values> registerRows(const QString& owner, bool bySerial, const QDate& today);

// The run history's rows: DATE as a long date, WELL, CFIELD, LOCATION, TECHNICIAN, RUNS (empty
// for a full redress), TOTAL and RECENT running (RECENT empty for a full redress), COMMENTS.
std::vector<store::Values> runRows(const QString& asset);

}  // namespace assets
