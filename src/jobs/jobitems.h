#pragma once
// The job's sale and rental line forms on the register's open tables: the current TVKJOBS row is
// the job, the current TMPJSDT or TMPJRDT row the line an edit form changes. The counters that
// despatch, return and invoice work keep are neither shown nor written here, and the quantity
// cannot go below them.

#include "common/lineform.h"

namespace jobs {

LineKind jobItemKind(const QString& itemType, FormMode mode);

using ADDJOBSALEITEM = LineFormOf<&jobItemKind, false, FormMode::Adding>;
using EDITJOBSALEITEM = LineFormOf<&jobItemKind, false, FormMode::Editing>;
using ADDJOBRENTITEM = LineFormOf<&jobItemKind, true, FormMode::Adding>;
using EDITJOBRENTITEM = LineFormOf<&jobItemKind, true, FormMode::Editing>;

}  // namespace jobs
