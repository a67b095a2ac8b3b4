/*
 * Keeps the rules for certification codes, certificates, run records, series of new assets, the
 * asset search and the rows of the spreadsheets. A change to a certificate or run is checked and
 * written inside a transaction on the main table, and only after the commit is the same change
 * made to the work table that the lists show. A refusal returns before the commit and leaves both
 * tables as they were. The work tables, TMPCERT and TMPRUNS, must stand on the row being edited or
 * deleted, since they are changed at their current row.
 */
#include "assets/assetrecords.h"

#include "assets/assetrules.h"
#include "attachments/attachments.h"
#include "common/dates.h"
#include "common/documentrules.h"
#include "common/files.h"
#include "common/globals.h"
#include "common/grid.h"
#include "common/numbering.h"
#include "common/periods.h"
#include "common/text.h"
#include "datasets/worktables.h"
#include "platform/spreadsheet.h"
#include "store/keepplace.h"
#include "store/registry.h"
#include "store/transaction.h"

#include <QDir>
#include <QFile>
#include <QSet>

#include <algorithm>

namespace assets {

namespace {

store::Table& opened(const char* name) { return store::tables().get(QString::fromLatin1(name)); }

// Keys are built by joining parts, so each text part is brought to its field's width first;
// otherwise the next part would start in the wrong column. The same form is needed for comparing
// with a field's text.
QString codeKey(const QString& code) { return fieldKey(code, codeWidth); }
QString typeKey(const QString& type) { return fieldKey(type.trimmed().toUpper(), 2); }

// The first rows of `table` in `tag` order whose key begins with `key`, as long as `visit` wants.
void eachUnder(store::Table& table, const char* tag, const QString& key,
               const std::function<bool(const store::Row&)>& visit, const char* keyField, const QString& keyValue)
{
    // Changes the order and the current row of `table`, so callers take a KeepPlace first. The key
    // field is tested before `visit` is called, so `visit` does not see the first row of the next
    // asset. `visit` returning false ends the walk early.
    table.setOrder(QString::fromLatin1(tag));
    if (!table.seek(key))
        return;
    table.scan(
        [&](const store::Row& row) { return row.text(QString::fromLatin1(keyField)) == keyValue && visit(row); });
}

std::int64_t wholeNumber(const store::Value& value)
{
    // A value that is not a number counts as zero. Halves are rounded away from zero, so 2.5
    // becomes 3.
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
            // With 100 runs on one day and 50 on the next, giving the second day 70 yields 70 +
            // 100 = 170; its old 50 is left out. When a record is added no row has the date, so
            // every row counts.
            if (row.date("DATE") != date)
                total += wholeNumber(row.value("RUNS"));
            return true;
        },
        "ASSETNO", codeKey(asset));
    return total;
}

// Checks the single record first and then the asset's total as it would be after the write.
// Negative runs are accepted down to -9999, and a missing RUNS value counts as zero.
RunRefusal runsFit(const QString& asset, const QDate& date, const store::Values& values)
{
    const std::int64_t runs = wholeNumber(values.value("RUNS", store::Decimal()));
    if (runs > mostRuns || runs < -9999)
        return RunRefusal::TooManyRuns;
    if (totalWith(asset, date, runs) > mostTotalRuns)
        return RunRefusal::TotalTooLarge;
    return RunRefusal::None;
}

