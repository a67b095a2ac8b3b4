#include "common/assetchoice.h"

#include "common/files.h"
#include "common/globals.h"
#include "common/opentables.h"
#include "common/periods.h"
#include "common/text.h"
#include "store/keepplace.h"
#include "store/registry.h"
#include "store/transaction.h"

namespace {

constexpr int productCodeWidth = 30;
constexpr int companyCodeWidth = 8;
const QString Choice = QStringLiteral("TMPASST");

}  // namespace

void buildAssetChoice(const QString& product, const QStringList& owners, const QDate& day)
{
    store::Table& assets = opened("TVKASST");
    store::Layout layout = assets.layout();
    layout.table = Choice;
    layout.tags = {{Choice, {QStringLiteral("SERIALNO")}}};
    const QString folder = localPath(m.TEMPDIR);
    store::createWorkTable(folder, layout);
    store::Table choice = store::Table::open(folder, Choice, store::Access::Exclusive);
    store::Transaction write(choice);
    store::KeepPlace place(assets);
    assets.setOrder(QStringLiteral("TVKASST3"));
    const QString key = fieldKey(product.trimmed(), productCodeWidth);
    QStringList wanted;
    for (const QString& owner : owners)
        if (!owner.trimmed().isEmpty())
            wanted << fieldKey(owner.trimmed(), companyCodeWidth);
    if (assets.seek(key))
        assets.scan([&](const store::Row& asset) {
            if (asset.text("PRODUCTNO") != key)
                return false;
            const QString code = asset.text("CODE");
            const QString owner = fieldKey(GETASSETOWNER(code, day).trimmed(), companyCodeWidth);
            if (!wanted.contains(owner) || !GETASSETRTG(code, day) || GETASSETRESERVED(code, day))
                return true;
            store::Values row = assets.scatter();
            row.insert("OWNER", owner);
            row.insert("LOCATION", GETASSETLOCATION(code, day));
            row.insert("RTG", true);
            row.insert("RESERVED", false);
            choice.append(row);
            return true;
        });
    write.commit();
}

QStringList selfCustomers()
{
    QStringList codes;
    store::Table& customers = opened("TVKCUST");
    store::KeepPlace place(customers);
    customers.setOrder({});
    customers.forEach([&](const store::Row& row) {
        if (row.logical("SELF"))
            codes << row.text("CODE");
        return true;
    });
    return codes;
}
