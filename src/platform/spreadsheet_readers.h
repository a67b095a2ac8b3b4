#pragma once
// What the .xls and .xlsx readers behind readActiveSheet share.

#include "platform/spreadsheet.h"

#include <QStringView>
#include <QTime>

namespace platform::detail {

// The largest sheet a workbook can hold; a cell beyond it is not kept.
constexpr int mostRows = 1048576;
constexpr int mostColumns = 16384;

SheetResult readXls(const QString& path);
SheetResult readXlsx(const QString& path);

// The sheet number of a date and a time of day.
Date dateOf(const QDate& day, const QTime& time);
// Whether a number format code shows a date or a time, and the same for the built-in formats.
bool isDateFormat(QStringView code);
bool isBuiltInDateFormat(int id);

enum class Problem { None, Unreadable, Damaged, Protected, TooOld, TooLarge, TextTooLong };
SheetResult failed(Problem problem, const QString& path);

}  // namespace platform::detail
