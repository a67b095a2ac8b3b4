#pragma once

class QMainWindow;

// The system menu in the main window's menu bar for the whole run: the Edit pad, whose bars act on
// the control that has the focus, and the About pad, which opens the about box.
void installSystemMenu(QMainWindow& window);
