#pragma once

class MainWindow;

// Minimal forms in place of those not built yet, so that the program runs through its main loop:
// the data-set list asks for a folder, the log-in accepts the user
// and the main menu is the main window.
void installStandIns(MainWindow& window);
