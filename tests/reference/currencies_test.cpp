// The currency list, its add and edit forms, and the exchange rates with their end dates.

#include "fixture.h"

#include "common/datebox.h"
#include "common/periods.h"
#include "reference/currencies.h"
#include "support/modal_driver.h"
#include "support/widgets.h"

#include <QLabel>
#include <QLineEdit>

using referencetest::ReferenceTest;

namespace {

// Drives the CURRENCIES window and its modal forms against freshly filled tables, then checks the
// stored rows, the grids and the messages shown. A test typically seeds TVKRATES through addRates
// without end dates, builds the window, picks a currency with select and reads the table back with
// stored, so an end date found there was derived by the code under test. A modal form holds up the
// click that opens it, so its steps go to a ModalDriver and the message answers are queued before
// that click. The expected values rest on today being 31 March 2024.
const QString Pictures = QDir::tempPath() + "/tarvik-reference";

// Seeds three currencies that cover the symbol cases: USD has only CHARCODE2, GBP only CHARCODE1,
// and XX neither. The window lists them by code, not in the order they were appended, so row 0 is
// GBP, row 1 is USD and row 2 is XX. The row numbers in the tests depend on this, and a new
// currency here would shift them.
class CurrenciesTest : public ReferenceTest {
protected:
    void SetUp() override
    {
        ReferenceTest::SetUp();
        makeTMPRATES();
        store::Table currencies = open("TVKCURR");
        currencies.append({{"CODE", "USD"}, {"DESCRIP", "US Dollar"}, {"CHARCODE2", 36}});
        currencies.append({{"CODE", "GBP"}, {"DESCRIP", "Pound"}, {"CHARCODE1", 163}});
        currencies.append({{"CODE", "XX"}, {"DESCRIP", "No symbol"}});
    }
    // Appends the rates as given, without testing for a duplicate start. The rate goes from text
    // to decimal directly, which avoids rounding through a double.
    void addRates(const QString& currency, const std::vector<std::pair<QDate, const char*>>& rates)
    {
        store::Table table = open("TVKRATES");
        for (const auto& [start, rate] : rates)
            table.append(
                {{"CURRENCY", currency}, {"STARTDT", start}, {"RATE", store::Decimal::fromString(QString(rate))}});
    }
    // "start-end=rate" of the currency's stored rates in start order.
    QStringList stored(const QString& currency) const
    {
        QStringList found;
        store::Table table = open("TVKRATES");
        // This order sorts by currency and then start date. Without it, a rate added late, such as
        // 1 February, could not be relied on to appear between 2 January and 1 March.
        table.setOrder("TVKRATES1");
        // The current rate has no end date, and an invalid QDate formats as an empty string, which
        // gives results such as "01/03/2024-=1.400". Three decimals are printed, so a typed 1.35
        // reads back as 1.350.
        table.forEach([&](const store::Row& row) {
            if (row.text("CURRENCY") == currency)
                found << row.date("STARTDT").toString("dd/MM/yyyy") + "-" + row.date("ENDDT").toString("dd/MM/yyyy")
                             + "=" + row.number("RATE").toString(3);
            return true;
        });
        return found;
    }
    static QString text(Grid* grid, int row, int column) { return support::cell(grid, row, column); }
    // Moves the current row as a user would. The history grid and the buttons then work on that
    // currency, so this comes before any step that needs a particular one.
    void select(CURRENCIES& list, int row) { list.grid()->setCurrentIndex(list.grid()->gridModel()->index(row, 0)); }

