// make_dataset FOLDER [VERSION]: creates a data set in FOLDER through the program's own creation and
// upgrade, without any form, and brings it up to VERSION (by default the program's). The initial
// user password is the installation's, from the settings file beside this program.

#include "common/globals.h"
#include "common/installation.h"
#include "datasets/creation.h"
#include "store/failure.h"

#include <QCoreApplication>
#include <QDir>

#include <iostream>

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    const QStringList args = application.arguments().mid(1);
    if (args.isEmpty() || args.size() > 2) {
        std::cerr << "usage: make_dataset FOLDER [VERSION]" << std::endl;
        return 2;
    }
    m.WHEREAMI = QCoreApplication::applicationDirPath() + QDir::separator();
    const QString version = args.size() == 2 ? args[1] : m.VERSION.trimmed();
    try {
        datasets::makeDataSet(args[0], version, Installation::read().initialPassword());
    } catch (const tarvik::Failure& failure) {
        std::cerr << failure.nature().toStdString() << " " << failure.details().toStdString() << std::endl;
        return 1;
    }
    return 0;
}
