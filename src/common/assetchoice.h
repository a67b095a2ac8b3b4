#pragma once
// The assets a line's serial-number buttons offer (despatch, return and purchasing lines): those
// of the line's product that on a day are held by the document's customer, or by any customer
// marked as the firm itself, ready to go and not reserved. An asset's state on a day is that of
// its last period started by then (periods.h). The asset picker shows them from the work table
// TMPASST:
//
//     buildAssetChoice(own ? ownAssets(product, today) : customerAssets(product, customer, today));
//     ... SELASSET over TMPASST ...

#include "store/value.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

#include <cstdint>

struct OfferedAsset {
    std::int64_t recno = 0;  // in TVKASST
    // The asset's row whole, with OWNER, LOCATION, RTG and RESERVED those of its period on the day.
    store::Values row;
};

// The assets of the product (its code compared whole, so a line without a product is offered the
// assets without one) held by `customer` on `day`, ready to go and not reserved, in serial order.
// Read from the open TVKASST and TVKASOW, keeping the callers' places.
QList<OfferedAsset> customerAssets(const QString& product, const QString& customer, const QDate& day);

// The same for the firm's own assets: those held by any customer with SELF ticked; none when no
// customer is.
QList<OfferedAsset> ownAssets(const QString& product, const QDate& day);

// The codes of the customers with SELF ticked, blank-padded to 8, from the open TVKCUST.
QStringList selfCustomers();

// Makes TMPASST in m.TEMPDIR (the layout of the open TVKASST, tag TMPASST on SERIALNO) hold the
// offered rows, and leaves it closed.
void buildAssetChoice(const QList<OfferedAsset>& offered);