// Only capital letters and plain digits pass, so the character after "Z" fails, which is how a
// series finds its end.
bool isLetterOrDigit(QChar c) { return (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9'); }

// Whether the four characters after the letter are digits.
bool generatedForm(const QString& serial, const QString& prefix)
{
    // With the prefix "P-", "P-A1234" gives "1234". The length is tested as well because a shorter
    // text made of digits, or an empty one, would pass the digit test alone. Characters after the
    // fourth digit are not looked at.
    const QString number = serial.mid(prefix.size() + 1, 4);
    return number.size() == 4 && std::all_of(number.begin(), number.end(), [](QChar c) { return c.isDigit(); });
}

}  // namespace

store::Table& openAssetRows(const QString& work, const QString& data, const QStringList& key, const QString& tag,
                            const QString& asset)
{
    // The work table is closed before it is made again under the same name, and it is then opened
    // for exclusive use. The returned table stays open for the caller, on its first row.
    store::tables().close(work);
    datasets::makeWorkTables({{work, data, key}});
    store::Table& rows = store::tables().open(m.TEMPDIR, work, {}, store::Access::Exclusive);
    rows.setOrder(work);
    store::Table& source = store::tables().get(data);
    store::KeepPlace place(source);
    // The asset's rows are all copied out before the first one is written. An asset without rows
    // gives an empty work table.
    std::vector<store::Values> copies;
    source.setOrder(tag);
    if (source.seek(codeKey(asset)))
        source.scan([&](const store::Row& row) {
            if (row.text("ASSETNO") != codeKey(asset))
                return false;
            copies.push_back(source.scatter());
            return true;
        });
    store::Transaction transaction(rows);
    for (const store::Values& copy : copies)
        rows.append(copy);
    transaction.commit();
    rows.top();
    return rows;
}

// Certification codes ---------------------------------------------------------------------------

CodeRefusal addCertificationCode(store::Table& codes, const QString& code, const QString& description)
{
    // The transaction begins before the search, so the test for an existing code and the append
    // belong together. No place is kept here: `codes` stays in TVKPM order for the caller.
    store::Transaction transaction(codes);
    codes.setOrder("TVKPM");
    if (codes.seek("C" + typeKey(code)))
        return CodeRefusal::Exists;
    codes.append({{"DESIGNATOR", "C"}, {"CODE", code.toUpper()}, {"DESCRIP", description}});
    transaction.commit();
    return CodeRefusal::None;
}

CodeRefusal deleteCertificationCode(store::Table& codes)
{
    // With no current row there is nothing to delete, and this is not reported as a refusal.
    // Otherwise the row `codes` stands on is the one to go.
    if (codes.eof())
        return CodeRefusal::None;
    store::Table& certificates = opened("TVKCERT");
    store::Transaction transaction(codes);
    {
        store::KeepPlace place(certificates);
        certificates.setOrder("TVKCERT3");
        // A single certificate of any asset with this type is enough to keep the code.
        if (certificates.seek(codes.text("CODE")))
            return CodeRefusal::InUse;
    }
    removeKeepingNeighbour(codes);
    transaction.commit();
    return CodeRefusal::None;
}

// Certificates ----------------------------------------------------------------------------------

QString certificateKey(const QString& asset, const QString& type, const QDate& date)
{
    // The parts follow the order asset, type, date. The type is trimmed and put in capitals, so
    // "ab" and "AB " lead to the same certificate.
    return codeKey(asset) + typeKey(type) + store::dateKey(date);
}

CertificateWrite addCertificate(const QString& asset, const store::Values& values)
{
    store::Table& certificates = opened("TVKCERT");
    CertificateWrite result;
    store::Values row;
    {
        store::KeepPlace place(certificates);
        store::Transaction transaction(certificates);
        certificates.setOrder("TVKCERT2");
        // An asset can have one certificate of a type for a given day.
        if (certificates.seek(certificateKey(asset, values.value("CTYPE").text(), values.value("DATE").date()))) {
            result.refusal = CertificateRefusal::Taken;
            return result;
        }
        // Found again inside the transaction: two workstations never take one number.
        result.code = nextDocumentNumberIn(certificates, "TVKCERT1");
        if (result.code.isEmpty()) {
            result.refusal = CertificateRefusal::NoNumberLeft;
            return result;
        }
        row = values;
        row.insert("CTYPE", values.value("CTYPE").text().toUpper());
        row.insert("CODE", result.code);
        row.insert("ASSETNO", codeKey(asset));
        certificates.append(row);
        // The row is read back after the append, so the work table gets it as stored, including
        // fields that `values` did not name.
        row = certificates.scatter();
        transaction.commit();
    }
    // Appended only after the commit, so a certificate that was refused does not show up in the
    // list.
    opened("TMPCERT").append(row);
    return result;
}

CertificateRefusal rewriteCertificate(const QString& asset, const QString& openedType, const QDate& openedDate,
                                      const store::Values& values)
{
    store::Table& certificates = opened("TVKCERT");
    store::Values row;
    {
        store::KeepPlace place(certificates);
        store::Transaction transaction(certificates);
        certificates.setOrder("TVKCERT2");
        const QString type = values.value("CTYPE").text();
        const QDate date = values.value("DATE").date();
        // A certificate that keeps its type and date would find itself under its own key and be
        // refused, so the search for a clash is made only when one of them changed. Changing "AB"
        // to "ab" is no change.
        const bool moved = typeKey(type) != typeKey(openedType) || date != openedDate;
        if (moved && certificates.seek(certificateKey(asset, type, date)))
            return CertificateRefusal::Taken;
        // This search comes last because it makes the opened certificate current for the write
        // below. It fails when the certificate has since been deleted or given another type or
        // date.
        if (!certificates.seek(certificateKey(asset, openedType, openedDate)))
            return CertificateRefusal::Vanished;
        store::Values changed = values;
        changed.insert("CTYPE", type.toUpper());
        // The certificate's number and its asset are fixed when it is added, so values for them
        // from the form are dropped.
        changed.remove("CODE");
        changed.remove("ASSETNO");
        certificates.gather(changed);
        row = certificates.scatter();
        transaction.commit();
    }
    store::Table& work = opened("TMPCERT");
    if (!work.eof())
        work.gather(row);
    return CertificateRefusal::None;
}

CertificateRefusal deleteCertificate(const QString& code)
{
    store::Table& certificates = opened("TVKCERT");
    {
        store::KeepPlace place(certificates);
        store::Transaction transaction(certificates);
        // Tested inside the transaction on TVKCERT: an attachment added meanwhile is seen.
        if (attachments::hasAttachments("CER", code))
            return CertificateRefusal::AttachmentsExist;
        certificates.setOrder("TVKCERT1");
        // A certificate that is already gone from TVKCERT is no refusal; its row still leaves the
        // work table below.
        if (certificates.seek(code))
            certificates.remove();
        transaction.commit();
    }
    store::Table& work = opened("TMPCERT");
    if (!work.eof())
        removeKeepingNeighbour(work);
    return CertificateRefusal::None;
}

bool certificatesDueSoon(const QString& asset, const QDate& today)
{
    store::Table& certificates = opened("TVKCERT");
    store::KeepPlace place(certificates);
    // Both the thirtieth day and dates already past count as due. On 1 June the limit is 1 July: a
    // renewal on 1 July is a hit, one on 2 July is not.
    const QDate due = today.addDays(30);
    QSet<QString> seen;
    bool hit = false;
    eachUnder(
        certificates, "TVKCERT4", codeKey(asset),
        [&](const store::Row& row) {
            const QString type = row.text("CTYPE");
            // Only the first row of each type is judged, so the order of TVKCERT4 decides which
            // certificate speaks for its type. If that one has no renewal date, the later ones of
            // the type are still passed over.
            if (seen.contains(type))
                return true;
            seen.insert(type);
            const QDate renew = row.date("RENEW");
            hit = renew.isValid() && renew <= due;
            // One due certificate settles the answer, so the walk stops there.
            return !hit;
        },
        "ASSETNO", codeKey(asset));
    return hit;
}

// Run records -----------------------------------------------------------------------------------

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
            // The reset comes after the addition, so a redress record's own runs count in the
            // total but not in the recent runs. Runs of 10, 20, a redress with 5 and then 7 give a
            // total of 42 and 7 recent runs.
            if (isFullRedress(row.text("TECHNICIAN")))
                totals.recent = 0;
            return true;
        },
        "ASSETNO", codeKey(asset));
    return totals;
}

