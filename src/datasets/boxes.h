#pragma once
// Entry boxes shared by the data-set forms.

#include <QByteArray>
#include <QChar>
#include <QLabel>
#include <QLineEdit>

#include <functional>

namespace datasets {

// Letters typed into the box turn into capitals as they are typed.
void forceCapitals(QLineEdit* edit);

// The box shows each typed character as `mask`.
void maskWith(QLineEdit* edit, QChar mask);

// The box's whole text is selected each time it takes the focus.
void selectOnEntry(QLineEdit* edit);

// A line edit that says when it loses the focus.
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
