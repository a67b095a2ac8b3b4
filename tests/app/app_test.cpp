#include "shell/main_window.h"

#include <QProcess>
#include <QTest>

#include <gtest/gtest.h>

namespace {

TEST(Program, StartsAndKeepsRunning)
{
    QProcess tarvik;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("QT_QPA_PLATFORM", "offscreen");
    tarvik.setProcessEnvironment(environment);
    tarvik.setProcessChannelMode(QProcess::ForwardedErrorChannel);

    tarvik.start(TARVIK_BIN_DIR "/tarvik", {});
    ASSERT_TRUE(tarvik.waitForStarted(10000)) << tarvik.errorString().toStdString();

    EXPECT_FALSE(tarvik.waitForFinished(1000)) << "ended with code " << tarvik.exitCode();
    EXPECT_EQ(tarvik.state(), QProcess::Running);
    tarvik.kill();
    tarvik.waitForFinished(10000);
}

TEST(MainWindow, ShowsMaximisedWithTheSystemName)
{
    MainWindow window;
    window.showMaximized();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));

    EXPECT_EQ(window.windowTitle(), "Tarvik");
    EXPECT_TRUE(window.isMaximized());
}

}  // namespace
