#pragma once
// Customers, suppliers, their contacts and the accounts copies of a 1.19 data set in a temporary
// folder, scripted services, and the program-wide variables put back after each test.

#include "common/globals.h"
#include "datasets/schema.h"
#include "fixture.h"
#include "store/registry.h"
#include "store/table.h"
#include "support/scripted_world.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <ostream>

namespace companiestest {

const QString Pictures = QDir::tempPath() + "/tarvik-companies";

class CompaniesTest : public referencetest::ReferenceTest {
protected:
    CompaniesTest()
        : ReferenceTest({"TVKPM", "TVKCURR", "TVKCUST", "TVKSUPP", "TVKCONT", "TVKSALES", "TVKPURCH", "TVKATTS"})
    {
    }

    void SetUp() override
    {
        ReferenceTest::SetUp();
        m.CLIENT = "";
        m.SUPPLIER = "";
        m.CONTACT = "";
        m.NAMEREF = "";
    }

    void addCompany(const QString& table, const QString& code, const QString& name = {},
                    const QString& address = "1 High Street")
    {
        open(table).append(
            {{"CODE", code}, {table == "TVKCUST" ? "CUSTNAME" : "SUPPNAME", name}, {"INVADDRESS", address}});
    }
    void addContact(const QString& type, const QString& company, const QString& code, const QString& name = {})
    {
        open("TVKCONT").append({{"CTYPE", type}, {"REFNO", company}, {"CODE", code}, {"CONTACT", name}});
    }
    // "TYPE/COMPANY/CODE" of every contact that is not deleted, in key order.
    QStringList contactKeys() const
    {
        QStringList keys;
        store::Table contacts = open("TVKCONT");
        contacts.setOrder("TVKCONT1");
        contacts.forEach([&](const store::Row& row) {
            keys << QStringList{row.text("CTYPE"), row.text("REFNO"), row.text("CODE")}.join('/').remove(' ');
            return true;
        });
        return keys;
    }
};

}  // namespace companiestest
