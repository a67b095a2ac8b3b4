/*
 * Drives the splash window and the system menu as a user would, with real windows, clicks and
 * keys. The splash runs modally, so its checks are registered first and run while exec is
 * blocking; closing it must bring up the main window. The menu tests act on a text field that has
 * the focus, then on a form whose buttons compete for the same access keys. The form hooks are
 * shared by the whole program, so the menu fixture saves them and puts them back.
 */
#include "common/forms.h"
#include "shell/main_loop.h"
#include "shell/main_window.h"
#include "shell/splash.h"
#include "shell/system_menu.h"
#include "support/modal_driver.h"
#include "support/widgets.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace {

TEST(Splash, ShowsThePictureAloneOnTopAndAClickShowsTheMainWindow)
{
    MainWindow window;
    AASPLASH splash(&window);
    support::ModalDriver driver;
    // Must be registered before exec, which does not return until the splash has closed.
    driver.expect<QDialog>("AASPLASH", [&](QDialog* d) {
        EXPECT_TRUE(d->windowFlags() & Qt::FramelessWindowHint);
        EXPECT_TRUE(d->windowFlags() & Qt::WindowStaysOnTopHint);
        const QList<QLabel*> labels = d->findChildren<QLabel*>();
        ASSERT_EQ(labels.size(), 1);
        EXPECT_FALSE(labels[0]->pixmap().isNull());
        EXPECT_TRUE(labels[0]->text().isEmpty());
        support::grabPng(d, QDir::tempPath() + "/tarvik-forms", "AASPLASH");
        // The main window must stay hidden until the splash is gone.
        EXPECT_FALSE(window.isVisible());
        // The click lands on the picture and not on the dialog itself, so it has to work from
        // there too.
        QTest::mouseClick(labels[0], Qt::LeftButton);
    });

    splash.exec();

    EXPECT_TRUE(window.isVisible());
    EXPECT_TRUE(window.isMaximized());
}

TEST(Splash, ClosesByItselfAfterTwoSeconds)
{
    MainWindow window;
    AASPLASH splash(&window);
    support::ModalDriver driver;
    driver.expect<QDialog>("AASPLASH", [](QDialog* d) {
        QTimer* timer = d->findChild<QTimer*>();
        ASSERT_NE(timer, nullptr);
        EXPECT_TRUE(timer->isActive());
        EXPECT_TRUE(timer->isSingleShot());
        EXPECT_EQ(timer->interval(), 2000);
        // Restarting with 0 fires the timer at once and saves the two-second wait. It also
        // overwrites the interval, so the checks above have to come first.
        timer->start(0);  // its time is up
    });

    splash.exec();

    EXPECT_TRUE(window.isVisible());
}

// A main window with the system menu and a line edit holding "Hello World" with "World" selected.
class SystemMenu : public testing::Test {
protected:
    void SetUp() override
    {
        // Taken before a test can replace a hook such as ABOUTTARVIK, so that TearDown restores
        // the state from before the test.
        savedForms_ = shellForms();
        installSystemMenu(window);
        auto* central = new QWidget;
        edit = new QLineEdit("Hello World", central);
        (new QVBoxLayout(central))->addWidget(edit);
        window.setCentralWidget(central);
        window.show();
        window.activateWindow();
        // A field gets the keyboard focus just in an active window, and the Edit bars act on the
        // control with the focus.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        edit->setFocus();
        // Starts at position 6 and takes 5 characters, which is "World".
        edit->setSelection(6, 5);
        // A known text that differs from the selection shows which bars write to the clipboard and
        // which leave it alone.
        QApplication::clipboard()->setText("Tarvik");
    }
    void TearDown() override { shellForms() = savedForms_; }

    // Finds a bar by its exact caption, "&" included. When the menu or the bar is not there, it
    // records a failure and returns null, so callers must check before using the result.
    QAction* bar(const QString& caption)
    {
        QMenu* pad = window.menuBar()->findChild<QMenu*>("Edit");
        for (QAction* action : pad ? pad->actions() : QList<QAction*>{})
            if (action->text() == caption)
                return action;
        ADD_FAILURE() << "No bar " << caption.toStdString();
        return nullptr;
    }

    MainWindow window;
    QLineEdit* edit = nullptr;

private:
    ShellForms savedForms_;
};

struct BarCase {
    const char* name;
    QString caption;
    // An empty sequence states that the bar has no shortcut.
    QKeySequence key;
    QString text;  // the field's text afterwards
    QString selected;  // its selection afterwards
    QString clipboard;  // afterwards
};

