#pragma once
// The program's open tables by alias. A list form opens the tables its children use; the children
// and the shared procedures find them here ("the caller has the table open"); the main menu
// closes them all.

#include "store/table.h"

#include <QString>
#include <QStringList>

#include <map>
#include <memory>

namespace store {

class Registry {
public:
    // Opens folder/<NAME>.DBF under `alias` (the table's name when empty). An alias already in
    // use is refused.
    Table& open(const QString& folder, const QString& name, const QString& alias = {}, Access access = Access::Shared);
    Table* find(const QString& alias) const;  // nullptr when not open
    Table& get(const QString& alias) const;  // fails when not open
    void close(const QString& alias);  // nothing when not open
    void closeAll();
    QStringList aliases() const;

private:
    std::map<QString, std::unique_ptr<Table>> tables_;  // by upper-case alias
};

// The one registry of the program.
Registry& tables();

}  // namespace store
