#pragma once
// Opens the tables of the open data set (m.DATALOCATION) that the caller has not opened, and
// closes again only those, when it goes: for a form that finds its tables open when its caller
// has them and opens them itself otherwise.

#include <QStringList>

namespace datasets {

class TablesOpenedHere {
public:
    explicit TablesOpenedHere(const QStringList& names);
    ~TablesOpenedHere();
    TablesOpenedHere(const TablesOpenedHere&) = delete;
    TablesOpenedHere& operator=(const TablesOpenedHere&) = delete;

    // Closes them now (a second call does nothing).
    void closeTables();

private:
    QStringList opened_;
};

}  // namespace datasets
