#pragma once
// Stand-ins for the end of the program in tests. Header only, for the test programs that link
// tarvik_common.

#include "common/errors.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace support {

// Records each end of the program (its exit code) instead of leaving the test program.
struct ProgramEnds {
    std::vector<int> codes;
    tarvik::ProgramEndOverride guard{[this](int code) { codes.push_back(code); }};
};

// Fails a test in which the program would end unnoticed: without it the test program would stop
// there, and an end with code 0 would count as passed. Register it once per test program:
//
//     static testing::Environment* const ends =
//         testing::AddGlobalTestEnvironment(new support::UnrecordedEndFails);
class UnrecordedEndFails : public testing::Environment {
public:
    void SetUp() override
    {
        guard_ = std::make_unique<tarvik::ProgramEndOverride>(
            [](int code) { ADD_FAILURE() << "The program would have ended here (exit code " << code << ")"; });
    }
    void TearDown() override { guard_.reset(); }

private:
    std::unique_ptr<tarvik::ProgramEndOverride> guard_;
};

}  // namespace support
