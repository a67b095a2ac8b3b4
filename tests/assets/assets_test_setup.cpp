#include "shell/application.h"
#include "support/application.h"
#include "support/program_end.h"

// A failure that reaches the event loop goes to the general policy, as in the program, so a test
// that meets one fails instead of leaving the event loop.
static const bool usesTarvikApplication =
    support::useApplication([](int& argc, char** argv) -> QApplication* { return new TarvikApplication(argc, argv); });

static testing::Environment* const unrecordedEnds = testing::AddGlobalTestEnvironment(new support::UnrecordedEndFails);
