// The default order narratives: the rule that moves a narrative's block in an order's comments,
// and DEFAULTORDERNARRATIVES, which tidies and stores the four of them, rows made where missing,
// the print copy count beside one of them kept.

#include "fixture.h"

#include "common/opentables.h"
#include "common/params.h"
#include "purchasing/narratives.h"

#include <QPlainTextEdit>

using namespace purchasingtest;
using purchasing::DEFAULTORDERNARRATIVES;
using purchasing::withNarrative;

namespace {

// Starts from a parameters table without narratives, so each test decides which rows exist before
// the form is opened.
class NarrativesTest : public OrdersTest {
protected:
    // The stored narratives in the order "QA", "CO", "MA", "PQ"; "(none)" where there is no row.
    QStringList stored() const
    {
        QStringList texts;
        // The table is opened afresh at each call and sought by designator 1 and the code. A
        // missing row gives (none) while an empty narrative gives an empty text, and the tests
        // need that difference.
        store::Table rows = open("TVKPM");
        rows.setOrder("TVKPM");
        for (const char* code : {"QA", "CO", "MA", "PQ"})
            texts << (rows.seek(QString("1") + code) ? rows.text("PARAMTEXT1") : QString("(none)"));
        return texts;
    }
};

TEST_F(NarrativesTest, ATicksBlockGoesToTheTopOnceAndAnEmptyNarrativeMovesNothing)
{
    // Every copy of the block is taken out first, and a tick then puts one at the top. So Earlier,
    // QA ticked becomes QA, Earlier, with no second QA. The match includes the closing line break,
    // which is why QA changed stays. An empty narrative would match any blank line, so it leaves
    // the comments alone.
    const struct {
        const char* name;
        const char* comments;
        const char* narrative;
        bool ticked;
        const char* after;
    } cases[] = {
        {"ticked", "Earlier\r\n", "QA\r\nISO", true, "QA\r\nISO\r\nEarlier\r\n"},
        {"ticked again moves it up", "Earlier\r\nQA\r\n", "QA", true, "QA\r\nEarlier\r\n"},
        {"every copy taken out", "QA\r\nx\r\nQA\r\n", "QA", false, "x\r\n"},
        {"unticked", "QA\r\nEarlier", "QA", false, "Earlier"},
        {"changed by hand stays", "QA changed\r\nEarlier", "QA", false, "QA changed\r\nEarlier"},
        {"empty narrative ticked", "A\r\n\r\nB", "", true, "A\r\n\r\nB"},
        {"empty narrative unticked", "A\r\n\r\nB", "", false, "A\r\n\r\nB"},
        {"into empty comments", "", "QA", true, "QA\r\n"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(withNarrative(c.comments, c.narrative, c.ticked), c.after) << c.name;
}

TEST_F(NarrativesTest, SavingTheUntouchedFormMakesTheFourRows)
{
    {
        DEFAULTORDERNARRATIVES form;
        EXPECT_EQ(form.windowTitle(), "Default Purchase Order Narratives");
        support::grabPng(&form, Pictures, "DEFAULTORDERNARRATIVES");
        support::clickButton(&form, "Quit");
    }
    EXPECT_EQ(stored(), (QStringList{"(none)", "(none)", "(none)", "(none)"})) << "Quit writes nothing";
    DEFAULTORDERNARRATIVES form;
    EXPECT_TRUE(support::clickButton(&form, "Save"));
    // Four empty texts in place of (none) show that Save makes the rows even when nothing was
    // typed.
    EXPECT_EQ(stored(), (QStringList{"", "", "", ""}));
    EXPECT_EQ(form.result(), QDialog::Accepted);
}

TEST_F(NarrativesTest, EachNarrativeIsStoredTidiedAndTheCopyCountStays)
{
    // CO alone has a row, so one Save both updates a row and makes the three missing ones. DESCRIP
    // holds the copy count that must survive.
    append("TVKPM", {{"DESIGNATOR", "1"}, {"CODE", "CO"}, {"DESCRIP", "3"}, {"PARAMTEXT1", "Old"}});
    // 150 + 1 + 200 gives 351 characters, over the limit of 280, with the space as the one place
    // to break between words.
    const QString longLine = QString(150, u'a') + " " + QString(200, u'b');
    {
        DEFAULTORDERNARRATIVES form;
        EXPECT_EQ(form.box("CO")->toPlainText(), "Old");
        // The spaces before each line go as well as the blank lines at the end.
        form.box("QA")->setPlainText("   First line\n  second\n\n\n   ");
        form.box("CO")->setPlainText("\n\nAfter two blank lines");
        form.box("MA")->setPlainText(longLine);
        // The marks %/L% and %/Q% are stored as a single and a double quote.
        form.box("PQ")->setPlainText("It%/L%s %/Q%done%/Q%");
        EXPECT_TRUE(support::clickButton(&form, "Save"));
    }
    const QStringList texts = stored();
    EXPECT_EQ(texts.at(0), "First line\r\nsecond") << "no closing break, no blank lines at its end";
    EXPECT_EQ(texts.at(1), "\r\n\r\nAfter two blank lines") << "blank lines at its start stay";
    const QStringList lines = texts.at(2).split("\r\n");
    ASSERT_EQ(lines.size(), 2) << "a line over 280 characters is broken";
    EXPECT_LE(lines.at(0).size(), 280);
    // The two pieces join to the original text, space included, so breaking the line adds a line
    // break and loses nothing.
    EXPECT_EQ(lines.at(0) + lines.at(1), QString(150, u'a') + " " + QString(200, u'b'));
    EXPECT_EQ(texts.at(3), "It's \"done\"");
    // GETDESCBYREF takes no table, so TVKPM is held open for it until the test ends.
    TablesOpenedHere parameters({"TVKPM"}, m.DATALOCATION);
    EXPECT_EQ(GETDESCBYREF("1", "CO").trimmed(), "3") << "the print copy count";

    // Opened again, the form shows what is stored.
    DEFAULTORDERNARRATIVES again;
    EXPECT_EQ(again.box("QA")->toPlainText(), "First line\nsecond");
}

}  // namespace
