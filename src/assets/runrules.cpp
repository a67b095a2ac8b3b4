/*
 * Adds, rewrites, deletes and totals an asset's run records in TVKRUNS. Records are found through
 * the order TVKRUNS1 by asset and day, which allows one record a day. Each change tests its
 * refusals inside a transaction and returns without committing when one applies; only after the
 * commit is TMPRUNS brought into line, so a refused change leaves the list as it was. KeepPlace
 * guards the position in TVKRUNS, which callers share.
 */
#include "assets/runrules.h"

#include "assets/assetrules.h"
#include "attachments/attachments.h"
#include "common/dates.h"
#include "common/opentables.h"
#include "common/text.h"
#include "store/keepplace.h"
#include "store/registry.h"
#include "store/transaction.h"

#include <cmath>

namespace assets {

namespace {

// A value that is not a number counts as 0, and halves round away from zero: 2.5 gives 3.
std::int64_t wholeNumber(const store::Value& value)
{
    return value.kind() == store::Value::Kind::Number ? std::llround(value.number().toDouble()) : 0;
}

// The asset's runs with `date`'s record given `runs` (added or rewritten) in their place.
std::int64_t totalWith(const QString& asset, const QDate& date, std::int64_t runs)
{
    store::Table& records = opened("TVKRUNS");
    store::KeepPlace place(records);
    std::int64_t total = runs;
    eachUnder(
        records, "TVKRUNS1", codeKey(asset),
        [&](const store::Row& row) {
            // The saved figure for that day is left out because `runs` stands in for it. With 100,
            // 20 and 30 saved and the 20 rewritten as 50, the total is 50 + 100 + 30 = 180;
            // counting the old record too would give 200.
            if (row.date("DATE") != date)
                total += wholeNumber(row.value("RUNS"));
            return true;
        },
        "ASSETNO", codeKey(asset));
    return total;
}

// Tests the day's figure first, then the total it would lead to. Both limits are inclusive: a
// total of exactly 999999 fits.
RunRefusal runsFit(const QString& asset, const QDate& date, const store::Values& values)
{
    const std::int64_t runs = wholeNumber(values.value("RUNS", store::Decimal()));
    if (runs > mostRuns || runs < -9999)
        return RunRefusal::TooManyRuns;
    if (totalWith(asset, date, runs) > mostTotalRuns)
        return RunRefusal::TotalTooLarge;
    return RunRefusal::None;
}

}  // namespace

// Only the beginning counts, in either case: "Full Redress - workshop" is one, but a text with a
// leading blank is not.
bool isFullRedress(const QString& technician) { return technician.toUpper().startsWith("FULL REDRESS"); }

RunTotals runTotals(const QString& asset)
{
    store::Table& records = opened("TVKRUNS");
    store::KeepPlace place(records);
    RunTotals totals;
    eachUnder(
        records, "TVKRUNS1", codeKey(asset),
        [&](const store::Row& row) {
            const std::int64_t runs = wholeNumber(row.value("RUNS"));
            totals.total += runs;
            totals.recent += runs;
            // Reset after the addition, so a redress record's own runs go into the total but not
            // into the recent figure. This relies on the walk going from the earliest day to the
            // latest.
            if (isFullRedress(row.text("TECHNICIAN")))
                totals.recent = 0;
            return true;
        },
        "ASSETNO", codeKey(asset));
    return totals;
}

// The same text finds the record in TVKRUNS1 and its attachments under "RUN", so a change of its
// form would lose both.
QString runKey(const QString& asset, const QDate& date) { return codeKey(asset) + store::dateKey(date); }

RunRefusal addRun(const QString& asset, const store::Values& values)
{
    store::Table& records = opened("TVKRUNS");
    const QDate date = values.value("DATE").date();
    store::Values row;
    {
        store::KeepPlace place(records);
        store::Transaction transaction(records);
        records.setOrder("TVKRUNS1");
        // Looked up inside the transaction, together with the append that depends on the answer.
        if (records.seek(runKey(asset, date)))
            return RunRefusal::DateTaken;
        if (const RunRefusal refusal = runsFit(asset, date, values); refusal != RunRefusal::None)
            return refusal;
        row = values;
        // The asset comes from the argument, replacing any ASSETNO among the values.
        row.insert("ASSETNO", codeKey(asset));
        records.append(row);
        // Read back after the append so that TMPRUNS receives the record as the table holds it,
        // including fields that `values` did not name.
        row = records.scatter();
        transaction.commit();
    }
    store::Table& work = opened("TMPRUNS");
    work.append(row);
    return RunRefusal::None;
}

RunRefusal rewriteRun(const QString& asset, const QDate& date, const store::Values& values)
{
    store::Table& records = opened("TVKRUNS");
    store::Values row;
    {
        store::KeepPlace place(records);
        store::Transaction transaction(records);
        records.setOrder("TVKRUNS1");
        if (!records.seek(runKey(asset, date)))
            return RunRefusal::Vanished;
        if (const RunRefusal refusal = runsFit(asset, date, values); refusal != RunRefusal::None)
            return refusal;
        const std::int64_t recno = records.recno();
        store::Values changed = values;
        // Without its key fields the update cannot move the record to another day or asset, where
        // it might meet an existing one.
        changed.remove("DATE");
        changed.remove("ASSETNO");
        records.go(recno);
        records.gather(changed);
        row = records.scatter();
        transaction.commit();
    }
    store::Table& work = opened("TMPRUNS");
    // Writes to whichever row is current, so the caller must still be standing on the rewritten
    // record's row.
    if (!work.eof())
        work.gather(row);
    return RunRefusal::None;
}

RunRefusal deleteRun(const QString& asset, const QDate& date)
{
    store::Table& records = opened("TVKRUNS");
    {
        store::KeepPlace place(records);
        store::Transaction transaction(records);
        if (attachments::hasAttachments("RUN", runKey(asset, date)))
            return RunRefusal::AttachmentsExist;
        records.setOrder("TVKRUNS1");
        // A record that is already gone is no refusal: the row below is removed all the same, and
        // the list catches up.
        if (records.seek(runKey(asset, date)))
            records.remove();
        transaction.commit();
    }
    store::Table& work = opened("TMPRUNS");
    if (!work.eof())
        work.remove();
    // Leaves the last remaining row current instead of the place of the removed one.
    work.bottom();
    return RunRefusal::None;
}

std::vector<store::Values> runRows(const QString& asset)
{
    std::vector<store::Values> rows;
    store::Table& records = opened("TVKRUNS");
    store::KeepPlace place(records);
    std::int64_t total = 0;
    std::int64_t recent = 0;
    eachUnder(
        records, "TVKRUNS1", codeKey(asset),
        [&](const store::Row& row) {
            const std::int64_t runs = wholeNumber(row.value("RUNS"));
            const bool redress = isFullRedress(row.text("TECHNICIAN"));
            total += runs;
            // Runs of 10 and 20, a redress with 0 and then 5 give TOTAL 10, 30, 30, 35 and RECENT
            // 10, 30, empty, 5.
            recent = redress ? 0 : recent + runs;
            store::Values line;
            line.insert("DATE", withoutTrailingBlanks(DTOL(row.date("DATE"))));
            for (const char* field : {"WELL", "CFIELD", "LOCATION", "TECHNICIAN"})
                line.insert(field, row.text(field));
            // An empty text instead of 0, so that the sheet shows a redress as a break between
            // runs and not as a day without any.
            line.insert("RUNS", redress ? store::Value(QString()) : store::Value(store::Decimal(runs)));
            line.insert("TOTAL", store::Decimal(total));
            line.insert("RECENT", redress ? store::Value(QString()) : store::Value(store::Decimal(recent)));
            line.insert("COMMENTS", MEMOTRIM(row.text("COMMENTS"), true));
            rows.push_back(line);
            return true;
        },
        "ASSETNO", codeKey(asset));
    return rows;
}

}  // namespace assets