// Names one run record by asset and day. It serves both as the search key in TVKRUNS and as the
// key of the record's attachments.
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
        // An asset has one run record a day. This is tested before the totals, which would
        // otherwise leave out the runs already recorded for that day.
        if (records.seek(runKey(asset, date)))
            return RunRefusal::DateTaken;
        if (const RunRefusal refusal = runsFit(asset, date, values); refusal != RunRefusal::None)
            return refusal;
        row = values;
        row.insert("ASSETNO", codeKey(asset));
        records.append(row);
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
        // The day's old runs are not counted in this test, so rewriting 50 as 70 raises the total
        // by 20, not by 70.
        if (const RunRefusal refusal = runsFit(asset, date, values); refusal != RunRefusal::None)
            return refusal;
        const std::int64_t recno = records.recno();
        store::Values changed = values;
        // The day and the asset make up the record's key, and attachments are filed under it, so
        // an edit leaves both unchanged.
        changed.remove("DATE");
        changed.remove("ASSETNO");
        records.go(recno);
        records.gather(changed);
        row = records.scatter();
        transaction.commit();
    }
    store::Table& work = opened("TMPRUNS");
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
        // Tested before anything is removed: attachments are found by asset and day, and would be
        // left without their record.
        if (attachments::hasAttachments("RUN", runKey(asset, date)))
            return RunRefusal::AttachmentsExist;
        records.setOrder("TVKRUNS1");
        if (records.seek(runKey(asset, date)))
            records.remove();
        transaction.commit();
    }
    store::Table& work = opened("TMPRUNS");
    if (!work.eof())
        work.remove();
    // The list moves to its last record after a deletion, whichever record was deleted.
    work.bottom();
    return RunRefusal::None;
}

