// The other workstation of the back-up and restore tests. Commands:
//   write FOLDER   append rows of designator "9" to the data set's TVKPM, two in each transaction,
//                  printing "ready" after the first, until standard input closes
//   hold FOLDER    open the data set (shared), print "ready", keep it until standard input closes
// Any failure: the message on standard error and exit 2.

#include "store/database.h"
#include "store/failure.h"
#include "store/table.h"
#include "store/transaction.h"

#include <QString>

#include <atomic>
#include <iostream>
#include <string>
#include <thread>

int main(int argc, char** argv)
{
    const QString command = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString();
    const QString folder = argc > 2 ? QString::fromLocal8Bit(argv[2]) : QString();
    std::atomic<bool> inputClosed = false;
    const auto waitForInput = [&] {
        std::string line;
        while (std::getline(std::cin, line)) {
        }
        inputClosed = true;
    };
    try {
        if (command == "hold") {
            const store::Database database = store::Database::open(folder);
            std::cout << "ready" << std::endl;
            waitForInput();
            return 0;
        }
        if (command == "write") {
            store::Table parameters = store::Table::open(folder, "TVKPM");
            std::thread input;
            for (int n = 0; !inputClosed; n += 2) {
                store::Transaction transaction(parameters);
                parameters.append({{"DESIGNATOR", "9"}, {"CODE", QString::number(n % 100)}, {"DESCRIP", "first"}});
                parameters.append({{"DESIGNATOR", "9"}, {"CODE", QString::number(n % 100)}, {"DESCRIP", "second"}});
                transaction.commit();
                if (n == 0) {
                    std::cout << "ready" << std::endl;
                    input = std::thread(waitForInput);
                }
            }
            input.join();
            return 0;
        }
    } catch (const tarvik::Failure& failure) {
        std::cerr << failure.nature().toStdString() << " " << failure.details().toStdString() << std::endl;
        return 2;
    }
    std::cerr << "unknown command" << std::endl;
    return 2;
}
