#pragma once
// Structure versions are texts such as "1.07" stored in the parameter table; they are compared by
// their numeric value, and each upgrade step raises the version by 0.01.

#include <QString>

namespace datasets {

// The text read as a decimal number from its start, leading blanks skipped; a text that does not
// begin with a number reads as 0 (" 1.2" is 1.2, "1.190" equals "1.19", "abc" is 0).
double versionValue(const QString& text);

// The version one step later: the value plus 0.01, written with two decimals ("1.09" -> "1.10").
QString nextVersion(const QString& version);

}  // namespace datasets
