/*
 * Builds or packs a data set in one locked run. makeTables takes the lock file, opens the database
 * exclusively, goes through the base tables in list order, then packs whatever other tables the
 * database holds, and gives the lock back last. New tables get their layout from layoutForMissing
 * and their first rows from addFirstRows; existing ones are only packed. makeDataSet runs the same
 * code without a display and then upgrades the result to the version asked for.
 */
#include "datasets/creation.h"

#include "common/errors.h"
#include "common/files.h"
#include "datasets/datafolder.h"
#include "datasets/schema.h"
#include "datasets/upgrade.h"
#include "datasets/version.h"
#include "store/database.h"
#include "store/failure.h"
#include "store/registry.h"
#include "store/table.h"
#include "store/transaction.h"

#include <QDir>
#include <QTemporaryDir>

#include <cstdint>

#include <optional>

namespace datasets {

// A table's position is also its status box number, so the list's length has to equal OthersBox.
// The names are in capitals because the second pass of makeTables looks for capitalised names
// among those done.
const QList<BaseTable>& baseTables()
{
    static const QList<BaseTable> tables = {
        {"TVKPJ", "Project General Details", "Creating...", "Packing...", "Indexing..."},
        {"TVKPM", "System Codes", "Creating...", "Packing...", "Indexing TVKPM..."},
        {"TVKCUST", "Customers", "TVKCUST...", "Packing...", ""},
        {"TVKCONT", "Contacts", "TVKCONT...", "Packing...", ""},
        {"TVKSUPP", "Suppliers", "TVKSUPP...", "Packing...", ""},
        {"TVKEMPL", "Employees", "TVKEMPL...", "Packing...", ""},
        {"TVKROLES", "Employee Roles", "TVKROLES...", "Packing...", ""},
        {"TVKCURR", "Currencies", "TVKCURR...", "Packing...", ""},
        {"TVKRATES", "Historic Exchange Rates", "TVKRATES...", "Packing...", ""},
        {"TVKPROD", "Catalogue Products", "TVKPROD...", "Packing...", ""},
        {"TVKQUOT", "Quotations", "TVKQUOT...", "Packing...", ""},
        {"TVKQSDT", "Quotation Details", "TVKQSDT...", "Packing...", ""},
        {"TVKJOBS", "Job/Work Orders", "TVKJOBS...", "Packing...", ""},
        {"TVKJSDT", "Job/Work Order Details", "TVKJSDT...", "Packing...", ""},
        {"TVKDESP", "Delivery Notes", "TVKDESP...", "Packing...", ""},
        {"TVKDDT", "Delivery Note Details", "TVKDDT...", "Packing...", ""},
        {"TVKUSER", "Users", "Creating...", "Packing...", "Indexing TVKUSER..."},
        {"TVKHOL", "Calendar", "Creating...", "Packing...", "Indexing..."},
        {"TVKATTS", "Attachments", "Creating Attachments...", "Packing Attachments...", "Indexing TVKATTS..."},
    };
    return tables;
}

namespace {

using store::Access;
using store::Table;

QString doneText(std::int64_t records)
{
    // The count is right-aligned in eight places so that the figures line up: 42 is preceded by
    // six blanks.
    return QStringLiteral("Done:") + QString::number(records).rightJustified(8) + QStringLiteral(" Records");
}

// The layout a missing base table is made in: that of the data set's structure version, so no
// table is left behind its data set. At "1.00" (or with no version known) creation's own.
store::Layout layoutForMissing(const QString& table, const QString& version)
{
    // Hundredths are rounded to whole numbers before comparing, so that binary fractions do not
    // matter: "1.18" counts as 118 and goes to layoutAt, "1.00" as 100 and stays with the creation
    // layouts.
    if (qRound(versionValue(version) * 100) <= 100) {
        for (const store::Layout& layout : creationLayouts())
            if (layout.table == table)
                return layout;
    }
    // The result is dereferenced at once, so layoutAt must know the table at this version.
    return *layoutAt(table, version);
}

// Every row of folder/<table> appended to `into`, field by field by name.
void appendRowsOf(const QString& folder, const QString& table, Table& into)
{
    // No folder or no such table there simply means no rows, so callers need not test first.
    if (folder.isEmpty() || !store::tableExists(folder, table))
        return;
    Table source = Table::open(folder, table);
    const store::Layout layout = source.layout();
    // The transaction is on the receiving table and is committed after the last row, so the copied
    // rows go in together.
    store::Transaction transaction(into);
    source.forEach([&](const store::Row& row) {
        store::Values values;
        for (const store::Field& field : layout.fields)
            values.insert(field.name, row.value(field.name));
        into.append(values);
        return true;
    });
    transaction.commit();
}

// Meant for a table just created and still empty; tables other than the three named here start
// without rows.
void addFirstRows(Table& table, const QString& defaultsFolder, const QString& initialPassword)
{
    if (table.name() == "TVKPM") {
        table.append({{"DESIGNATOR", "0"}, {"CODE", "-1"}, {"DESCRIP", "1.00"}});
        if (!defaultsFolder.isEmpty() && store::tableExists(defaultsFolder, "TVKPM")) {
            // The defaults bring their own rows; whichever version row comes first is made "1.00".
            table.remove();
            appendRowsOf(defaultsFolder, "TVKPM", table);
            table.setOrder("TVKPM");
            // "0-1" is the DESIGNATOR "0" followed by the CODE "-1" of the version row. Whatever
            // version the defaults carry, the tables just made have the first structure, so the
            // row must say so.
            if (table.seek("0-1"))
                table.put("DESCRIP", "1.00");
        }
    } else if (table.name() == "TVKUSER") {
        table.append({{"NAMEREF", "ADMIN"},
                      {"FORENAME", "Tarvik"},
                      {"SURNAME", "Admin"},
                      {"SUPERUSER", true},
                      {"PASSWORD", initialPassword}});
    } else if (table.name() == "TVKHOL") {
        appendRowsOf(defaultsFolder, "TVKHOL", table);
    }
}

}  // namespace

MakeResult makeTables(const QString& dataLocation, const QString& defaultsFolder, const QString& initialPassword,
                      MakeProgress& progress)
{
    const QString folder = dataFolderOf(dataLocation);
    // A lock file already present is told apart from one that cannot be made, and both answers
    // come before anything in the folder is touched.
    if (!lockFileIn(folder).isEmpty())
        return MakeResult::LockPresent;
    LockFile lock;
    if (!lock.take(folder))
        return MakeResult::LockNotTaken;

    // This program's own open tables would otherwise get in the way of the exclusive opens below.
    store::tables().closeAll();
    std::optional<store::Database> database;
    if (fileInFolder(folder, store::Database::fileName()).isEmpty()) {
        progress.message("Creating Database");
        database = store::Database::create(folder, Access::Exclusive);
        progress.message("Creating Tables");
    } else {
        database = store::Database::open(folder, Access::Exclusive);
    }
    // Read before the loop, because the loop can itself write a "1.00" row with a new TVKPM. In a
    // new data set nothing is stored yet, so the version is empty.
    const QString version = storedVersion(folder).value_or(QString());

    QStringList done;
    for (int box = 0; box < baseTables().size(); ++box) {
        const BaseTable& base = baseTables()[box];
        std::optional<Table> table;
        if (!store::tableExists(folder, base.name)) {
            progress.status(box, base.creating);
            // The database must know the table before it can be opened; the exclusive open then
            // covers the writing of the first rows.
            database->addTable(layoutForMissing(base.name, version));
            table = Table::open(folder, base.name, Access::Exclusive);
            addFirstRows(*table, defaultsFolder, initialPassword);
        } else {
            table = Table::open(folder, base.name, Access::Exclusive);
            if (base.name == "TVKUSER")
                progress.status(box, "Writing To Disc...");
            progress.status(box, base.packing);
            // Packing rebuilds every tag of the table, a later version's (TVKJOBS3) included.
            table->pack();
        }
        if (!base.indexing.isEmpty())
            progress.status(box, base.indexing);
        progress.status(box, doneText(table->recordCount()));
        done.append(base.name);
    }
    database->pack();

    for (const QString& name : database->tables()) {
        if (done.contains(name.toUpper()))
            continue;
        progress.status(OthersBox, name + "...");
        std::optional<Table> table;
        // A failure here is caught for this one table, which is then passed over while the rest
        // are still packed. The base tables above have no such guard, so a failure there ends the
        // run.
        FILEERR([&] { table = Table::open(folder, name, Access::Exclusive); });
        if (table)
            table->pack();
        done.append(name.toUpper());
    }

    // Done while the lock is still held, after the last pack, so that backup files left by this
    // run's packing go too.
    eraseBackupFiles(folder);
    lock.releaseAndDelete();
    return MakeResult::Done;
}

namespace {

// Takes the progress texts and drops them, for runs without a form.
struct UnseenMaking : MakeProgress {
    void message(const QString&) override {}
    void status(int, const QString&) override {}
};

}  // namespace

void makeDataSet(const QString& folder, const QString& version, const QString& initialPassword)
{
    QDir().mkpath(folder);
    UnseenMaking making;
    // Both lock results end in the same failure, since a caller without a form has nobody to ask.
    if (makeTables(folder, {}, initialPassword, making) != MakeResult::Done)
        throw tarvik::Failure(tarvik::errors::FileInUse, QStringLiteral("Unable to Lock System"), folder);
    // makeTables has already made a new data set at "1.00", so there are no steps to run.
    if (version.trimmed() == "1.00")
        return;
    // The step to "1.18" writes its scratch copy of the assets here.
    const QTemporaryDir temporary;
    // The temporary folder lives until this function ends and is deleted then, also when the
    // failure below is thrown.
    UpgradeProgress unseen;
    if (upgradeDataSet(folder, version, temporary.path(), unseen) != UpgradeResult::Completed)
        throw tarvik::Failure(tarvik::errors::FileInUse, QStringLiteral("Cannot upgrade the data set."), folder);
}

}  // namespace datasets
