// The other workstation of the two-process store tests. Commands:
//   hold-dataset FOLDER [CONTAINER] | hold-table FOLDER TABLE | hold-file PATH
//       take the thing, print "ready", keep it until standard input closes
//   take-file PATH            exit 0 when the file could be held, 1 when not
//   exclusive FOLDER [CONTAINER]   exit 0 when the container (the data set's when none is named)
//                                  opens exclusively, 1 when refused
//   append FOLDER TABLE FIELD TEXT   append a row with FIELD = TEXT
//   last FOLDER TABLE FIELD   print FIELD of the last row in record order
//   registry-exit FOLDER TABLE   open TABLE in the program's registry and return from main with it open
//   number FOLDER TABLE COUNT WHO    COUNT times, in a transaction: next CODE after the highest, appended
//   churn FOLDER TABLE COUNT   append COUNT rows one at a time, marking every third deleted
//   write-until-killed FOLDER TABLE   transactions of 400 appends and 100 marks, printing
//                                     "committed" after each, until the process is killed
// Any other failure: the message on standard error and exit 2.

#include "store/database.h"
#include "store/failure.h"
#include "store/heldfile.h"
#include "store/registry.h"
#include "store/table.h"
#include "store/transaction.h"

#include <QString>
#include <QStringList>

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

int run(const QStringList& args)
{
    const QString command = args.value(0);
    const QString container = args.value(2, store::Database::dataSetName());
    if (command == "hold-dataset") {
        store::Database db = store::Database::open(args.value(1), store::Access::Shared, container);
        waitForInputToClose();
        return 0;
    }
    if (command == "hold-table") {
        store::Table table = store::Table::open(args.value(1), args.value(2));
        waitForInputToClose();
        return 0;
    }
    if (command == "hold-file") {
        store::HeldFile held(args.value(1));
        waitForInputToClose();
        return 0;
    }
    if (command == "take-file") {
        store::HeldFile held;
        return held.hold(args.value(1)) ? 0 : 1;
    }
    if (command == "exclusive") {
        try {
            store::Database db = store::Database::open(args.value(1), store::Access::Exclusive, container);
            return 0;
        } catch (const tarvik::Failure& failure) {
            return failure.number() == tarvik::errors::CannotOpenExclusively ? 1 : 2;
        }
    }
    if (command == "append") {
        store::Table table = store::Table::open(args.value(1), args.value(2));
        table.append();
        table.put(args.value(3), args.value(4));
        return 0;
    }
    if (command == "last") {
        store::Table table = store::Table::open(args.value(1), args.value(2));
        table.bottom();
        std::cout << table.text(args.value(3)).toStdString() << std::endl;
        return 0;
    }
    if (command == "registry-exit") {
        store::tables().open(args.value(1), args.value(2));
        return 0;
    }
    if (command == "number") {
        store::Table table = store::Table::open(args.value(1), args.value(2));
        table.setOrder(QStringLiteral("CODE"));
        for (int i = 0, n = args.value(3).toInt(); i < n; ++i) {
            store::Transaction transaction(table);
            table.bottom();
            const int next = table.eof() ? 1 : table.text(QStringLiteral("CODE")).toInt() + 1;
            table.append();
            table.put(QStringLiteral("CODE"), QStringLiteral("%1").arg(next, 8, 10, QLatin1Char('0')));
            table.put(QStringLiteral("WHO"), args.value(4));
            transaction.commit();
        }
        return 0;
    }
    if (command == "churn") {
        store::Table table = store::Table::open(args.value(1), args.value(2));
        for (int i = 1, n = args.value(3).toInt(); i <= n; ++i) {
            table.append({{QStringLiteral("CODE"), QStringLiteral("P%1").arg(i)}});
            if (i % 3 == 0)
                table.remove();
        }
        return 0;
    }
    if (command == "write-until-killed") {
        store::Table table = store::Table::open(args.value(1), args.value(2));
        for (int round = 0;; ++round) {
            store::Transaction transaction(table);
            for (int i = 0; i < 400; ++i) {
                table.append({{QStringLiteral("CODE"), QStringLiteral("K%1").arg(i)}});
                if (i % 4 == 0)
                    table.remove();
            }
            transaction.commit();
            std::cout << "committed" << std::endl;
        }
    }
    std::cerr << "unknown command" << std::endl;
    return 2;
}

}  // namespace

int main(int argc, char** argv)
{
    QStringList args;
    for (int i = 1; i < argc; ++i)
        args.append(QString::fromLocal8Bit(argv[i]));
    try {
        return run(args);
    } catch (const tarvik::Failure& failure) {
        std::cerr << failure.nature().toStdString() << " " << failure.details().toStdString() << std::endl;
        return 2;
    }
}
