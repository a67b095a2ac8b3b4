#pragma once

class QMainWindow;
class QMenuBar;

// The system menu in the main window's menu bar, and at the top of every form, for the whole run:
// the Edit pad, whose bars act on the control that has the focus, and the About pad, which opens
// the about box.
void installSystemMenu(QMainWindow& window);
// Puts the system menu's pads into the bar.
void fillSystemMenu(QMenuBar* bar);
