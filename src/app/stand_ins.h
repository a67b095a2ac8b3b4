#pragma once

class MainWindow;

// Stands in for the main menu until it is built: the main window, until the program ends.
void installStandIns(MainWindow& window);
