#pragma once
// The rules that every document (quotation, job, despatch and return note, invoice, purchase order,
// goods receipt) keeps for its numbers, item numbers, money and texts. No widgets: the forms call
// these and show the messages.

#include "store/decimal.h"
#include "store/table.h"
#include "store/value.h"

#include <QString>

#include <optional>

constexpr int documentNumberWidth = 8;
constexpr int itemNumberWidth = 3;

// A document-number box once left: digits right-aligned with leading zeros to 8 ("5" is
// "00000005"); an empty entry, or zeros only, becomes empty. Nothing when the entry holds anything
// but digits (blanks around aside) or more than 8 of them: the form says so.
std::optional<QString> documentNumberEntry(const QString& typed);

// The number after the highest document number of the table in `tag` (on CODE) order: only codes
// of 8 digits count. "00000001" for a table without one; empty once 99999999 is taken.
// Keeps the table's place.
QString nextDocumentNumberIn(store::Table& headers, const QString& tag);

struct NumberedDocument {
    QString number;
    bool renumbered = false;  // the wanted number was taken: it went under the next free one
};

// Appends a document under `wanted` (8 digits) in one transaction on the header table: the number
// is tested and the row written with no other workstation in between. A number taken meanwhile
// gives the next free one, found in the same transaction. Nothing, and nothing written, when no
// number is left. The new row is current afterwards.
std::optional<NumberedDocument> appendNumberedDocument(store::Table& headers, const QString& tag, const QString& wanted,
                                                       store::Values row);

// An item-number box once left: the entry rounded to a whole number, 3 digits with leading zeros;
// 0, a negative number or text that is not a number becomes empty. Nothing above 999.
std::optional<QString> itemNumberEntry(const QString& typed);

// The line total: the unit cost on the 'Total Price' basis, else unit cost times quantity,
// rounded half away from zero to 2 decimals. Nothing when it does not fit a total of N(12,2).
std::optional<store::Decimal> lineTotal(const store::Decimal& unitCost, const store::Decimal& quantity,
                                        bool totalPrice);
// A total in the document's currency: total times rate, to 2 decimals (shown, never stored).
store::Decimal currencyAmount(const store::Decimal& total, const store::Decimal& rate);

// The text cut to `width` characters as a field of that width keeps it, without splitting a
// CR LF pair (the CR goes too) or a character beyond the basic plane.
QString cutToWidth(const QString& text, int width);

// Appends a line under item number `wanted` (3 digits) in one transaction on the line table, whose
// `tag` is on documentField + ITEMTYPE + ITEMNO: a number that the document already has for that
// type becomes the highest plus one at that moment. Nothing, and nothing written, when that would
// pass 999. The new row is current afterwards; the answer is the number it went under.
std::optional<QString> appendNumberedItem(store::Table& lines, const QString& tag, const QString& documentField,
                                          const QString& documentNo, const QString& itemType, const QString& wanted,
                                          store::Values row);

enum class GuardedWrite { Written, Deleted, Changed };

// Writes `values` over record `record` in one transaction, only while that row is still the one the
// form opened (`opened`, its whole row then, CODE included): deleted or changed meanwhile at another
// workstation, nothing is written and the answer says which.
GuardedWrite gatherIfUnchanged(store::Table& table, std::int64_t record, const store::Values& opened,
                               const store::Values& values);
