#pragma once

#include <QMainWindow>

// The program's frame: maximised, blue, captioned with the system name. Closing it ends the program
// through the shutdown handler, whatever forms are open.
class MainWindow : public QMainWindow {
    Q_OBJECT

public:
    explicit MainWindow(QWidget* parent = nullptr);

protected:
    void closeEvent(QCloseEvent* event) override;
};
