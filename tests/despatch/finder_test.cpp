// FINDDESPATCH from the register's Find...: its captions, a customer prefix and inclusive dates
// walked back, the chosen note made current, and the number kept as the despatch finder's own.

#include "fixture.h"

#include "common/datebox.h"
#include "despatch/despatchfinder.h"
#include "support/modal_driver.h"

#include <QPushButton>

using namespace despatchtest;
using despatch::DESPATCHES;

namespace {

class FinderTest : public DespatchTest {};

// Notes 1 and 2 both have a customer starting with AB and a date in the range. Note 3 fails on its
// customer, XAB, and note 4 on its date, 1 March. Searching backwards from the last therefore
// meets note 2 before note 1.
TEST_F(FinderTest, FindMakesTheLastFoundNoteCurrentAndKeepsTheCriteria)
{
    addNote(1, {{"CUSTOMER", "AB"}, {"DATERAISED", QDate(2024, 1, 10)}});
    addNote(2, {{"CUSTOMER", "ABC"}, {"DATERAISED", QDate(2024, 2, 10)}});
    addNote(3, {{"CUSTOMER", "XAB"}, {"DATERAISED", QDate(2024, 2, 11)}});
    addNote(4, {{"CUSTOMER", "ABD"}, {"DATERAISED", QDate(2024, 3, 1)}});
    DESPATCHES list;
    support::ModalDriver driver;
    // The steps for the form are handed over before the click that opens it, so they are in place
    // when it appears.
    driver.expect<QDialog>("FINDDESPATCH", [](QDialog* form) {
        EXPECT_EQ(form->windowTitle(), "Find Despatch");
        EXPECT_EQ(support::child<QPushButton>(form, "SrchBack")->text(), "Search From &Last Backwards");
        EXPECT_EQ(support::child<QPushButton>(form, "SRCHFWD")->text(), "Search From &First Forwards");
        EXPECT_EQ(support::child<QPushButton>(form, "Select")->text(), "Select Despatch");
        support::child<QLineEdit>(form, "Customer")->setText("AB");
        support::child<DateBox>(form, "DateRaised")->setDate(QDate(2024, 1, 1));
        support::child<DateBox>(form, "DateRaisedTo")->setDate(QDate(2024, 2, 28));
        EXPECT_TRUE(support::clickButton(form, "SrchBack"));
        EXPECT_TRUE(support::clickButton(form, "Select"));
    });
    EXPECT_TRUE(support::clickButton(&list, "FindDespatch"));
    EXPECT_EQ(list.currentNumber(), documentNumber(2)) << "the last found";
    // The criterion is read from the globals after the form has gone, and the second search starts
    // from it.
    EXPECT_EQ(m.SRCCLIENT, "AB");

    driver.expect<QDialog>("FINDDESPATCH", [](QDialog* form) {
        EXPECT_EQ(support::child<QLineEdit>(form, "Customer")->text(), "AB") << "offered again";
        // Customer and dates are emptied so that the number alone decides. With AB left in, note 3
        // could not be found, its customer being XAB.
        support::child<QLineEdit>(form, "Customer")->clear();
        support::child<DateBox>(form, "DateRaised")->setDate({});
        support::child<DateBox>(form, "DateRaisedTo")->setDate({});
        support::child<QLineEdit>(form, "Code")->setText("3");
        EXPECT_TRUE(support::clickButton(form, "SRCHFWD"));
        EXPECT_TRUE(support::clickButton(form, "Select"));
    });
    EXPECT_TRUE(support::clickButton(&list, "FindDespatch"));
    EXPECT_EQ(list.currentNumber(), documentNumber(3));
    // The box was given "3", but what is kept is the full document number.
    EXPECT_EQ(m.SRCDESPNO.trimmed(), documentNumber(3));
}

}  // namespace
