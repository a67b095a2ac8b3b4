#include "app/stand_ins.h"
#include "datasets/datalist.h"
#include "datasets/datamake.h"
#include "datasets/maketabl.h"
#include "datasets/security.h"
#include "datasets/structur.h"
#include "shell/application.h"
#include "shell/entryfields.h"
#include "shell/main_loop.h"
#include "shell/main_window.h"
#include "shell/startup.h"

int main(int argc, char* argv[])
{
    TarvikApplication app(argc, argv);
    installEntryFields(app);
    MainWindow window;
    installStandIns(window);
    ShellForms& forms = shellForms();
    forms.PICKDATA = [] { datasets::PICKDATA().exec(); };
    forms.DATAMAKE = [] { datasets::DATAMAKE().exec(); };
    forms.MAKETABL = [] { datasets::MAKETABL().exec(); };
    forms.SECURITY = [] { datasets::SECURITY().exec(); };
    forms.UPDATE_STRU = &datasets::UPDATE_STRU;
    forms.ABOUTTARVIK = &ABOUTTARVIK::openModal;
    runProgram(QCoreApplication::arguments().mid(1), window);
    return 0;
}
