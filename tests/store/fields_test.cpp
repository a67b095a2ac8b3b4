// Field values: how each type is stored, blank values, rounding and overflow, scatter and gather.

#include "fixture.h"

#include "store/failure.h"
#include "store/table.h"

#include <QDir>

#include <sqlite3.h>

using namespace store;
using storetest::StoreTest;

using storetest::failureNumber;

namespace {

// A numeric width counts the sign and the decimal point. PRICE, 7 wide with 2 decimals, therefore
// holds 9999.99 but goes no lower than -999.99, and QTY, 5 wide, runs from -9999 to 99999. The
// table has no tags, so its rows stand in record order.
Layout itemsLayout()
{
    return {QStringLiteral("ITEMS"),
            // WHEN is a word of SQL: the store quotes every name.
            {character("CODE", 4), memo("DESCRIP"), numeric("PRICE", 7, 2), numeric("QTY", 5), date("WHEN"),
             logical("DONE"), picture("PIC")},
            {}};
}

// What the file holds, read past the store.
QString raw(const QString& folder, const QString& sql)
{
    // A second, read-only connection sees what has been committed to the file, so a value found
    // here was really written and is not just held by the open Table.
    sqlite3* db = nullptr;
    sqlite3_open_v2(QDir(folder).filePath("ITEMS.DBF").toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt* stmt = nullptr;
    sqlite3_prepare_v2(db, sql.toUtf8().constData(), -1, &stmt, nullptr);
    QString result;
    // The text belongs to the statement and dies with it, so it is copied into result before the
    // finalize. A query that fails or finds no row gives an empty string.
    if (sqlite3_step(stmt) == SQLITE_ROW)
        result = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0)));
    // SQLite refuses to close a connection that still has an open statement, so the order of these
    // two calls matters.
    sqlite3_finalize(stmt);
    sqlite3_close(db);
    return result;
}

class Fields : public StoreTest {
protected:
    void SetUp() override
    {
        createTable(folder(), itemsLayout());
        table = std::make_unique<Table>(Table::open(folder(), "ITEMS"));
    }
    // The temporary folder belongs to the base class, so this table is destroyed, and its file let
    // go, before the folder is removed.
    std::unique_ptr<Table> table;
};

TEST_F(Fields, NewRowAndEndOfFileHoldBlankValuesNeverNull)
{
    // Appending without values fills each field with the blank of its type: spaces to the full
    // width, zero at the field's scale, an empty date, false or no bytes.
    table->append();
    EXPECT_EQ(table->text("CODE"), "    ");
    EXPECT_EQ(table->text("DESCRIP"), "");
    EXPECT_EQ(table->number("PRICE").toString(), "0.00");
    EXPECT_TRUE(table->date("WHEN").isNull());
    EXPECT_FALSE(table->logical("DONE"));
    EXPECT_TRUE(table->bytes("PIC").isEmpty());
    EXPECT_EQ(raw(folder(), "SELECT count(*) FROM ITEMS WHERE CODE IS NULL OR DESCRIP IS NULL OR PRICE IS NULL "
                            "OR QTY IS NULL OR \"WHEN\" IS NULL OR DONE IS NULL OR PIC IS NULL"),
              "0");
    // An empty date is stored as eight blanks, the width of a written date such as 20240331, and
    // reads back as a null QDate.
    EXPECT_EQ(raw(folder(), "SELECT \"WHEN\" FROM ITEMS"), "        ");

    table->put("CODE", "A1");
    table->skip(1);
    ASSERT_TRUE(table->eof());
    // At end of file the record number is one past the last row, here 2 after a single row.
    EXPECT_EQ(table->recno(), 2);
    EXPECT_EQ(table->text("CODE"), "    ");
    EXPECT_EQ(table->number("QTY").toString(), "0");
    EXPECT_EQ(table->scatter().value("CODE"), Value("    "));
    table->put("CODE", "ZZ");  // no row at end of file: nothing is written
    table->top();
    EXPECT_EQ(table->text("CODE"), "A1  ");
}

