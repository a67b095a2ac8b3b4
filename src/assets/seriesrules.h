#pragma once
// The rules of a series of new assets without its form: the serials a stub gives next, and the
// series appended against other workstations.

#include "store/table.h"
#include "store/value.h"

#include <QString>

#include <optional>

namespace assets {

// The serial `step` places after the last generated serial of `prefix` (prefix, a letter, four
// digits): serials of the prefix whose four characters after the letter are not all digits are
// passed over, so "SN-A99" does not lead to "SN-A 100" again and again. Nothing when the letter
// would have to pass "Z" (or "9").
std::optional<QString> nextSeriesSerial(store::Table& assets, const QString& prefix, int step = 1);

struct SeriesResult {
    enum class Outcome { Done, SerialTaken, PastLastLetter, NoCodeLeft } outcome = Outcome::Done;
    int made = 0;
    QString serial;  // the serial that stopped the series
    QString lastCode;
};

// Appends `count` assets with the next serials of `prefix` and `values` (PRODUCTNO, DESCRIP,
// COMMENTS); each serial is found, tested and appended in one transaction against other
// workstations. Stops at the first refusal.
SeriesResult createSeries(store::Table& assets, const QString& prefix, int count, const store::Values& values);

}  // namespace assets
