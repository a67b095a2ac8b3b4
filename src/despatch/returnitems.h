#pragma once
// The return note's line forms on the line form block: ADDRENTALRETURNITEM and EDITRENTALRETURNITEM
// work on the list's current note (TVKRETN) and, editing, on its current line (TMPRTDT). Each line
// serves a rental line of the note's job and moves its RETURNED in the line's own write; a job
// line chosen proposes what is still out with the customer.

#include "common/lineform.h"

namespace despatch {

LineKind returnItemKind(const QString& itemType, FormMode mode);

using ADDRENTALRETURNITEM = LineFormOf<&returnItemKind, true, FormMode::Adding>;
using EDITRENTALRETURNITEM = LineFormOf<&returnItemKind, true, FormMode::Editing>;

}  // namespace despatch
