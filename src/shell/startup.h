#pragma once
// Start-up, from the command line to the main loop.

#include "shell/command_line.h"
#include "store/heldfile.h"

#include <QString>
#include <QStringList>

class MainWindow;

// The start values that depend on the machine: the program's folders, the user's home folder
// (which stands for the drives C: and A:), today's date and the clock.
void setStartValues(const QString& programFolder, const QString& homeFolder, const Switches& switches);

// Takes the single-instance handle m.WHEREAMI + "Tarvik.HDL", emptied, and holds it until the
// program ends. When another copy started from the same folder holds it, or it cannot be made at
// all, shows "Unable to Access Tarvik" and ends the program: false.
bool takeProgramHandle();
store::HeldFile& programHandle();

// The saved printer m.PRINTERNAME is the one print routines use; one that is not installed gets
// the printer failure box, and start-up goes on.
void selectSavedPrinter();

// Where a run takes its program folder and home folder from: empty means the running program's
// folder and the user's home folder (a test names folders of its own).
struct RunFolders {
    QString program;
    QString home;
};

// Start-up steps up to the main loop; false when the program has ended on the way.
bool startUp(const QStringList& arguments, MainWindow& window, const RunFolders& folders = {});

// The whole run: start-up and the main loop, under the general policy.
void runProgram(const QStringList& arguments, MainWindow& window, const RunFolders& folders = {});
