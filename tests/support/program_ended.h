#pragma once
// An end of the program that stops the code under test where the real program would stop: the end
// throws ProgramEnded, which the test catches, so no step after an end runs.
//
//     support::EndsStop ends;
//     EXPECT_EQ(support::endCodeOf([] { runMainLoop(); }), 0);
//
// Only for code that ends the program outside an event handler (start-up, the main loop, forms
// scripted as plain functions): the exception must not pass through Qt's event loop. Inside an event
// handler use ProgramEnds (program_end.h). Header only.

#include "common/errors.h"

#include <functional>
#include <optional>

namespace support {

struct ProgramEnded {
    int exitCode;
};

// While it lives, ending the program throws ProgramEnded.
struct EndsStop {
    tarvik::ProgramEndOverride guard{[](int code) { throw ProgramEnded{code}; }};
};

// The exit code with which the step ended the program, or none when it returned.
inline std::optional<int> endCodeOf(const std::function<void()>& step)
{
    EndsStop ends;
    try {
        step();
    } catch (const ProgramEnded& ended) {
        return ended.exitCode;
    }
    return std::nullopt;
}

}  // namespace support
