#pragma once
// The subsystems' forms plugged into the shell's hooks, as the program runs with them. main()
// installs them; a test installs the same to go through the program's own wiring. A new list form
// of the main menu is one line in hooks.cpp (and its library in src/app/CMakeLists.txt).

class MainWindow;

void installHooks(MainWindow& window);
