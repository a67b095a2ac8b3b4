/*
 * Small widget helpers for forms: a masked line edit, a line edit that reports being left, and a
 * picture frame with a matching file reader. The masking works through a style that answers one
 * hint itself and passes the others on.
 */
#include "datasets/boxes.h"

#include <QEvent>
#include <QFile>
#include <QFocusEvent>
#include <QImage>
#include <QPixmap>
#include <QProxyStyle>
#include <QTimer>

namespace datasets {

namespace {

class MaskStyle : public QProxyStyle {
public:
    explicit MaskStyle(QChar mask) : mask_(mask) {}
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* returnData) const override
    {
        if (hint == SH_LineEdit_PasswordCharacter)
            return mask_.unicode();
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }

private:
    QChar mask_;
};

}  // namespace

void maskWith(QLineEdit* edit, QChar mask)
{
    edit->setEchoMode(QLineEdit::Password);
    auto* style = new MaskStyle(mask);
    // setStyle does not take ownership, so the edit is made the parent and the style is deleted
    // with it.
    style->setParent(edit);
    edit->setStyle(style);
}

void LeavingBox::focusOutEvent(QFocusEvent* event)
{
    QLineEdit::focusOutEvent(event);
    // Only the user moving on within the form leaves the box: the window losing its activation
    // (another window, or the form itself being hidden or destroyed) does not.
    if (left && event->reason() != Qt::ActiveWindowFocusReason)
        left();
}

PictureBox::PictureBox(const QString& name, QSize size, QWidget* parent) : QLabel(parent)
{
    setObjectName(name);
    setFixedSize(size);
    setFrameShape(QFrame::StyledPanel);
    setAlignment(Qt::AlignCenter);
}

void PictureBox::setPicture(const QByteArray& bytes)
{
    // The bytes are kept even when they cannot be decoded below, so hasPicture() tells whether
    // there are bytes, not whether a picture is showing.
    picture_ = bytes;
    QPixmap pixmap;
    if (bytes.isEmpty() || !pixmap.loadFromData(bytes)) {
        clear();
        return;
    }
    // contentsRect leaves out the frame, so the picture fits inside the border.
    setPixmap(pixmap.scaled(contentsRect().size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
}

QByteArray pictureFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray bytes = file.readAll();
    // Decoding is only a test; the file's own bytes are returned, not a re-encoded image.
    return QImage::fromData(bytes).isNull() ? QByteArray() : bytes;
}

}  // namespace datasets
