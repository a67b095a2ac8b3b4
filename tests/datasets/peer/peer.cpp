// The other workstation of the two-process data-set tests. Commands:
//   hold-dataset FOLDER   open the data set (shared), print "ready", keep it until standard input closes
//   hold-marker FOLDER    hold the user marker FOLDER/Users/PEER, print "ready", keep it until standard input closes
//   hold-lock FOLDER      make and hold FOLDER/Locked.DCT, print "ready", keep it until standard input closes
// Any failure: the message on standard error and exit 2.

#include "store/database.h"
#include "store/failure.h"
#include "store/heldfile.h"

#include <QDir>
#include <QString>

#include <iostream>
#include <string>

namespace {

void waitForInputToClose()
{
    std::cout << "ready" << std::endl;
    std::string line;
    while (std::getline(std::cin, line)) {
    }
}

}  // namespace

int main(int argc, char** argv)
{
    const QString command = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString();
    const QString folder = argc > 2 ? QString::fromLocal8Bit(argv[2]) : QString();
    try {
        if (command == "hold-dataset") {
            const store::Database database = store::Database::open(folder);
            waitForInputToClose();
            return 0;
        }
        if (command == "hold-marker") {
            QDir().mkpath(QDir(folder).filePath("Users"));
            const store::HeldFile marker(QDir(folder).filePath("Users/PEER"));
            waitForInputToClose();
            return 0;
        }
        if (command == "hold-lock") {
            const store::HeldFile lock(QDir(folder).filePath("Locked.DCT"));
            waitForInputToClose();
            return 0;
        }
    } catch (const tarvik::Failure& failure) {
        std::cerr << failure.nature().toStdString() << " " << failure.details().toStdString() << std::endl;
        return 2;
    }
    std::cerr << "unknown command" << std::endl;
    return 2;
}
