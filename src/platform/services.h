#pragma once
// Every contact with the world outside the program goes through one of these services, so that a
// test can put scripted ones in their place (answer the next question "Yes", today is 2024-03-31).

#include <QByteArray>
#include <QDate>
#include <QString>
#include <QStringList>
#include <QTime>
#include <QUrl>

#include <memory>
#include <optional>

class QWidget;

namespace platform {

enum class Icon { None, Information, Exclamation, Question, Stop };
enum class Buttons { Ok, OkCancel, YesNo, YesNoCancel };
enum class Answer { Ok, Cancel, Yes, No };

struct Message {
    QString title;
    QString text;
    Icon icon = Icon::None;
    Buttons buttons = Buttons::Ok;
    // Answer taken when the box offers it as the default button (Yes/No boxes default to Yes).
    Answer defaultAnswer = Answer::Ok;
};

class Messages {
public:
    virtual ~Messages() = default;
    virtual Answer show(const Message& message) = 0;
};

// A filter is the dialog's own form: "Spreadsheets (*.xls *.xlsx);;All files (*)".
// The picture-open dialog: its window title is the dialog's own; empty captions keep the dialog's
// own, and an empty filter offers every picture format that can be read.
struct PictureDialog {
    QString folder{};
    QString fileNameLabel{};  // caption of the file-name box
    QString acceptLabel{};  // caption of the open button
    QString filter{};
};

class FileDialogs {
public:
    virtual ~FileDialogs() = default;
    // Each returns the chosen path, or an empty text when the user cancelled.
    virtual QString openFile(const QString& title, const QString& folder, const QString& filter) = 0;
    virtual QString saveFile(const QString& title, const QString& suggestedPath, const QString& filter) = 0;
    virtual QString chooseFolder(const QString& title, const QString& folder) = 0;
    virtual QString choosePicture(const PictureDialog& dialog) = 0;
};

class Printers {
public:
    virtual ~Printers() = default;
    virtual QStringList names() = 0;
    virtual QString defaultPrinter() = 0;
    // The printer dialog: the chosen printer's name, or empty when cancelled.
    virtual QString choose(const QString& current) = 0;
};

class Shell {
public:
    virtual ~Shell() = default;
    // Opens a file or web page with the desktop's own handler; false when nothing could open it.
    virtual bool open(const QString& fileOrUrl) = 0;
    // Starts a program detached from this one.
    virtual bool start(const QString& program, const QStringList& arguments) = 0;
};

class Clock {
public:
    virtual ~Clock() = default;
    virtual QDate today() = 0;
    virtual QTime timeOfDay() = 0;
    // Milliseconds from an arbitrary start that never goes back (double-click timing).
    virtual qint64 monotonicMs() = 0;
};

class UserInfo {
public:
    virtual ~UserInfo() = default;
    // The login name of the process's user.
    virtual QString userName() = 0;
};

struct HttpReply {
    int status = 0;  // HTTP status, 0 when no answer came
    QByteArray body;
    QString error;  // empty on success
    bool ok() const { return error.isEmpty() && status >= 200 && status < 300; }
};

class Http {
public:
    virtual ~Http() = default;
    virtual HttpReply get(const QUrl& url, int timeoutMs = 30000) = 0;
    // As get, but a body of more than mostBytes is not taken: the answer is an error with no body,
    // and the transfer stops as soon as its size is known to pass the bound. A stand-in that keeps
    // its answers whole may take this one, which judges the body after get.
    virtual HttpReply getAtMost(const QUrl& url, qint64 mostBytes, int timeoutMs = 30000)
    {
        HttpReply reply = get(url, timeoutMs);
        if (reply.body.size() > mostBytes) {
            reply.body.clear();
            reply.error = tooLarge(url, mostBytes);
        }
        return reply;
    }

    static QString tooLarge(const QUrl& url, qint64 mostBytes)
    {
        return QStringLiteral("The answer from %1 is larger than %2 bytes.").arg(url.toString()).arg(mostBytes);
    }
};

struct SpellResult {
    bool endedNormally = false;  // false when the user cancelled or the checker could not run
    QString text;  // the text, changed or not
};

class SpellChecker {
public:
    virtual ~SpellChecker() = default;
    // Checks the text interactively; caption heads the dialog.
    virtual SpellResult check(const QString& text, const QString& caption) = 0;
};

struct Services {
    Messages* messages = nullptr;
    FileDialogs* files = nullptr;
    Printers* printers = nullptr;
    Shell* shell = nullptr;
    Clock* clock = nullptr;
    UserInfo* user = nullptr;
    Http* http = nullptr;
    SpellChecker* spell = nullptr;
};

// The services in force. Until something is installed, the real (Qt) ones serve.
Services& services();

// Installs a set of services for the lifetime of the guard and puts the previous ones back after.
// Null members keep the service that was in force.
class ServicesOverride {
public:
    explicit ServicesOverride(const Services& replacement);
    ~ServicesOverride();
    ServicesOverride(const ServicesOverride&) = delete;
    ServicesOverride& operator=(const ServicesOverride&) = delete;

private:
    Services previous_;
};

// Short forms for the common message boxes.
void tell(const QString& title, const QString& text, Icon icon = Icon::Exclamation);
bool askYesNo(const QString& title, const QString& text, Icon icon = Icon::Question,
              Answer defaultAnswer = Answer::Yes);
bool askOkCancel(const QString& title, const QString& text, Icon icon = Icon::Question);

}  // namespace platform
