// COPYQUOTE: the source read on leaving Copy From, the new header without approval, dead mark or
// hidden totals, the items copied with the new currency and rate, and the register's place.

#include "fixture.h"

#include "common/datebox.h"
#include "quotations/quoteforms.h"
#include "quotations/selquotation.h"
#include "support/modal_driver.h"
#include "support/widgets.h"

#include <QComboBox>
#include <QPlainTextEdit>

using namespace quotationstest;
using quotations::COPYQUOTE;
using quotations::QUOTATIONS;

namespace {

// Quotation 3 is the source, filled with values that a new quotation would not have by itself, so
// that what is copied can be told from what is reset. Quotation 9 is the highest number, which
// makes 10 the number of the first copy. Forms opened by the register are modal, so their steps
// are handed to a ModalDriver before the click.
class CopyTest : public QuotationsTest {
protected:
    void SetUp() override
    {
        QuotationsTest::SetUp();
        // The customer's currency is USD, the same as the source's, so that the copy test can show
        // neither is taken once the company box is left.
        open("TVKCUST").append({{"CODE", "ABC"}, {"CURRENCY", "USD"}});
        // The EUR rate is dated before the source's DATERAISED of 2023-06-01, so there is a rate
        // to find for the copied date as well as for today.
        addRate("EUR", {2023, 1, 1}, "1.100");
        addQuote(3, "ABC",
                 {{"CONTACT", "JIM"},
                  {"CUSTREF", "OLD REF"},
                  {"CURRENCY", "USD"},
                  {"RATE", store::Decimal(2)},
                  {"DATERAISED", QDate(2023, 6, 1)},
                  {"VALIDDAYS", 60},
                  {"STATUS", "LOST"},
                  {"WELL", "W1"},
                  {"CFIELD", "North"},
                  {"APPROVED", "BOSS"},
                  {"DEAD", true},
                  {"HIDETOTALS", true},
                  {"RAISEDBY", "OTHER"}});
        // The figures agree with each other: 2 at 10.50 is 21. The copy test relies on 21 to see
        // whether amounts are converted.
        const store::Values amounts{{"QTY", store::Decimal(2)},
                                    {"UNITCOST", store::Decimal::fromString(u"10.50")},
                                    {"TOTALCOST", store::Decimal(21)},
                                    {"CURRENCY", "USD"},
                                    {"RATE", store::Decimal(2)}};
        // The sale items skip 002 on purpose of the check below: a copy that numbered its items
        // afresh would give 001 and 002. Rental items are numbered apart, so BRE has a 001 too.
        addItem(3, "ASA", "001", "first sale", amounts);
        addItem(3, "ASA", "003", "second sale", amounts);
        addItem(3, "BRE", "001", "rental", amounts);
        addQuote(9, "XYZ");
    }
};

TEST_F(CopyTest, ACopyTakesTheSourcesItemsInTheNewCurrencyAndClearsTheMarks)
{
    QUOTATIONS list;
    // The register stands on 9 so that the form can be seen to offer the current quotation as its
    // source before another one is typed.
    ASSERT_TRUE(list.goTo(quoteNo(9)));
    support::ModalDriver driver;
    // AddQuote first asks a question, and Yes leads to the copy form. The answer is queued before
    // the click.
    world.messages.answer(platform::Answer::Yes);
    driver.expect<QDialog>("COPYQUOTE", [](QDialog* dialog) {
        auto* form = static_cast<COPYQUOTE*>(dialog);
        EXPECT_EQ(form->windowTitle(), "Copy Quotation");
        EXPECT_EQ(support::child<QLineEdit>(form, "Code")->text(), quoteNo(9));
        // 90 is what the form shows before a source is read; leaving Copy From replaces it with
        // the source's 60, as ValidTo below shows.
        EXPECT_EQ(support::child<QLineEdit>(form, "ValidDays")->text(), "90");
        EXPECT_FALSE(form->findChild<QWidget*>("HideTotals"));
        EXPECT_TRUE(support::child<QWidget>(form, "Command1"));
        support::typeInto(form, "Code", "3");
        // Typing does not run the leave step, so it is called by hand. It also fills the number
        // out, turning 3 into the full quoteNo(3).
        form->copyFromLeft();
        EXPECT_EQ(support::child<QLineEdit>(form, "Code")->text(), quoteNo(3));
        EXPECT_EQ(support::child<QLineEdit>(form, "Customer")->text(), "ABC");
        EXPECT_EQ(support::child<QLineEdit>(form, "CustRef")->text(), "OLD REF");
        EXPECT_EQ(support::child<QLineEdit>(form, "RAISEDBY")->text(), "TESTER");  // not the source's
        EXPECT_EQ(support::child<DateBox>(form, "DateRaised")->date(), QDate(2023, 6, 1));
        // The 60 days count from the test's today, 2024-03-31. Counted from the copied DateRaised
        // they would end on 2023-07-31.
        EXPECT_EQ(support::child<DateBox>(form, "ValidTo")->date(), QDate(2024, 5, 30));  // today + 60
        EXPECT_EQ(form->header().currency(), "USD");
        form->header().companyLeft();
        EXPECT_EQ(form->header().currency(), "GBP");  // the first currency, whatever the customer's
        // EUR is neither the source's currency nor the one just set, so finding it on the saved
        // header and items proves that the form's choice went through.
        form->header().setCurrency("EUR");
        support::grabPng(form, Pictures, "COPYQUOTE");
        EXPECT_TRUE(support::clickButton(form, "Save"));
        // After Save, number() gives the new quotation, while the Code box served to name the
        // source.
        EXPECT_EQ(form->number(), quoteNo(10));
    });
    EXPECT_TRUE(support::clickButton(&list, "AddQuote"));
    EXPECT_EQ(list.currentNumber(), quoteNo(10));

    store::Table quotes = open("TVKQUOT");
    quotes.setOrder("TVKQUOT1");
    ASSERT_TRUE(quotes.seek(quoteNo(10)));
    // The status is copied as it stands, even LOST; it is not among the marks that a copy clears.
    EXPECT_EQ(quotes.text("STATUS"), "LOST");
    EXPECT_EQ(quotes.text("CFIELD").trimmed(), "North");
    EXPECT_EQ(quotes.text("CURRENCY"), "EUR");
    // The rate comes from the EUR entry and not from the source's 2.
    EXPECT_EQ(quotes.number("RATE"), store::Decimal::fromString(u"1.100"));
    EXPECT_EQ(quotes.text("APPROVED").trimmed(), "");
    EXPECT_FALSE(quotes.logical("DEAD"));
    EXPECT_FALSE(quotes.logical("HIDETOTALS"));
    EXPECT_EQ(items(10), (QStringList{"ASA 001 first sale", "ASA 003 second sale", "BRE 001 rental"}));
    store::Table lines = open("TVKQSDT");
    lines.forEach([&](const store::Row& row) {
        if (row.text("QUOTENO") == quoteNo(10)) {
            EXPECT_EQ(row.text("CURRENCY"), "EUR");
            EXPECT_EQ(row.number("RATE"), store::Decimal::fromString(u"1.100"));
            // The items take the new currency and rate, but their amounts are not converted: 21 in
            // USD becomes 21 in EUR.
            EXPECT_EQ(row.number("TOTALCOST"), store::Decimal(21));
        }
        return true;
    });
    EXPECT_EQ(items(3).size(), 3);  // the source keeps its own
    // The register has moved to the copy, and its two grids show the copy's two sale items and one
    // rental.
    EXPECT_EQ(list.saleLines()->grid()->gridModel()->rowCount(), 2);
    EXPECT_EQ(list.rentalLines()->grid()->gridModel()->rowCount(), 1);
}

TEST_F(CopyTest, ASourceThatIsNoneEmptiesTheBoxesAndChecksComeFirst)
{
    QUOTATIONS list;
    COPYQUOTE form(&list);
    // There is no quotation 77, so leaving the box has to clear the others and not keep values
    // from a quotation read before.
    support::typeInto(&form, "Code", "77");
    form.copyFromLeft();
    EXPECT_EQ(support::child<QLineEdit>(&form, "Customer")->text(), "");
    EXPECT_TRUE(support::child<DateBox>(&form, "DateRaised")->date().isNull());
    EXPECT_EQ(support::child<QLineEdit>(&form, "ValidDays")->text(), "0");
    EXPECT_EQ(support::child<QComboBox>(&form, "Status")->currentIndex(), -1);
    // The emptied Customer is the first thing Save checks, and its message needs one Ok.
    world.messages.answer(platform::Answer::Ok);
    EXPECT_TRUE(support::clickButton(&form, "Save"));
    EXPECT_EQ(world.messages.shown().back().text, "You Must Complete the 'Customer' for the new Quotation");
    EXPECT_EQ(support::child<QLineEdit>(&form, "Code")->text(), quoteNo(77));  // the source back
    // The count is still the two quotations from SetUp, so the refused Save added nothing.
    EXPECT_EQ(codes().size(), 2);
}

TEST_F(CopyTest, QuittingLeavesTheRegisterWhereItStood)
{
    QUOTATIONS list;
    // The register starts on 3 and the form then reads 9, so a register that simply stayed where
    // the shared table was left would show 9 at the end.
    ASSERT_TRUE(list.goTo(quoteNo(3)));
    support::ModalDriver driver;
    world.messages.answer(platform::Answer::Yes);
    driver.expect<QDialog>("COPYQUOTE", [](QDialog* dialog) {
        auto* form = static_cast<COPYQUOTE*>(dialog);
        support::typeInto(form, "Code", "9");
        form->copyFromLeft();  // moves the shared quotation table
        dialog->reject();
    });
    EXPECT_TRUE(support::clickButton(&list, "AddQuote"));
    EXPECT_EQ(list.currentNumber(), quoteNo(3));
    EXPECT_EQ(codes().size(), 2);
}

TEST_F(CopyTest, ThePickerOpensOnTheNumberOrTheLastAndQuitGivesNothing)
{
    QUOTATIONS list;
    // The numbers on file are 3 and 9. A start that is on file is where the picker opens; dashes,
    // the missing 5 and an empty start all open it on 9. chosen() stays empty when the picker is
    // quit, whatever row it stood on.
    const struct {
        QString start;
        QString current;
        bool select;
        QString chosen;
    } cases[] = {
        {quoteNo(3), quoteNo(3), true, quoteNo(3)},
        {"--------", quoteNo(9), true, quoteNo(9)},
        {quoteNo(5), quoteNo(9), false, ""},
        {"", quoteNo(9), false, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.start.toStdString());
        quotations::SELQUOTATION picker(c.start, &list);
        EXPECT_EQ(picker.table().text("CODE"), c.current);
        if (c.select)
            EXPECT_TRUE(support::clickButton(&picker, "Select"));
        else
            picker.reject();
        EXPECT_EQ(picker.chosen(), c.chosen);
    }
    quotations::SELQUOTATION picker("", &list);
    support::grabPng(&picker, Pictures, "SELQUOTATION");
    // The signal is sent by hand in place of a mouse. Row 0 is quotation 3, so a double click
    // chooses the row it hits and not the 9 on which the picker opened.
    emit picker.grid()->doubleClicked(picker.grid()->gridModel()->index(0, 1));
    EXPECT_EQ(picker.chosen(), quoteNo(3));
}

TEST_F(CopyTest, TheSearchButtonPutsThePickedNumberInCopyFrom)
{
    QUOTATIONS list;
    COPYQUOTE form(&list);
    support::ModalDriver driver;
    // The picker runs modally inside the click on Quotes, so its steps must be in place
    // beforehand.
    driver.expect<QDialog>("SELQUOTATION", [](QDialog* picker) {
        auto* list = static_cast<quotations::SELQUOTATION*>(picker);
        // The row is set explicitly, so the result does not depend on where the picker opens.
        list->grid()->setCurrentIndex(list->grid()->gridModel()->index(0, 0));
        EXPECT_TRUE(support::clickButton(picker, "Select"));
    });
    EXPECT_TRUE(support::clickButton(&form, "Quotes"));
    EXPECT_EQ(support::child<QLineEdit>(&form, "Code")->text(), quoteNo(3));
}

}  // namespace
