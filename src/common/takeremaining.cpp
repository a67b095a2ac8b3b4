/*
 * Turns what is left on a served document's lines into lines of a new document. For each item type
 * in turn, takeRemaining notes the served records to take, then builds and appends the new lines
 * and raises each served counter, all inside one write. The small functions below it are
 * ready-made tests and quantities for a rule's callbacks.
 */
#include "common/takeremaining.h"

#include "common/documentrules.h"
#include "common/text.h"
#include "store/keepplace.h"
#include "store/registry.h"

QList<store::Values> takeRemaining(const TakeRemaining& rule, const DocumentKind& document, const QString& documentNo,
                                   const QString& parent)
{
    QList<store::Values> written;
    if (parent.trimmed().isEmpty() || documentNo.trimmed().isEmpty())
        return written;
    store::Table& lines = store::tables().get(document.lines);
    store::Table& served = store::tables().get(rule.link.table);
    // Declared before the write, so the places are put back after the write has ended, whether it
    // was committed or given up.
    store::KeepPlace linesPlace(lines);
    store::KeepPlace servedPlace(served);
    QList<store::Table*> tables{&lines, &served};
    for (const QString& name : rule.alsoWrites)
        tables << &store::tables().get(name);
    WriteTogether write(tables);
    served.setOrder(rule.link.tag);
    for (const QString& type : rule.types) {
        // Read inside the write: what another workstation took a moment ago is taken no more.
        const QString key = parent + type;
        // Record numbers are gathered before anything is written, so raised counters and appended
        // lines cannot disturb the scan.
        QList<std::int64_t> records;
        if (served.seek(key))
            served.scan([&](const store::Row& row) {
                if (row.text(rule.link.servedParent) + row.text(QStringLiteral("ITEMTYPE")) != key)
                    return false;
                if (rule.taken(row))
                    records << row.recno();
                return true;
            });
        // Starts again for each type, so the third line of a type gets 003 whatever the types
        // before it held.
        int itemNo = 0;
        for (const std::int64_t record : std::as_const(records)) {
            served.go(record);
            StagedLines staged;
            if (rule.staged) {
                staged = rule.staged(served);
            } else {
                staged.counterRise = rule.quantity(served);
                staged.lines << store::Values{{QStringLiteral("QTY"), staged.counterRise}};
            }
            for (const store::Values& given : std::as_const(staged.lines)) {
                store::Values line;
                for (const QString& field : rule.copied)
                    line.insert(field, served.value(field));
                // Later inserts win: given values replace copied ones, the document's own number,
                // type and links replace both, and the rule's complete step has the last word.
                line.insert(given);
                line.insert(document.documentField, documentNo);
                line.insert(QStringLiteral("ITEMTYPE"), type);
                line.insert(QStringLiteral("ITEMNO"), QString::number(++itemNo).rightJustified(itemNumberWidth, u'0'));
                line.insert(rule.link.parentField, parent);
                line.insert(rule.link.itemField, served.text(QStringLiteral("ITEMNO")));
                if (rule.complete)
                    rule.complete(served, line);
                lines.append(line);
                written << lines.scatter();
                if (rule.written)
                    rule.written(served, lines);
            }
            // Raised once per served line, however many new lines it gave. With QTY 5 and a
            // counter of 2, a take of what is left adds 3; the counter reaches 5 and the line is
            // no longer outstanding. The written callback must leave the served table on this
            // record.
            if (!rule.link.counter.isEmpty() && !staged.counterRise.isZero())
                served.put(rule.link.counter, served.number(rule.link.counter) + staged.counterRise);
        }
    }
    // An exception thrown before this point, such as TakeRemainingRefused, leaves the write
    // uncommitted.
    write.commit();
    return written;
}

bool outstanding(const store::Row& served, const QString& counter)
{
    return served.number(QStringLiteral("QTY")) > served.number(counter);
}

store::Decimal left(const store::Row& served, const QString& counter)
{
    // Falls below zero when the counter has passed QTY, so test with outstanding first: QTY 5 and
    // counter 7 give -2.
    return served.number(QStringLiteral("QTY")) - served.number(counter);
}

bool sendable(const store::Row& served)
{
    const QString product = served.text(QStringLiteral("PRODUCTNO"));
    if (product.trimmed().isEmpty())
        return true;
    store::Table& products = store::tables().get(QStringLiteral("TVKPROD"));
    store::KeepPlace place(products);
    products.setOrder(QStringLiteral("TVKPROD1"));
    // The flag is read only after the seek has found the product, so an unknown code is never
    // judged by another row.
    return !products.seek(fieldKey(product.trimmed(), 30)) || products.logical(QStringLiteral("SENDABLE"));
}
