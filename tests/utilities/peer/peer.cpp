// The other workstation of the back-up and restore tests. Commands:
//   write FOLDER      append rows of designator "9" to the data set's TVKPM, two in each transaction,
//                     printing "ready" after the first, until standard input closes
//   documents FOLDER  as a document is saved: a customer and a supplier of one number, each in a
//                     transaction of its own file, the two held together and committed one after
//                     the other; "ready" after the first, until standard input closes
//   hold FOLDER       open the data set (shared), print "ready", keep it until standard input closes
//   exclusive FOLDER  the same, for exclusive use (as a structure upgrade or packing has it)
//   marker FOLDER     hold only a user marker in the data set's Users folder, as a program at the
//                     main menu does, print "ready", keep it until standard input closes
//   save FOLDER       at each line read, save a document as "documents" does (a customer and a
//                     supplier held together); "saved" or "failed NATURE" once it is done, and
//                     "waiting" first if it is still under way after the store's busy wait (10 s)
//   read FOLDER       read TVKCUST over and over until standard input closes; "waiting" once one
//                     read has taken longer than the busy wait, "failed NATURE" on a failure, and
//                     "read" at the end
//   die FOLDER        begin a save of many rows to TVKPM that spills into the file, print "ready" and
//                     wait to be killed (a workstation that dies mid-save)
// Any failure: the message on standard error and exit 2.

#include "store/database.h"
#include "store/failure.h"
#include "store/heldfile.h"
#include "store/table.h"
#include "store/transaction.h"

#include <QDir>
#include <QFile>
#include <QString>

#include <sqlite3.h>

#include <QElapsedTimer>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <iostream>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

namespace {

void waitForInput(std::atomic<bool>& closed)
{
    std::string line;
    while (std::getline(std::cin, line)) {
    }
    closed = true;
}

void ready() { std::cout << "ready" << std::endl; }

// The save is left open with its changes partly in the file and their old pages in the journal.
int dieMidSave(const QString& folder)
{
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(QFile::encodeName(QDir(folder).filePath("TVKPM.DBF")).constData(), &db, SQLITE_OPEN_READWRITE,
                        nullptr)
        != SQLITE_OK)
        return 2;
    sqlite3_exec(db, "PRAGMA cache_size=10; BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    sqlite3_stmt* insert = nullptr;
    sqlite3_prepare_v2(db, "INSERT INTO TVKPM (DESIGNATOR, CODE, DESCRIP) VALUES ('8', ?1, 'never committed')", -1,
                       &insert, nullptr);
    for (int n = 0; n < 5000; ++n) {
        sqlite3_bind_text(insert, 1, QByteArray::number(n).constData(), -1, SQLITE_TRANSIENT);
        if (sqlite3_step(insert) != SQLITE_DONE)
            return 2;
        sqlite3_reset(insert);
    }
    ready();
    std::string line;
    while (std::getline(std::cin, line)) {
    }
    return 0;  // not reached: the test kills this program
}

// Says "waiting" once a step watched has run longer than the store's busy wait.
class Watch {
public:
    Watch() : thread_([this] { run(); }) {}
    ~Watch()
    {
        {
            std::lock_guard lock(mutex_);
            ended_ = true;
        }
        changed_.notify_all();
        thread_.join();
    }
    void begin()
    {
        std::lock_guard lock(mutex_);
        since_ = std::chrono::steady_clock::now();
        watching_ = true;
        changed_.notify_all();
    }
    void end()
    {
        std::lock_guard lock(mutex_);
        watching_ = false;
    }

private:
    void run()
    {
        std::unique_lock lock(mutex_);
        while (!ended_) {
            if (watching_ && !told_ && std::chrono::steady_clock::now() - since_ > std::chrono::milliseconds(10500)) {
                told_ = true;
                std::cout << "waiting" << std::endl;
            }
            changed_.wait_for(lock, std::chrono::milliseconds(100));
        }
    }
    std::mutex mutex_;
    std::condition_variable changed_;
    std::chrono::steady_clock::time_point since_;
    bool watching_ = false;
    bool told_ = false;
    bool ended_ = false;
    std::thread thread_;
};

int saveOnRequest(const QString& folder)
{
    store::Table customers = store::Table::open(folder, "TVKCUST");
    store::Table suppliers = store::Table::open(folder, "TVKSUPP");
    ready();
    Watch watch;
    std::string line;
    for (int n = 1; std::getline(std::cin, line); ++n) {
        const QString code = QStringLiteral("SAVED%1").arg(n);
        watch.begin();
        try {
            store::Transaction headers(customers);
            store::Transaction lines(suppliers);
            customers.append({{"CODE", code}});
            suppliers.append({{"CODE", code}});
            headers.commit();
            lines.commit();
            watch.end();
            std::cout << "saved" << std::endl;
        } catch (const tarvik::Failure& failure) {
            watch.end();
            std::cout << "failed " << failure.nature().toStdString() << std::endl;
        }
    }
    return 0;
}

int readOver(const QString& folder)
{
    store::Table customers = store::Table::open(folder, "TVKCUST");
    ready();
    std::atomic<bool> closed = false;
    std::thread input(waitForInput, std::ref(closed));
    Watch watch;
    try {
        while (!closed) {
            watch.begin();
            customers.forEach([](const store::Row&) { return true; });
            watch.end();
        }
        std::cout << "read" << std::endl;
    } catch (const tarvik::Failure& failure) {
        std::cout << "failed " << failure.nature().toStdString() << std::endl;
    }
    input.join();
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    const QString command = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString();
    const QString folder = argc > 2 ? QString::fromLocal8Bit(argv[2]) : QString();
    std::atomic<bool> inputClosed = false;
    try {
        if (command == "hold" || command == "exclusive") {
            const store::Database database =
                store::Database::open(folder, command == "hold" ? store::Access::Shared : store::Access::Exclusive);
            ready();
            waitForInput(inputClosed);
            return 0;
        }
        if (command == "marker") {
            QDir(folder).mkpath("Users");
            const store::HeldFile marker(QDir(folder).filePath("Users/anne"));
            ready();
            waitForInput(inputClosed);
            return 0;
        }
        if (command == "save")
            return saveOnRequest(folder);
        if (command == "read")
            return readOver(folder);
        if (command == "die")
            return dieMidSave(folder);
        if (command == "write" || command == "documents") {
            const bool documents = command == "documents";
            store::Table parameters = store::Table::open(folder, documents ? "TVKCUST" : "TVKPM");
            std::optional<store::Table> suppliers;
            if (documents)
                suppliers = store::Table::open(folder, "TVKSUPP");
            std::thread input;
            for (int n = 0; !inputClosed; n += 2) {
                if (documents) {
                    const QString code = QString::number(n / 2);
                    store::Transaction headers(parameters);
                    store::Transaction lines(*suppliers);
                    parameters.append({{"CODE", code}});
                    suppliers->append({{"CODE", code}});
                    headers.commit();
                    lines.commit();
                } else {
                    store::Transaction transaction(parameters);
                    parameters.append({{"DESIGNATOR", "9"}, {"CODE", QString::number(n % 100)}, {"DESCRIP", "first"}});
                    parameters.append({{"DESIGNATOR", "9"}, {"CODE", QString::number(n % 100)}, {"DESCRIP", "second"}});
                    transaction.commit();
                }
                if (n == 0) {
                    ready();
                    input = std::thread(waitForInput, std::ref(inputClosed));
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