    // The starts are chosen for their edges: the first period lasts a single day, the second ends
    // on a leap day, and the third began before today and is still open.
    const std::vector<std::pair<QDate, const char*>> threeRates{
        {{2024, 1, 1}, "1.250"}, {{2024, 1, 2}, "1.300"}, {{2024, 3, 1}, "1.400"}};
};

// USD shows 1.400 because its latest start, 1 March, has passed. GBP has only a future rate and XX
// has none, and both fall back to 1.000.
TEST_F(CurrenciesTest, GridShowsSymbolsAndTodaysRate)
{
    addRates("USD", threeRates);
    addRates("GBP", {{{2024, 4, 1}, "2.000"}});  // starts after today
    CURRENCIES list;
    EXPECT_EQ(list.windowTitle(), "Currency Codes");
    Grid* grid = list.grid();
    ASSERT_EQ(grid->gridModel()->rowCount(), 3);
    const struct {
        int row;
        const char* code;
        const char* symbol;
        const char* rate;
    } cases[] = {{0, "GBP", "£", "1.000"}, {1, "USD", "$", "1.400"}, {2, "XX", "", "1.000"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        EXPECT_EQ(text(grid, c.row, 0), c.code);
        EXPECT_EQ(text(grid, c.row, 2), QString::fromUtf8(c.symbol));
        EXPECT_EQ(text(grid, c.row, 3), c.rate);
    }
    select(list, 1);
    support::grabPng(&list, Pictures, "CURRENCIES");
}

// Each end date is the day before the next start: 2 January gives 01/01/2024, and 1 March gives
// 29/02/2024. The last period stays open. GBP is given a rate as well, to show that one currency's
// starts do not close another's period.
TEST_F(CurrenciesTest, HistoryDerivesEndDatesAndGivesTheRateOfEachDay)
{
    addRates("USD", threeRates);
    addRates("GBP", {{{2024, 1, 1}, "9.000"}});
    CURRENCIES list;
    select(list, 1);
    EXPECT_EQ(stored("USD"),
              (QStringList{"01/01/2024-01/01/2024=1.250", "02/01/2024-29/02/2024=1.300", "01/03/2024-=1.400"}));
    EXPECT_EQ(stored("GBP"), QStringList{"01/01/2024-=9.000"});
    ASSERT_EQ(list.history()->gridModel()->rowCount(), 3);
    EXPECT_EQ(list.history()->currentIndex().row(), 2);  // the latest
    EXPECT_EQ(text(list.history(), 1, 1), "29/02/2024");

    // The dates probe both sides of the period boundaries. 31 December 2023 lies before the first
    // start and gives 1, while 29 February still belongs to the 1.300 period and 1 March already
    // to the next.
    const struct {
        QDate date;
        const char* rate;
    } days[] = {{{2023, 12, 31}, "1"}, {{2024, 1, 1}, "1.250"}, {{2024, 2, 29}, "1.300"}, {{2024, 3, 1}, "1.400"}};
    for (const auto& d : days)
        EXPECT_EQ(GETCURRRATE("USD", d.date), store::Decimal::fromString(QString(d.rate)))
            << d.date.toString().toStdString();
}

// With 2 January gone, the first period stretches to the day before 1 March, so 29 February is now
// charged at 1.250 instead of 1.300. The empty message list shows that a rate is deleted without
// asking.
TEST_F(CurrenciesTest, DeletingAMiddleRateRederivesThePeriods)
{
    addRates("USD", threeRates);
    CURRENCIES list;
    select(list, 1);
    list.history()->setCurrentIndex(list.history()->gridModel()->index(1, 0));
    EXPECT_TRUE(support::clickButton(&list, "DeleteRate"));
    EXPECT_EQ(stored("USD"), (QStringList{"01/01/2024-29/02/2024=1.250", "01/03/2024-=1.400"}));
    EXPECT_EQ(list.history()->gridModel()->rowCount(), 2);
    EXPECT_EQ(GETCURRRATE("USD", {2024, 2, 29}), store::Decimal::fromString(u"1.250"));
    EXPECT_TRUE(world.messages.shown().empty());
}

TEST_F(CurrenciesTest, AddRateRefusesADuplicateStartAndAddsANewOne)
{
    addRates("USD", threeRates);
    CURRENCIES list;
    select(list, 1);
    support::ModalDriver driver;
    world.messages.answer(platform::Answer::Ok);
    // The form opens with the latest rate, 1.400, and today as the start. The first Save hits the
    // existing 2 January start and must leave the form open, so that the same form can be
    // corrected and saved again.
    driver.expect<QDialog>("ADDRATE", [&](QDialog* form) {
        EXPECT_EQ(form->windowTitle(), "Add Exchange Rate");
        EXPECT_EQ(support::child<QLineEdit>(form, "Rate")->text(), "1.400");
        EXPECT_EQ(support::child<DateBox>(form, "Start")->date(), QDate(2024, 3, 31));
        support::grabPng(form, Pictures, "ADDRATE");
        support::child<DateBox>(form, "Start")->setDate({2024, 1, 2});
        support::clickButton(form, "Save");
        EXPECT_TRUE(form->isVisible());
        support::child<DateBox>(form, "Start")->setDate({2024, 2, 1});
        support::typeInto(form, "Rate", "1.35");
        support::clickButton(form, "Save");
    });
    support::clickButton(&list, "AddRate");
    ASSERT_EQ(world.messages.shown().size(), 1u);
    EXPECT_EQ(world.messages.shown()[0].title, "Problem");
    EXPECT_EQ(world.messages.shown()[0].text, "Already a rate starting on that day");
    // The new start splits the old period of 2 January to 29 February: 1.300 now ends on 31
    // January, and 1.350 takes over until the day before 1 March.
    EXPECT_EQ(stored("USD"), (QStringList{"01/01/2024-01/01/2024=1.250", "02/01/2024-31/01/2024=1.300",
                                          "01/02/2024-29/02/2024=1.350", "01/03/2024-=1.400"}));
}

TEST_F(CurrenciesTest, EditRateMovesTheRowOrSaysItDisappeared)
{
    addRates("USD", threeRates);
    CURRENCIES list;
    select(list, 1);
    list.history()->setCurrentIndex(list.history()->gridModel()->index(1, 0));
    support::ModalDriver driver;
    // One answer for each expected refusal: first the duplicate start, then the vanished row.
    world.messages.answer(platform::Answer::Ok);
    world.messages.answer(platform::Answer::Ok);
    driver.expect<QDialog>("EDITRATE", [&](QDialog* form) {
        EXPECT_EQ(support::child<DateBox>(form, "Start")->date(), QDate(2024, 1, 2));
        support::child<DateBox>(form, "Start")->setDate({2024, 3, 1});  // onto another rate
        support::clickButton(form, "Save");
        // Another workstation deletes the rate meanwhile.
        store::Table rates = open("TVKRATES");
        // The key is the currency code followed by the start as yyyymmdd, so the matching order
        // has to be set before the seek.
        rates.setOrder("TVKRATES1");
        ASSERT_TRUE(rates.seek("USD20240102"));
        rates.remove();
        // 1 February is free, so the duplicate test cannot be what stops this Save; only the
        // missing row can.
        support::child<DateBox>(form, "Start")->setDate({2024, 2, 1});
        support::clickButton(form, "Save");
        EXPECT_TRUE(form->isVisible());
        form->reject();
    });
    support::clickButton(&list, "EditRate");
    ASSERT_EQ(world.messages.shown().size(), 2u);
    EXPECT_EQ(world.messages.shown()[0].text, "Already a rate starting on that day");
    EXPECT_EQ(world.messages.shown()[1].text, "That rate seems to have disappeared");
    EXPECT_EQ(world.messages.shown()[1].title, "Problem");
    // The form was cancelled, yet the periods fit the rows that remain: the first rate now runs to
    // 29 February, closing the gap left by the deletion.
    EXPECT_EQ(stored("USD"), (QStringList{"01/01/2024-29/02/2024=1.250", "01/03/2024-=1.400"}));
}

TEST_F(CurrenciesTest, ACurrencyInUseIsNotDeleted)
{
    addRates("USD", threeRates);
    const struct {
        const char* name;
        const char* companies;
    } cases[] = {{"a customer", "TVKCUST"}, {"a supplier", "TVKSUPP"}};
    // Each pass puts a single company in one table and removes it at the end. Otherwise the
    // customer of the first pass would still block the deletion in the second, and the supplier
    // check would go untested.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        open(c.companies).append({{"CODE", "ACME"}, {"CURRENCY", "USD"}});
        CURRENCIES list;
        select(list, 1);
        world.messages.answer(platform::Answer::Ok);
        support::clickButton(&list, "DeleteCurrency");
        // Messages pile up over the passes, so the last one is read.
        EXPECT_EQ(world.messages.shown().back().title, "Unable to delete");
        EXPECT_EQ(world.messages.shown().back().text, "Curreny is in use");
        EXPECT_EQ(list.table().text("CODE"), "USD");
        EXPECT_EQ(stored("USD").size(), 3);
        store::Table companies = open(c.companies);
        companies.top();
        companies.remove();
    }
}

// Answering No must leave the three currencies in place. After Yes the current row moves to GBP,
// and only the rates of USD go with it.
TEST_F(CurrenciesTest, DeleteAsksAndTakesTheRatesWithIt)
{
    addRates("USD", threeRates);
    addRates("GBP", {{{2024, 1, 1}, "9.000"}});
    CURRENCIES list;
    select(list, 1);
    world.messages.answer(platform::Answer::No);
    support::clickButton(&list, "DeleteCurrency");
    EXPECT_EQ(list.grid()->gridModel()->rowCount(), 3);
    world.messages.answer(platform::Answer::Yes);
    support::clickButton(&list, "DeleteCurrency");
    EXPECT_EQ(world.messages.shown().back().title, "Are You Sure");
    EXPECT_EQ(world.messages.shown().back().text, "Delete Currency [USD]");
    EXPECT_EQ(list.grid()->gridModel()->rowCount(), 2);
    EXPECT_EQ(list.table().text("CODE"), "GBP");
    EXPECT_TRUE(stored("USD").isEmpty());
    EXPECT_EQ(stored("GBP").size(), 1);
}

TEST_F(CurrenciesTest, AddIsACopyThatMustChangeItsCodeAndEditSaysWhenTheCodeVanished)
{
    CURRENCIES list;
    select(list, 2);  // XX
    support::ModalDriver driver;
    world.messages.answer(platform::Answer::Ok);
    // The form starts as a copy of XX, so saving it unchanged collides with the existing code.
    // Typing eur ends up stored as EUR.
    driver.expect<QDialog>("ADDCURRENCY", [&](QDialog* form) {
        EXPECT_EQ(support::child<QLineEdit>(form, "Code")->text(), "XX");
        support::clickButton(form, "Save");
        EXPECT_TRUE(form->isVisible());
        support::typeInto(form, "Code", "eur");
        support::typeInto(form, "Description", "Euro");
        support::typeInto(form, "CHARCODE1", "128");
        support::typeInto(form, "CHARCODE2", "300");
        // The last digit of 300 is refused, which leaves 30. Setting the field to 0 then drops the
        // second character, so the preview holds just the euro sign that 128 stands for in
        // Windows-1252.
        EXPECT_EQ(support::child<QLineEdit>(form, "CHARCODE2")->text(), "30");
        support::typeInto(form, "CHARCODE2", "0");
        EXPECT_EQ(support::child<QLabel>(form, "SymbolPreview")->text(), QString::fromUtf8("€"));
        support::grabPng(form, Pictures, "ADDCURRENCY");
        support::clickButton(form, "Save");
    });
    support::clickButton(&list, "Add");
    EXPECT_EQ(world.messages.shown().at(0).text, "Sorry - Code Already exists");
    EXPECT_EQ(world.messages.shown().at(0).title, "Error");
    // The new row becomes the current one, which is why the edit below opens on EUR without
    // another select. EUR sorts before GBP and so lands in row 0.
    EXPECT_EQ(list.table().text("CODE"), "EUR");
    EXPECT_EQ(text(list.grid(), 0, 2), QString::fromUtf8("€"));

    world.messages.answer(platform::Answer::Ok);
    driver.expect<QDialog>("EDITCURRENCY", [&](QDialog* form) {
        EXPECT_TRUE(support::child<QLineEdit>(form, "Code")->isReadOnly());
        // Removes the row through a second table handle while the form is open, as another user
        // could. Save has to notice this and keep the form up instead of writing.
        store::Table currencies = open("TVKCURR");
        currencies.setOrder("TVKCURR1");
        ASSERT_TRUE(currencies.seek("EUR"));
        currencies.remove();
        support::clickButton(form, "Save");
        EXPECT_TRUE(form->isVisible());
        form->reject();
    });
    support::clickButton(&list, "EditCurrency");
    EXPECT_EQ(world.messages.shown().at(1).text, "Sorry - Code Has Vanished!");
}

}  // namespace
