#pragma once
// The asset forms' workbooks: where each is written, the old one cleared, and rows written as a
// table with a heading row.

#include "store/value.h"

#include <QString>
#include <QStringList>

#include <vector>

namespace assets {

// A workbook's path in m.TEMPDIR: `stem` followed by `typed` made safe for a file name (only
// letters, digits, "-" and "_" are kept; anything else becomes "_") and ".xlsx".
QString workbookPath(const QString& stem, const QString& typed);

// Removes the workbook an earlier run left; false when it is still there (held open).
bool clearWorkbook(const QString& path);

// A table exported as a workbook: a heading row, then the rows; texts are written as texts
// (never formulas), numbers as numbers, dates as dates. The error text, empty when written.
QString writeRows(const QString& path, const QStringList& headings, const std::vector<store::Values>& rows,
                  const QStringList& fields);

}  // namespace assets
