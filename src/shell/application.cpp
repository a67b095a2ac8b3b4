/*
 * Wraps event delivery so that a tarvik::Failure or std::exception escaping a handler goes to
 * USUAL, and answers a session's request to end with shutdownRequested().
 */
#include "shell/application.h"

#include "common/errors.h"

#include <QSessionManager>

TarvikApplication::TarvikApplication(int& argc, char** argv) : QApplication(argc, argv)
{
    connect(this, &QGuiApplication::commitDataRequest, this, [](QSessionManager&) { shutdownRequested(); });
}

bool TarvikApplication::notify(QObject* receiver, QEvent* event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (const tarvik::Failure& failure) {
        USUAL(failure);
    } catch (const std::exception& failure) {
        USUAL(failure);
    }
    // Reached after a failure: the event counts as not handled.
    return false;
}
