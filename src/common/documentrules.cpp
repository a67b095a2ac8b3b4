/*
 * Turns what users type into document numbers, item numbers, quantities and serial texts, and
 * writes numbered rows so that two workstations cannot take the same number. The entry functions
 * touch no table: an empty optional means the entry is refused, while an empty string or a zero is
 * an accepted blank. The functions that append or overwrite a row open the transaction first, test
 * the table inside it, then write and commit, so a return before the commit leaves the table as it
 * was. Counter moves open no transaction of their own and rely on the caller's.
 */
#include "common/documentrules.h"

#include "common/numbering.h"
#include "common/text.h"
#include "store/failure.h"
#include "store/keepplace.h"
#include "store/registry.h"
#include "store/transaction.h"

namespace {

// Accepts ASCII 0 to 9 only, which is narrower than QChar::isDigit, and answers false for an empty
// text.
bool allDigits(QStringView text)
{
    for (const QChar c : text)
        if (c < u'0' || c > u'9')
            return false;
    return !text.isEmpty();
}

constexpr int serialWidth = 15;
const store::Field totalField{QStringLiteral("TOTALCOST"), store::FieldType::Numeric, 12, 2};

}  // namespace

std::optional<QString> documentNumberEntry(const QString& typed)
{
    const QString entry = typed.trimmed();
    if (entry.isEmpty())
        return QString();
    if (!allDigits(entry) || entry.size() > documentNumberWidth)
        return std::nullopt;
    if (entry.count(u'0') == entry.size())
        return QString();
    return entry.rightJustified(documentNumberWidth, u'0');
}

// Walks backwards from the last key, so the first code of 8 digits it meets is the highest: with
// 00000007, 00000012 and A0000001 it passes the last one by and answers 00000013.
QString nextDocumentNumberIn(store::Table& headers, const QString& tag)
{
    store::KeepPlace keep(headers);
    headers.setOrder(tag);
    headers.bottom();
    // Codes that are not 8 digits sort above them (letters) or stand for no number: pass them by.
    while (!headers.eof()) {
        const QString code = headers.text("CODE");
        if (code.size() == documentNumberWidth && allDigits(code)) {
            const qint64 next = code.toLongLong() + 1;
            return next > 99999999 ? QString() : QString::number(next).rightJustified(documentNumberWidth, u'0');
        }
        // Stepping back before the first row raises bof, not eof, so without the test below a
        // table holding no numeric code would never leave the loop.
        headers.skip(-1);
        if (headers.bof())
            break;
    }
    return QStringLiteral("00000001");
}

std::optional<NumberedDocument> appendNumberedDocument(store::Table& headers, const QString& tag, const QString& wanted,
                                                       store::Values row)
{
    store::Transaction transaction(headers);
    NumberedDocument saved{wanted};
    headers.setOrder(tag);
    // The successful seek is the test for a taken number; the replacement is sought again before
    // it is used.
    while (headers.seek(saved.number)) {
        saved.number = nextDocumentNumberIn(headers, tag);
        saved.renumbered = true;
        if (saved.number.isEmpty())
            return std::nullopt;
    }
    row.insert(QStringLiteral("CODE"), saved.number);
    headers.append(row);
    transaction.commit();
    return saved;
}

std::optional<QString> itemNumberEntry(const QString& typed)
{
    // Its leading number: "12b" is 12; a text that begins with no digit is none.
    const QString entry = typed.trimmed();
    // `digits` marks where the digits start after a sign, so a point counts only behind at least
    // one digit: "12.6kg" is read as 12.6 and becomes 013, while ".5" yields nothing to parse and
    // comes back empty.
    qsizetype end = entry.startsWith(u'-') || entry.startsWith(u'+') ? 1 : 0;
    const qsizetype digits = end;
    while (end < entry.size() && entry[end].isDigit())
        ++end;
    if (end < entry.size() && entry[end] == u'.' && end > digits) {
        ++end;
        while (end < entry.size() && entry[end].isDigit())
            ++end;
    }
    const std::optional<store::Decimal> number = store::Decimal::parse(entry.left(end));
    if (!number)
        return QString();
    // Rounding comes before both limits: 0.4 becomes 0 and so empty, 999.4 is still 999, and 999.6
    // becomes 1000 and is refused.
    const store::Decimal whole = number->rounded(0);
    if (whole.sign() <= 0)
        return QString();
    if (whole > store::Decimal(999))
        return std::nullopt;
    return whole.toString().rightJustified(itemNumberWidth, u'0');
}

std::optional<store::Decimal> quantityEntry(const QString& typed)
{
    const QString entry = typed.trimmed();
    if (entry.isEmpty())
        return store::Decimal();
    const std::optional<store::Decimal> number = store::Decimal::parse(entry);
    // The sign is tested before rounding, so -0.001 is refused instead of passing as 0; the upper
    // limit is tested after it, so 9999.994 passes as 9999.99 and 9999.996 does not.
    if (!number || number->sign() < 0)
        return std::nullopt;
    const store::Decimal quantity = number->rounded(2);
    if (quantity > store::Decimal::fromString(u"9999.99"))
        return std::nullopt;
    return quantity;
}

