#pragma once
// The assets a despatch or return line may take its serial numbers from, and how a chosen serial
// number joins the line's serial text. No widgets: the line form's two buttons fill the picker's
// work table with the offered rows, open SELASSET over it and append what comes back.
//
//     const QList<despatch::OfferedAsset> offered = customer ? despatch::customerAssets(product, customerCode, today)
//                                                            : despatch::ownAssets(product, today);
//     for (const despatch::OfferedAsset& asset : offered) choices.append(asset.row);   // TMPASST
//     ... SELASSET ...
//     serialText = despatch::withSerial(serialText, chosen);

#include "store/value.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

#include <cstdint>

namespace despatch {

struct OfferedAsset {
    std::int64_t recno = 0;  // in TVKASST
    // The asset's row whole, with OWNER, LOCATION, RTG and RESERVED those of its period on the day.
    store::Values row;
};

// The assets of the product (its code compared whole, so a line without a product is offered the
// assets without one) that on `day` are held by `customer`, ready to go and not reserved, in serial
// order. An asset's state on a day is that of its last period started by then. Read from the open
// TVKASST and TVKASOW, keeping the callers' places.
QList<OfferedAsset> customerAssets(const QString& product, const QString& customer, const QDate& day);

// The same for the firm's own assets: those held by any customer with SELF ticked; none when no
// customer is.
QList<OfferedAsset> ownAssets(const QString& product, const QDate& day);

// The codes of the customers with SELF ticked, blank-padded to 8, from the open TVKCUST.
QStringList selfCustomers();

// The serial text with the chosen serial number on a line of its own: blank-padded to 15 and ended
// by CR LF, with a CR LF first when the text does not end with a line break. A blank or empty choice
// leaves the text as it is.
QString withSerial(const QString& serialText, const QString& serial);

}  // namespace despatch
