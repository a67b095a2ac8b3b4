#pragma once
// The tables of the asset register in a 1.19 data folder made in a temporary folder, its work
// tables' folder, scripted services (today is 2024-03-31) and the program-wide variables put back
// after each test. Rows go in through the fixture's own connections, as another workstation's.

#include "assets/assetregister.h"
#include "common/globals.h"
#include "datasets/schema.h"
#include "store/registry.h"
#include "store/table.h"
#include "support/scripted_world.h"

#include <QDir>
#include <QStringList>
#include <QTemporaryDir>
#include <QWidget>

#include <gtest/gtest.h>

#include <ostream>

inline void PrintTo(const QString& text, std::ostream* out) { *out << '"' << text.toStdString() << '"'; }

namespace assettest {

inline const QStringList Tables{"TVKASOW", "TVKASST", "TVKCUST", "TVKPROD", "TVKDESP", "TVKDDT",  "TVKJOBS",
                                "TVKORDR", "TVKODT",  "TVKRETN", "TVKRTDT", "TVKRCPT", "TVKRCDT", "TVKATTS",
                                "TVKCERT", "TVKPM",   "TVKRUNS", "TVKCONT", "TVKSUPP", "TVKCURR"};

// The boxes that Tab reaches, in order from `start`, by name (widgets without a name left out).
inline QStringList tabOrder(QWidget* form, const QString& start)
{
    QStringList names;
    QWidget* first = form->nextInFocusChain();
    for (QWidget* widget = first; widget && widget != form; widget = widget->nextInFocusChain()) {
        if ((widget->focusPolicy() & Qt::TabFocus) && widget->isEnabled() && !widget->objectName().isEmpty()
            && widget->window() == form)
            names << widget->objectName();
        if (widget->nextInFocusChain() == first)
            break;
    }
    const qsizetype at = names.indexOf(start);
    return at < 0 ? names : names.mid(at) + names.mid(0, at);
}

class AssetTest : public testing::Test {
public:
    // The data set and its TEMP folder in `path`, as another workstation opens them.
    static void useFolder(const QString& path)
    {
        m.DATALOCATION = QDir::toNativeSeparators(path) + QDir::separator();
        QDir().mkpath(path + "/TEMP");
        m.TEMPDIR = QDir::toNativeSeparators(path + "/TEMP") + QDir::separator();
    }

protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir_.isValid());
        useFolder(dir_.path());
        for (const QString& name : Tables)
            store::createTable(folder(), *datasets::layoutAt(name, "1.19"));
        datasets::makeWorkTables(assets::ASSETREGISTER::workTables());
    }

    void TearDown() override
    {
        store::tables().closeAll();
        m = saved_;
    }

    QString folder() const { return dir_.path(); }
    store::Table open(const QString& name) const { return store::Table::open(folder(), name); }

    // Adds an asset row; its code is given.
    void asset(const QString& code, const QString& serial, const QString& product = "PUMP",
               const QString& description = "")
    {
        open("TVKASST").append(
            {{"CODE", code}, {"SERIALNO", serial}, {"PRODUCTNO", product}, {"DESCRIP", description}});
    }
    void period(const QString& asset, const QString& owner, const QDate& start, const QString& location = "",
                bool ready = false, bool reserved = false, const QDate& end = {})
    {
        open("TVKASOW").append({{"ASSETNO", asset},
                                {"OWNER", owner},
                                {"STARTDT", start},
                                {"ENDDT", end},
                                {"LOCATION", location},
                                {"RTG", ready},
                                {"RESERVED", reserved}});
    }
    // "owner start-end" of the asset's stored periods in start order.
    QStringList stored(const QString& asset) const
    {
        QStringList found;
        store::Table periods = open("TVKASOW");
        periods.setOrder("TVKASOW1");
        periods.forEach([&](const store::Row& row) {
            if (row.text("ASSETNO").trimmed() == asset)
                found << row.text("OWNER").trimmed() + " " + row.date("STARTDT").toString("dd/MM/yyyy") + "-"
                             + row.date("ENDDT").toString("dd/MM/yyyy");
            return true;
        });
        return found;
    }
    // The next message box is answered as the user would: OK, or Yes.
    void answer(platform::Answer answer = platform::Answer::Ok) { world.messages.answer(answer); }
    QStringList messages() const
    {
        QStringList texts;
        for (const platform::Message& message : world.messages.shown())
            texts << message.text;
        return texts;
    }

    support::ScriptedWorld world;

private:
    QTemporaryDir dir_;
    ProgramVariables saved_ = m;
};

}  // namespace assettest
