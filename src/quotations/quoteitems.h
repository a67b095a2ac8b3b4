#pragma once
// The quotation's sale and rental item forms on the register's open tables: the current TVKQUOT
// row is the quotation, the current TMPQSDT or TMPQRDT row the item an edit form changes.

#include "common/lineform.h"

namespace quotations {

LineKind quoteItemKind(const QString& itemType, FormMode mode);

using ADDQUOTESALEITEM = LineFormOf<&quoteItemKind, false, FormMode::Adding>;
using EDITQUOTESALEITEM = LineFormOf<&quoteItemKind, false, FormMode::Editing>;
using ADDQUOTERENTITEM = LineFormOf<&quoteItemKind, true, FormMode::Adding>;
using EDITQUOTERENTITEM = LineFormOf<&quoteItemKind, true, FormMode::Editing>;

}  // namespace quotations
