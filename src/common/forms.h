#pragma once
// Building blocks of the forms: a modal form without a close box, the picture button "Quit", a
// read-only status box with its label, and the captions' access keys.

#include <QDialog>
#include <QString>
#include <QToolButton>
#include <QWidget>

#include <functional>

class QAbstractButton;
class QCloseEvent;
class QKeyEvent;
class QMenuBar;
class QShowEvent;
class QLabel;
class QLineEdit;
class QPushButton;

// The captions write "\<x" before a caption's access key x ("Do \<Not Update"); Qt writes "&x"
// ("Do &Not Update"), and a plain "&" becomes "&&" so it shows as itself.
QString accessKeys(const QString& caption);

// Typed letters turn to capitals as they are typed.
void forceCapitals(QLineEdit* edit);
// The box selects its whole text each time it takes the focus (and, `alsoOnClick`, each time it is
// clicked), so typing replaces it.
void selectOnEntry(QLineEdit* edit, bool alsoOnClick = false);

// A push button of a form's button bar: named, with its access key, not taking Enter by default.
QPushButton* formButton(QWidget* form, const QString& name, const QString& caption, std::function<void()> action);

// The system menu every form shows at its top, so that its pads (Edit, About) can be reached
// while the form is in front; the shell installs what fills it. Without one a form has no menu.
void setFormMenu(std::function<void(QMenuBar*)> fill);

// Gives each access key of the widgets to one control: the first keeps it, and each later one
// takes the next letter of its caption that no control has yet (none when every letter is
// taken). Labels count with their buddies, page frames with their tabs' captions; hidden
// controls take part too.
void shareAccessKeys(const QList<QWidget*>& controls);

// A modal form without a close box: only its own buttons end it, and Esc where the form takes it
// (Esc rejects, so a form that must not close on Esc overrides reject()). Where the window system
// offers a close all the same (a title-bar button, Alt+F4), it presses the form's Quit; a form
// without a Quit stays.
class Form : public QDialog {
public:
    Form(const QString& name, const QString& caption, QWidget* parent = nullptr);

    // The one seam through which a child form tells its opener that it wrote something: the
    // opener sets the step (ListForm::openChild reads its grids again), the child calls changed()
    // after each write, also before it closes.
    void whenChanged(std::function<void()> step) { changed_ = std::move(step); }
    void changed() const
    {
        if (changed_)
            changed_();
    }

    // The Tab order of the form: its entry boxes and buttons in the order they are laid out
    // (rows top to bottom, each left to right), a page frame's tabs after its pages, the picture
    // buttons beside a run of boxes after its last box, and Quit last. Run each time the form is
    // shown.
    void orderTabs();
    // The controls in Tab order (as orderTabs sets it).
    QList<QWidget*> tabStops() const;
    // Where the order in which a form's fields are listed is not the order they are laid out in:
    // these controls first, in this order; the others follow as laid out, Quit last.
    void setTabSequence(QList<QWidget*> controls) { tabSequence_ = std::move(controls); }

    // The form's Quit: its picture button Quit, else the button named "Quit"; null for none.
    QAbstractButton* quitButton() const;
    // The system menu goes in before the form is first shown.
    void setVisible(bool visible) override;

protected:
    // Each time the form is shown: the Tab order, access keys shared out (the system menu's pads
    // last, taking no key a control has), the system menu.
    void showEvent(QShowEvent* event) override;
    // Enter presses the button that has the focus; elsewhere only the button marked default.
    void keyPressEvent(QKeyEvent* event) override;
    // The controls whose access keys go first; the rest follow in Tab order.
    virtual QList<QWidget*> accessKeysFirst() const { return {}; }
    void closeEvent(QCloseEvent* event) override;

private:
    std::function<void()> changed_;
    QMenuBar* menu_ = nullptr;
    QList<QWidget*> tabSequence_;
};

// The picture button "Quit": closes its form through reject(), saving nothing, as Esc does.
class QuitButton : public QToolButton {
public:
    explicit QuitButton(QDialog* form);
};

// A read-only box showing a status text, with its label above it. Each new text is painted at
// once, so progress shows while a long run keeps the event loop from turning.
class StatusBox : public QWidget {
public:
    StatusBox(const QString& name, const QString& label, QWidget* parent = nullptr);

    void setText(const QString& text);
    QString text() const;
    QString label() const;

private:
    QLabel* label_;
    QLineEdit* box_;
};
