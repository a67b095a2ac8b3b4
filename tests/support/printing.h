#pragma once
// How GoogleTest prints the program's texts in a failure: quoted, as UTF-8.

#include <QString>

#include <ostream>

inline void PrintTo(const QString& text, std::ostream* out) { *out << '"' << text.toStdString() << '"'; }
