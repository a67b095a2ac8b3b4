#pragma once
// The rules of an asset's run records without their forms (TVKRUNS, mirrored in the register's
// TMPRUNS): the day test, the totals and the rows of the run history's workbook. Each reads the
// tables the register keeps open in the registry.

#include "store/value.h"

#include <QDate>
#include <QString>

#include <cstdint>
#include <vector>

namespace assets {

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

// The run history's rows: DATE as a long date, WELL, CFIELD, LOCATION, TECHNICIAN, RUNS (empty
// for a full redress), TOTAL and RECENT running (RECENT empty for a full redress), COMMENTS.
std::vector<store::Values> runRows(const QString& asset);

}  // namespace assets
