#pragma once
// Opens the tables of a data set that the caller has not opened, and closes again only those, when
// it goes: for a form that finds its tables open when its caller has them and opens them itself
// otherwise.

#include <QString>
#include <QStringList>

namespace store {
class Table;
}

// The open table of the registry under this alias (a caller has opened it; a failure otherwise).
store::Table& opened(const QString& alias);
store::Table& opened(const char* alias);

class TablesOpenedHere {
public:
    TablesOpenedHere() = default;
    TablesOpenedHere(const QStringList& names, const QString& folder);
    ~TablesOpenedHere();
    TablesOpenedHere(const TablesOpenedHere&) = delete;
    TablesOpenedHere& operator=(const TablesOpenedHere&) = delete;

    // Opens from `folder` those of `names` that are not open; they close with the others.
    void openTables(const QStringList& names, const QString& folder);
    // Closes them now (a second call does nothing).
    void closeTables();

private:
    QStringList opened_;
};
