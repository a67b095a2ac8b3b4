/*
 * Brings a data set from its stored structure version to the program's, one step at a time.
 * upgradeDataSet takes the lock file, closes the program's own tables, opens the database
 * exclusively and then follows the chain of steps from upgradeStep. runStep makes each step's
 * changes and writes the new version row in one transaction, so the stored version always names
 * the last step committed. Guards are checked against the layout as it stands at that moment,
 * which lets a step pass over changes the data set already has.
 */
#include "datasets/upgrade.h"

#include "common/errors.h"
#include "common/text.h"
#include "datasets/datafolder.h"
#include "datasets/version.h"
#include "store/database.h"
#include "store/datasettransaction.h"
#include "store/registry.h"

#include <optional>

namespace datasets {

namespace {

using store::Table;

// A code reads as a number the way a version text does: from its start, 0 when it holds none.
double codeValue(const QString& code) { return versionValue(code); }

// Pads with zeros to eight digits: 121 becomes "00000121".
QString assetCode(qint64 number) { return QStringLiteral("%1").arg(number, 8, 10, QLatin1Char('0')); }

// Copies the row's values by field name, so the row can be appended to another table that has the
// same fields.
store::Values valuesOf(const store::Row& row, const store::Layout& layout)
{
    store::Values values;
    for (const store::Field& field : layout.fields)
        values.insert(field.name, row.value(field.name));
    return values;
}

// Product and serial numbers change places (the serial number takes the first 15 characters of the
// product number) and every location ends empty.
void swapProductAndSerialNumbers(Table& assets)
{
    assets.setOrder({});
    assets.forEach([&](const store::Row& row) {
        // Both texts are read from the row before gather writes anything, so neither new value is
        // taken from a field already overwritten.
        assets.gather({{"PRODUCTNO", row.text("SERIALNO")}, {"SERIALNO", row.text("PRODUCTNO")}, {"LOCATION", ""}});
        return true;
    });
}

void carryNominalIntoSalesNominal(Table& customers)
{
    // Without NOMINAL there is nothing to carry over, and SALENOM keeps what it holds.
    if (!customers.layout().field("NOMINAL"))
        return;
    customers.setOrder({});
    customers.forEach([&](const store::Row& row) {
        customers.put("SALENOM", row.text("NOMINAL"));
        return true;
    });
}

// An order item for a job's sale line is "ASA", for one of its rental lines "BRE".
void setJobItemTypes(Table& orderItems)
{
    orderItems.setOrder({});
    orderItems.forEach([&](const store::Row& row) {
        // Items without a job number are left as they are. With a job number, an empty JOBITEMNO
        // gives "BRE" and a filled one "ASA".
        if (!row.text("JOBNO").trimmed().isEmpty())
            orderItems.put("JOBITEMTYPE", row.text("JOBITEMNO").trimmed().isEmpty() ? "BRE" : "ASA");
        return true;
    });
}

void setAssetQuantities(Table& assets)
{
    assets.setOrder({});
    assets.forEach([&](const store::Row&) {
        assets.put("QTY", 1);
        return true;
    });
}

// The first asset entered with code 1 keeps it; each later one gets the next code above the
// highest in the register. Rows naming an asset by its number are not touched, so they stay with
// the asset that keeps code 1.
void renumberDuplicateAssetCodeOne(Table& assets, const QString& tempFolder)
{
    // The matching rows are first copied to a work table without tags. The set to renumber is thus
    // fixed before any CODE in the register changes.
    store::Layout copy = assets.layout();
    copy.table = "TMPASST";
    copy.tags.clear();
    store::createWorkTable(tempFolder, copy);
    Table duplicates = Table::open(tempFolder, "TMPASST");
    assets.setOrder({});
    assets.forEach([&](const store::Row& row) {
        if (codeValue(row.text("CODE")) == 1)
            duplicates.append(valuesOf(row, copy));
        return true;
    });
    // No asset or a single one with code 1 means there is no duplicate to renumber.
    if (duplicates.count() < 2)
        return;

    assets.setOrder("TVKASST1");
    assets.bottom();
    // Codes that hold no number read as 0 and may stand at the end of the order; they are stepped
    // over backwards to reach the last code with a value.
    while (!assets.eof() && !assets.bof() && codeValue(assets.text("CODE")) == 0)
        assets.skip(-1);
    // A last code of "00000120" makes the next one 121; with no row to stand on, numbering starts
    // at 1.
    qint64 next = (assets.eof() ? 0 : qint64(codeValue(assets.text("CODE")))) + 1;

    assets.setOrder("TVKASST2");
    duplicates.top();
    // Passes over the first copy, whose asset keeps code 1. With three duplicates and 120 as the
    // highest code, the second becomes 121 and the third 122.
    duplicates.skip(1);
    duplicates.scan([&](const store::Row& row) {
        // The copy still holds the old CODE, so serial number and code together find the asset's
        // row in the register. The next number is used up only when a row was found.
        if (assets.seek(row.text("SERIALNO") + row.text("CODE"))) {
            assets.put("CODE", assetCode(next));
            ++next;
        }
        return true;
    });
}

void runRule(DataRule rule, Table& table, const QString& tempFolder)
{
    switch (rule) {
    // Lets AddFields call this for every change, including those whose new fields need no filling.
    case DataRule::None:
        break;
    case DataRule::AssetSwap:
        swapProductAndSerialNumbers(table);
        break;
    case DataRule::NominalToSalenom:
        carryNominalIntoSalesNominal(table);
        break;
    case DataRule::JobItemType:
        setJobItemTypes(table);
        break;
    case DataRule::AssetQuantity:
        setAssetQuantities(table);
        break;
    case DataRule::RenumberAssetCodeOne:
        renumberDuplicateAssetCodeOne(table, tempFolder);
        break;
    }
}

// The rules without a guard of their own run only while the step's own layout change named here is
// still to be made. The step commits as a whole, so neither a run stopped part-way nor a data set
// whose version row went missing can apply them twice.
struct RuleMarker {
    DataRule rule;
    ChangeKind kind;
    const char* table;
};
constexpr RuleMarker ruleMarkers[] = {
    {DataRule::AssetSwap, ChangeKind::AddFields, "TVKCUST"},
    {DataRule::RenumberAssetCodeOne, ChangeKind::CreateTable, "TVKCERT"},
};

// Tells whether the step's rule over existing rows may run. AssetSwap, for instance, runs only
// while the step's fields are still missing from TVKCUST; a second swap would put the numbers back
// where they were. A rule without a marker, or whose marker change is not in this step, may run.
bool ruleStillToRun(DataRule rule, const Step& step, const store::DataSetTransaction& transaction)
{
    for (const RuleMarker& marker : ruleMarkers) {
        if (marker.rule != rule)
            continue;
        for (const Change& change : step.changes) {
            if (change.kind == marker.kind && change.table == QLatin1StringView(marker.table)) {
                const std::optional<store::Layout> current = transaction.layout(change.table);
                return isNeeded(change, current ? &*current : nullptr);
            }
        }
    }
    return true;
}

void makeChange(const Change& change, bool ruleToRun, store::DataSetTransaction& transaction, const QString& tempFolder)
{
    // Read anew for each change, so a guard sees what earlier changes of the same step have
    // already done to the table.
    const std::optional<store::Layout> current = transaction.layout(change.table);
    if (!isNeeded(change, current ? &*current : nullptr))
        return;
    // Handled before the open below, because the table does not exist yet.
    if (change.kind == ChangeKind::CreateTable) {
        transaction.createTable(change.layout);
        return;
    }
    if (change.kind == ChangeKind::DataRule && !ruleToRun)
        return;
    Table table = transaction.open(change.table);
    switch (change.kind) {
    case ChangeKind::AddFields:
        for (const store::Field& field : change.fields)
            table.addField(field);
        // Runs only after the fields were added, and under the same guard, so rows filled by an
        // earlier upgrade are not overwritten.
        runRule(change.rule, table, tempFolder);
        break;
    case ChangeKind::SetWidth:
        table.resizeField(change.fields.front().name, change.fields.front().width);
        break;
    case ChangeKind::RemoveField:
        table.removeField(change.fields.front().name);
        break;
    case ChangeKind::BuildTag:
        table.addTag(change.tag);
        break;
    case ChangeKind::DataRule:
        runRule(change.rule, table, tempFolder);
        break;
    // Already dealt with above; listed so that the switch names every kind.
    case ChangeKind::CreateTable:
        break;
    }
}

void runStep(const store::Database& database, const Step& step, const QString& tempFolder, UpgradeProgress& progress)
{
    QStringList tables;
    for (const Change& change : step.changes)
        if (!tables.contains(change.table))
            tables.append(change.table);
    // Included in every step, because the version row is written in the same transaction.
    tables.append("TVKPM");

    store::DataSetTransaction transaction(database, tables);
    // Must be settled before the first change: once the marker change is made, its guard no longer
    // asks for it and the rule would be skipped.
    const bool ruleToRun = ruleStillToRun(step.dataRule, step, transaction);
    for (const Change& change : step.changes)
        makeChange(change, ruleToRun, transaction, tempFolder);
    Table parameters = transaction.open("TVKPM");
    progress.stepMade(step);
    // Written before the commit, so the new version and the changes it stands for are stored
    // together.
    storeVersion(parameters, step.to);
    transaction.commit();
}

}  // namespace

// Gives no value when TVKPM is missing or has no version row. A failure while reading is passed on
// to the caller, unless `unreadable` is given: then its text goes there and the result is empty.
std::optional<QString> storedVersion(const QString& dataFolder, QString* unreadable)
{
    if (!store::tableExists(dataFolder, "TVKPM"))
        return std::nullopt;
    try {
        Table parameters = Table::open(dataFolder, "TVKPM");
        parameters.setOrder("TVKPM");
        // The key is DESIGNATOR "0" followed by CODE "-1", the same row that storeVersion appends
        // when it is missing.
        if (!parameters.seek("0-1"))
            return std::nullopt;
        return withoutTrailingBlanks(parameters.text("DESCRIP"));
    } catch (const tarvik::Failure& failure) {
        if (!unreadable)
            throw;
        *unreadable = QStringLiteral("TVKPM cannot be read: %1 %2").arg(failure.nature(), failure.details()).trimmed();
        return std::nullopt;
    }
}

// Leaves the order of `parameters` set to TVKPM and its position on the version row, which is
// added first if the table has none.
void storeVersion(Table& parameters, const QString& version)
{
    parameters.setOrder("TVKPM");
    if (!parameters.seek("0-1"))
        parameters.append({{"DESIGNATOR", "0"}, {"CODE", "-1"}});
    parameters.put("DESCRIP", version);
}

bool UPDATE_STPM(const QString& version, const QString& dataFolder)
{
    Table parameters = Table::open(dataFolder, "TVKPM");
    storeVersion(parameters, version);
    return true;
}

UpgradeResult upgradeDataSet(const QString& dataLocation, const QString& targetVersion, const QString& tempFolder,
                             UpgradeProgress& progress)
{
    const QString folder = dataFolderOf(dataLocation);
    QString version = storedVersion(folder).value_or(QString());
    // An existing lock file and a failed attempt to take the lock give the same result. Both come
    // before closeAll, so a refusal here leaves the program's own tables open.
    if (!lockFileIn(folder).isEmpty())
        return UpgradeResult::Locked;
    LockFile lock;
    if (!lock.take(folder))
        return UpgradeResult::Locked;

    // Tables this program still holds open would stand in the way of opening the database
    // exclusively.
    store::tables().closeAll();
    std::optional<store::Database> database;
    FILEERR([&] { database = store::Database::open(folder, store::Access::Exclusive); });
    // A failed open leaves `database` empty, which is reported as the data set being in use.
    if (!database)
        return UpgradeResult::InUse;

    const QString target = withoutTrailingBlanks(targetVersion);
    progress.status("Updating Database Structure from " + version + " to " + target);
    // Without a version the data set is treated as the oldest, and the guards pass over whatever
    // it already has. The row is stored at once, before the first step runs.
    if (version.trimmed().isEmpty()) {
        version = "1.00";
        UPDATE_STPM(version, folder);
    }
    // Versions are compared as text, and each step names the next start, as from "1.00" to "1.01".
    // If no step starts at the version reached, the loop ends short of the target and the result
    // is still Completed; the caller learns the version reached by reading it again.
    while (version != target) {
        const std::optional<Step> step = upgradeStep(version);
        if (!step)
            break;
        progress.log("Updating structure " + step->to);
        runStep(*database, *step, tempFolder, progress);
        version = step->to;
    }
    progress.log("Update Completed");

    // The database is closed before the backup files are erased, and the lock file goes last, so
    // the lock covers the clean-up too.
    database.reset();
    eraseBackupFiles(folder);
    lock.releaseAndDelete();
    return UpgradeResult::Completed;
}

}  // namespace datasets
