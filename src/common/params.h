#pragma once
// Accessors of the parameter table TVKPM, one value of the row addressed by designator and code.
// Every one works on the caller's open TVKPM through its tag TVKPM and keeps the caller's place
// (order, and record when it still lies within the table); it sees the caller's view, so deleted
// rows and rows outside the table's filter are not found. Keys are passed at their fields' widths
// (designator 1, code 2); a shorter key finds the first row whose key begins with it.

#include "store/decimal.h"

#include <QString>

// DESCRIP (30 characters); 30 blanks when there is no row.
QString GETDESCBYREF(const QString& designator, const QString& code);
// FLAG; false when there is no row.
bool GETFLAGBYREF(const QString& designator, const QString& code);
// MAPPEDTO (2 characters); 2 blanks when there is no row.
QString GETMAPBYREF(const QString& designator, const QString& code);
// PARAMTEXT1; the empty text when there is no row.
QString GETPARAMTEXT1BYREF(const QString& designator, const QString& code);
// PARAMCURR1 of the row, or `defaultValue` when there is none.
store::Decimal GETPARAMCURR1BYREF(const QString& designator, const QString& code, const store::Decimal& defaultValue);

// The setters write one field of the row, adding a row holding only designator and code when
// none is found. A caller that had left TVKPM at end of file finds it on the row written.
void SETDESCBYREF(const QString& designator, const QString& code, const QString& text);
// A text of nothing but blanks, tabs and line breaks is stored as the empty memo.
void SETPARAMTEXT1BYREF(const QString& designator, const QString& code, const QString& text);
void SETFLAGBYREF(const QString& designator, const QString& code, bool flag);
