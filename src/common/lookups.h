#pragma once
// Look-ups of one value by key in the caller's open tables: a job's customer and kinds of lines,
// a currency's symbol, the self customer, a customer's nominal account and a VAT band's tax code.
// Each keeps the caller's place in the table it reads and sees the caller's view of it, as the
// parameter accessors do (params.h). Keys are passed at their fields' widths.

#include <QList>
#include <QString>

#include <cstdint>

// CUSTOMER of the job (8 characters); 8 blanks when there is no such job.
QString GETCUSTOMERBYJOBNO(const QString& jobNo);

// "ASA" when the job has sale lines only, "BRE" rental lines only, "MIX" both, "NON" neither.
QString GETJOBTYPE(const QString& jobNo);

// The currency's symbol: the characters of CHARCODE1 to CHARCODE4 in that order, Windows-1252
// codes (163 "£", 128 "€"); a code of 0, or one above 255, adds nothing. Empty for a currency not
// in the table.
QString GETCURRSYMBOLBYREF(const QString& currency);
// A currency symbol from its character codes (Windows-1252); 0 and codes above 255 add nothing.
QString currencySymbolOf(const QList<std::int64_t>& codes);

// CODE of the first customer with SELF ticked in TVKCUST's current order; "WEMBA   " when none.
QString GETSELFCUSTOMER();

// The nominal account text (PARAMTEXT1 of the "N" row) of the customer's SALENOM for invoice type
// "ASA", of its RENTNOM for any other type. A customer not found, or a code that is not 8
// characters long, has the blank nominal code, which finds the "N" row with a blank code if any.
QString GETNOMINALCODEBYREF(const QString& customer, const QString& invoiceType = "ASA");

// MAPPEDTO of the band's "V" row when it is not blank, else the band itself.
QString FIXTAXCDBYBAND(const QString& band);
