#pragma once
// The command line: up to nine arguments joined with single blanks. Only the start of the joined
// text is examined, so at most one switch takes effect and the rest, other switch included, is its
// value; a path with blanks may therefore be given without quotes.
//
//     -P<folder>   the document folder (one leading and one trailing apostrophe dropped)
//     -I<days>     the non-working weekdays of this run; "UKSTD" stands for "SAT,SUN,"

#include <QString>
#include <QStringList>

#include <optional>

struct Switches {
    std::optional<QString> documentFolder;  // ending in a separator
    QString fixDays;
};

// `arguments` without the program's own name.
Switches readCommandLine(const QStringList& arguments);
