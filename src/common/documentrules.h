#pragma once
// The rules that every document (quotation, job, despatch and return note, invoice, purchase order,
// goods receipt) keeps for its numbers, item numbers, money and texts. No widgets: the forms call
// these and show the messages.

#include "common/documentkind.h"
#include "store/decimal.h"
#include "store/table.h"
#include "store/transaction.h"
#include "store/value.h"

#include <QDate>
#include <QList>
#include <QString>

#include <memory>
#include <optional>
#include <vector>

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

// An item-number box once left: the number the entry begins with ("7a" is 7), rounded to a whole
// number, 3 digits with leading zeros; 0, a negative number or text that begins with no number
// becomes empty. Nothing above 999.
std::optional<QString> itemNumberEntry(const QString& typed);

// A quantity typed where a line's quantity goes (N7,2): a number from 0 to 9999.99, rounded to 2
// decimals; nothing typed is 0. Nothing when the text is not such a number: the form says so.
std::optional<store::Decimal> quantityEntry(const QString& typed);

// The line total: the unit cost on the 'Total Price' basis, else unit cost times quantity,
// rounded half away from zero to 2 decimals. Nothing when it does not fit a total of N(12,2).
std::optional<store::Decimal> lineTotal(const store::Decimal& unitCost, const store::Decimal& quantity,
                                        bool totalPrice);
// A total in the document's currency: total times rate, to 2 decimals (shown, never stored).
store::Decimal currencyAmount(const store::Decimal& total, const store::Decimal& rate);

// A serial-number text with a serial number chosen from the asset picker added on a line of its
// own: blank-padded to 15 and ended by CR LF, with a CR LF first when the text does not end with a
// line break. A blank or empty choice leaves the text as it is.
QString withSerial(const QString& text, const QString& serial);
// The serial numbers as purchasing stores them: tidied (MEMOTRIM), every line that is not empty
// cut or padded to 15 characters and ended by CR LF.
QString paddedSerials(const QString& text);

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

// Transactions on several table files, taken in the order given and committed in that order. Every
// write of several files takes them in one order, so that two workstations never wait on each
// other: the document's headers, its lines, then the lines they serve (job lines, order items),
// then anything else (assets). A table named twice is taken once.
class WriteTogether {
public:
    explicit WriteTogether(const QList<store::Table*>& tables);
    void commit();

private:
    std::vector<std::unique_ptr<store::Transaction>> transactions_;
};

// Moves the counter of the line that `line` serves by `by` (no floor, no ceiling); nothing when
// the link has no counter or the line names no served line that exists. The served table is the
// open one of the link, its place kept. Answers whether a counter moved.
bool moveServedCounter(const LineLink& link, const store::Row& line, const store::Decimal& by);

// The open tables of a link's writes: the served lines when the link has a counter.
QList<store::Table*> servedTables(const LineLink* link, const QString& itemType);
