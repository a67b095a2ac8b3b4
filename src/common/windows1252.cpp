/*
 * Converts between bytes and characters one for one, using a table for codes 128 to 159 and equal
 * numbers elsewhere. Decoding accepts every byte, while encoding gives up at the first character
 * without a code.
 */
#include "common/windows1252.h"

#include <array>

namespace {

// Characters 128 to 159; the rest of the code page is Latin-1.
constexpr std::array<char16_t, 32> high = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

}  // namespace

QChar windows1252Char(unsigned char code)
{
    // Code 128 reads high[0], the euro sign; code 233 is outside the table and becomes character
    // 233.
    return code >= 128 && code < 160 ? QChar(high[code - 128]) : QChar(char16_t(code));
}

QString fromWindows1252(QByteArrayView bytes)
{
    QString text(bytes.size(), Qt::Uninitialized);
    for (qsizetype i = 0; i < bytes.size(); ++i)
        text[i] = windows1252Char(static_cast<unsigned char>(bytes[i]));
    return text;
}

std::optional<QByteArray> toWindows1252(QStringView text)
{
    QByteArray bytes;
    bytes.reserve(text.size());
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        // Characters 128 to 159 must go through the table, because most of those codes mean
        // something else there.
        if (u < 128 || (u >= 160 && u < 256)) {
            bytes += char(u);
            continue;
        }
        bool found = false;
        for (std::size_t i = 0; i < high.size() && !found; ++i)
            if (high[i] == u) {
                // The position gives the code back: 0x2122 is at index 25, so it becomes 153.
                bytes += char(128 + i);
                found = true;
            }
        if (!found)
            return std::nullopt;
    }
    return bytes;
}
