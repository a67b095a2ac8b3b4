// Another workstation marking days off in the same TVKHOL:
//     calendar_peer <folder> <first day yyyy-mm-dd> <days> <hold ms>
// It toggles that many consecutive days inside one transaction, says "ready", and keeps the
// transaction (and so the table's write lock) open for the time given before committing.

#include "common/dates.h"
#include "store/registry.h"
#include "store/transaction.h"

#include <QDate>
#include <QString>
#include <QThread>

#include <iostream>
#include <string>

int main(int argc, char** argv)
{
    if (argc != 5)
        return 2;
    const QString folder = QString::fromLocal8Bit(argv[1]);
    const QDate first = QDate::fromString(QString::fromLatin1(argv[2]), Qt::ISODate);
    const int days = std::stoi(argv[3]);
    const int holdMs = std::stoi(argv[4]);
    try {
        store::Table& table = store::tables().open(folder, QStringLiteral("TVKHOL"));
        store::Transaction held(table);
        for (int i = 0; i < days; ++i)
            TOGGLE(first.addDays(i));
        std::cout << "ready" << std::endl;
        QThread::msleep(holdMs);
        held.commit();
    } catch (const std::exception& failure) {
        std::cerr << failure.what() << std::endl;
        return 1;
    }
    return 0;
}
