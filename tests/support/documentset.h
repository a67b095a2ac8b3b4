#pragma once
// A data set of every table the documents use, at the program's version, in a temporary folder
// with TEMP beside it; m points at it, the user is TESTER, no PDF printer is set, and every
// program-wide variable is put back after the test. Services are scripted. Rows are written
// through handles of the test's own, as another workstation would write them. Header only, for
// the test programs that link tarvik_datasets:
//
//     class RegisterTest : public support::DocumentSet { ... };
//     append("TVKQUOT", {{"CODE", "00000001"}});

#include "common/globals.h"
#include "datasets/schema.h"
#include "datasets/worktables.h"
#include "store/registry.h"
#include "store/table.h"
#include "support/scripted_world.h"

#include <QDir>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace support {

inline const QStringList DocumentTables = {
    "TVKATTS", "TVKCONT", "TVKCURR", "TVKCUST",  "TVKEMPL",  "TVKHOL",  "TVKJOBS", "TVKJSDT", "TVKPJ",   "TVKPM",
    "TVKPROD", "TVKQSDT", "TVKQUOT", "TVKRATES", "TVKROLES", "TVKSUPP", "TVKUSER", "TVKDDT",  "TVKDESP", "TVKASOW",
    "TVKASST", "TVKORDR", "TVKODT",  "TVKRCDT",  "TVKRCPT",  "TVKRETN", "TVKRTDT", "TVKINDT", "TVKINV",  "TVKSALES"};

// Makes those tables in `folder` (and its TEMP folder).
inline void makeDocumentTables(const QString& folder)
{
    for (const QString& name : DocumentTables)
        store::createTable(folder, *datasets::layoutAt(name, "1.19"));
    QDir().mkpath(folder + "/TEMP");
}

// Points m at the data set in `folder`, with `temp` (TEMP by default) as the temporary folder.
inline void useDocumentSet(const QString& folder, const QString& temp = QStringLiteral("TEMP"))
{
    m.DATALOCATION = QDir::toNativeSeparators(folder) + QDir::separator();
    QDir().mkpath(folder + "/" + temp);
    m.TEMPDIR = QDir::toNativeSeparators(folder + "/" + temp) + QDir::separator();
}

inline QString documentNumber(int number) { return QString::number(number).rightJustified(8, u'0'); }

class DocumentSet : public testing::Test {
public:
    void SetUp() override
    {
        ASSERT_TRUE(dir_.isValid());
        makeDocumentTables(folder());
        useDocumentSet(folder());
        m.USERNAME = "TESTER  ";
        m.ACROBAT.clear();
    }
    void TearDown() override
    {
        store::tables().closeAll();
        m = saved_;
    }

    QString folder() const { return dir_.path(); }
    store::Table open(const QString& name) const { return store::Table::open(folder(), name); }
    void append(const QString& table, const store::Values& row) const { open(table).append(row); }

    // The CODEs of a header table in number order.
    QStringList codes(const QString& table) const
    {
        QStringList found;
        store::Table rows = open(table);
        rows.setOrder(table + "1");
        rows.forEach([&](const store::Row& row) {
            found << row.text("CODE");
            return true;
        });
        return found;
    }
    // "Title: text" of every message shown, and of the last.
    QStringList messages() const
    {
        QStringList texts;
        for (const platform::Message& message : world.messages.shown())
            texts << message.title + ": " + message.text;
        return texts;
    }
    QString lastMessage() const { return messages().isEmpty() ? QString() : messages().last(); }

    ScriptedWorld world;

private:
    QTemporaryDir dir_;
    ProgramVariables saved_ = m;
};

}  // namespace support
