#pragma once
// Scripted stand-ins for every platform service. A test queues the answers the user would give and
// afterwards reads what was asked:
//
//     support::ScriptedWorld world;
//     world.messages.answer(platform::Answer::Yes);
//     ... code under test ...
//     EXPECT_EQ(world.messages.shown().at(0).text, "Delete This Job?");
//
// A question with no answer queued fails the test and takes the box's default (or cancels a
// dialog), so a forgotten answer shows up instead of hanging.

#include "platform/services.h"

#include <QDate>
#include <QMap>
#include <QTime>

#include <deque>
#include <functional>
#include <vector>

namespace support {

class ScriptedMessages : public platform::Messages {
public:
    void answer(platform::Answer answer) { answers_.push_back(answer); }
    // Runs once, at the next message, before it is answered: what another workstation does while
    // the box stands.
    void meanwhile(std::function<void()> step) { meanwhile_ = std::move(step); }
    platform::Answer show(const platform::Message& message) override;

    const std::vector<platform::Message>& shown() const { return shown_; }
    // Answers queued but never asked for.
    std::size_t unused() const { return answers_.size(); }

private:
    std::deque<platform::Answer> answers_;
    std::vector<platform::Message> shown_;
    std::function<void()> meanwhile_;
};

class ScriptedFileDialogs : public platform::FileDialogs {
public:
    struct Request {
        QString kind;  // "openFile", "saveFile", "chooseFolder" or "choosePicture"
        QString title;
        QString folder;
        QString filter;
        QString fileNameLabel{};  // the picture dialog's captions
        QString acceptLabel{};
    };

    // The path the next dialog gives back; an empty text is a cancel.
    void answer(const QString& path) { answers_.push_back(path); }

    QString openFile(const QString& title, const QString& folder, const QString& filter) override;
    QString saveFile(const QString& title, const QString& suggestedPath, const QString& filter) override;
    QString chooseFolder(const QString& title, const QString& folder) override;
    QString choosePicture(const platform::PictureDialog& dialog) override;

    const std::vector<Request>& requests() const { return requests_; }

private:
    QString next(Request request);

    std::deque<QString> answers_;
    std::vector<Request> requests_;
};

class ScriptedPrinters : public platform::Printers {
public:
    QStringList installed{"Office Laser"};
    QString defaultName = "Office Laser";

    // The printer the next printer dialog gives back; an empty text is a cancel.
    void answer(const QString& printer) { answers_.push_back(printer); }

    QStringList names() override { return installed; }
    QString defaultPrinter() override { return defaultName; }
    QString choose(const QString& current) override;

    // The current printer handed to each dialog.
    const std::vector<QString>& dialogs() const { return dialogs_; }

private:
    std::deque<QString> answers_;
    std::vector<QString> dialogs_;
};

class ScriptedShell : public platform::Shell {
public:
    struct Start {
        QString program;
        QStringList arguments;
    };
    bool result = true;  // what open and start answer

    bool open(const QString& fileOrUrl) override;
    bool start(const QString& program, const QStringList& arguments) override;

    const std::vector<QString>& opened() const { return opened_; }
    const std::vector<Start>& started() const { return started_; }

private:
    std::vector<QString> opened_;
    std::vector<Start> started_;
};

class ScriptedClock : public platform::Clock {
public:
    QDate date{2024, 3, 31};
    QTime time{10, 0};
    qint64 monotonic = 1'000'000;

    void advance(qint64 ms) { monotonic += ms; }

    QDate today() override { return date; }
    QTime timeOfDay() override { return time; }
    qint64 monotonicMs() override { return monotonic; }
};

class ScriptedUser : public platform::UserInfo {
public:
    QString name = "tester";
    QString userName() override { return name; }
};

// Answers each URL from its table; any other URL gets no answer, as without a network.
class ScriptedHttp : public platform::Http {
public:
    QMap<QString, platform::HttpReply> replies;

    platform::HttpReply get(const QUrl& url, int timeoutMs) override;
    const std::vector<QUrl>& requested() const { return requested_; }

private:
    std::vector<QUrl> requested_;
};

class ScriptedSpell : public platform::SpellChecker {
public:
    struct Request {
        QString text;
        QString caption;
    };

    void answer(const platform::SpellResult& result) { answers_.push_back(result); }
    platform::SpellResult check(const QString& text, const QString& caption) override;

    const std::vector<Request>& requests() const { return requests_; }

private:
    std::deque<platform::SpellResult> answers_;
    std::vector<Request> requests_;
};

// All the scripted services, in force for the object's lifetime.
class ScriptedWorld {
public:
    ScriptedWorld();

    ScriptedMessages messages;
    ScriptedFileDialogs files;
    ScriptedPrinters printers;
    ScriptedShell shell;
    ScriptedClock clock;
    ScriptedUser user;
    ScriptedHttp http;
    ScriptedSpell spell;

private:
    platform::ServicesOverride override_;
};

}  // namespace support
