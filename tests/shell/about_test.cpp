// The about box: its texts, the maker's web address opened without the file test, Quit and Esc.

#include "common/globals.h"
#include "shell/aboutbox.h"
#include "support/keyboard.h"
#include "support/scripted_world.h"
#include "support/widgets.h"

#include <QDir>
#include <QLabel>
#include <QTest>

#include <gtest/gtest.h>

namespace {

TEST(AboutBox, ShowsTheMakerWithoutAVersionAndOpensTheWebAddress)
{
    // Declared before the box, so the scripted messages and shell are in place while the box is
    // built and outlive it.
    support::ScriptedWorld world;
    ABOUTTARVIK box;
    support::expectKeyboard(&box);
    EXPECT_EQ(box.windowTitle(), "About Tarvik");
    // Without a close button in the title bar, the box is left through its own controls or Esc.
    EXPECT_FALSE(box.windowFlags() & Qt::WindowCloseButtonHint);
    QStringList labels;
    for (QLabel* label : box.findChildren<QLabel*>())
        labels << label->text();
    for (const char* caption : {"Contact:", "Telephone:", "Mobile:", "E-Mail:", "Web:"})
        EXPECT_TRUE(labels.contains(caption)) << caption;
    // Trimmed, so that blanks around the stored version cannot hide a match.
    EXPECT_FALSE(labels.join(' ').contains(m.VERSION.trimmed())) << "no version shown";

    box.show();
    // The click below needs a window that is really on the screen.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&box));
    support::grabPng(&box, QDir::tempPath() + "/tarvik-forms", "ABOUTTARVIK");
    // The address is recorded by the scripted world, where its scheme can be checked.
    QTest::mouseClick(support::child<QLabel>(&box, "Web"), Qt::LeftButton);
    ASSERT_EQ(world.shell.opened().size(), 1u);
    EXPECT_TRUE(world.shell.opened()[0].startsWith("https://"));
    EXPECT_TRUE(world.messages.shown().empty()) << "a web page is opened without the file test";

    support::pressKey(&box, Qt::Key_Escape);
    EXPECT_EQ(box.result(), QDialog::Rejected);
    EXPECT_TRUE(box.isHidden());
}

}  // namespace
