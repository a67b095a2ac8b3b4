#pragma once
// Entry boxes shared by the data-set forms.

#include "common/forms.h"

#include <QByteArray>
#include <QChar>
#include <QLabel>
#include <QLineEdit>

#include <functional>

namespace datasets {

// The box shows each typed character as `mask`.
void maskWith(QLineEdit* edit, QChar mask);

// A line edit that says when the user moves the focus on from it.
class LeavingBox : public QLineEdit {
public:
    using QLineEdit::QLineEdit;
    std::function<void()> left;

protected:
    void focusOutEvent(QFocusEvent* event) override;
};

// A read-only frame showing a picture field, scaled to fit with its proportions kept.
class PictureBox : public QLabel {
public:
    PictureBox(const QString& name, QSize size, QWidget* parent = nullptr);
    void setPicture(const QByteArray& bytes);
    bool hasPicture() const { return !picture_.isEmpty(); }

private:
    QByteArray picture_;
};

// The bytes of a picture file that can be read as a picture; empty when it cannot.
QByteArray pictureFile(const QString& path);

}  // namespace datasets
