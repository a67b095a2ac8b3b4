/*
 * Opens the named tables that are not yet in the registry and remembers those names, so that
 * closing, by call or by destructor, leaves alone what the caller had open.
 */
#include "common/opentables.h"

#include "store/registry.h"

TablesOpenedHere::TablesOpenedHere(const QStringList& names, const QString& folder) { openTables(names, folder); }

TablesOpenedHere::~TablesOpenedHere() { closeTables(); }

void TablesOpenedHere::openTables(const QStringList& names, const QString& folder)
{
    for (const QString& name : names) {
        if (store::tables().find(name))
            continue;
        store::tables().open(folder, name);
        // Noted only once open has returned. A name listed twice is found open the second time, so
        // it is noted and closed once.
        opened_ << name;
    }
}

void TablesOpenedHere::closeTables()
{
    for (const QString& name : opened_)
        store::tables().close(name);
    opened_.clear();
}

store::Table& opened(const QString& alias) { return store::tables().get(alias); }

store::Table& opened(const char* alias) { return store::tables().get(QString::fromLatin1(alias)); }
