#pragma once
// Failed comparisons show texts and dates as they read, not as bytes.

#include "support/printing.h"

#include <QDate>
#include <QString>

#include <ostream>

inline void PrintTo(const QDate& date, std::ostream* out)
{
    *out << (date.isValid() ? date.toString(Qt::ISODate).toStdString() : std::string("(empty date)"));
}
