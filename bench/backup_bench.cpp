// The back-up of a large data set (100,000 quotations of 3 items, 50,000 jobs of 5 lines, each
// table filled in one transaction) against other workstations' saves: how long the back-up holds
// the read of each table file, and how a save made at another workstation (a second process)
// while the back-up runs fares. Prints its figures; not a Google Benchmark, as each run takes the
// whole back-up once.
//
//   backup_bench [quotations]      (50,000 jobs for every 100,000 quotations)
//   backup_bench save FOLDER       the other workstation: on each line read, saves a quotation
//                                  (header and 3 items, held together) and prints how it went

#include "bench_support.h"
#include "datasets/creation.h"
#include "datasets/schema.h"
#include "store/failure.h"
#include "store/table.h"
#include "store/transaction.h"
#include "utilities/backup.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <iostream>
#include <string>

namespace {

// The other workstation.
int save(const QString& folder)
{
    store::Table headers = store::Table::open(folder, "TVKQUOT");
    store::Table items = store::Table::open(folder, "TVKQSDT");
    std::cout << "ready" << std::endl;
    std::string line;
    for (int n = 1; std::getline(std::cin, line); ++n) {
        QElapsedTimer timer;
        timer.start();
        try {
            const QString code = QStringLiteral("9%1").arg(n, 7, 10, QChar(u'0'));
            store::Transaction header(headers);
            store::Transaction lines(items);
            headers.append({{"CODE", code}, {"CUSTOMER", "C1"}});
            for (int i = 1; i <= 3; ++i)
                items.append({{"QUOTENO", code},
                              {"ITEMTYPE", "ASA"},
                              {"ITEMNO", QStringLiteral("%1").arg(i, 3, 10, QChar(u'0'))}});
            header.commit();
            lines.commit();
            std::cout << "saved " << timer.elapsed() << std::endl;
        } catch (const tarvik::Failure& failure) {
            std::cout << "failed " << timer.elapsed() << " " << failure.nature().toStdString() << std::endl;
        }
    }
    return 0;
}

class Timing : public utilities::ArchiveProgress {
public:
    explicit Timing(QProcess* saver) : saver_(saver) { timer_.start(); }
    void message(const QString& text) override
    {
        if (text.startsWith("Compressing :")) {
            if (!last_.isEmpty())
                std::cout << "  " << last_.toStdString() << " copied at " << timer_.elapsed() << " ms" << std::endl;
            last_ = text.mid(13);
        }
    }
    void step(qint64 done, qint64) override
    {
        if (done == 1 && saver_) {
            saver_->write("save\n");
            saver_->waitForBytesWritten();
        }
    }
    void writing() override
    {
        std::cout << "  " << last_.toStdString() << " copied at " << timer_.elapsed() << " ms" << std::endl;
        std::cout << "archive written from " << timer_.elapsed() << " ms" << std::endl;
    }

private:
    QProcess* saver_;
    QElapsedTimer timer_;
    QString last_;
};

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc > 2 && QString(argv[1]) == "save")
        return save(QString::fromLocal8Bit(argv[2]));
    const int quotations = argc > 1 ? std::stoi(argv[1]) : 100000;
    const int jobs = quotations / 2;

    QTemporaryDir dir;
    const QString folder = dir.path() + "/ABC";
    QElapsedTimer timer;
    timer.start();
    datasets::makeDataSet(folder, "1.19", "TARVIK");
    bench::fillDocuments(folder, *datasets::layoutAt("TVKQUOT", "1.19"), *datasets::layoutAt("TVKQSDT", "1.19"),
                         "QUOTENO", quotations, 3, "Item", "quotation");
    bench::fillDocuments(folder, *datasets::layoutAt("TVKJOBS", "1.19"), *datasets::layoutAt("TVKJSDT", "1.19"),
                         "JOBNO", jobs, 5, "Line", "job");
    std::cout << "made in " << timer.elapsed() << " ms" << std::endl;
    for (const QFileInfo& file : QDir(folder).entryInfoList({"*.DBF"}, QDir::Files, QDir::Size))
        if (file.size() > 1000000)
            std::cout << "  " << file.fileName().toStdString() << " " << file.size() / 1000000 << " MB" << std::endl;

    QProcess saver;
    saver.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    saver.start(QCoreApplication::applicationFilePath(), {"save", folder});
    if (!saver.waitForReadyRead(20000) || saver.readLine().trimmed() != "ready") {
        std::cerr << "the saver did not start" << std::endl;
        return 2;
    }
    for (int run = 1; run <= 2; ++run) {
        std::cout << "back-up " << run << ":" << std::endl;
        Timing timing(&saver);
        timer.restart();
        const utilities::BackUpResult result =
            utilities::makeBackUp(folder, dir.path() + QStringLiteral("/backup%1.zip").arg(run), timing);
        std::cout << "back-up " << (result.completed ? "completed" : "failed: " + result.error.toStdString()) << " in "
                  << timer.restart() << " ms" << std::endl;
        saver.waitForReadyRead(60000);
        std::cout << "other workstation's save during it: " << saver.readLine().trimmed().toStdString() << " ms"
                  << std::endl;
    }
    saver.closeWriteChannel();
    saver.waitForFinished();
    return 0;
}
