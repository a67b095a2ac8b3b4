#pragma once
// Text functions: the data-set finder's match, the tidying of memo texts and the joining of a
// person's name.

#include <QString>

// The text without its trailing blanks (fields are stored blank-padded to their width).
QString withoutTrailingBlanks(const QString& text);

// The text blank-padded and cut to `width`, as a character field of that width stores it.
QString fieldKey(const QString& text, int width);

// The whole number at the start of the text ("3 copies" is 3); 0 when there is none.
int numberIn(const QString& text);

// Whether `searched` matches `target`, compared in capitals; an empty target matches everything.
// Option 1: searched begins with target; 2: searched, without its trailing blanks, ends with it;
// any other: target occurs anywhere in searched.
bool WORKS_OUT(int option, const QString& target, const QString& searched);

// Decodes the memo escapes %/C% (carriage return), %/N% (line feed), %/L% (apostrophe) and %/Q%
// (double quote), in capitals or small letters.
QString UNCODETEXT(const QString& text);

// The memo text decoded, each line (as shown at the memo width of 280) without its leading
// blanks and ended by CR LF, with the empty lines at the end dropped; `dropLastBreak` also drops
// the final CR LF.
QString MEMOTRIM(const QString& text, bool dropLastBreak = false);

// The memo's CR LF line breaks turned into the line feeds a box or a grid shows.
QString withLineFeeds(const QString& memo);

// "Title Forename Surname" from trimmed parts, a blank only between parts present (and after a
// title); padded with blanks or cut to `width` when it is above 0.
QString FULLNAME(const QString& title, const QString& forename, const QString& surname, int width = 0);
