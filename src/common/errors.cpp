/*
 * Turns failures into message boxes and decides whether the program goes on. Both USUAL overloads
 * lead to reportAndEnd(), which returns after a printer failure and otherwise ends the program
 * with exit code 1. The guarded steps catch an exception on the spot, report it in their own way
 * and let the caller continue. Every end runs through one replaceable function, which
 * ProgramEndOverride swaps for as long as it lives.
 */
#include "common/errors.h"

#include "common/globals.h"
#include "platform/services.h"

#include <QStringList>

#include <cstdio>
#include <cstdlib>

namespace {

// A failure that is not one of ours has no number of its own.
constexpr int UnnumberedFailure = 0;

// Until this is set, shutdownRequested() does nothing.
bool shutdownHandler = false;

// Returned by reference so that ProgramEndOverride can replace the function in place.
std::function<void(int)>& programEnd()
{
    // Ends at once, also from inside nested event loops; nothing is left to save, every change is
    // already written.
    static std::function<void(int)> end = [](int exitCode) {
        // _Exit() runs no destructors or exit handlers and need not flush C streams, so they are
        // flushed first.
        std::fflush(nullptr);
        std::_Exit(exitCode);
    };
    return end;
}

void showError(const QString& text)
{
    platform::services().messages->show(
        {"Error", text, platform::Icon::Exclamation, platform::Buttons::Ok, platform::Answer::Ok});
}

// Goes by how the text begins, in either case, and not by the error number: "Error loading printer
// driver" counts, the same words later in the text do not.
bool isPrinterFailure(const QString& nature)
{
    const QString text = nature.toUpper();
    return text.startsWith("ERROR LOADING PRINTER") || text.startsWith("ERROR ACCESSING PRINTER");
}

void reportPrinterFailure()
{
    const QString& name = m.SYSTEMNAME;
    const QStringList lines{
        name + " is unable to print",
        "THERE ARE A NUMBER OF POSSIBLE REASONS FOR THIS:",
        "",
        "A) THE PRINTER MAY NOT BE CONNECTED, OR MAY BE OUT OF PAPER.",
        "B) THE DRIVER MAY BE CORRUPTED, ON LOCATED ON ANOTHER MACHINE.",
        "C) YOU MAY HAVE A DEFAULT PRINTER SET FOR " + name + " which conflicts with your current selection.",
        "",
        "PLEASE CHECK OR TRY ANOTHER PRINTER - OR RESET YOUR " + name + " default and try again.",
        "",
        "IF NONE OF THE ABOVE WORK, CONTACT YOUR IT SUPPORT",
    };
    platform::services().messages->show(
        {"Problem", lines.join("\r\n"), platform::Icon::Exclamation, platform::Buttons::Ok, platform::Answer::Ok});
}

void reportAndEnd(int number, const QString& nature, const QString& details, const QString& procedure, int line)
{
    if (isPrinterFailure(nature)) {
        reportPrinterFailure();
        return;
    }
    QStringList lines{
        "Sorry! An Error Has Occurred: ",
        "Error No.: " + QString::number(number),
        "Nature: " + nature,
        "Details:" + details,
    };
    // An empty procedure or a line of 0 means unknown, and its line is left out of the box.
    if (!procedure.isEmpty())
        lines << "Procedure:" + procedure;
    if (line > 0)
        lines << "Line No.:" + QString::number(line);
    lines << ""
          << "It would be very helpful if you wrote down the "
          << "details above when calling for assistance.";
    showError(lines.join("\r\n"));
    // Cleared before the end, so that a later shutdownRequested() cannot call GOODBYE and end with
    // code 0 instead of 1.
    shutdownHandler = false;
    tarvik::endProgram(1);
}

template <class Report>
void guarded(const std::function<void()>& step, Report report)
{
    // Only exceptions derived from std::exception are caught; anything else passes through, as
    // does whatever report() itself throws.
    try {
        step();
    } catch (const std::exception&) {
        report();
    }
}

}  // namespace

void USUAL(const tarvik::Failure& failure)
{
    reportAndEnd(failure.number(), failure.nature(), failure.details(), failure.procedure(), failure.line());
}

void USUAL(const std::exception& failure)
{
    // The overload is chosen by the static type, so a Failure caught as std::exception arrives
    // here. The cast recovers its number, details, procedure and line.
    if (const auto* ours = dynamic_cast<const tarvik::Failure*>(&failure)) {
        USUAL(*ours);
        return;
    }
    reportAndEnd(UnnumberedFailure, QString::fromLocal8Bit(failure.what()), {}, {}, 0);
}

void FILEERR(const std::function<void()>& step)
{
    guarded(step, [] {});
}

void COPYERR(const QString& source, const QString& destination, const std::function<void()>& step)
{
    guarded(step, [&] {
        showError("Problem Copying File - It may be In Use, or the Destination Path may be invalid:\r\n"
                  "SOURCE ["
                  + source
                  + "]\r\n"
                    "DESTINATION ["
                  + destination + "]");
    });
}

void DELERR(const std::function<void()>& step)
{
    guarded(step, [] { showError("Problem Deleting File - It may be Read-Only"); });
}

void GOODBYE() { tarvik::endProgram(0); }

void installShutdownHandler() { shutdownHandler = true; }

void shutdownRequested()
{
    if (shutdownHandler)
        GOODBYE();
}

namespace tarvik {

void endProgram(int exitCode) { programEnd()(exitCode); }

// Keeps the function in force at this moment, which may itself be an override. Nested overrides
// must therefore be destroyed in reverse order, as scopes do, for the right one to come back.
ProgramEndOverride::ProgramEndOverride(std::function<void(int)> end) : previous_(programEnd())
{
    programEnd() = std::move(end);
}

ProgramEndOverride::~ProgramEndOverride() { programEnd() = std::move(previous_); }

}  // namespace tarvik
