#pragma once
// The rules of the asset register without its forms: asset codes, the serial-number test, the
// guarded edit and delete of an asset, the ownership periods (end dates, add, edit, delete, the
// two flags) and the match of a serial number in a document line's serial text. Each reads the
// tables the register keeps open in the registry (TVKASST, TVKASOW, TMPASOW ...).

#include "store/table.h"
#include "store/value.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <optional>

namespace assets {

constexpr int serialWidth = 15;
constexpr int codeWidth = 8;

// The serial number as the asset table stores it: capitals, trimmed, blank-padded to 15.
QString serialKey(const QString& typed);

// The asset's code as the tables that name an asset hold it (ASSETNO): blank-padded to 8.
QString codeKey(const QString& code);

// The rows of `table` in `tag` order from the first whose key begins with `key`, as long as their
// `keyField` holds `keyValue` and `visit` wants more.
void eachUnder(store::Table& table, const char* tag, const QString& key,
               const std::function<bool(const store::Row&)>& visit, const char* keyField, const QString& keyValue);

// The work table `work` (TMPCERT, TMPRUNS) built anew in m.TEMPDIR with the fields of `data`
// and one tag on `key`, opened for this workstation alone and filled with the asset's rows of
// `data` (found on `tag`, which begins with ASSETNO), memos included.
store::Table& openAssetRows(const QString& work, const QString& data, const QStringList& key, const QString& tag,
                            const QString& asset);

// The code after the highest numeric code of the asset table (codes whose leading digits are 0 or
// missing are passed over), 8 digits; "00000001" for a table without one; empty when 99999999 is
// taken. Keeps the table's place.
QString nextAssetCode(store::Table& assets);

enum class AssetRefusal { None, SerialTaken, NoCodeLeft, Vanished, ChangedElsewhere };

struct AssetWrite {
    AssetRefusal refusal = AssetRefusal::None;
    QString code;  // the asset written
};

// Appends an asset (`values`: SERIALNO, PRODUCTNO, DESCRIP, COMMENTS) in one transaction on the
// asset table: the serial number is tested among the live assets and the code found with no other
// workstation in between. The new row is current afterwards.
AssetWrite appendAsset(store::Table& assets, const store::Values& values);

// Rewrites the asset at record `recno` from `values` in one transaction: refused when the row has
// gone, when its fields in `values` no longer hold `opened` (changed at another workstation), or
// when the new serial number belongs to another asset. QTY and STATUS are left as they are.
AssetWrite rewriteAsset(store::Table& assets, std::int64_t recno, const store::Values& opened,
                        const store::Values& values);

// What stops an asset's delete: "Ownership Details", "Certificates", "Run Records", "Attachments"
// for each kind of row that the asset's code still has (empty when nothing does).
QStringList assetDependents(const QString& code);

// Deletes the asset at `recno` when it is still the asset `code` and nothing depends on it, in one
// transaction; the asset before it in the current order becomes current, or the first. Answers
// the dependents that stopped it, or "Asset" when the row has gone.
QStringList deleteAsset(store::Table& assets, std::int64_t recno, const QString& code);

// Showing an asset: its periods' end dates derived and stored (see refreshDatedHistory) and
// copies of the periods in TMPASOW, which stands on the latest.
void showAssetPeriods(const QString& code);

// The period's key on TVKASOW1: the asset's code and the start date as yyyymmdd.
QString periodKey(const QString& code, const QDate& start);

enum class PeriodRefusal { None, StartTaken, Vanished, ChangedElsewhere };

// Appends a period of the asset (`values` from the form) unless the asset has one starting that
// day; one transaction on TVKASOW. A copy goes into TMPASOW.
PeriodRefusal addPeriod(const QString& code, const store::Values& values);

// Rewrites the period that started on `openedStart` with `values`; refused when another period
// starts on the new date, when the period has gone, or when it no longer holds `opened` (changed
// at another workstation). The current TMPASOW row takes the saved row.
PeriodRefusal rewritePeriod(const QString& code, const QDate& openedStart, const store::Values& opened,
                            const store::Values& values);

// Deletes the period starting on `start` and its TMPASOW copy; false when it has gone.
bool deletePeriod(const QString& code, const QDate& start);

// Whether the period starting on `start` is still stored.
bool periodExists(const QString& code, const QDate& start);

// Writes RTG or RESERVED of the period starting on `start` alone; false (nothing written) when
// the period has gone.
bool writePeriodFlag(const QString& code, const QDate& start, const QString& field, bool value);

// Whether the serial number stands on a line of a document line's serial text: the text split at
// its line breaks, each line trimmed, compared whole ("A1" is not on a line holding "XA1").
bool serialOnLine(const QString& serialNumbers, const QString& serial);

}  // namespace assets
