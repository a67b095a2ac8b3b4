#pragma once
// Acts on the modal widgets the code under test opens with exec(), in the order expected:
//
//     support::ModalDriver driver;
//     driver.expect<QDialog>("JOBEDIT", [](QDialog* d) { support::clickButton(d, "Save"); });
//     list.addJob();   // opens JOBEDIT modally; the driver saves it
//
// While the driver lives, every modal widget must be expected. Another widget, or none within the
// timeout, records a test failure and the driver closes whatever is open from then on, so the test
// never hangs. Expectations still pending when the driver goes fail the test too.

#include <QElapsedTimer>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <deque>
#include <functional>

namespace support {

// How many times slower than a plain build the tests run (TARVIK_TEST_SLOWDOWN, at least 1).
int slowdown();

class ModalDriver : public QObject {
    Q_OBJECT

public:
    explicit ModalDriver(int timeoutMs = 5000);
    ~ModalDriver() override;

    template <class W>
    void expect(const QString& objectName, std::function<void(W*)> action)
    {
        add({W::staticMetaObject.className(), objectName,
             [](QWidget* widget) { return qobject_cast<W*>(widget) != nullptr; },
             [action](QWidget* widget) { action(static_cast<W*>(widget)); }});
    }

    std::size_t pending() const { return expected_.size(); }

private:
    struct Expectation {
        QString className;
        QString objectName;
        std::function<bool(QWidget*)> fits;
        std::function<void(QWidget*)> action;
    };

    void add(Expectation expectation);
    void poll();
    void giveUp(QWidget* open);
    bool actedOn(QWidget* widget) const;

    int timeoutMs_;
    std::deque<Expectation> expected_;
    QList<QPointer<QWidget>> acted_;
    QElapsedTimer waiting_;
    bool failed_ = false;
};

}  // namespace support
