/*
 * Finds the assets of a product that a given holder can supply on a day, and adds a chosen serial
 * number to a line's text. customerAssets() and ownAssets() differ only in the test of the owner
 * they pass to offered().
 */
#include "despatch/assetchoice.h"

#include "common/periods.h"
#include "common/text.h"
#include "store/keepplace.h"
#include "store/registry.h"
#include "store/transaction.h"

#include <functional>

namespace despatch {

namespace {

constexpr int serialWidth = 15;

const QStringList StateFields{QStringLiteral("OWNER"), QStringLiteral("LOCATION"), QStringLiteral("RTG"),
                              QStringLiteral("RESERVED")};

// Works in two passes: first the product's rows are copied out of TVKASST, then each copy is
// checked against its period on the day. The table has its place back before the second pass
// starts.
QList<OfferedAsset> offered(const QString& product, const QDate& day, const std::function<bool(const QString&)>& held)
{
    store::Table& assets = store::tables().get(QStringLiteral("TVKASST"));
    QList<OfferedAsset> found;
    {
        store::KeepPlace keep(assets);
        const store::ReadTogether together(assets);
        assets.setOrder(QStringLiteral("TVKASST3"));
        // Padded to the field's width, so that the comparison with each row below is exact.
        const QString code = fieldKey(product, assets.layout().field(QStringLiteral("PRODUCTNO"))->width);
        if (assets.seek(code))
            assets.scan([&](const store::Row& row) {
                // The rows of a product stand together in this order, so the first other code ends
                // the scan.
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
        const store::Values state = assetPeriodOn(asset.row.value(QStringLiteral("CODE")).text(), day, StateFields);
        if (!held(state.value(QStringLiteral("OWNER")).text()) || !state.value(QStringLiteral("RTG")).logical()
            || state.value(QStringLiteral("RESERVED")).logical())
            continue;
        // The period's values replace those copied from the asset row, so the caller sees the
        // state on `day`.
        for (const QString& field : StateFields)
            asset.row.insert(field, state.value(field));
        taken << asset;
    }
    return taken;
}

}  // namespace

QList<OfferedAsset> customerAssets(const QString& product, const QString& customer, const QDate& day)
{
    const QString holder = fieldKey(customer, 8);
    return offered(product, day, [&](const QString& owner) { return owner == holder; });
}

QList<OfferedAsset> ownAssets(const QString& product, const QDate& day)
{
    // Read once here, not again for each asset tested.
    const QStringList self = selfCustomers();
    return offered(product, day, [&](const QString& owner) { return self.contains(owner); });
}

QStringList selfCustomers()
{
    store::Table& customers = store::tables().get(QStringLiteral("TVKCUST"));
    store::KeepPlace keep(customers);
    QStringList codes;
    customers.forEach([&](const store::Row& row) {
        if (row.logical(QStringLiteral("SELF")))
            codes << row.text(QStringLiteral("CODE"));
        return true;
    });
    return codes;
}

QString withSerial(const QString& serialText, const QString& serial)
{
    if (serial.trimmed().isEmpty())
        return serialText;
    // An empty text and "SN7" give "SN7", twelve blanks and CR LF; the next serial number then
    // needs no break before it.
    const bool onNewLine = serialText.isEmpty() || serialText.endsWith(u'\n');
    return serialText + (onNewLine ? QString() : QStringLiteral("\r\n")) + fieldKey(serial, serialWidth)
           + QStringLiteral("\r\n");
}

}  // namespace despatch
