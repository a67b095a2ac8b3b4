#pragma once
// The rows of the asset register spreadsheet without its form. Reads the tables the register
// keeps open in the registry.

#include "store/value.h"

#include <QDate>
#include <QString>

#include <vector>

namespace assets {

// The register spreadsheet's rows: the assets that `owner` (8 characters; blank for every asset)
// holds today, in product and serial order or, `bySerial`, serial order, each with its owner and
// location today, the first purchase-order item carrying its serial (ORDERNO, its QTY) and the
// received date of the first receipt item carrying it (DATERECD).
std::vector<store::Values> registerRows(const QString& owner, bool bySerial, const QDate& today);

}  // namespace assets
