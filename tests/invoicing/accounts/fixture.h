#pragma once
// An open 1.19 data set in a temporary folder with an accounts folder and an export folder beside
// it, a program folder with its TEMP folder, scripted services (today 31 March 2024) and a
// recorded progress, and the program-wide variables, the tables and the date order put back after
// each test. Helpers write the package's files and the invoices, customers and settings a build
// reads.

#include "invoicing/accounts/progress.h"
#include "invoicing/accounts/readers.h"
#include "packagebytes.h"

#include "common/datebox.h"
#include "common/globals.h"
#include "common/params.h"
#include "common/printing.h"
#include "store/keepplace.h"
#include "store/registry.h"
#include "store/table.h"
#include "store/transaction.h"
#include "support/datasets.h"
#include "support/printing.h"
#include "support/scripted_world.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <vector>

namespace accountstest {

// Records what the accounts functions show; Esc is "pressed" after a given number of looks.
class RecordedProgress : public accounts::Progress {
public:
    QStringList captions;
    QStringList statuses;
    QStringList waits;
    int escAfter = -1;  // looks before Esc counts as pressed; -1: never
    int looks = 0;
    bool watching = false;

    void caption(const QString& text) override { captions << text; }
    void status(const QString& text, int) override { statuses << text; }
    void statusAndWait(const QString& text, int) override { waits << text; }
    void clearStatus() override {}
    void watchEsc(bool on) override
    {
        watching = on;
        looks = 0;
    }
    bool escPressed() override { return escAfter >= 0 && looks++ >= escAfter; }
};

class AccountsTest : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(data_.isValid() && program_.isValid() && sage_.isValid() && export_.isValid());
        support::copyNewDataSet(data_.path());
        m.WHEREAMI = program_.path() + QDir::separator();
        m.TEMPDIR = m.WHEREAMI + "TEMP" + QDir::separator();
        QDir().mkpath(m.TEMPDIR);
        m.DATALOCATION = data_.path() + QDir::separator();
        m.ACCTLOCATION = sage_.path() + QDir::separator();
        m.EXPTPATH = export_.path() + QDir::separator();
        m.PROJECT = "ABC       ";
        m.SAGEVERSION = 12;
        store::Table::open(data_.path(), "TVKPJ").append({{"PROJECTNO", "ABC"}, {"PROJTITLE", "FIELD SERVICES"}});
        setSettingsRewrite([this] { ++rewrites; });
        savedOrder_ = dateOrder();
    }

    void TearDown() override
    {
        store::tables().closeAll();
        accounts::setPackageFileOpener({});
        setSettingsRewrite({});
        setDateOrder(savedOrder_);
        m = saved_;
    }

    QString dataFolder() const { return data_.path(); }
    QString sageFolder() const { return sage_.path(); }
    QString exportFolder() const { return export_.path(); }

    void writeSageFile(const QString& name, const QByteArray& bytes) const
    {
        QFile file(QDir(sage_.path()).filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
    }

    // Every opening of a package file fails, as when the package holds it.
    static void lockPackageFiles()
    {
        accounts::setPackageFileOpener([](const QString&) { return std::unique_ptr<QIODevice>(); });
    }

    store::Table open(const QString& name) const { return store::Table::open(data_.path(), name); }

    void addRows(const QString& table, const std::vector<store::Values>& rows) const
    {
        store::Table t = open(table);
        store::Transaction write(t);
        for (const store::Values& row : rows)
            t.append(row);
        write.commit();
    }

    // The rows of a table in the order of `tag`, each as the values of `fields` joined by "|".
    QStringList rowsOf(const QString& table, const QString& tag, const QStringList& fields) const
    {
        store::Table t = open(table);
        return rowsOf(t, tag, fields);
    }
    // The same of a table open here (one held for exclusive use cannot be opened again).
    static QStringList rowsOf(store::Table& t, const QString& tag, const QStringList& fields)
    {
        store::KeepPlace keep(t);
        t.setOrder(tag);
        QStringList rows;
        t.forEach([&](const store::Row& row) {
            QStringList values;
            for (const QString& field : fields) {
                const store::Value value = row.value(field);
                switch (value.kind()) {
                case store::Value::Kind::Number:
                    values << value.number().toString();
                    break;
                case store::Value::Kind::Date:
                    values << value.date().toString("yyyy-MM-dd");
                    break;
                case store::Value::Kind::Logical:
                    values << (value.logical() ? "T" : "F");
                    break;
                default:
                    values << value.text().trimmed();
                }
            }
            rows << values.join('|');
            return true;
        });
        return rows;
    }

    // A parameter row of the data set, written with the program's own setters.
    void setParameter(const QString& designator, const QString& code, const QString& descrip,
                      const QString& text1 = {}) const
    {
        const bool here = !store::tables().find("TVKPM");
        if (here)
            store::tables().open(data_.path(), "TVKPM");
        SETDESCBYREF(designator, code, descrip);
        if (!text1.isEmpty())
            SETPARAMTEXT1BYREF(designator, code, text1);
        if (here)
            store::tables().close("TVKPM");
    }

    QStringList messages() const
    {
        QStringList shown;
        for (const platform::Message& message : world.messages.shown())
            shown << message.title + ": " + message.text;
        return shown;
    }

    support::ScriptedWorld world;
    RecordedProgress recorded;
    accounts::ProgressOverride progressOverride{recorded};
    int rewrites = 0;

private:
    QTemporaryDir data_;
    QTemporaryDir program_;
    QTemporaryDir sage_;
    QTemporaryDir export_;
    ProgramVariables saved_ = m;
    DateOrder savedOrder_ = DateOrder::DayFirst;
};

}  // namespace accountstest
