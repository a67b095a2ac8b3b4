#pragma once
// The reference tables of a 1.19 data set in a temporary folder, the data set open, scripted
// services (today is 2024-03-31) and the program-wide variables put back after each test.

#include "common/globals.h"
#include "datasets/schema.h"
#include "store/registry.h"
#include "store/table.h"
#include "support/printing.h"
#include "support/scripted_world.h"

#include <QDir>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <ostream>
#include <utility>

namespace referencetest {

class ReferenceTest : public testing::Test {
protected:
    // The tables made, empty, in the data folder before each test.
    explicit ReferenceTest(QStringList tables = {"TVKPM", "TVKCURR", "TVKRATES", "TVKCUST", "TVKSUPP", "TVKEMPL",
                                                 "TVKROLES", "TVKHOL"})
        : tables_(std::move(tables))
    {
    }

    void SetUp() override
    {
        ASSERT_TRUE(dir_.isValid());
        for (const QString& name : tables_)
            store::createTable(folder(), *datasets::layoutAt(name, "1.19"));
        m.DATALOCATION = QDir::toNativeSeparators(folder()) + QDir::separator();
        QDir().mkpath(folder() + "/TEMP");
        m.TEMPDIR = QDir::toNativeSeparators(folder() + "/TEMP") + QDir::separator();
    }

    void TearDown() override
    {
        store::tables().closeAll();
        m = saved_;
    }

    QString folder() const { return dir_.path(); }
    store::Table open(const QString& name) const { return store::Table::open(folder(), name); }

    support::ScriptedWorld world;

private:
    QStringList tables_;
    QTemporaryDir dir_;
    ProgramVariables saved_ = m;
};

}  // namespace referencetest
