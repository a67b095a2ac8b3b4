#include "app/stand_ins.h"
#include "shell/application.h"
#include "shell/main_loop.h"
#include "shell/main_window.h"
#include "shell/startup.h"

int main(int argc, char* argv[])
{
    TarvikApplication app(argc, argv);
    MainWindow window;
    installStandIns(window);
    runProgram(QCoreApplication::arguments().mid(1), window);
    return 0;
}
