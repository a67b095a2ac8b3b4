#pragma once
// A 1.19 data set in a temporary folder with the register's work tables built as the main menu
// builds them, scripted services (today is 2024-03-31) and the program-wide variables put back
// after each test. Rows are written through handles of the test's own, as another workstation
// would write them.

#include "common/globals.h"
#include "datasets/schema.h"
#include "datasets/worktables.h"
#include "quotations/quotations.h"
#include "store/decimal.h"
#include "store/registry.h"
#include "store/table.h"
#include "support/scripted_world.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <ostream>

inline void PrintTo(const QString& text, std::ostream* out) { *out << '"' << text.toStdString() << '"'; }

namespace quotationstest {

const QString Pictures = QDir::tempPath() + "/tarvik-quotations";

inline QString quoteNo(int number) { return QString::number(number).rightJustified(8, u'0'); }

class QuotationsTest : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir_.isValid());
        for (const char* name :
             {"TVKQUOT", "TVKQSDT", "TVKJOBS", "TVKATTS", "TVKCUST", "TVKCONT", "TVKCURR", "TVKRATES", "TVKPROD",
              "TVKUSER", "TVKEMPL", "TVKROLES", "TVKSUPP", "TVKHOL", "TVKPJ", "TVKPM", "TVKSALES"})
            store::createTable(folder(), *datasets::layoutAt(name, "1.19"));
        m.DATALOCATION = QDir::toNativeSeparators(folder()) + QDir::separator();
        QDir().mkpath(folder() + "/TEMP");
        m.TEMPDIR = QDir::toNativeSeparators(folder() + "/TEMP") + QDir::separator();
        m.USERNAME = "TESTER  ";
        datasets::makeWorkTables(quotations::QUOTATIONS::workTables());
        store::Table currencies = open("TVKCURR");
        currencies.append({{"CODE", "GBP"}, {"DESCRIP", "Pound"}});
        currencies.append({{"CODE", "EUR"}, {"DESCRIP", "Euro"}});
        currencies.append({{"CODE", "USD"}, {"DESCRIP", "US Dollar"}});
    }

    void TearDown() override
    {
        store::tables().closeAll();
        m = saved_;
    }

    QString folder() const { return dir_.path(); }
    store::Table open(const QString& name) const { return store::Table::open(folder(), name); }

    void addQuote(int number, const QString& customer = "ABC", store::Values more = {})
    {
        more.insert("CODE", quoteNo(number));
        more.insert("CUSTOMER", customer);
        if (!more.contains("DATERAISED"))
            more.insert("DATERAISED", QDate(2024, 1, number % 28 + 1));
        open("TVKQUOT").append(more);
    }
    void addItem(int quote, const QString& type, const QString& itemNo, const QString& description = {},
                 store::Values more = {})
    {
        more.insert("QUOTENO", quoteNo(quote));
        more.insert("ITEMTYPE", type);
        more.insert("ITEMNO", itemNo);
        more.insert("DESCRIP", description.isEmpty() ? type + itemNo : description);
        open("TVKQSDT").append(more);
    }
    void addJob(const QString& job, int quote) { open("TVKJOBS").append({{"CODE", job}, {"QUOTENO", quoteNo(quote)}}); }
    void addAttachment(int quote)
    {
        open("TVKATTS").append({{"ATTTYPE", "QUO"}, {"REFNO", quoteNo(quote)}, {"ATTNO", "1"}});
    }
    void addRate(const QString& currency, const QDate& start, const char* rate)
    {
        open("TVKRATES")
            .append({{"CURRENCY", currency}, {"STARTDT", start}, {"RATE", store::Decimal::fromString(QString(rate))}});
    }
    // "TYPE ITEMNO DESCRIP" of a quotation's items in key order.
    QStringList items(int quote) const
    {
        QStringList found;
        store::Table lines = open("TVKQSDT");
        lines.setOrder("TVKQSDT1");
        lines.forEach([&](const store::Row& row) {
            if (row.text("QUOTENO") == quoteNo(quote))
                found << row.text("ITEMTYPE") + " " + row.text("ITEMNO") + " " + row.text("DESCRIP");
            return true;
        });
        return found;
    }
    QStringList codes() const
    {
        QStringList found;
        store::Table quotes = open("TVKQUOT");
        quotes.setOrder("TVKQUOT1");
        quotes.forEach([&](const store::Row& row) {
            found << row.text("CODE");
            return true;
        });
        return found;
    }
    QStringList messages() const
    {
        QStringList texts;
        for (const platform::Message& message : world.messages.shown())
            texts << message.title + ": " + message.text;
        return texts;
    }

    support::ScriptedWorld world;

private:
    QTemporaryDir dir_;
    ProgramVariables saved_ = m;
};

}  // namespace quotationstest
