/*
 * Points the main menu hook at the maximised window and an event loop that lasts until the
 * application quits.
 */
#include "app/stand_ins.h"

#include "shell/main_loop.h"
#include "shell/main_window.h"

#include <QApplication>

void installStandIns(MainWindow& window)
{
    shellForms().MENUMAIN = [&window] {
        window.showMaximized();
        QApplication::exec();
    };
}
