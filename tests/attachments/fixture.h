#pragma once
// A data folder holding TVKATTS (open, as the callers have it), the temporary folder, and a home
// folder of its own with the incoming and scanner folders; scripted services; the program-wide
// variables, the home folder and the current folder put back after each test.

#include "attachments/attachments.h"
#include "attachments/storedfiles.h"
#include "common/attachmentnames.h"
#include "common/globals.h"
#include "datasets/schema.h"
#include "store/registry.h"
#include "store/table.h"
#include "support/printing.h"
#include "support/scripted_world.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <ostream>

namespace attachmentstest {

inline const QString Pictures = QDir::tempPath() + "/tarvik-forms";

// While it lives, this thread may write only where the permissions let its user write, also when
// the tests run as root (which otherwise writes into read-only folders).
class ObeyPermissions {
public:
    ObeyPermissions()
    {
        syscall(SYS_capget, &header_, saved_);
        __user_cap_data_struct reduced[2] = {saved_[0], saved_[1]};
        reduced[0].effective &= ~((1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH));
        syscall(SYS_capset, &header_, reduced);
    }
    ~ObeyPermissions() { syscall(SYS_capset, &header_, saved_); }
    ObeyPermissions(const ObeyPermissions&) = delete;
    ObeyPermissions& operator=(const ObeyPermissions&) = delete;

private:
    __user_cap_header_struct header_{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct saved_[2]{};
};

class AttachmentsTest : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir_.isValid());
        QDir root(dir_.path());
        for (const char* folder : {"DATA", "TEMP", "home/$Incoming", "home/SCAN"})
            ASSERT_TRUE(root.mkpath(folder));
        store::createTable(data(), *datasets::layoutAt("TVKATTS", "1.19"));
        m.DATALOCATION = QDir::toNativeSeparators(data()) + QDir::separator();
        m.TEMPDIR = QDir::toNativeSeparators(root.filePath("TEMP")) + QDir::separator();
        qputenv("HOME", QFile::encodeName(home()));
        m.INCOMING = m.LASTINCOMING = home() + "/$Incoming/";
        store::tables().open(data(), "TVKATTS");
    }

    void TearDown() override
    {
        store::tables().closeAll();
        m = saved_;
        qputenv("HOME", savedHome_);
        QDir::setCurrent(savedCurrent_);
        QFile::setPermissions(attachments(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }

    QString data() const { return dir_.filePath("DATA"); }
    QString home() const { return dir_.filePath("home"); }
    QString attachments() const { return data() + "/Attachments"; }

    // Writes a file (making its folder) and gives its path.
    QString writeFile(const QString& path, const QByteArray& content = "content")
    {
        QDir().mkpath(QFileInfo(path).path());
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
        return path;
    }

    static QStringList filesIn(const QString& folder) { return QDir(folder).entryList(QDir::Files, QDir::Name); }

    // A TVKATTS row, as a workstation writes it.
    void addRow(const QString& kind, const QString& key, int number, const QString& origName,
                const QString& comments = {})
    {
        store::tables().get("TVKATTS").append({{"ATTTYPE", kind},
                                               {"REFNO", attachments::paddedKey(key)},
                                               {"ATTNO", attachments::attachmentNumber(number)},
                                               {"ORIGNAME", origName},
                                               {"COMMENTS", comments}});
    }

    // The record's visible TVKATTS rows as "ATTNO ORIGNAME [COMMENTS]", read through another cursor.
    QStringList rowsOf(const QString& kind, const QString& key) const
    {
        store::Table table = store::Table::open(data(), "TVKATTS");
        QStringList rows;
        table.forEach([&](const store::Row& row) {
            if (row.text("ATTTYPE") == kind && row.text("REFNO") == attachments::paddedKey(key))
                rows << row.text("ATTNO") + " " + row.text("ORIGNAME") + " [" + row.text("COMMENTS") + "]";
            return true;
        });
        return rows;
    }

    support::ScriptedWorld world;

private:
    QTemporaryDir dir_;
    ProgramVariables saved_ = m;
    QByteArray savedHome_ = qgetenv("HOME");
    QString savedCurrent_ = QDir::currentPath();  // picking a file makes the data folder current
};

}  // namespace attachmentstest
