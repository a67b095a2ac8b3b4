/*
 * Opens each named table that the registry does not already have and remembers just those, so that
 * closing, by call or by destructor, leaves the caller's own tables open.
 */
#include "datasets/opentables.h"

#include "common/files.h"
#include "common/globals.h"
#include "store/registry.h"

namespace datasets {

TablesOpenedHere::TablesOpenedHere(const QStringList& names)
{
    for (const QString& name : names) {
        if (store::tables().find(name))
            continue;
        store::tables().open(localPath(m.DATALOCATION), name);
        opened_ << name;
    }
}

TablesOpenedHere::~TablesOpenedHere() { closeTables(); }

void TablesOpenedHere::closeTables()
{
    for (const QString& name : opened_)
        store::tables().close(name);
    opened_.clear();
}

}  // namespace datasets
