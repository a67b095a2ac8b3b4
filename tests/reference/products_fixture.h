#pragma once
// The catalogue and the tables that carry product codes, of a 1.19 data set in a temporary
// folder, with scripted services; the program-wide variables are put back after each test.

#include "common/globals.h"
#include "datasets/schema.h"
#include "fixture.h"
#include "reference/catalogue.h"
#include "store/registry.h"
#include "store/table.h"
#include "support/scripted_world.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <map>
#include <ostream>

namespace productstest {

inline const QString Pictures = QDir::tempPath() + "/tarvik-reference";

struct Product {
    QString code;
    QString descrip;
    QString buyPrice = "0";
    QString sellPrice = "0";
    bool withdrawn = false;
    bool sendable = false;
    QString mobNotes = {};
};

class ProductsTest : public referencetest::ReferenceTest {
protected:
    ProductsTest() : ReferenceTest(QStringList(ProductCodeTables) << "TVKPROD") {}

    void addProducts(const std::vector<Product>& products) const
    {
        store::Table table = open("TVKPROD");
        for (const Product& p : products)
            table.append({{"CODE", p.code},
                          {"DESCRIP", p.descrip},
                          {"BUYPRICE", store::Decimal::fromString(p.buyPrice)},
                          {"SELLPRICE", store::Decimal::fromString(p.sellPrice)},
                          {"WITHDRAWN", p.withdrawn},
                          {"SENDABLE", p.sendable},
                          {"MOBNOTES", p.mobNotes}});
    }

    // The catalogue's visible rows in code order, by code without trailing blanks.
    std::map<QString, Product> catalogue() const
    {
        std::map<QString, Product> rows;
        store::Table table = open("TVKPROD");
        table.setOrder("TVKPROD1");
        table.forEach([&](const store::Row& row) {
            const QString code = row.text("CODE").trimmed();
            rows[code] = {row.text("CODE"),
                          row.text("DESCRIP"),
                          row.number("BUYPRICE").toString(2),
                          row.number("SELLPRICE").toString(2),
                          row.logical("WITHDRAWN"),
                          row.logical("SENDABLE"),
                          row.text("MOBNOTES")};
            return true;
        });
        return rows;
    }

    // The three products of the quick-find examples, the one withdrawn greyed.
    void addThree() const
    {
        addProducts({{"PA1", "hammer", "10.50", "12.00", false, true},
                     {"QQ", "drill", "20", "25", true, true},
                     {"ZZ9", "Pump unit", "100", "150", false, false}});
    }
};

}  // namespace productstest
