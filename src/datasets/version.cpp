/*
 * Reads the leading number of a version text by scanning it character by character, and forms the
 * next version from that value.
 */
#include "datasets/version.h"

namespace datasets {

namespace {

bool isAsciiDigit(QChar c) { return c >= u'0' && c <= u'9'; }

}  // namespace

double versionValue(const QString& text)
{
    qsizetype i = 0;
    while (i < text.size() && text[i] == u' ')
        ++i;
    const qsizetype start = i;
    if (i < text.size() && (text[i] == u'+' || text[i] == u'-'))
        ++i;
    bool anyDigit = false;
    while (i < text.size() && isAsciiDigit(text[i])) {
        ++i;
        anyDigit = true;
    }
    if (i < text.size() && text[i] == u'.') {
        ++i;
        while (i < text.size() && isAsciiDigit(text[i])) {
            ++i;
            anyDigit = true;
        }
    }
    // A sign or a point without digits, such as "-" or ".", also counts as no number.
    if (!anyDigit)
        return 0;
    QString number = text.mid(start, i - start);
    if (number.endsWith(u'.'))
        number.chop(1);
    return number.toDouble();
}

// Rounding to two decimals also removes the binary error of the sum; "1.99" gives "2.00".
QString nextVersion(const QString& version) { return QString::number(versionValue(version) + 0.01, 'f', 2); }

}  // namespace datasets
