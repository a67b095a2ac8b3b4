#pragma once
// A data set ready for an export: the customer ABC001 with its Sage account ABC001, sales and
// rental nominal codes (4000, 4100), VAT band 1 at 20% mapped to the tax code T1, and helpers to
// raise invoices with their lines and to build TVKEXPT.

#include "fixture.h"

#include "invoicing/accounts/exportrules.h"

#include "common/opentables.h"

namespace accountstest {

using store::Decimal;

inline Decimal d(const char* text) { return Decimal::fromString(QString::fromLatin1(text)); }

class ExportTest : public AccountsTest {
protected:
    void SetUp() override
    {
        AccountsTest::SetUp();
        addRows("TVKCUST", {{{"CODE", "ABC001"},
                             {"CUSTNAME", "ABC DRILLING"},
                             {"SAGEREF", "ABC001"},
                             {"SALENOM", "S1"},
                             {"RENTNOM", "R1"}}});
        addRows("TVKSALES", {{{"SAGEREF", "ABC001"}, {"CUSNAME", "ABC DRILLING"}}});
        setParameter("N", "S1", "Sales", "4000");
        setParameter("N", "R1", "Rentals", "4100");
        setParameter("V", "1", "Standard");
        store::Table parameters = open("TVKPM");
        parameters.setOrder("TVKPM");
        ASSERT_TRUE(parameters.seek("V1"));
        parameters.gather({{"MAPPEDTO", "T1"}, {"PARAMCURR1", d("20.00")}});
    }

    // An invoice of one line per amount, each at 20% VAT; its stored totals are left at 0.
    void invoice(const QString& code, const QDate& raised, const QList<const char*>& amounts,
                 const QString& customer = "ABC001", const QString& type = "ASA", const char* rate = "1.000",
                 const QString& details = "PO 123")
    {
        addRows("TVKINV", {{{"CODE", code},
                            {"INVTYPE", type},
                            {"CUSTOMER", customer},
                            {"CUSTREF", details},
                            {"DATERAISED", raised},
                            {"CURRENCY", "GBP"},
                            {"RATE", d(rate)},
                            {"VATBAND", "1"}}});
        std::vector<store::Values> lines;
        int item = 0;
        for (const char* amount : amounts)
            lines.push_back({{"INVOICENO", code},
                             {"ITEMTYPE", type},
                             {"ITEMNO", QString::number(++item).rightJustified(3, u'0')},
                             {"TOTALCOST", d(amount)},
                             {"VATBAND", "1"},
                             {"VATRATE", d("20.00")}});
        addRows("TVKINDT", lines);
    }

    int build(const QDate& earliest = {}, const QDate& yearEnd = {})
    {
        const TablesOpenedHere tables({"TVKPM", "TVKSALES", "TVKINV", "TVKINDT", "TVKCUST", "TVKHEAD"}, dataFolder());
        store::tables().open(dataFolder(), "TVKEXPT", {}, store::Access::Exclusive);
        const int rows = accounts::buildExport(earliest, yearEnd);
        store::tables().close("TVKEXPT");
        return rows;
    }

    QStringList exportRows(const QStringList& fields = {"TRNREF", "STATUS", "NOTES"}) const
    {
        return rowsOf("TVKEXPT", "TVKEXPT2", fields);
    }
};

}  // namespace accountstest
