#pragma once

#include <QApplication>

// The application object. Every failure that reaches the event loop, uncaught by a guarded step,
// is handed to the general policy (USUAL) here, also inside modal forms.
class TarvikApplication : public QApplication {
    Q_OBJECT

public:
    TarvikApplication(int& argc, char** argv);

    bool notify(QObject* receiver, QEvent* event) override;
};
