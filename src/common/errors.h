#pragma once
// The error policies. The general one (USUAL) is an exception reaching the top: the application
// object catches every failure that no guarded step caught, reports it and ends the program. A
// guarded step is one call around the step that may fail; the code after it tests the outcome itself.
//
//     FILEERR([&] { QDir().mkpath(folder); });
//     COPYERR(source, destination, [&] { COPY_FILE(source, destination); });

#include "store/failure.h"

#include <QString>

#include <exception>
#include <functional>

// The general policy: the error box and the end of the program; a printer failure gets the printer
// box and the program carries on (USUAL returns).
void USUAL(const tarvik::Failure& failure);
void USUAL(const std::exception& failure);

// Runs a step whose failure is dropped without a word.
void FILEERR(const std::function<void()>& step);
// Runs a copy; a failure shows the copy-failure box naming both files.
void COPYERR(const QString& source, const QString& destination, const std::function<void()>& step);
// Runs a delete; a failure shows the delete-failure box.
void DELERR(const std::function<void()>& step);

// Ends the program at once, whatever forms are open.
void GOODBYE();

// The shutdown handler: once installed, closing the main window or the session ending calls GOODBYE.
void installShutdownHandler();
// What the main window's close and the session's end call.
void shutdownRequested();

namespace tarvik {

// Ends the process with the exit code. Everything that ends the program comes through here.
void endProgram(int exitCode);

// Replaces what ending the program does for the guard's lifetime, so a test sees "the program
// would end here" and goes on. Code after an end must not count on the end returning.
class ProgramEndOverride {
public:
    explicit ProgramEndOverride(std::function<void(int exitCode)> end);
    ~ProgramEndOverride();
    ProgramEndOverride(const ProgramEndOverride&) = delete;
    ProgramEndOverride& operator=(const ProgramEndOverride&) = delete;

private:
    std::function<void(int)> previous_;
};

}  // namespace tarvik
