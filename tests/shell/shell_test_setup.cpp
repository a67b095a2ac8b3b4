#include "shell/application.h"
#include "support/application.h"
#include "support/program_end.h"

// The general policy is reached through the application object's notify, so these tests run under
// the program's own.
static const bool usesTarvikApplication =
    support::useApplication([](int& argc, char** argv) -> QApplication* { return new TarvikApplication(argc, argv); });

static testing::Environment* const unrecordedEnds = testing::AddGlobalTestEnvironment(new support::UnrecordedEndFails);
