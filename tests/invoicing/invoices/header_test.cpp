// The invoice header forms: the job fill (its number padded, the type by what is left to invoice,
// the customer's band, a job number that names no job), the form opened for a job, the VAT band's
// refusal and its carrying to the lines and the customer, the part-invoiced marker, and the take
// of the remaining items in the header's own write.

#include "fixture.h"

#include "common/documentheader.h"
#include "invoicing/invoiceforms.h"

#include <QPlainTextEdit>

using namespace invoicestest;

namespace {

// Two jobs that differ where the forms must choose: 42 carries an address, comments, a currency
// and a rate but its customer has no VAT band, while 43 has none of those and a customer whose
// band is E.
class HeaderTest : public InvoicesTest {
protected:
    void SetUp() override
    {
        InvoicesTest::SetUp();
        addJob(42, {{"CONTACT", "JO"},
                    {"ADDRESS", "Rig 4"},
                    {"COMMENTS", "Job notes"},
                    {"CUSTREF", "PO 77"},
                    {"CURRENCY", "NOK"},
                    {"RATE", money("9.5")}});
        append("TVKCUST", {{"CODE", "BANDED"}, {"VAT", "E"}});
        addJob(43, {{"CUSTOMER", "BANDED"}, {"CONTACT", "JO"}});
    }
    // Leaving the box is what pads the number and fills the header. The handler is called directly
    // because typing the text does not move the focus away.
    void leaveJobBox(invoicing::ADDINVOICE& form, const QString& typed) const
    {
        support::typeInto(&form, "Code", typed);
        form.raisedForLeft();
    }
    // Address and Comments are multi-line boxes, which the text() helper, made for QLineEdit, does
    // not find.
    QPlainTextEdit* memo(const QWidget* form, const QString& name) const
    {
        return support::child<QPlainTextEdit>(form, name);
    }
};

TEST_F(HeaderTest, TheJobFillsTheHeaderAndChoosesTheType)
{
    // Job 42 has 1 of 2 left on its second sale line, so it is still a sale. Job 43 has 3 of 3
    // invoiced, nothing left to sell, and so becomes a rental.
    addJobLine(42, "ASA", "001", 5, {{"INVOICED", Decimal(5)}});
    addJobLine(42, "ASA", "002", 2, {{"INVOICED", Decimal(1)}});
    addJobLine(43, "ASA", "001", 3, {{"INVOICED", Decimal(3)}});
    invoicing::INVOICELIST list;
    // An empty job number opens the form as an invoice without a job: rate 1 and type Sales until
    // a job is entered.
    invoicing::ADDINVOICE form({}, &list);
    EXPECT_EQ(text(&form, "Rate"), "1.000");
    EXPECT_EQ(combo(&form, "InvType")->currentText(), "Sales");
    leaveJobBox(form, "42");
    EXPECT_EQ(text(&form, "Code"), documentNumber(42));
    EXPECT_EQ(text(&form, "Customer"), "ABC");
    EXPECT_EQ(text(&form, "Contact"), "JO");
    EXPECT_EQ(memo(&form, "Address")->toPlainText(), "Rig 4");
    EXPECT_EQ(memo(&form, "Comments")->toPlainText(), "Job notes");
    EXPECT_EQ(text(&form, "CustRef"), "PO 77");
    EXPECT_EQ(text(&form, "Currency"), "NOK");
    EXPECT_EQ(text(&form, "Rate"), "9.500");
    EXPECT_EQ(combo(&form, "InvType")->currentText(), "Sales") << "one sale line not yet invoiced in full";
    EXPECT_EQ(vatBandIn(combo(&form, "VatBand")), "") << "the customer has no band";

    // The same form is used again, so the values of job 42 are still in the boxes and the fill has
    // to replace them.
    leaveJobBox(form, "43");
    EXPECT_EQ(combo(&form, "InvType")->currentText(), "Rental") << "every sale line invoiced in full";
    EXPECT_EQ(vatBandIn(combo(&form, "VatBand")), "E") << "the job's customer's band";

    // Job 99 does not exist. The customer and currency of job 43 must not stay behind under a
    // number they do not belong to.
    leaveJobBox(form, "99");
    EXPECT_EQ(text(&form, "Customer"), "") << "a number that names no job empties what a job gives";
    EXPECT_EQ(text(&form, "Currency"), "");
    EXPECT_EQ(text(&form, "Rate"), "1.000") << "as an invoice without a job";
}

TEST_F(HeaderTest, AFormOpenedForAJobKeepsTheJobAndStartsWithoutItsComments)
{
    invoicing::INVOICELIST list;
    invoicing::ADDINVOICE form(documentNumber(42), &list);
    EXPECT_EQ(text(&form, "Code"), documentNumber(42));
    EXPECT_FALSE(form.raisedForBox()->isEnabled());
    EXPECT_TRUE(form.raisedForBox()->font().bold());
    EXPECT_FALSE(support::child<QWidget>(&form, "Jobs")->isVisible());
    EXPECT_EQ(text(&form, "Customer"), "ABC");
    EXPECT_EQ(text(&form, "Currency"), "NOK");
    // Typing the number of this same job into an empty form does bring in "Job notes"; opening the
    // form for the job does not.
    EXPECT_EQ(memo(&form, "Comments")->toPlainText(), "");
    EXPECT_EQ(text(&form, "RAISEDBY"), "TESTER");
}

TEST_F(HeaderTest, TheBandMustBeOneOfTheBandsAndACustomerWithoutOneTakesIt)
{
    invoicing::INVOICELIST list;
    invoicing::ADDINVOICE form(documentNumber(42), &list);
    QComboBox* band = combo(&form, "VatBand");
    // The combo is editable, so text that is none of its entries can reach the save.
    band->setEditText("Q");
    // The answer is queued before the click, since the message is raised and answered while the
    // click is still running.
    world.messages.answer(platform::Answer::Ok);
    // True means that the button was found and pressed, not that the save went through: this one
    // is refused.
    EXPECT_TRUE(support::clickButton(&form, "Save"));
    EXPECT_EQ(lastMessage(), "Problem: The VAT Band 'Q' is not one of the VAT Rates - nothing was saved");
    EXPECT_EQ(form.focusWidget(), band);
    EXPECT_TRUE(codes("TVKINV").isEmpty());

    showVatBand(band, "S");
    // No declines the remaining items but not the invoice, which is saved all the same.
    world.messages.answer(platform::Answer::No);
    EXPECT_TRUE(support::clickButton(&form, "Save"));
    EXPECT_EQ(lastMessage(),
              "Take Remaining Items: Do you want take all the remaining items from Job No. " + documentNumber(42));
    // The refused save used up no number, so the first invoice stored is number 1.
    EXPECT_EQ(form.number(), documentNumber(1));
    EXPECT_EQ(stored("TVKINV", "TVKINV1", documentNumber(1), "VATRATE").number(), money("17.5"));
    EXPECT_EQ(stored("TVKINV", "TVKINV1", documentNumber(1), "INVTYPE").text(), "BRE") << "no sale line to invoice";
    EXPECT_EQ(stored("TVKINV", "TVKINV1", documentNumber(1), "RATE").number(), money("9.5"));
    // Keys and codes are stored at full width: the customer is sought with eight characters and
    // the band comes back as "S " with two.
    EXPECT_EQ(stored("TVKCUST", "TVKCUST1", "ABC     ", "VAT").text(), "S ") << "it had none";

    invoicing::ADDINVOICE another(documentNumber(43), &list);
    // The form offers the customer's own band E. Choosing S instead makes a wrong write to the
    // customer visible, as the two bands differ.
    showVatBand(combo(&another, "VatBand"), "S");
    world.messages.answer(platform::Answer::No);
    EXPECT_TRUE(support::clickButton(&another, "Save"));
    EXPECT_EQ(stored("TVKCUST", "TVKCUST1", "BANDED  ", "VAT").text(), "E ") << "a customer's own band stays";
}

TEST_F(HeaderTest, WithoutAJobTheQuestionNamesNoneAndYesAddsNothing)
{
    invoicing::INVOICELIST list;
    invoicing::ADDINVOICE form({}, &list);
    support::typeInto(&form, "Customer", "ABC");
    support::typeInto(&form, "Contact", "JO");
    showVatBand(combo(&form, "VatBand"), "Z");
    // Yes is the answer that would add lines. With no job behind the invoice there is nothing to
    // take, and the question ends after "Job No. ".
    world.messages.answer(platform::Answer::Yes);
    EXPECT_TRUE(support::clickButton(&form, "Save"));
    EXPECT_EQ(lastMessage(), "Take Remaining Items: Do you want take all the remaining items from Job No. ");
    EXPECT_EQ(stored("TVKINV", "TVKINV1", documentNumber(1), "JOBNO").text().trimmed(), "");
    EXPECT_EQ(stored("TVKINV", "TVKINV1", documentNumber(1), "CURRENCY").text().trimmed(), "");
    EXPECT_EQ(stored("TVKINV", "TVKINV1", documentNumber(1), "RATE").number(), Decimal(1));
    EXPECT_TRUE(invoiceLines(1).isEmpty());
}

// The marker is put in front without looking for one already there, so two presses leave two
// markers, each on a line of its own above the old comments.
TEST_F(HeaderTest, PartPutsTheMarkerInFrontEachTimeItIsPressed)
{
    addInvoice(1, {{"COMMENTS", "Hire to date"}});
    invoicing::INVOICELIST list;
    // The edit form takes its invoice from the list's current row, here the one invoice there is.
    invoicing::EDITINVOICE form(&list);
    EXPECT_TRUE(support::clickButton(&form, "Part"));
    EXPECT_TRUE(support::clickButton(&form, "Part"));
    EXPECT_TRUE(support::clickButton(&form, "Save"));
    EXPECT_EQ(stored("TVKINV", "TVKINV1", documentNumber(1), "COMMENTS").text(),
              "[Part Invoiced]\r\n[Part Invoiced]\r\nHire to date");
}

TEST_F(HeaderTest, ANewBandGoesToTheLinesOfTheOldBandAndToTheCustomerInTheEditsWrite)
{
    // Band R is in none of the rows stored below, so an R read back afterwards can only have come
    // from this save. It is added before the form that must offer it is opened.
    append("TVKPM", {{"DESIGNATOR", "V"}, {"CODE", "R"}, {"PARAMCURR1", Decimal(5)}});
    // The customer's band E differs from the invoice's S, which shows that an edit overwrites the
    // customer's band where a new invoice leaves it alone.
    addInvoice(1, {{"VATBAND", "S"}, {"VATRATE", money("17.5")}, {"CUSTOMER", "BANDED"}});
    addInvoiceLine(1, "ASA", "001", {{"VATBAND", "S"}, {"VATRATE", money("17.5")}, {"TOTALCOST", Decimal(100)}});
    addInvoiceLine(1, "ASA", "002", {{"VATBAND", "E"}, {"VATRATE", Decimal(0)}, {"TOTALCOST", Decimal(10)}});
    invoicing::INVOICELIST list;
    // The helpers stored no totals, yet they are there once the list is open: 100 x 17.5% = 17.50
    // on a net of 110.
    EXPECT_EQ(totals(1), "110.00 17.50 127.50");
    invoicing::EDITINVOICE form(&list);
    // On the edit form the type is a line edit, not the combo of the add form.
    EXPECT_EQ(text(&form, "InvType"), "Sales");
    showVatBand(combo(&form, "VatBand"), "R");
    EXPECT_TRUE(support::clickButton(&form, "Save"));
    EXPECT_EQ(stored("TVKINV", "TVKINV1", documentNumber(1), "VATRATE").number(), Decimal(5));
    // Invoice number and type begin the key of a line; the item number completes it.
    const QString line = documentNumber(1) + "ASA";
    EXPECT_EQ(stored("TVKINDT", "TVKINDT1", line + "001", "VATBAND").text(), "R ");
    EXPECT_EQ(stored("TVKINDT", "TVKINDT1", line + "001", "VATRATE").number(), Decimal(5));
    EXPECT_EQ(stored("TVKINDT", "TVKINDT1", line + "002", "VATBAND").text(), "E ") << "another band stays";
    EXPECT_EQ(stored("TVKCUST", "TVKCUST1", "BANDED  ", "VAT").text(), "R ") << "whatever it held";
    // The line moved to R gives 100 x 5% = 5.00 and the E line still gives nothing, so 110.00 +
    // 5.00 = 115.00.
    EXPECT_EQ(totals(1), "110.00 5.00 115.00") << "stored in the same write";
}

}  // namespace