// On the total price basis the quantity plays no part: 12.50 with quantity 3 gives 12.50,
// otherwise 37.50. The size is checked on the rounded amount, the one that would be stored.
std::optional<store::Decimal> lineTotal(const store::Decimal& unitCost, const store::Decimal& quantity, bool totalPrice)
{
    try {
        const store::Decimal total = (totalPrice ? unitCost : unitCost * quantity).rounded(2);
        if (store::fits(totalField, total))
            return total;
    } catch (const tarvik::Failure&) {
        // beyond any decimal: no total either
    }
    return std::nullopt;
}

store::Decimal currencyAmount(const store::Decimal& total, const store::Decimal& rate)
{
    return (total * rate).rounded(2);
}

QString withSerial(const QString& text, const QString& serial)
{
    if (serial.trimmed().isEmpty())
        return text;
    const QString crlf = QStringLiteral("\r\n");
    const bool onNewLine = text.isEmpty() || text.endsWith(u'\n');
    return text + (onNewLine ? QString() : crlf) + fieldKey(serial, serialWidth) + crlf;
}

QString paddedSerials(const QString& text)
{
    QString padded;
    for (const QString& line : MEMOTRIM(text).split(QStringLiteral("\r\n"))) {
        if (line.trimmed().isEmpty())
            continue;
        padded += fieldKey(line, serialWidth) + QStringLiteral("\r\n");
    }
    return padded;
}

// Counts a surrogate pair as one character though it takes two units of the string. A cut falling
// between CR and LF moves back by one: "ab\r\ncd" at width 3 gives "ab".
QString cutToWidth(const QString& text, int width)
{
    qsizetype end = 0;
    for (int characters = 0; end < text.size() && characters < width; ++characters)
        end += (text[end].isHighSurrogate() && end + 1 < text.size() && text[end + 1].isLowSurrogate()) ? 2 : 1;
    if (end > 0 && end < text.size() && text[end - 1] == u'\r' && text[end] == u'\n')
        --end;
    return text.left(end);
}

std::optional<QString> appendNumberedItem(store::Table& lines, const QString& tag, const QString& documentField,
                                          const QString& documentNo, const QString& itemType, const QString& wanted,
                                          store::Values row)
{
    store::Transaction transaction(lines);
    lines.setOrder(tag);
    QString number = wanted;
    if (lines.seek(documentNo + itemType + number)) {
        // Lands behind the last line of this document and type, so one step back reaches the
        // highest item. Gaps are not filled: with 001, 002 and 005 present, a wanted 002 becomes
        // 006.
        lines.seekNear(JUST_PAST(documentNo + itemType));
        lines.skip(-1);
        const int highest = lines.text(documentField) == documentNo && lines.text("ITEMTYPE") == itemType
                                ? lines.text("ITEMNO").toInt()
                                : 0;
        if (highest >= 999)
            return std::nullopt;
        number = QString::number(highest + 1).rightJustified(itemNumberWidth, u'0');
    }
    row.insert(documentField, documentNo);
    row.insert(QStringLiteral("ITEMTYPE"), itemType);
    row.insert(QStringLiteral("ITEMNO"), number);
    lines.append(row);
    transaction.commit();
    return number;
}

GuardedWrite gatherIfUnchanged(store::Table& table, std::int64_t record, const store::Values& opened,
                               const store::Values& values)
{
    store::Transaction transaction(table);
    if (record < 1 || record > table.recordCount())
        return GuardedWrite::Deleted;
    table.go(record);
    // A record number alone does not prove it is the same document, so a different CODE there also
    // counts as deleted.
    if (table.isDeleted() || table.text("CODE") != opened.value("CODE").text())
        return GuardedWrite::Deleted;
    if (table.scatter() != opened)
        return GuardedWrite::Changed;
    table.gather(values);
    transaction.commit();
    return GuardedWrite::Written;
}

WriteTogether::WriteTogether(const QList<store::Table*>& tables)
{
    QList<store::Table*> taken;
    for (store::Table* table : tables) {
        // A null table is skipped, so callers may pass an optional one unchecked.
        if (!table || taken.contains(table))
            continue;
        taken << table;
        transactions_.push_back(std::make_unique<store::Transaction>(*table));
    }
}

void WriteTogether::commit()
{
    for (const auto& transaction : transactions_)
        transaction->commit();
}

// A negative `by` lowers the counter: 5 moved by -2 is stored as 3.
bool moveServedCounter(const LineLink& link, const store::Row& line, const store::Decimal& by)
{
    if (!link.counts(line.text(QStringLiteral("ITEMTYPE"))) || by.isZero())
        return false;
    const QString key = link.servedKey(line);
    if (key.isEmpty())
        return false;
    store::Table& served = store::tables().get(link.table);
    store::KeepPlace place(served);
    served.setOrder(link.tag);
    if (!served.seek(key))
        return false;
    served.put(link.counter, served.number(link.counter) + by);
    return true;
}

// Applies the same type test as moveServedCounter, so the served table is listed for the types
// whose counter can move. A null link gives an empty list.
QList<store::Table*> servedTables(const LineLink* link, const QString& itemType)
{
    if (!link || !link->counts(itemType))
        return {};
    return {&store::tables().get(link->table)};
}
