#pragma once
// Creating and packing a data set: what MAKETABL's "Do It!" does, callable without the form.
// A folder without a container gets the container and the nineteen base tables of structure
// version "1.00" with their first rows; a data set gets every table packed (its deleted rows
// removed) and its tags rebuilt. Both run under the data set's lock file and with exclusive use.

#include <QList>
#include <QString>

namespace datasets {

// A base table as the run shows it: the label of its status box and the texts shown in it (no
// indexing text: nothing is shown while its tags are built).
struct BaseTable {
    QString name;
    QString label;
    QString creating;
    QString packing;
    QString indexing;
};

// The nineteen, in the order they are created and packed; box i of the form is table i's.
const QList<BaseTable>& baseTables();
// The twentieth box: the tables of the second pass.
inline constexpr int OthersBox = 19;

// Where a run shows how far it has come; the form paints each text at once.
class MakeProgress {
public:
    virtual ~MakeProgress() = default;
    virtual void message(const QString& text) = 0;  // the message line
    virtual void status(int box, const QString& text) = 0;  // a status box (OthersBox included)
};

enum class MakeResult {
    LockPresent,  // another workstation's lock file is there: nothing was changed
    LockNotTaken,  // the lock file could not be made: nothing was changed
    Done,
};

// Creates the data set in `dataLocation`, or packs and re-indexes the one there. A new TVKPM and
// TVKHOL take the rows of the tables in `defaultsFolder` (none when empty); a new TVKUSER gets the
// user "ADMIN" with `initialPassword`. A base table missing from a data set is made in the layout
// of the data set's structure version. A table or container that cannot be opened exclusively
// (another program has the data set open) raises a failure for the general policy; the lock file
// then stays behind, no longer held.
MakeResult makeTables(const QString& dataLocation, const QString& defaultsFolder, const QString& initialPassword,
                      MakeProgress& progress);

// Makes a data set in `folder` and brings it up to `version` ("1.00" to "1.19") without a form:
// the creation and the upgrade the program runs, for the tests' fixtures and make_dataset. A run
// that cannot take the lock raises a failure.
void makeDataSet(const QString& folder, const QString& version, const QString& initialPassword);

}  // namespace datasets
