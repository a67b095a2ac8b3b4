#pragma once
// The other workstation (tests/utilities/peer) for as long as the object lives.

#include "support/modal_driver.h"

#include <QProcess>
#include <QStringList>

#include <string>

namespace utilitiestest {

class OtherProgram {
public:
    static constexpr int WaitMs = 20000;

    OtherProgram(const QString& command, const QString& folder)
    {
        process_.start(QStringLiteral(UTILITIES_PEER), {command, folder});
        ready_ = process_.waitForStarted(WaitMs) && process_.waitForReadyRead(WaitMs)
                 && process_.readLine().trimmed() == "ready";
    }
    ~OtherProgram() { finish(); }
    bool ready() const { return ready_; }
    void say(const QByteArray& line)
    {
        process_.write(line + '\n');
        process_.waitForBytesWritten(WaitMs);
    }
    // The program's next line; empty when none came in time.
    std::string nextLine()
    {
        while (!process_.canReadLine())
            if (!process_.waitForReadyRead(WaitMs * support::slowdown()))
                return {};
        return process_.readLine().trimmed().toStdString();
    }
    // Ends the program as a power cut would: nothing of it runs on.
    void kill()
    {
        process_.kill();
        process_.waitForFinished(WaitMs);
    }
    // Lets the program go; its exit code.
    int finish()
    {
        if (process_.state() != QProcess::NotRunning) {
            process_.closeWriteChannel();
            if (!process_.waitForFinished(WaitMs))
                process_.kill();
            process_.waitForFinished(WaitMs);
        }
        return process_.exitCode();
    }

private:
    QProcess process_;
    bool ready_ = false;
};

}  // namespace utilitiestest
