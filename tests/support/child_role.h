#pragma once
// A second workstation for the tests of rules that two programs meet in (numbers, counters, locks):
// the test program starts itself again running one disabled test, which finds its orders in the
// environment. Name the child's test DISABLED_… so that it runs only when started this way.

#include <QCoreApplication>
#include <QDir>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>

#include <memory>
#include <utility>
#include <vector>

namespace support {

// Starts the child at once; the caller waits with finished().
class ChildRole {
public:
    ChildRole(const QString& test, const std::vector<std::pair<QString, QString>>& orders)
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        for (const auto& [name, value] : orders)
            environment.insert(name, value);
        process_.setProcessEnvironment(environment);
        // The parent's working folder may be a data set an earlier test has removed.
        process_.setWorkingDirectory(QDir::tempPath());
        process_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process_.start(QCoreApplication::applicationFilePath(),
                       {"--gtest_also_run_disabled_tests", "--gtest_filter=" + test});
    }
    ~ChildRole()
    {
        if (process_.state() != QProcess::NotRunning) {
            process_.kill();
            process_.waitForFinished(5000);
        }
    }
    // True when the child's test ran and passed.
    bool finished(int milliseconds = 60000)
    {
        return process_.waitForFinished(milliseconds) && process_.exitStatus() == QProcess::NormalExit
               && process_.exitCode() == 0;
    }
    QString output() { return QString::fromUtf8(process_.readAllStandardOutput()); }

private:
    QProcess process_;
};

}  // namespace support
