#pragma once
// A test with an open data set: a copy of one data set made once per test program through the real
// creation and upgrade code, in its own folder named "rig.7", as m.DATALOCATION and the current
// folder. The hooks of the shell are put back afterwards, and the date order is day first again.

#include "shell_fixture.h"

#include "common/datebox.h"
#include "shell/main_loop.h"
#include "store/registry.h"
#include "store/table.h"
#include "support/datasets.h"

#include <QDir>
#include <QDirIterator>

#include <functional>

namespace shelltest {

class DataSetTest : public ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        savedForms_ = shellForms();
        static const QString made = [] {
            static QTemporaryDir once;
            support::makeDataSet(once.path());
            return once.path();
        }();
        dataFolder = path("data/rig.7/");
        QDir().mkpath(dataFolder);
        QDirIterator files(made, QDir::Files);
        while (files.hasNext()) {
            const QString file = files.next();
            ASSERT_TRUE(QFile::copy(file, dataFolder + QFileInfo(file).fileName()));
        }
        m.DATALOCATION = dataFolder;
        m.PROJTITLE = "RIG SEVEN";  // the data-set list's description
        QDir::setCurrent(dataFolder);
    }

    void TearDown() override
    {
        shellForms() = savedForms_;
        setDateOrder(DateOrder::DayFirst);
        ShellTest::TearDown();
    }

    // Runs `step` with the data set's table open and closes it again.
    void withTable(const QString& name, const std::function<void(store::Table&)>& step)
    {
        store::Table table = store::Table::open(dataFolder, name);
        step(table);
    }

    void addProjectRecord(const QString& number, const QString& title)
    {
        withTable("TVKPJ", [&](store::Table& project) {
            project.append({{"PROJECTNO", number}, {"PROJTITLE", title}});
        });
    }

    // Writes the parameter row's DESCRIP, and PARAMTEXT1 and FLAG when given.
    void setParameter(const QString& designator, const QString& code, const QString& descrip,
                      std::optional<QString> text = {}, std::optional<bool> flag = {})
    {
        withTable("TVKPM", [&](store::Table& parameters) {
            parameters.setOrder("TVKPM");
            if (!parameters.seek(designator + code))
                parameters.append({{"DESIGNATOR", designator}, {"CODE", code}});
            parameters.put("DESCRIP", descrip);
            if (text)
                parameters.put("PARAMTEXT1", *text);
            if (flag)
                parameters.put("FLAG", *flag);
        });
    }

    QString dataFolder;

private:
    ShellForms savedForms_;
};

}  // namespace shelltest
