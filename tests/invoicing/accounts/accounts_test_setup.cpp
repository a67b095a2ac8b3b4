/*
 * Registers a global test environment, which Google Test owns and deletes.
 */
#include "support/program_end.h"

static testing::Environment* const unrecordedEnds = testing::AddGlobalTestEnvironment(new support::UnrecordedEndFails);
