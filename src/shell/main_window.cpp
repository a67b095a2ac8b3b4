/*
 * Gives the frame its blue background and, on closing, calls shutdownRequested() before Qt's own
 * handling, so the shutdown handler has the first say.
 */
#include "shell/main_window.h"

#include "common/errors.h"
#include "common/globals.h"

#include <QCloseEvent>

MainWindow::MainWindow(QWidget* parent) : QMainWindow(parent)
{
    setObjectName("MainWindow");
    setWindowTitle(m.SYSTEMNAME);
    QPalette blue = palette();
    blue.setColor(QPalette::Window, QColor(0, 0, 255));
    setPalette(blue);
    setAutoFillBackground(true);
}

void MainWindow::closeEvent(QCloseEvent* event)
{
    shutdownRequested();
    QMainWindow::closeEvent(event);
}
