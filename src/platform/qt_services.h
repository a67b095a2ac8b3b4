#pragma once
// The real services: Qt's message boxes and dialogs, CUPS printers, the desktop's open action, the
// system clock, the process's user, Qt Network and Hunspell.

#include "platform/services.h"

#include <QElapsedTimer>

namespace platform {

class QtMessages : public Messages {
public:
    Answer show(const Message& message) override;
};

class QtFileDialogs : public FileDialogs {
public:
    QString openFile(const QString& title, const QString& folder, const QString& filter) override;
    QString saveFile(const QString& title, const QString& suggestedPath, const QString& filter) override;
    QString chooseFolder(const QString& title, const QString& folder) override;
    QString choosePicture(const PictureDialog& dialog) override;
};

class QtPrinters : public Printers {
public:
    QStringList names() override;
    QString defaultPrinter() override;
    QString choose(const QString& current) override;
};

class QtShell : public Shell {
public:
    bool open(const QString& fileOrUrl) override;
    bool start(const QString& program, const QStringList& arguments) override;
};

class QtClock : public Clock {
public:
    QtClock();
    QDate today() override;
    QTime timeOfDay() override;
    qint64 monotonicMs() override;

private:
    QElapsedTimer started_;
};

class QtUserInfo : public UserInfo {
public:
    QString userName() override;
};

class QtHttp : public Http {
public:
    HttpReply get(const QUrl& url, int timeoutMs = 30000) override;
    HttpReply getAtMost(const QUrl& url, qint64 mostBytes, int timeoutMs = 30000) override;
};

// The real services, built on first use (a QApplication must exist by then) and kept to the end.
Services qtServices();

// The parent for a dialog: the modal form in front, else the active window (may be null).
QWidget* dialogParent();

}  // namespace platform
