#pragma once
// An open 1.19 data set numbered ABC in a temporary folder, a program folder of its own with its
// TEMP folder, scripted services, every settings rewrite counted, and the program-wide variables,
// the tables and the current printer put back after each test.

#include "common/globals.h"
#include "common/printing.h"
#include "store/registry.h"
#include "store/table.h"
#include "support/datasets.h"
#include "support/printing.h"
#include "support/scripted_world.h"
#include "utilities/othutils.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <ostream>

namespace utilitiestest {

class UtilitiesTest : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(data_.isValid() && program_.isValid());
        copyDataSet(data_.path());
        m.WHEREAMI = program_.path() + QDir::separator();
        m.TEMPDIR = m.WHEREAMI + "TEMP" + QDir::separator();
        QDir().mkpath(m.TEMPDIR);
        m.DATALOCATION = data_.path() + QDir::separator();
        m.PROJECT = "ABC       ";
        store::Table::open(data_.path(), "TVKPJ").append({{"PROJECTNO", "ABC"}, {"PROJTITLE", "SITE"}});
        auto count = [this] { ++rewrites; };
        setSettingsRewrite(count);
        makePrinterCurrent("");
    }

    void TearDown() override
    {
        store::tables().closeAll();
        setSettingsRewrite({});
        makePrinterCurrent("");
        m = saved_;
    }

    QString dataFolder() const { return data_.path(); }
    QString programFolder() const { return program_.path(); }

    support::ScriptedWorld world;
    int rewrites = 0;

private:
    // Making a data set takes a second of syncing: one is made per run and copied.
    static void copyDataSet(const QString& folder)
    {
        static QTemporaryDir made;
        const QString source = QDir(made.path()).filePath("1.19");
        if (!QDir(source).exists())
            support::makeDataSet(source, "1.19");
        for (const QString& name : QDir(source).entryList({"*.DBF", "*.DBC"}, QDir::Files))
            ASSERT_TRUE(QFile::copy(QDir(source).filePath(name), QDir(folder).filePath(name))) << name.toStdString();
    }

    QTemporaryDir data_;
    QTemporaryDir program_;
    ProgramVariables saved_ = m;
};

}  // namespace utilitiestest
