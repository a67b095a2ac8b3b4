/*
 * Text helpers built on two kinds of blank handling: fields keep their width by trailing blanks,
 * memos lose blanks at the start of each line. MEMOTRIM is the longest path: UNCODETEXT decodes
 * the escapes first, so that breaks written as escapes count as breaks when memoLines splits and
 * wraps the result. The functions return new strings and leave their arguments untouched.
 */
#include "common/text.h"

#include "common/globals.h"

#include <QRegularExpression>
#include <QStringList>

namespace {

constexpr int MemoWidth = 280;

// Only the blank character counts here; a tab stops the scan. A text of blanks alone gives an
// empty string, which MEMOTRIM uses as its test for an empty line.
QString withoutLeadingBlanks(const QString& text)
{
    qsizetype start = 0;
    while (start < text.size() && text[start] == u' ')
        ++start;
    return text.mid(start);
}

// The lines of a memo as the memo engine shows them: a new line at each CR LF, CR or LF, and a
// longer line wrapped at the last blank that fits (or at the width when there is none).
QStringList memoLines(const QString& text)
{
    QString unified = text;
    // CR LF has to go first: replacing single CRs before it would turn each pair into two line
    // breaks.
    unified.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(u'\r', u'\n');
    QStringList lines;
    for (QString line : unified.split(u'\n')) {
        while (line.size() > MemoWidth) {
            qsizetype cut = MemoWidth;
            if (line[MemoWidth] != u' ') {
                // The search starts at index 279, so the blank found stays at the end of the piece
                // cut off: a blank at 270 gives a piece of 271 characters. A blank at index 0 or
                // none at all (-1) means a cut at 280.
                const qsizetype blank = line.lastIndexOf(u' ', MemoWidth - 1);
                if (blank > 0)
                    cut = blank + 1;
            }
            lines << line.left(cut);
            line = line.mid(cut);
        }
        lines << line;
    }
    return lines;
}

}  // namespace

QString withoutTrailingBlanks(const QString& text)
{
    qsizetype end = text.size();
    while (end > 0 && text[end - 1] == u' ')
        --end;
    return text.left(end);
}

QString fieldKey(const QString& text, int width) { return text.leftJustified(width, u' ', true); }

int numberIn(const QString& text)
{
    static const QRegularExpression leading(QStringLiteral("^\\s*([-+]?\\d+)"));
    const QRegularExpressionMatch match = leading.match(text);
    // A number too large for int also gives 0, since toInt returns 0 on overflow.
    return match.hasMatch() ? match.captured(1).toInt() : 0;
}

bool WORKS_OUT(int option, const QString& target, const QString& searched)
{
    if (target.isEmpty())
        return true;
    const QString wanted = target.toUpper();
    const QString text = searched.toUpper();
    switch (option) {
    case 1:
        return text.startsWith(wanted);
    case 2:
        return withoutTrailingBlanks(text).endsWith(wanted);
    default:
        return text.contains(wanted);
    }
}

QString UNCODETEXT(const QString& text)
{
    static const QString escapes[][2] = {
        {"%/C%", "\r"}, {"%/N%", "\n"}, {"%/L%", "'"}, {"%/Q%", "\""},
        {"%/c%", "\r"}, {"%/n%", "\n"}, {"%/l%", "'"}, {"%/q%", "\""},
    };
    QString decoded = text;
    for (const auto& [escape, character] : escapes)
        decoded.replace(escape, character);
    return decoded;
}

QString MEMOTRIM(const QString& text, bool dropLastBreak)
{
    const QStringList lines = memoLines(UNCODETEXT(text));
    qsizetype last = lines.size() - 1;
    // If every line is blank, last ends at -1 and the result is empty. "a", an empty line and a
    // line of blanks leave last at 0, giving "a" and one CR LF.
    while (last >= 0 && withoutLeadingBlanks(lines[last]).isEmpty())
        --last;

    QString result;
    for (qsizetype i = 0; i <= last; ++i)
        result += withoutLeadingBlanks(lines[i]) + QStringLiteral("\r\n");
    if (dropLastBreak && result.endsWith(QStringLiteral("\r\n")))
        result.chop(2);
    return result;
}

QString FULLNAME(const QString& title, const QString& forename, const QString& surname, int width)
{
    const QString t = title.trimmed();
    const QString f = forename.trimmed();
    const QString s = surname.trimmed();
    // The blank after the title does not depend on a name following: "Dr" alone gives "Dr ".
    QString name = t.isEmpty() ? QString() : t + u' ';
    name += f;
    if (!f.isEmpty() && !s.isEmpty())
        name += u' ';
    name += s;
    return width > 0 ? name.leftJustified(width, u' ', true) : name;
}

// The replacement works in place, so it is done on a copy of the memo.
QString withLineFeeds(const QString& memo) { return QString(memo).replace(m.CRLF, QStringLiteral("\n")); }