// readBack is what the store returns and stored is what the file holds. An empty stored text skips
// the look into the file.
struct PutCase {
    const char* name;
    const char* field;
    Value value;
    Value readBack;
    const char* stored;  // the text in the file, when it matters
};

class PutValue : public Fields, public ::testing::WithParamInterface<PutCase> {};

TEST_P(PutValue, IsStoredAsTheFieldTypeWants)
{
    const PutCase& c = GetParam();
    table->append();
    table->put(c.field, c.value);
    EXPECT_EQ(table->value(c.field), c.readBack);
    if (*c.stored) {
        // The field name is quoted because WHEN would otherwise be read as a keyword.
        EXPECT_EQ(raw(folder(), QStringLiteral("SELECT \"%1\" FROM ITEMS").arg(c.field)), QString::fromUtf8(c.stored));
    }
}

// Text is padded or cut to the width in characters, not UTF-16 units: an emoji and an A are two
// characters in three units, so two blanks follow. Numbers are rounded to the field's scale before
// they are stored, 0.5750 becoming 0.58. The picture's length is given explicitly because its
// bytes include a zero.
INSTANTIATE_TEST_SUITE_P(
    Types, PutValue,
    ::testing::Values(
        PutCase{"CharacterPadded", "CODE", "AB", "AB  ", "AB  "},
        PutCase{"CharacterCut", "CODE", "ABCDEF", "ABCD", "ABCD"},
        PutCase{"WidthCountsCharacters", "CODE", QStringLiteral("Ä€"), QStringLiteral("Ä€  "), "Ä€  "},
        // A character beyond the basic plane is one character, two UTF-16 units.
        PutCase{"WidthCountsCharactersBeyondTheBasicPlane", "CODE", QStringLiteral("\U0001F600A"),
                QStringLiteral("\U0001F600A  "), "\U0001F600A  "},
        PutCase{"CutNeverSplitsASurrogatePair", "CODE", QStringLiteral("ABC\U0001F600\U0001F600"),
                QStringLiteral("ABC\U0001F600"), "ABC\U0001F600"},
        PutCase{"NumberRoundedHalfUp", "PRICE", Decimal::fromString(u"1.15") * Decimal::fromString(u"0.50"),
                Decimal::fromString(u"0.58"), "0.58"},
        PutCase{"NegativeRoundedAway", "PRICE", Decimal::fromString(u"-2.345"), Decimal::fromString(u"-2.35"), ""},
        PutCase{"WidestNumber", "PRICE", Decimal::fromString(u"9999.99"), Decimal::fromString(u"9999.99"), ""},
        PutCase{"WidestNegative", "PRICE", Decimal::fromString(u"-999.99"), Decimal::fromString(u"-999.99"), ""},
        PutCase{"WholeNumber", "QTY", 99999, 99999, ""},
        PutCase{"Date", "WHEN", QDate(2024, 3, 31), QDate(2024, 3, 31), "20240331"},
        PutCase{"EmptyDate", "WHEN", QDate(), QDate(), "        "}, PutCase{"Logical", "DONE", true, true, "1"},
        PutCase{"Memo", "DESCRIP", "a long\nmemo", "a long\nmemo", ""},
        PutCase{"Picture", "PIC", QByteArray("\x89PNG\0\1", 6), QByteArray("\x89PNG\0\1", 6), ""}),
    [](const auto& info) { return std::string(info.param.name); });

struct OverflowCase {
    const char* name;
    const char* field;
    const char* value;
};

class Overflow : public Fields, public ::testing::WithParamInterface<OverflowCase> {};

