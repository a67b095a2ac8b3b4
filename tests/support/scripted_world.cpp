/*
 * Notes what the code under test asks of the platform and answers from what the test set up
 * beforehand. Messages, dialogs and spell checks take the oldest queued answer, the shell gives
 * one settable result, and web requests are looked up in a table. An empty queue records a failure
 * but still returns a value, so the code under test runs on.
 */
#include "support/scripted_world.h"

#include <gtest/gtest.h>

#include <utility>

namespace support {

platform::Answer ScriptedMessages::show(const platform::Message& message)
{
    shown_.push_back(message);
    // The step is taken out before it runs, so a message shown from inside it does not run it
    // again. It comes before the queue is looked at, so the step may itself queue the answer.
    if (meanwhile_)
        std::exchange(meanwhile_, {})();
    if (answers_.empty()) {
        ADD_FAILURE() << "Unexpected message \"" << message.title.toStdString() << "\": " << message.text.toStdString();
        return message.defaultAnswer;
    }
    const platform::Answer answer = answers_.front();
    answers_.pop_front();
    return answer;
}

QString ScriptedFileDialogs::next(Request request)
{
    // Kept before the queue is checked, so a dialog nobody expected still appears in requests().
    requests_.push_back(request);
    if (answers_.empty()) {
        ADD_FAILURE() << "Unexpected " << request.kind.toStdString() << " dialog \""
                      << (request.title.isEmpty() ? request.fileNameLabel : request.title).toStdString() << "\"";
        return {};
    }
    const QString path = answers_.front();
    answers_.pop_front();
    return path;
}

QString ScriptedFileDialogs::openFile(const QString& title, const QString& folder, const QString& filter)
{
    return next({"openFile", title, folder, filter});
}

QString ScriptedFileDialogs::saveFile(const QString& title, const QString& suggestedPath, const QString& filter)
{
    return next({"saveFile", title, suggestedPath, filter});
}

QString ScriptedFileDialogs::chooseFolder(const QString& title, const QString& folder)
{
    return next({"chooseFolder", title, folder, {}});
}

QString ScriptedFileDialogs::choosePicture(const platform::PictureDialog& dialog)
{
    return next({"choosePicture", {}, dialog.folder, dialog.filter, dialog.fileNameLabel, dialog.acceptLabel});
}

QString ScriptedPrinters::choose(const QString& current)
{
    dialogs_.push_back(current);
    if (answers_.empty()) {
        ADD_FAILURE() << "Unexpected printer dialog";
        return {};
    }
    const QString printer = answers_.front();
    answers_.pop_front();
    return printer;
}

bool ScriptedShell::open(const QString& fileOrUrl)
{
    opened_.push_back(fileOrUrl);
    return result;
}

bool ScriptedShell::start(const QString& program, const QStringList& arguments)
{
    started_.push_back({program, arguments});
    return result;
}

platform::HttpReply ScriptedHttp::get(const QUrl& url, int)
{
    requested_.push_back(url);
    // The key must match the text of QUrl::toString() exactly.
    return replies.value(url.toString(), platform::HttpReply{0, {}, "Host not found"});
}

platform::SpellResult ScriptedSpell::check(const QString& text, const QString& caption)
{
    requests_.push_back({text, caption});
    if (answers_.empty()) {
        ADD_FAILURE() << "Unexpected spell check \"" << caption.toStdString() << "\"";
        return {false, text};
    }
    const platform::SpellResult result = answers_.front();
    answers_.pop_front();
    return result;
}

// override_ is declared after the services, so they exist before their addresses are handed over
// and outlive it on destruction.
ScriptedWorld::ScriptedWorld()
    : override_(platform::Services{&messages, &files, &printers, &shell, &clock, &user, &http, &spell})
{
}

}  // namespace support
