/*
 * Shows the product picture until a click or the timer accepts the dialog. Either way leads
 * through done(), which is therefore the one place that brings up the main window.
 */
#include "shell/splash.h"

#include "shell/product_picture.h"

#include <QLabel>
#include <QTimer>
#include <QVBoxLayout>

AASPLASH::AASPLASH(QWidget* mainWindow) : mainWindow_(mainWindow)
{
    setObjectName(QStringLiteral("AASPLASH"));
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* picture = new QLabel(this);
    picture->setPixmap(productPicture());
    layout->addWidget(picture);

    auto* timer = new QTimer(this);
    timer->setSingleShot(true);
    connect(timer, &QTimer::timeout, this, &QDialog::accept);
    timer->start(2000);
}

void AASPLASH::done(int result)
{
    QDialog::done(result);
    // The QPointer is null when the main window was destroyed meanwhile.
    if (mainWindow_)
        mainWindow_->showMaximized();
}

void AASPLASH::mousePressEvent(QMouseEvent*) { accept(); }