void PrintTo(const BarCase& c, std::ostream* out) { *out << c.name; }

class EditBar : public SystemMenu, public testing::WithParamInterface<BarCase> {};

TEST_P(EditBar, ActsOnTheControlWithTheFocus)
{
    const BarCase& c = GetParam();
    QAction* action = bar(c.caption);
    ASSERT_NE(action, nullptr);
    EXPECT_EQ(action->shortcut(), c.key);
    EXPECT_FALSE(action->statusTip().isEmpty());

    // Triggers the bar directly, so its effect is tested apart from the key, which is compared
    // above.
    action->trigger();

    EXPECT_EQ(edit->text(), c.text);
    EXPECT_EQ(edit->selectedText(), c.selected);
    EXPECT_EQ(QApplication::clipboard()->text(), c.clipboard);
}

// Every case starts with "World" selected and "Tarvik" on the clipboard. Cut and Clear both leave
// "Hello ", but Cut puts "World" on the clipboard and Clear keeps "Tarvik". Paste replaces the
// selection, giving "Hello Tarvik".
INSTANTIATE_TEST_SUITE_P(
    Bars, EditBar,
    testing::Values(BarCase{"Cut", "Cu&t", QKeySequence("Ctrl+X"), "Hello ", "", "World"},
                    BarCase{"Copy", "&Copy", QKeySequence("Ctrl+C"), "Hello World", "World", "World"},
                    BarCase{"Paste", "&Paste", QKeySequence("Ctrl+V"), "Hello Tarvik", "", "Tarvik"},
                    BarCase{"Clear", "Cle&ar", QKeySequence(), "Hello ", "", "Tarvik"},
                    BarCase{"SelectAll", "Se&lect All", QKeySequence("Ctrl+A"), "Hello World", "Hello World",
                            "Tarvik"}),
    [](const testing::TestParamInfo<BarCase>& info) { return info.param.name; });

TEST_F(SystemMenu, HasTheEditAndAboutPadsAndAboutOpensTheAboutBox)
{
    QStringList pads;
    for (QAction* pad : window.menuBar()->actions())
        pads << pad->text();
    EXPECT_EQ(pads, QStringList({"&Edit", "&About"}));

    bool opened = false;
    // The menu was installed in SetUp, before this hook was replaced, so the pad must look the
    // hook up when it is triggered.
    shellForms().ABOUTTARVIK = [&] { opened = true; };
    window.menuBar()->actions().at(1)->trigger();
    EXPECT_TRUE(opened);
}

// On a form whose own buttons are "&Add" and "&Edit", the system menu at its top takes neither key:
// Alt+A and Alt+E press the buttons, and the pads take the next free letters of their captions.
TEST_F(SystemMenu, AFormsOwnAccessKeysStayWithItsButtons)
{
    bool aboutOpened = false;
    shellForms().ABOUTTARVIK = [&] { aboutOpened = true; };
    Form form("KEYS", "Keys", &window);
    QStringList pressed;
    auto* layout = new QVBoxLayout(&form);
    for (const char* caption : {"\\<Add", "\\<Edit"})
        layout->addWidget(formButton(&form, caption + 2, caption, [&pressed, caption] { pressed << caption + 2; }));
    layout->addWidget(new QuitButton(&form));
    form.show();
    QApplication::setActiveWindow(&form);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));

    auto* menu = support::child<QMenuBar>(&form, "SystemMenu");
    QStringList pads;
    for (QAction* pad : menu->actions())
        pads << pad->text();
    // E is taken by the form's button, so "Edit" moves on to d; A is taken as well, so "About"
    // moves on to b.
    EXPECT_EQ(pads, QStringList({"E&dit", "A&bout"}));
    // A key shared with the menu would only move the focus, or open About, every other time.
    QStringList expected;
    // Two rounds of both keys must give Add, Edit, Add, Edit. Waiting for each press to arrive
    // before sending the next keeps that order certain.
    for (int twice = 0; twice < 2; ++twice)
        for (const auto& [key, button] : {std::pair{Qt::Key_A, "Add"}, {Qt::Key_E, "Edit"}}) {
            QTest::keyClick(&form, key, Qt::AltModifier);
            expected << button;
            // The button's shortcut clicks it a moment later, as a click shows.
            EXPECT_TRUE(QTest::qWaitFor([&] { return pressed.size() == expected.size(); }, 5000));
        }
    EXPECT_EQ(pressed, expected);
    EXPECT_FALSE(aboutOpened);
    support::tabChain(&form);  // and what every form keeps
}

}  // namespace
