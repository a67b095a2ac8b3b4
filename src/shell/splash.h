#pragma once

#include <QDialog>
#include <QPointer>

class QTimer;

// AASPLASH, the start-up splash: the product picture alone, without a title bar, centred and on
// top. A click or two seconds close it, and closing it shows the main window.
class AASPLASH : public QDialog {
    Q_OBJECT

public:
    explicit AASPLASH(QWidget* mainWindow);

    void done(int result) override;

protected:
    void mousePressEvent(QMouseEvent* event) override;

private:
    QPointer<QWidget> mainWindow_;
};
