#pragma once
// What the accounts functions show while they work: the main window's caption, a small status
// window of one line that does not stop the work, and whether Esc has been pressed since a read
// began. The program's own one paints on the screen; a test installs one that records.
//
//     ProgressOverride recorded(myProgress);        // in a test
//     progress().status("Reading Data... Please wait", 1);

#include <QString>

namespace accounts {

class Progress {
public:
    virtual ~Progress() = default;
    // The main window's caption: the product name, followed by `text` when there is one.
    virtual void caption(const QString& text) = 0;
    // Shows the line in the status window, which closes after `seconds` or when the next line
    // replaces it; the work goes on at once.
    virtual void status(const QString& text, int seconds) = 0;
    // Shows the line until a key is pressed or the mouse clicked, for at most `seconds`.
    virtual void statusAndWait(const QString& text, int seconds) = 0;
    virtual void clearStatus() = 0;
    // From watchEsc(true) on, escPressed() tells whether Esc has been pressed since.
    virtual void watchEsc(bool on) = 0;
    virtual bool escPressed() = 0;
};

// The one in force: the screen's until a test installs another.
Progress& progress();

class ProgressOverride {
public:
    explicit ProgressOverride(Progress& replacement);
    ~ProgressOverride();
    ProgressOverride(const ProgressOverride&) = delete;
    ProgressOverride& operator=(const ProgressOverride&) = delete;

private:
    Progress* previous_;
};

}  // namespace accounts