// Series of assets ------------------------------------------------------------------------------

std::optional<QString> nextSeriesSerial(store::Table& assets, const QString& prefix, int step)
{
    store::KeepPlace place(assets);
    assets.setOrder("TVKASST2");
    // Lands just behind the serials that begin with the prefix, so one step back reaches the last
    // of them.
    assets.seekNear(JUST_PAST(prefix));
    assets.skip(-1);
    QChar letter = u'A';
    // The start for a prefix without generated serials: a step of 1 gives A1000.
    int number = 999 + step;
    while (!assets.eof()) {
        const QString last = assets.text("SERIALNO");
        if (!last.startsWith(prefix))
            break;
        // Serials typed by hand may share the prefix without having the generated form; the walk
        // goes back over them to the last one that has it.
        if (last.size() > prefix.size() && generatedForm(last, prefix)) {
            letter = last[prefix.size()];
            number = last.mid(prefix.size() + 1, 4).toInt() + step;
            break;
        }
        assets.skip(-1);
        if (assets.bof())  // stayed on the first row, looked at already
            break;
    }
    // Each letter runs up to 9999 and the next begins at 1000, so A9999 plus one becomes 10000,
    // then B1000. A large step may pass several letters, hence the loop. Beyond Z there is no
    // serial.
    while (number > 9999) {
        number -= 9000;
        letter = QChar(letter.unicode() + 1);
        if (!isLetterOrDigit(letter))
            return std::nullopt;
    }
    return prefix + letter + QString::number(number).rightJustified(4, u'0');
}

SeriesResult createSeries(store::Table& assets, const QString& prefix, int count, const store::Values& values)
{
    SeriesResult result;
    for (int i = 0; i < count; ++i) {
        // Each asset has its own transaction. When a later one fails, those already made stay, and
        // `made` and `lastCode` tell how far the series came.
        store::Transaction transaction(assets);
        // Worked out anew for each asset, since the one just written is now the last of the
        // series.
        const std::optional<QString> serial = nextSeriesSerial(assets, prefix);
        if (!serial) {
            result.outcome = SeriesResult::Outcome::PastLastLetter;
            return result;
        }
        store::Values row = values;
        row.insert("SERIALNO", *serial);
        const AssetWrite written = appendAsset(assets, row);
        if (written.refusal != AssetRefusal::None) {
            result.outcome = written.refusal == AssetRefusal::SerialTaken ? SeriesResult::Outcome::SerialTaken
                                                                          : SeriesResult::Outcome::NoCodeLeft;
            result.serial = *serial;
            return result;
        }
        transaction.commit();
        ++result.made;
        result.lastCode = written.code;
    }
    return result;
}

// Asset search ----------------------------------------------------------------------------------

QString currentOwnerTerm(const QString& term)
{
    // The keyword "CURRENT OWNER:" is 14 characters long, and what follows is the owner. With
    // nothing after the colon, the default owner is added.
    const QString owner = term.mid(14);
    return owner.isEmpty() ? term + "WEMBA" : term;
}

