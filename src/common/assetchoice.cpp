/*
 * Finds the assets that can be offered for a product on a day and writes them to a work table for
 * picking. customerAssets and ownAssets differ only in the test of the owner they hand to offered,
 * which does the search; the list it returns is what buildAssetChoice takes to store. The tables
 * read must already be open.
 */
#include "common/assetchoice.h"

#include "common/files.h"
#include "common/globals.h"
#include "common/opentables.h"
#include "common/periods.h"
#include "common/text.h"
#include "store/keepplace.h"
#include "store/registry.h"
#include "store/transaction.h"

#include <functional>

namespace {

constexpr int companyCodeWidth = 8;
const QString Choice = QStringLiteral("TMPASST");
const QStringList StateFields{QStringLiteral("OWNER"), QStringLiteral("LOCATION"), QStringLiteral("RTG"),
                              QStringLiteral("RESERVED")};

QList<OfferedAsset> offered(const QString& product, const QDate& day, const std::function<bool(const QString&)>& held)
{
    store::Table& assets = opened(QStringLiteral("TVKASST"));
    QList<OfferedAsset> found;
    {
        // The product's assets first, in one read; their periods are looked up after it.
        store::KeepPlace keep(assets);
        const store::ReadTogether together(assets);
        assets.setOrder(QStringLiteral("TVKASST3"));
        const QString code = fieldKey(product, assets.layout().field(QStringLiteral("PRODUCTNO"))->width);
        if (assets.seek(code))
            assets.scan([&](const store::Row& row) {
                // Rows of one product stand together in this order, so the first other code ends
                // the read.
                if (row.text(QStringLiteral("PRODUCTNO")) != code)
                    return false;
                OfferedAsset asset{row.recno(), {}};
                for (const store::Field& field : assets.layout().fields)
                    asset.row.insert(field.name, row.value(field.name));
                found << asset;
                return true;
            });
    }
    QList<OfferedAsset> taken;
    for (OfferedAsset& asset : found) {
        // The state comes from the period on the day, not from the asset's row; an asset passes
        // only with an owner that held accepts, RTG true and RESERVED false.
        const store::Values state = assetPeriodOn(asset.row.value(QStringLiteral("CODE")).text(), day, StateFields);
        if (!held(state.value(QStringLiteral("OWNER")).text()) || !state.value(QStringLiteral("RTG")).logical()
            || state.value(QStringLiteral("RESERVED")).logical())
            continue;
        for (const QString& field : StateFields)
            asset.row.insert(field, state.value(field));
        taken << asset;
    }
    return taken;
}

}  // namespace

QList<OfferedAsset> customerAssets(const QString& product, const QString& customer, const QDate& day)
{
    // Owners are compared at full field width, so the customer's code is brought to the same 8
    // places first.
    const QString holder = fieldKey(customer, companyCodeWidth);
    return offered(product, day, [&](const QString& owner) { return owner == holder; });
}

QList<OfferedAsset> ownAssets(const QString& product, const QDate& day)
{
    // Read once here and not for each asset; with an empty list no owner passes the test.
    const QStringList self = selfCustomers();
    return offered(product, day, [&](const QString& owner) { return self.contains(owner); });
}

QStringList selfCustomers()
{
    store::Table& customers = opened(QStringLiteral("TVKCUST"));
    store::KeepPlace keep(customers);
    QStringList codes;
    customers.forEach([&](const store::Row& row) {
        if (row.logical(QStringLiteral("SELF")))
            codes << row.text(QStringLiteral("CODE"));
        return true;
    });
    return codes;
}

void buildAssetChoice(const QList<OfferedAsset>& offered)
{
    // A copy, so renaming the table and replacing its tags leaves TVKASST's own layout alone.
    store::Layout layout = opened(QStringLiteral("TVKASST")).layout();
    layout.table = Choice;
    layout.tags = {{Choice, {QStringLiteral("SERIALNO")}}};
    const QString folder = localPath(m.TEMPDIR);
    store::createWorkTable(folder, layout);
    store::Table choice = store::Table::open(folder, Choice, store::Access::Exclusive);
    // Declared after choice, so it is gone before the table object is; an empty list commits no
    // rows.
    store::Transaction write(choice);
    for (const OfferedAsset& asset : offered)
        choice.append(asset.row);
    write.commit();
}
