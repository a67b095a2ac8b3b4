#include "support/modal_driver.h"

#include <QApplication>
#include <QDialog>
#include <QTimer>

#include <algorithm>

#include <gtest/gtest.h>

namespace support {

namespace {

constexpr int PollMs = 20;

std::string describe(QWidget* widget)
{
    return QString("%1 \"%2\"").arg(widget->metaObject()->className(), widget->objectName()).toStdString();
}

// A form that refuses Esc (reject) must still close, or the test would hang on it.
void closeModal(QWidget* widget)
{
    if (auto* dialog = qobject_cast<QDialog*>(widget))
        dialog->done(QDialog::Rejected);
    else
        widget->close();
}

}  // namespace

// Builds under the sanitizers run many times slower: they say how much through the environment.
int slowdown()
{
    const int factor = qEnvironmentVariableIntValue("TARVIK_TEST_SLOWDOWN");
    return factor > 1 ? factor : 1;
}

ModalDriver::ModalDriver(int timeoutMs) : timeoutMs_(timeoutMs * slowdown())
{
    waiting_.start();
    QTimer::singleShot(PollMs, this, &ModalDriver::poll);
}

ModalDriver::~ModalDriver()
{
    for (const Expectation& e : expected_)
        ADD_FAILURE() << "Expected modal " << e.className.toStdString() << " \"" << e.objectName.toStdString()
                      << "\" never appeared";
}

void ModalDriver::add(Expectation expectation)
{
    if (expected_.empty())
        waiting_.restart();
    expected_.push_back(std::move(expectation));
}

bool ModalDriver::actedOn(QWidget* widget) const
{
    return std::any_of(acted_.begin(), acted_.end(), [widget](const QPointer<QWidget>& w) { return w == widget; });
}

void ModalDriver::giveUp(QWidget* open)
{
    failed_ = true;
    expected_.clear();
    if (open)
        closeModal(open);
}

void ModalDriver::poll()
{
    // The next poll is set before acting: an action that opens a nested modal blocks in its exec(),
    // and that modal must be driven too.
    QTimer::singleShot(PollMs, this, &ModalDriver::poll);

    QWidget* open = QApplication::activeModalWidget();
    if (failed_) {
        if (open)
            closeModal(open);
        return;
    }
    const bool timedOut = waiting_.elapsed() > timeoutMs_;
    if (!expected_.empty() && open && expected_.front().fits(open)
        && open->objectName() == expected_.front().objectName) {
        Expectation next = std::move(expected_.front());
        expected_.pop_front();
        acted_.append(open);
        next.action(open);
        waiting_.restart();
        return;
    }
    if (open && !actedOn(open)) {
        if (expected_.empty())
            ADD_FAILURE() << "Unexpected modal " << describe(open);
        else
            ADD_FAILURE() << "Expected modal " << expected_.front().className.toStdString() << " \""
                          << expected_.front().objectName.toStdString() << "\" but " << describe(open) << " appeared";
        giveUp(open);
        return;
    }
    if (!timedOut)
        return;
    // A widget acted on may take a moment to close; one still open after the timeout was left open.
    if (open) {
        ADD_FAILURE() << "Modal " << describe(open) << " was left open";
        giveUp(open);
    } else if (!expected_.empty()) {
        ADD_FAILURE() << "Expected modal " << expected_.front().className.toStdString() << " \""
                      << expected_.front().objectName.toStdString() << "\" did not appear within " << timeoutMs_
                      << " ms";
        giveUp(nullptr);
    }
}

}  // namespace support