int searchAssets(store::Table& assets, store::Table& results, const AssetSearch& search)
{
    results.zap();
    std::vector<std::int64_t> order;
    {
        // The record numbers are collected first, so the search can run in either direction and
        // does not depend on the table's current row between steps.
        store::KeepPlace place(assets);
        assets.forEach([&](const store::Row& row) {
            order.push_back(row.recno());
            return true;
        });
    }
    if (search.backwards)
        std::reverse(order.begin(), order.end());
    // The keywords are recognised only in capitals and only at the start of the first term. The
    // text searched below is in capitals too, so the caller has to pass both terms in capitals.
    const bool dueSoon = search.first.startsWith("CERTSDUESOON");
    const bool byOwner = !dueSoon && search.first.startsWith("CURRENT OWNER:");
    const QString ownerCode = byOwner ? currentOwnerTerm(search.first).mid(14) : QString();
    store::KeepPlace place(assets);
    int found = 0;
    int position = 0;
    for (const std::int64_t recno : order) {
        ++position;
        // Called before each asset with the hits so far and the asset's position, counted from 1.
        // Returning false ends the search, and the hits found until then stay in `results`.
        if (search.progress && !search.progress(found, position))
            break;
        assets.go(recno);
        // A record may have been deleted since its number was collected.
        if (assets.eof() || assets.isDeleted())
            continue;
        const QString code = assets.text("CODE");
        const QString owner = GETASSETOWNER(code, search.today);
        const QString location = GETASSETLOCATION(code, search.today);
        // The line breaks keep the fields apart, so a term cannot match the end of one field
        // joined to the start of the next.
        const QString text = QStringList{assets.text("SERIALNO"),
                                         assets.text("PRODUCTNO"),
                                         assets.text("DESCRIP"),
                                         assets.text("COMMENTS"),
                                         location,
                                         owner}
                                 .join("\r\n")
                                 .toUpper()
                             + "\r\n";
        bool hit = false;
        // An asset without a current owner is no hit for an owner search, and an empty first term
        // finds nothing.
        if (dueSoon)
            hit = certificatesDueSoon(code, search.today);
        else if (byOwner)
            hit = !owner.trimmed().isEmpty() && owner.startsWith(ownerCode);
        else
            hit = !search.first.isEmpty() && text.contains(search.first);
        // The second term only narrows the result. It is looked for in the asset's text even when
        // the first was a keyword.
        if (hit && !search.second.isEmpty())
            hit = text.contains(search.second);
        if (!hit)
            continue;
        store::Values row = assets.scatter();
        // Owner and location are those of the search date, and the two long texts are cut to 240
        // characters for the results table.
        row.insert("OWNER", owner);
        row.insert("LOCATION", location);
        row.insert("DESCRIP", cutToWidth(assets.text("DESCRIP"), 240));
        row.insert("COMMENTS", cutToWidth(assets.text("COMMENTS"), 240));
        results.append(row);
        ++found;
    }
    return found;
}

// Spreadsheets ----------------------------------------------------------------------------------

QString workbookPath(const QString& stem, const QString& typed)
{
    QString name;
    // Only the typed part is changed, not the stem: "AB/12 3" becomes "AB_12_3". Different texts
    // can therefore give the same path, as "A/1" and "A_1" do.
    for (const QChar c : typed.trimmed())
        name += (c.isLetterOrNumber() && c.unicode() < 128) || c == u'-' || c == u'_' ? c : QChar(u'_');
    return QDir(localPath(m.TEMPDIR)).filePath(stem + name + QStringLiteral(".xlsx"));
}

bool clearWorkbook(const QString& path)
{
    // Removing a file that does not exist also fails, so the result is ignored and the test is
    // whether a file is still there.
    QFile::remove(path);
    return !QFile::exists(path);
}

QString writeRows(const QString& path, const QStringList& headings, const std::vector<store::Values>& rows,
                  const QStringList& fields)
{
    // `headings` and `fields` are matched by position. The headings take row 0 and the data starts
    // in row 1.
    platform::SpreadsheetWriter writer(path);
    writer.addSheet();
    writer.writeHeader(0, headings);
    std::vector<int> widths(fields.size(), 0);
    for (int column = 0; column < headings.size() && column < int(widths.size()); ++column)
        widths[column] = int(headings.at(column).size());
    int r = 1;
    for (const store::Values& row : rows) {
        for (int column = 0; column < fields.size(); ++column) {
            const store::Value value = row.value(fields.at(column));
            switch (value.kind()) {
            case store::Value::Kind::Number:
                writer.writeNumber(r, column, value.number().toDouble());
                widths[column] = std::max(widths[column], 10);
                break;
            case store::Value::Kind::Date:
                // A blank date leaves its cell empty but still gives the column the width of a
                // date.
                if (value.date().isValid())
                    writer.writeDate(r, column, value.date());
                widths[column] = std::max(widths[column], 11);
                break;
            case store::Value::Kind::Logical:
                writer.writeText(r, column, value.logical() ? "TRUE" : "FALSE");
                break;
            default: {
                const QString text = withLineFeeds(withoutTrailingBlanks(value.text()));
                if (!text.isEmpty())
                    writer.writeText(r, column, text.left(platform::mostCellText));
                // Widths are limited to 60 before the two extra characters below, so long comments
                // do not stretch the sheet.
                widths[column] = std::max(widths[column], std::min<int>(60, text.size()));
            }
            }
        }
        ++r;
    }
    for (int column = 0; column < int(widths.size()); ++column)
        writer.setColumnWidth(column, widths[column] + 2);
    // The error is asked for after closing, so a failure while the file is being finished is
    // reported too.
    writer.close();
    return writer.error();
}

