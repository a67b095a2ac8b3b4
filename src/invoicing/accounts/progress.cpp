/*
 * Shows the progress of a long read on the screen and notes an Esc pressed while it runs. The work
 * itself never returns to the event loop, so status() paints directly and escPressed() hands out
 * waiting events from time to time; that is how a key reaches the application-wide filter that
 * watchEsc(true) installs. Status lines may arrive faster than they are painted: the latest is
 * kept as pending, and watchEsc(false) paints it at the end. Callers reach the object through
 * progress(), which prefers the replacement that a ProgressOverride has put in `current`.
 */
#include "invoicing/accounts/progress.h"

#include "common/globals.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QEventLoop>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QMainWindow>
#include <QPointer>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>

namespace accounts {

namespace {

// A read paints its status line and looks for Esc at most this often, so a file of many thousand
// records is not slowed by painting each one.
constexpr int PaintEveryMs = 100;

class StatusWindow : public QFrame {
public:
    StatusWindow() : QFrame(nullptr, Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
    {
        setObjectName("StatusWindow");
        setFrameShape(QFrame::Box);
        setStyleSheet("background: rgb(255,255,225);");
        line_ = new QLabel(this);
        line_->setObjectName("StatusLine");
        // Names and references come from the package's files: never read as markup.
        line_->setTextFormat(Qt::PlainText);
        line_->setMinimumWidth(320);
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(10, 6, 10, 6);
        layout->addWidget(line_);
        // Hides the window instead of deleting it, so the next line reuses the same one.
        closing_.setSingleShot(true);
        QObject::connect(&closing_, &QTimer::timeout, this, [this] { hide(); });
    }

    void showLine(const QString& text, int seconds)
    {
        line_->setText(text);
        adjustSize();
        // Placed after adjustSize(), because the position depends on the new width. On a screen
        // whose available area runs from 0 to 1919, a window 340 wide goes to x = 1919 - 340 - 20
        // = 1559.
        if (const QScreen* screen = QGuiApplication::primaryScreen()) {
            const QRect area = screen->availableGeometry();
            move(area.right() - width() - 20, area.top() + 20);
        }
        show();
        raise();
        // Paints at once; an ordinary update would wait for the event loop, which a running read
        // seldom reaches.
        repaint();
        // Starting a running timer begins it afresh, so a new line gets its full time whatever was
        // left of the last one.
        closing_.start(seconds * 1000);
    }

private:
    QLabel* line_;
    QTimer closing_;
};

// Watches every key and click given to the program while a read runs: Esc is noted, and the rest
// are swallowed so that nothing on the forms behind acts in the middle of the read.
class EscWatch : public QObject {
public:
    bool pressed = false;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::KeyPress:
            if (static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape)
                pressed = true;
            return true;
        case QEvent::KeyRelease:
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::Wheel:
            return true;
        // Paint and timer events must pass, or the status window could neither redraw nor close
        // while events are handed out.
        default:
            return false;
        }
    }
};

// Ends a wait at the first key or click.
class AnyKey : public QObject {
public:
    // Keeps a reference only, so the loop must outlive this filter; statusAndWait() declares the
    // loop first for that reason.
    explicit AnyKey(QEventLoop& loop) : loop_(loop) {}

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::KeyPress || event->type() == QEvent::MouseButtonPress) {
            loop_.quit();
            return true;
        }
        return false;
    }

private:
    QEventLoop& loop_;
};

class ScreenProgress : public Progress {
public:
    void caption(const QString& text) override
    {
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (auto* main = qobject_cast<QMainWindow*>(widget))
                main->setWindowTitle(m.SYSTEMNAME + text);
    }

    void status(const QString& text, int seconds) override
    {
        pending_ = text;
        pendingSeconds_ = seconds;
        // A line that comes too soon stays pending. With lines at 0, 40 and 120 ms, the first and
        // third are painted and the second is replaced unseen. The timer is invalid before the
        // first paint and after clearStatus(), so the next line is then painted at once.
        if (painted_.isValid() && painted_.elapsed() < PaintEveryMs)
            return;
        paint();
    }

    void statusAndWait(const QString& text, int seconds) override
    {
        window().showLine(text, seconds);
        QEventLoop loop;
        AnyKey key(loop);
        qApp->installEventFilter(&key);
        // The loop is the timer's context: when a key ends the wait early, destroying the loop
        // also cancels the timer.
        QTimer::singleShot(seconds * 1000, &loop, &QEventLoop::quit);
        loop.exec();
        qApp->removeEventFilter(&key);
        window().hide();
    }

    void clearStatus() override
    {
        // Emptied so that a later watchEsc(false) does not bring the cleared line back.
        pending_.clear();
        painted_.invalidate();
        if (window_)
            window_->hide();
    }

    void watchEsc(bool on) override
    {
        if (on) {
            // An Esc from an earlier read must not stop this one, and the invalid timer makes the
            // first escPressed() look for keys at once.
            esc_.pressed = false;
            polled_.invalidate();
            qApp->installEventFilter(&esc_);
        } else {
            qApp->removeEventFilter(&esc_);
            if (!pending_.isEmpty())
                paint();
        }
    }

    bool escPressed() override
    {
        // Between two polls the answer is the one already noted, so asking often costs little.
        if (!polled_.isValid() || polled_.elapsed() >= PaintEveryMs) {
            QCoreApplication::processEvents();
            polled_.start();
        }
        return esc_.pressed;
    }

private:
    StatusWindow& window()
    {
        if (!window_)
            window_ = new StatusWindow;
        return *window_;
    }

    void paint()
    {
        window().showLine(pending_, pendingSeconds_);
        painted_.start();
    }

    // Becomes null if the window is destroyed elsewhere, and window() then makes a new one.
    QPointer<StatusWindow> window_;
    EscWatch esc_;
    QString pending_;
    int pendingSeconds_ = 1;
    QElapsedTimer painted_;
    QElapsedTimer polled_;
};

Progress* current = nullptr;

}  // namespace

// The screen's object is built at the first call even when a replacement is in force, but its
// window is made only when a line is shown.
Progress& progress()
{
    static ScreenProgress screen;
    return current ? *current : screen;
}

// Overrides may nest if they end in the reverse order of their creation, since each puts back the
// pointer it found. The replacement must outlive its override.
ProgressOverride::ProgressOverride(Progress& replacement) : previous_(current) { current = &replacement; }

ProgressOverride::~ProgressOverride() { current = previous_; }

}  // namespace accounts
