#pragma once
// What the data-set tests share: a data folder, a program folder and a temporary folder of their
// own, fresh program-wide variables, and a few ways to look into a data set.

#include "common/globals.h"
#include "datasets/creation.h"
#include "datasets/upgrade.h"
#include "store/database.h"
#include "store/layout.h"
#include "store/registry.h"
#include "store/table.h"
#include "support/datasets.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace datasetstest {

class DataSetTest : public testing::Test {
protected:
    void SetUp() override
    {
        m = ProgramVariables();
        m.WHEREAMI = program.path() + QDir::separator();
        m.TEMPDIR = program.path() + QDir::separator() + "TEMP";
        m.DATALOCATION = folder();
    }
    void TearDown() override { store::tables().closeAll(); }

    // The data folder, ending in a separator as the data-set list leaves it.
    QString folder() const { return data.path() + QDir::separator(); }
    QString file(const QString& name) const { return QDir(data.path()).filePath(name); }

    QTemporaryDir data;
    QTemporaryDir program;
};

inline std::string describe(const store::Field& field)
{
    QString text = field.name + ' ';
    switch (field.type) {
    case store::FieldType::Character:
        text += QString("C%1").arg(field.width);
        break;
    case store::FieldType::Numeric:
        text += QString("N%1,%2").arg(field.width).arg(field.decimals);
        break;
    case store::FieldType::Date:
        text += 'D';
        break;
    case store::FieldType::Logical:
        text += 'L';
        break;
    case store::FieldType::Memo:
        text += 'M';
        break;
    case store::FieldType::Picture:
        text += 'G';
        break;
    }
    return text.toStdString();
}

// "NAME C8, SUM N12,2, ..." and "TAG1(A+B) TAG2(C) desc": the forms the expected tables are written in.
inline std::string describeFields(const store::Layout& layout)
{
    std::string text;
    for (const store::Field& field : layout.fields)
        text += (text.empty() ? "" : ", ") + describe(field);
    return text;
}

inline std::string describeTags(const store::Layout& layout)
{
    std::string text;
    for (const store::Tag& tag : layout.tags)
        text += (text.empty() ? "" : " ") + (tag.name + '(' + tag.fields.join('+') + ')').toStdString()
                + (tag.descending ? " desc" : "");
    return text;
}

// One field of the visible rows in record order, trailing blanks cut.
inline QStringList column(const QString& folder, const QString& table, const QString& field)
{
    store::Table t = store::Table::open(folder, table);
    QStringList values;
    t.forEach([&](const store::Row& row) {
        const store::Value value = row.value(field);
        QString text = value.kind() == store::Value::Kind::Date ? store::dateKey(value.date()) : value.text();
        while (text.endsWith(' '))
            text.chop(1);
        values.append(text);
        return true;
    });
    return values;
}

// A data set at `version` in `folder`, made by the program's creation and upgrade once per version
// and copied from there: making one takes a second of syncing.
inline void makeDataSetAt(const QString& folder, const QString& version)
{
    static QTemporaryDir made;
    const QString source = QDir(made.path()).filePath(version);
    if (!QDir(source).exists())
        support::makeDataSet(source, version);
    QDir().mkpath(folder);
    for (const QString& name : QDir(source).entryList({"*.DBF", "*.DBC"}, QDir::Files))
        ASSERT_TRUE(QFile::copy(QDir(source).filePath(name), QDir(folder).filePath(name))) << name.toStdString();
}

inline std::int64_t recordCount(const QString& folder, const QString& table)
{
    return store::Table::open(folder, table).recordCount();
}

inline QString versionOf(const QString& folder) { return datasets::storedVersion(folder).value_or("(no row)"); }

inline void setVersionText(const QString& folder, const QString& text)
{
    store::Table parameters = store::Table::open(folder, "TVKPM");
    parameters.setOrder("TVKPM");
    ASSERT_TRUE(parameters.seek("0-1"));
    parameters.put("DESCRIP", text);
}

inline void deleteVersionRow(const QString& folder)
{
    store::Table parameters = store::Table::open(folder, "TVKPM");
    parameters.setOrder("TVKPM");
    ASSERT_TRUE(parameters.seek("0-1"));
    parameters.remove();
}

inline void appendRows(const QString& folder, const QString& table, const QList<store::Values>& rows)
{
    store::Table t = store::Table::open(folder, table);
    for (const store::Values& row : rows)
        t.append(row);
}

// Marks the rows whose `field` reads `value` (trailing blanks ignored) deleted.
inline void deleteRows(const QString& folder, const QString& table, const QString& field, const QString& value)
{
    store::Table t = store::Table::open(folder, table);
    t.forEach([&](const store::Row& row) {
        if (row.text(field).trimmed() == value)
            t.remove();
        return true;
    });
}

// What a run shows, kept for the test to read.
struct MakeRecorder : datasets::MakeProgress {
    QStringList messages;
    QMap<int, QStringList> boxes;
    void message(const QString& text) override { messages.append(text); }
    void status(int box, const QString& text) override { boxes[box].append(text); }
};

struct UpgradeRecorder : datasets::UpgradeProgress {
    QStringList statuses;
    QStringList lines;
    std::function<void(const datasets::Step&)> onStepMade;
    void status(const QString& text) override { statuses.append(text); }
    void log(const QString& line) override { lines.append(line); }
    void stepMade(const datasets::Step& step) override
    {
        if (onStepMade)
            onStepMade(step);
    }
};

// The other workstation: tests/datasets/peer, holding something until it is let go.
class Peer {
public:
    Peer(const QString& command, const QString& folder)
    {
        process_.start(QStringLiteral(DATASETS_PEER), {command, folder});
        ready_ = process_.waitForStarted(20000) && process_.waitForReadyRead(20000)
                 && process_.readLine().trimmed() == "ready";
    }
    ~Peer()
    {
        process_.closeWriteChannel();
        if (!process_.waitForFinished(20000))
            process_.kill();
        process_.waitForFinished(20000);
    }
    bool ready() const { return ready_; }

private:
    QProcess process_;
    bool ready_ = false;
};

}  // namespace datasetstest
