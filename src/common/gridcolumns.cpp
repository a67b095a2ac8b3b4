/*
 * Makes the two ready-made columns; the memo column's display function holds its own copy of the
 * field name, so it outlasts the call.
 */
#include "common/gridcolumns.h"

#include "common/text.h"

GridColumn memoColumn(const QString& field, const QString& caption, int width)
{
    return {field, caption, width, false,
            [field](const store::Row& row) { return withLineFeeds(withoutTrailingBlanks(row.text(field))); }};
}

GridColumn numberColumn(const QString& field, const QString& caption, int width, bool editable)
{
    return {field, caption, width, editable, {}, Qt::AlignRight | Qt::AlignVCenter};
}
