#pragma once
// An asset's history as a workbook: its head (serial number, product, description, comments), its
// ownership periods with long dates, and the purchase-order, receipt, despatch and rental-return
// lines whose serial text carries its serial number on a line of its own. Reads the tables the
// register keeps open; writes with the platform's spreadsheet writer, texts always as texts.

#include "store/table.h"

#include <QString>

namespace assets {

// The history workbook's path in m.TEMPDIR, named after the serial number made safe for a file
// name (only letters, digits, "-" and "_" are kept; anything else becomes "_").
QString historyPath(const QString& serial);

// Writes the history of the asset the row holds to `path`; the error text when it could not be
// written, empty when it was.
QString writeAssetHistory(const store::Row& asset, const QString& path);

}  // namespace assets
