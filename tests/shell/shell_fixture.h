#pragma once
// Each test gets a program folder and a home folder of its own, the program-wide variables at their
// start values for that folder, scripted services, and its current folder, open tables and program
// handle put back afterwards.

#include "common/globals.h"
#include "shell/startup.h"
#include "store/registry.h"
#include "support/scripted_world.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace shelltest {

class ShellTest : public testing::Test {
public:
    static void write(const QString& file, const QByteArray& content)
    {
        QDir().mkpath(QFileInfo(file).absolutePath());
        QFile out(file);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly)) << file.toStdString();
        out.write(content);
    }

    static QByteArray read(const QString& file)
    {
        QFile in(file);
        return in.open(QIODevice::ReadOnly) ? in.readAll() : QByteArray();
    }

protected:
    void SetUp() override
    {
        ASSERT_TRUE(root_.isValid());
        currentFolder_ = QDir::currentPath();
        m = ProgramVariables{};
        QDir().mkpath(programFolder());
        setStartValues(programFolder(), path("home"), {});
        m.WINDIR.clear();
    }

    void TearDown() override
    {
        QDir::setCurrent(currentFolder_);
        store::tables().closeAll();
        programHandle().release();
        m = ProgramVariables{};
    }

    // Ends in a separator, as m.WHEREAMI does.
    QString programFolder() const { return root_.path() + QStringLiteral("/program/"); }
    QString path(const QString& relative) const { return root_.filePath(relative); }

    support::ScriptedWorld world;

private:
    QTemporaryDir root_;
    QString currentFolder_;
};

}  // namespace shelltest
