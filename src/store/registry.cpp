/*
 * Keeps open tables in a map under their upper-case alias, so look-ups ignore case. Each table
 * sits behind its own pointer: a reference handed out stays good while others open and close, and
 * ends when its alias is closed or the registry is cleared.
 */
#include "store/registry.h"

#include "store/failure.h"

namespace store {

Table& Registry::open(const QString& folder, const QString& name, const QString& alias, Access access)
{
    const QString key = (alias.isEmpty() ? name : alias).toUpper();
    if (tables_.count(key))
        throw tarvik::Failure(tarvik::errors::AliasInUse, QStringLiteral("Alias name is already in use."), key);
    // The table is opened before the map is touched, so a failed open leaves no empty entry under
    // the alias.
    auto table = std::make_unique<Table>(Table::open(folder, name, access));
    return *tables_.emplace(key, std::move(table)).first->second;
}

Table* Registry::find(const QString& alias) const
{
    const auto it = tables_.find(alias.toUpper());
    return it == tables_.end() ? nullptr : it->second.get();
}

Table& Registry::get(const QString& alias) const
{
    if (Table* table = find(alias))
        return *table;
    throw tarvik::Failure(tarvik::errors::TableNotOpen, QStringLiteral("Alias '%1' is not found.").arg(alias));
}

void Registry::close(const QString& alias) { tables_.erase(alias.toUpper()); }

void Registry::closeAll() { tables_.clear(); }

QStringList Registry::aliases() const
{
    QStringList names;
    for (const auto& entry : tables_)
        names.append(entry.first);
    return names;
}

Registry& tables()
{
    static Registry registry;
    return registry;
}

}  // namespace store
