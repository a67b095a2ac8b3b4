/*
 * An empty value passes too, since all_of holds over no characters; NothingChosenMarker's dashes
 * do not.
 */
#include "common/handover.h"

#include <algorithm>

bool nothingChosen(const QString& value)
{
    return std::all_of(value.begin(), value.end(), [](QChar c) { return c == u' '; });
}
