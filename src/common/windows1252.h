#pragma once
// Windows-1252, the Western European code page of the accounting package's files and of the
// export file it imports: each byte one character. The five codes the code page leaves out (129,
// 141, 143, 144, 157) stand for the control characters of the same number, both ways.

#include <QByteArray>
#include <QByteArrayView>
#include <QChar>
#include <QString>
#include <QStringView>

#include <optional>

// The character of one code (0 to 255).
QChar windows1252Char(unsigned char code);

QString fromWindows1252(QByteArrayView bytes);

// Nothing when the text holds a character the code page has no code for.
std::optional<QByteArray> toWindows1252(QStringView text);
