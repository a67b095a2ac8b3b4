/*
 * Creates the application before any widget, then installs the entry fields and hooks before
 * runProgram gets the arguments without the program name.
 */
#include "app/hooks.h"
#include "shell/application.h"
#include "shell/entryfields.h"
#include "shell/main_window.h"
#include "shell/startup.h"

int main(int argc, char* argv[])
{
    TarvikApplication app(argc, argv);
    installEntryFields(app);
    MainWindow window;
    installHooks(window);
    runProgram(QCoreApplication::arguments().mid(1), window);
    return 0;
}
