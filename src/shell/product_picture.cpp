/*
 * Draws the picture afresh on each call: a blue gradient, the system name from m, a fixed line of
 * text and a rule.
 */
#include "shell/product_picture.h"

#include "common/globals.h"

#include <QLinearGradient>
#include <QPainter>

QPixmap productPicture()
{
    // A new QPixmap has undefined contents, so the gradient must fill all of it. It also needs the
    // GUI application to exist.
    QPixmap picture(480, 280);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    QLinearGradient sky(0, 0, 0, picture.height());
    sky.setColorAt(0, QColor(0, 0, 160));
    sky.setColorAt(1, QColor(0, 90, 255));
    painter.fillRect(picture.rect(), sky);

    painter.setPen(Qt::white);
    QFont name(QStringLiteral("DejaVu Sans"), 54, QFont::Bold);
    painter.setFont(name);
    painter.drawText(QRect(0, 50, picture.width(), 110), Qt::AlignCenter, m.SYSTEMNAME);
    QFont line(QStringLiteral("DejaVu Sans"), 14);
    painter.setFont(line);
    painter.drawText(QRect(0, 160, picture.width(), 30), Qt::AlignCenter,
                     QStringLiteral("Sales, Hire and Field Equipment"));
    painter.setPen(QPen(QColor(255, 255, 128), 3));
    painter.drawLine(120, 200, picture.width() - 120, 200);
    return picture;
}
