#include "common/numbering.h"

#include "common/documentrules.h"

#include "store/keepplace.h"
#include "store/registry.h"

namespace {

// The leading digits of a text (after any leading blanks) as a number; 0 when it has none.
int leadingNumber(const QString& text)
{
    int number = 0;
    qsizetype i = 0;
    while (i < text.size() && text[i] == u' ')
        ++i;
    for (; i < text.size() && text[i].isDigit(); ++i)
        number = number * 10 + text[i].digitValue();
    return number;
}

QString nextDocumentNumber(const QString& table, const QString& tag)
{
    return nextDocumentNumberIn(store::tables().get(table), tag);
}

// Leaves the table on the last row of its order whose key begins with `prefix`, when any row
// does; otherwise on some other row or at end of file, so the caller tests the row.
void lastUnderPrefix(store::Table& table, const QString& prefix)
{
    table.seekNear(JUST_PAST(prefix));
    table.skip(-1);
}

QString nextItemNumber(const QString& table, const QString& documentField, const QString& documentNo,
                       const QString& itemType)
{
    store::Table& lines = store::tables().get(table);
    store::KeepPlace keep(lines);
    lines.setOrder(table + "1");
    lastUnderPrefix(lines, documentNo + itemType);
    if (lines.eof() || lines.text(documentField) != documentNo || lines.text("ITEMTYPE") != itemType)
        return "001";
    const int next = leadingNumber(lines.text("ITEMNO")) + 1;
    return next > 999 ? QString() : QString::number(next).rightJustified(3, u'0');
}

}  // namespace

QString JUST_PAST(const QString& text)
{
    if (text.isEmpty())
        return text;
    return text.chopped(1) + QChar(text.back().unicode() + 1);
}

QString GETNEXTQUOTE() { return nextDocumentNumber("TVKQUOT", "TVKQUOT1"); }
QString GETNEXTJOB() { return nextDocumentNumber("TVKJOBS", "TVKJOBS1"); }
QString GETNEXTINVOICE() { return nextDocumentNumber("TVKINV", "TVKINV1"); }
QString GETNEXTORDER() { return nextDocumentNumber("TVKORDR", "TVKORDR1"); }
QString GETNEXTRECEIPT() { return nextDocumentNumber("TVKRCPT", "TVKRCPT1"); }
QString GETNEXTDESPATCH() { return nextDocumentNumber("TVKDESP", "TVKDESP1"); }
QString GETNEXTRENTALRETURN() { return nextDocumentNumber("TVKRETN", "TVKRETN1"); }

QString GETNEXTQUOTEITEMNO(const QString& documentNo, const QString& itemType)
{
    return nextItemNumber("TVKQSDT", "QUOTENO", documentNo, itemType);
}

QString GETNEXTJOBITEMNO(const QString& documentNo, const QString& itemType)
{
    return nextItemNumber("TVKJSDT", "JOBNO", documentNo, itemType);
}

QString GETNEXTORDERITEMNO(const QString& documentNo, const QString& itemType)
{
    return nextItemNumber("TVKODT", "ORDERNO", documentNo, itemType);
}

QString GETNEXTRECEIPTITEMNO(const QString& documentNo, const QString& itemType)
{
    return nextItemNumber("TVKRCDT", "RECEIPTNO", documentNo, itemType);
}

QString GETNEXTDESPATCHITEMNO(const QString& documentNo, const QString& itemType)
{
    return nextItemNumber("TVKDDT", "DESPNO", documentNo, itemType);
}

QString GETNEXTINVOICEITEMNO(const QString& documentNo, const QString& itemType)
{
    return nextItemNumber("TVKINDT", "INVOICENO", documentNo, itemType);
}

QString GETNEXTRENTALRETURNITEMNO(const QString& documentNo, const QString& itemType)
{
    return nextItemNumber("TVKRTDT", "RETURNNO", documentNo, itemType);
}

QString GETNEXTSERIALNO(const QString& stub, int count)
{
    store::Table& assets = store::tables().get("TVKASST");
    store::KeepPlace keep(assets);
    assets.setOrder("TVKASST2");
    lastUnderPrefix(assets, stub);

    const QString last = assets.text("SERIALNO");
    QChar letter = u'A';
    int number = 999 + count;
    if (!assets.eof() && last.startsWith(stub)) {
        // Read character by character, whatever form the serial was typed in.
        letter = stub.size() < last.size() ? last[stub.size()] : QChar(u' ');
        number = leadingNumber(last.mid(stub.size() + 1, 4)) + count;
    }
    // Past 9999 the letter moves on and the number starts again at 1000, as single steps would.
    while (number > 9999) {
        number -= 9000;
        letter = QChar(letter.unicode() + 1);
    }
    return stub + letter + QString::number(number).rightJustified(4, u' ');
}
