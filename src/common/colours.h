#pragma once
// How a grid draws a row: its background colour from the state of the record and of its child
// rows, the despatch picture of a job's cell, and whether an attachment's stored file is there.
// The grids ask once per drawn row, each time they draw, so these only read: each walks the one
// record's child rows through an index tag and puts back the order and record of every table it
// reads. The colours are m.ACOLOR (green), m.BCOLOR (yellow), m.SCOLOR (grey), m.PCOLOR (cyan), and
// white when no rule applies. The grid passes the drawn row's values.

#include "store/decimal.h"

#include <QColor>
#include <QString>

// A job (its CODE): grey when all its invoices are part invoices, green when it has another
// invoice; without invoices yellow when every line is delivered in full (also with no lines), cyan
// when it has a despatch note, else white.
QColor JOBCOLOR(const QString& jobCode);

// An invoice (its COMMENTS): grey when they carry "[PART INVOICED]" in any case, else white.
// INVCOLOR draws TVKINV, JOBINVCOLOR the job's work copy TMPINV.
QColor INVCOLOR(const QString& comments);
QColor JOBINVCOLOR(const QString& comments);

// A purchase order (its CODE): green when every item is received in full and each of their
// receipt lines is remarked "Invoiced In Full", yellow when each is remarked that or "Invoice
// Received", cyan when every item is received in full, else white. No items: green.
QColor ORDERCOLOR(const QString& orderCode);
// The same rule for one item of TVKODT, named by the drawn work-copy row.
QColor ORDERITEMCOLOR(const QString& orderNo, const QString& itemType, const QString& itemNo);

// An export row: green with a status, yellow with both amounts 0, else white.
QColor EXPTSTATUS_COLOUR(const QString& status, const store::Decimal& netgds, const store::Decimal& taxgds);

// A product: grey when withdrawn.
QColor PRODUCTCOLOUR(bool withdrawn);

// A run: yellow when the technician field begins "FULL REDRESS" (in capitals, as written).
QColor RUNCOLOR(const QString& technician);

// The despatch cell of a job's sale lines (the one item, or all of them when `itemNo` is empty):
// "IMAGE2" (parcel) when every one is delivered in full and above 0, "IMAGE1" (part parcel) when
// any is delivered, else "TEXT1" (empty cell). Rental lines never count.
QString JOBDESPIMAGE(const QString& jobNo, const QString& itemNo);

// Whether the attachment's stored file, kind + owner key + "(Att " + number + ")." + extension
// (trailing blanks dropped), is in the data set's Attachments folder; its name is matched
// without regard to case.
bool ATT_THERE(const QString& attType, const QString& refNo, const QString& attNo, const QString& attExt);
