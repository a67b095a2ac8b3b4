#pragma once
// The seeding step of an order item's or a receipt item's line form: before the save it asks,
// for each own serial number that would make a new asset, "Do you want to add Serial No. [...]
// as an Asset"; inside the line's write it seeds (seeding.h) and, after an edit, un-seeds the
// serial numbers the line no longer has.
//
//     kind.parts = {linkPart(...), serialNumbersPart({.padded = true, ...}), seedingPart(SeedingDocument::Order)};

#include "common/lineform.h"

namespace purchasing {

enum class SeedingDocument { Order, Receipt };

LinePartMaker seedingPart(SeedingDocument document);

}  // namespace purchasing