std::vector<store::Values> registerRows(const QString& owner, bool bySerial, const QDate& today)
{
    std::vector<store::Values> rows;
    store::Table& assets = opened("TVKASST");
    {
        store::KeepPlace place(assets);
        assets.setOrder("TVKASST3");
        assets.forEach([&](const store::Row&) {
            rows.push_back(assets.scatter());
            return true;
        });
    }
    // A blank owner takes every asset, including those that have no owner today.
    const bool everyOwner = owner.trimmed().isEmpty();
    std::vector<store::Values> kept;
    for (store::Values& row : rows) {
        const QString code = row.value("CODE").text();
        const QString holder = GETASSETOWNER(code, today);
        // Both codes are brought to eight characters, so trailing blanks make no difference.
        if (!everyOwner && fieldKey(holder, 8) != fieldKey(owner, 8))
            continue;
        row.insert("OWNER", holder);
        row.insert("LOCATION", GETASSETLOCATION(code, today));
        // Blank values are set first, so the two fields are there even when no order or receipt
        // line carries the serial number.
        row.insert("ORDERNO", QString());
        row.insert("DATERECD", QDate());
        kept.push_back(row);
    }
    if (bySerial)
        std::stable_sort(kept.begin(), kept.end(), [](const store::Values& a, const store::Values& b) {
            return a.value("SERIALNO").text() < b.value("SERIALNO").text();
        });
    if (kept.empty())
        return kept;

    // Each line table is read once, in its key order; the first line carrying a serial wins.
    const auto linesOf = [](const char* table, const char* tag) {
        std::vector<store::Values> lines;
        store::Table& items = opened(table);
        store::KeepPlace place(items);
        items.setOrder(QString::fromLatin1(tag));
        items.forEach([&](const store::Row&) {
            lines.push_back(items.scatter());
            return true;
        });
        return lines;
    };
    const std::vector<store::Values> orders = linesOf("TVKODT", "TVKODT1");
    const std::vector<store::Values> receipts = linesOf("TVKRCDT", "TVKRCDT1");
    store::Table& headers = opened("TVKRCPT");
    store::KeepPlace headersPlace(headers);
    headers.setOrder("TVKRCPT1");
    for (store::Values& row : kept) {
        const QString serial = row.value("SERIALNO").text();
        for (const store::Values& line : orders) {
            if (serialOnLine(line.value("SERIALNOS").text(), serial)) {
                row.insert("ORDERNO", line.value("ORDERNO"));
                row.insert("QTY", line.value("QTY"));
                break;
            }
        }
        for (const store::Values& line : receipts) {
            if (serialOnLine(line.value("SERIALNOS").text(), serial)) {
                // The search ends with the first matching receipt line even when its header is not
                // found; the date then stays blank.
                if (headers.seek(line.value("RECEIPTNO").text()))
                    row.insert("DATERECD", headers.date("DATERAISED"));
                break;
            }
        }
    }
    return kept;
}

// Gives the run history line by line with running figures, counted as in runTotals, so the last
// line's total equals the one shown there.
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
            // A redress line shows neither runs nor recent runs, although its runs do enter the
            // total. Runs of 10, a redress with 5 and then 7 show totals of 10, 15 and 22, and
            // recent runs of 10, blank and 7.
            recent = redress ? 0 : recent + runs;
            store::Values line;
            // The date goes in as its long text, so writeRows treats it as text and not as a date
            // cell.
            line.insert("DATE", withoutTrailingBlanks(DTOL(row.date("DATE"))));
            for (const char* field : {"WELL", "CFIELD", "LOCATION", "TECHNICIAN"})
                line.insert(field, row.text(field));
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
