#pragma once
// Pictures for the logos and signatures a printed document carries.

#include <QBuffer>
#include <QByteArray>
#include <QColor>
#include <QFont>
#include <QImage>
#include <QPainter>
#include <QPen>
#include <QSize>
#include <QString>

namespace support {

// A small framed picture with a word on it in `colour`, as PNG bytes.
inline QByteArray picture(const QString& word, QSize size, QColor colour)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setPen(QPen(colour, 3));
    painter.drawRect(image.rect().adjusted(2, 2, -3, -3));
    QFont font = painter.font();
    font.setPixelSize(size.height() / 2);
    font.setItalic(true);
    painter.setFont(font);
    painter.drawText(image.rect(), Qt::AlignCenter, word);
    painter.end();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

}  // namespace support
