#pragma once
// The four despatch line forms on the line form block, over the register's open tables: the
// current TVKDESP row is the note, the current TMPDSDT or TMPDRDT row the line an edit form
// changes. A line names the job line it serves; saving it moves that line's DELIVERED by the new
// quantity less the stored one, inside the line's own write. Serial numbers come typed or from the
// customer's or the firm's assets.

#include "common/lineform.h"

namespace despatch {

LineKind despatchItemKind(const QString& itemType, FormMode mode);

using ADDDESPATCHSALEITEM = LineFormOf<&despatchItemKind, false, FormMode::Adding>;
using EDITDESPATCHSALEITEM = LineFormOf<&despatchItemKind, false, FormMode::Editing>;
using ADDDESPATCHRENTITEM = LineFormOf<&despatchItemKind, true, FormMode::Adding>;
using EDITDESPATCHRENTITEM = LineFormOf<&despatchItemKind, true, FormMode::Editing>;

}  // namespace despatch
