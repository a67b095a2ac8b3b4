#pragma once
// The hooks main() installs, for as long as the object lives; the shell's forms, the job
// register's document lists, Other Utilities' forms, what receipts hand the orders and the current
// folder are put back afterwards. Header only, for the test programs that link tarvik_hooks:
//
//     support::ProgramHooks hooks;   // a fixture member
//     MENUMAIN menu(&hooks.window);

#include "app/hooks.h"
#include "jobs/jobrules.h"
#include "purchasing/orders.h"
#include "shell/main_loop.h"
#include "shell/main_window.h"
#include "utilities/othutils.h"

#include <QDir>
#include <QString>

namespace support {

struct ProgramHooks {
    ProgramHooks() { installHooks(window); }
    ~ProgramHooks()
    {
        shellForms() = savedForms;
        jobs::jobDocumentLists() = savedLists;
        utilities::utilityForms() = savedUtilities;
        purchasing::orderItemAssets() = savedAssets;
        purchasing::orderReceiptsList() = savedReceipts;
        QDir::setCurrent(savedFolder);
    }
    ProgramHooks(const ProgramHooks&) = delete;
    ProgramHooks& operator=(const ProgramHooks&) = delete;

    ShellForms savedForms = shellForms();
    jobs::JobDocumentLists savedLists = jobs::jobDocumentLists();
    utilities::UtilityForms savedUtilities = utilities::utilityForms();
    purchasing::OrderItemAssets savedAssets = purchasing::orderItemAssets();
    std::function<void(QWidget*)> savedReceipts = purchasing::orderReceiptsList();
    QString savedFolder = QDir::currentPath();
    MainWindow window;
};

}  // namespace support
