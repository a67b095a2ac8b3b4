#include "app/stand_ins.h"

#include "common/globals.h"
#include "platform/services.h"
#include "shell/main_loop.h"
#include "shell/main_window.h"

#include <QApplication>
#include <QDir>

void installStandIns(MainWindow& window)
{
    ShellForms& forms = shellForms();
    forms.PICKDATA = [] {
        const QString folder =
            platform::services().files->chooseFolder(QStringLiteral("Choose a Data Set"), m.BASE_PATH);
        m.DATALOCATION =
            folder.isEmpty() ? QString() : QDir::toNativeSeparators(QDir(folder).absolutePath()) + QDir::separator();
    };
    forms.SECURITY = [] {
        if (m.USERNAME.trimmed().isEmpty())
            m.USERNAME = platform::services().user->userName().toUpper().leftJustified(8, u' ', true);
    };
    forms.MENUMAIN = [&window] {
        window.showMaximized();
        QApplication::exec();
    };
}
