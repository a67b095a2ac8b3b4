// What the accounts functions show on the screen: the caption, the status window's plain text, and
// the Esc watch of a read.

#include "invoicing/accounts/progress.h"

#include "common/globals.h"

#include <QApplication>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QMainWindow>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

using accounts::progress;

namespace {

QLabel* statusLine()
{
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (widget->objectName() == "StatusWindow")
            return widget->findChild<QLabel*>("StatusLine");
    return nullptr;
}

TEST(ScreenProgress, TheCaptionOfTheMainWindow)
{
    QMainWindow main;
    progress().caption(" - Please wait, importing Customer Accounts from Sage...");
    EXPECT_EQ(main.windowTitle(), "Tarvik - Please wait, importing Customer Accounts from Sage...");
    progress().caption({});
    EXPECT_EQ(main.windowTitle(), "Tarvik");
}

// Names and references come from the package's files: shown as they are, never as markup.
TEST(ScreenProgress, TheStatusLineIsPlainText)
{
    progress().clearStatus();
    progress().status("Processing Customer Account:<b>X</b>", 1);
    QLabel* line = statusLine();
    ASSERT_TRUE(line);
    EXPECT_EQ(line->textFormat(), Qt::PlainText);
    EXPECT_EQ(line->text(), "Processing Customer Account:<b>X</b>");
    EXPECT_TRUE(line->window()->isVisible());
    progress().clearStatus();
    EXPECT_FALSE(line->window()->isVisible());
}

TEST(ScreenProgress, EscCountsOnlyOncePressedDuringTheRead)
{
    QWidget form;
    auto* button = new QPushButton("Other", &form);
    int clicks = 0;
    QObject::connect(button, &QPushButton::clicked, [&] { ++clicks; });
    form.show();

    // An Esc before the read began (the one that closed a form) does not count.
    QCoreApplication::postEvent(&form, new QKeyEvent(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier));
    QCoreApplication::processEvents();
    progress().watchEsc(true);
    EXPECT_FALSE(progress().escPressed());

    progress().watchEsc(true);
    QTest::mouseClick(button, Qt::LeftButton);  // swallowed while the read runs
    QCoreApplication::postEvent(&form, new QKeyEvent(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier));
    EXPECT_TRUE(progress().escPressed());
    progress().watchEsc(false);
    EXPECT_EQ(clicks, 0);
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_EQ(clicks, 1);
}

}  // namespace