// Refusal must leave no trace, whether one field is put or several are gathered. The row starts
// with values other than blank, so a field quietly reset to zero would show up too.
TEST_P(Overflow, IsRefusedWithTheRowUnchanged)
{
    table->append();
    table->put("PRICE", Decimal::fromString(u"12.34"));
    table->put("QTY", 7);
    const Values before = table->scatter();

    EXPECT_EQ(failureNumber(
                  [&] { table->put(GetParam().field, Decimal::fromString(QString::fromLatin1(GetParam().value))); }),
              tarvik::errors::NumericOverflow);
    // CODE would fit by itself, but a gather is all or nothing: the number that does not fit keeps
    // NEW out as well.
    EXPECT_EQ(failureNumber([&] {
                  table->gather({{"CODE", "NEW"},
                                 {GetParam().field, Decimal::fromString(QString::fromLatin1(GetParam().value))}});
              }),
              tarvik::errors::NumericOverflow);
    EXPECT_EQ(table->scatter(), before);
}

// Width is judged after rounding: 9999.995 becomes 10000.00, eight characters for a field of
// seven. -10000 needs six places where QTY has five.
INSTANTIATE_TEST_SUITE_P(Widths, Overflow,
                         ::testing::Values(OverflowCase{"OneDigitTooMany", "PRICE", "10000"},
                                           OverflowCase{"SignTakesAPlace", "PRICE", "-1000"},
                                           OverflowCase{"RoundingMakesItTooWide", "PRICE", "9999.995"},
                                           OverflowCase{"WholeNumberTooWide", "QTY", "100000"},
                                           OverflowCase{"NegativeWholeNumberTooWide", "QTY", "-10000"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Fields, WrongTypesAndUnknownFieldsAreFailures)
{
    table->append();
    // Text that looks like a number or a date is not converted; the value must already have the
    // field's type.
    EXPECT_EQ(failureNumber([&] { table->put("PRICE", "12"); }), tarvik::errors::DataTypeMismatch);
    EXPECT_EQ(failureNumber([&] { table->put("WHEN", "20240101"); }), tarvik::errors::DataTypeMismatch);
    EXPECT_EQ(failureNumber([&] { table->put("NOSUCH", 1); }), tarvik::errors::FieldNotFound);
    EXPECT_EQ(failureNumber([&] { table->value("NOSUCH"); }), tarvik::errors::FieldNotFound);
    EXPECT_EQ(table->text("code"), "    ");  // names are not case-sensitive
}

TEST_F(Fields, RowsCopyBetweenTablesByFieldName)
{
    // OTHER shares just CODE with ITEMS, and its CODE is two characters narrower.
    createTable(folder(), {"OTHER", {character("NAME", 6), character("CODE", 2), logical("EXTRA")}, {}});
    Table other = Table::open(folder(), "OTHER");

    table->append();
    table->put("CODE", "ABCD");
    table->put("PRICE", Decimal::fromString(u"3.50"));
    table->put("DONE", true);

    // Fields the target lacks are passed over; a narrower field takes the value cut.
    other.append(table->scatter());
    EXPECT_EQ(other.text("CODE"), "AB");
    EXPECT_EQ(other.text("NAME"), "      ");

    other.put("EXTRA", true);
    // Unlike put(), which fails on an unknown name, gather() passes over PRICE because OTHER has
    // no such field.
    other.gather({{"NAME", "Smith"}, {"PRICE", Decimal(9)}});
    EXPECT_EQ(other.text("NAME"), "Smith ");
    EXPECT_EQ(other.text("CODE"), "AB");
    EXPECT_TRUE(other.logical("EXTRA"));  // not in the map: kept

    // An append starts from a blank row, where a gather keeps what is there. PRICE and DONE are
    // missing from the values given, so they come out as 0.00 and false, not as the 3.50 and true
    // of the row before.
    table->append(other.scatter());
    EXPECT_EQ(table->text("CODE"), "AB  ");
    EXPECT_EQ(table->number("PRICE").toString(), "0.00");
    EXPECT_FALSE(table->logical("DONE"));
}

}  // namespace
