#pragma once
// Columns every list shows the same way: a memo over several lines (its trailing blanks dropped,
// CR LF shown as line breaks) and a number at the right.
//
//     {memoColumn("DESCRIP", "Description", 300), numberColumn("QTY", "Quantity", 70)}

#include "common/grid.h"

GridColumn memoColumn(const QString& field, const QString& caption, int width);
GridColumn numberColumn(const QString& field, const QString& caption, int width, bool editable = false);
