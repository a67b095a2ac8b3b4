#include "common/errors.h"
#include "shell/application.h"
#include "shell/main_window.h"

int main(int argc, char* argv[])
{
    TarvikApplication app(argc, argv);
    installShutdownHandler();
    MainWindow window;
    window.showMaximized();
    return app.exec();
}
