#pragma once
// The structure upgrade, callable without the form: every step from the data set's structure
// version up to the program's, each under its guards, each committed as one whole (the table files
// it changes and the version row together), under the data set's lock file and with exclusive use.

#include "datasets/schema.h"
#include "store/table.h"

#include <QString>

#include <optional>

namespace datasets {

// DESCRIP of the parameter row "0"/"-1" without its trailing blanks; none when the data set has no
// such row (or no TVKPM). A TVKPM that cannot be read raises for the general policy, unless
// `unreadable` is given: then nothing escapes, the reason is put there and none is answered.
std::optional<QString> storedVersion(const QString& dataFolder, QString* unreadable = nullptr);

// Puts `version` in the version row of the open parameter table, adding the row when it is missing.
void storeVersion(store::Table& parameters, const QString& version);
// The same on the data set's own TVKPM, opened for it and closed again. Always true.
bool UPDATE_STPM(const QString& version, const QString& dataFolder);

// Where the upgrade shows how far it has come; the form paints each text at once.
class UpgradeProgress {
public:
    virtual ~UpgradeProgress() = default;
    virtual void status(const QString& /*text*/) {}  // the status line
    virtual void log(const QString& /*line*/) {}  // a line of the log box
    // Inside each step's transaction, once the step's changes are made and before its version is
    // stored: a failure raised here undoes the whole step.
    virtual void stepMade(const Step& /*step*/) {}
};

enum class UpgradeResult {
    Locked,  // a lock file was there or could not be made: nothing was changed
    InUse,  // another program has the data set open: nothing was changed
    Completed,
};

// Runs the steps from the stored version on while the version is not `targetVersion` (trailing
// blanks ignored) and a step starts at it; an empty or missing version becomes "1.00" first.
// `tempFolder` takes the scratch copy of the step to "1.18" (made when missing). A failure inside a
// step raises it for the general policy, with the steps before it kept; the lock file then stays
// behind, no longer held.
UpgradeResult upgradeDataSet(const QString& dataLocation, const QString& targetVersion, const QString& tempFolder,
                             UpgradeProgress& progress);

}  // namespace datasets
