#pragma once
// Next free keys, worked out at the moment of the call from the highest key the table holds: no
// counter and no lock, so two workstations asking at once get the same number; the forms test it
// again when they save. Each member reads the caller's open table and keeps the caller's place in
// it; deleted rows are invisible, so the highest code of a deleted row is given again.

#include <QString>

// The text just past every key that begins with `text`: its last character one code higher
// ("WEMBA-" gives "WEMBA."). An empty text gives the empty text.
QString JUST_PAST(const QString& text);

// The next document number: the highest CODE of 8 digits plus one, zero-padded ("00000001" for a
// table without one); empty once 99999999 is taken.
QString GETNEXTQUOTE();
QString GETNEXTJOB();
QString GETNEXTINVOICE();
QString GETNEXTORDER();
QString GETNEXTRECEIPT();
QString GETNEXTDESPATCH();
QString GETNEXTRENTALRETURN();

// The next item number of a document's lines of one type ("ASA" or "BRE"): the highest ITEMNO of
// that document and type plus one, 3 digits zero-padded; "001" when it has none, empty once "999"
// is taken.
QString GETNEXTQUOTEITEMNO(const QString& documentNo, const QString& itemType);
QString GETNEXTJOBITEMNO(const QString& documentNo, const QString& itemType);
QString GETNEXTORDERITEMNO(const QString& documentNo, const QString& itemType);
QString GETNEXTRECEIPTITEMNO(const QString& documentNo, const QString& itemType);
QString GETNEXTDESPATCHITEMNO(const QString& documentNo, const QString& itemType);
QString GETNEXTINVOICEITEMNO(const QString& documentNo, const QString& itemType);
QString GETNEXTRENTALRETURNITEMNO(const QString& documentNo, const QString& itemType);

// The serial `count` places after the last asset serial (TVKASST) that begins with `stub`: stub,
// a letter and a number of four places running 1000 to 9999 under each letter ("A9999" is
// followed by "B1000"). A stub without serials starts at "A1000" for count 1.
QString GETNEXTSERIALNO(const QString& stub, int count = 1);
