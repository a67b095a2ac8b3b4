// The back-up reminder WARNBACK.

#include "fixture.h"

#include "support/keyboard.h"
#include "support/widgets.h"
#include "utilities/warnback.h"

#include <QCheckBox>
#include <QPlainTextEdit>
#include <QPushButton>

using utilities::WARNBACK;
using utilitiestest::UtilitiesTest;

namespace {

// Starts with the full stop because the sentence before it may or may not end in a date. The text
// is compared exactly, so the final newline counts too.
const QString Tail = ".\n\nYou should back it up as soon as possible.\n\n"
                     "The back-up and restore features can be selected from the utilities menu.\n";

class WarnBackTest : public UtilitiesTest {
protected:
    // The base set-up has to run first, since m is used right after it. Opening TVKPM here is what
    // lets parameters() fetch the table by name in the tests.
    void SetUp() override
    {
        UtilitiesTest::SetUp();
        store::tables().open(m.DATALOCATION, "TVKPM");
    }
    static store::Table& parameters() { return store::tables().get("TVKPM"); }
    // Leaves TVKPM without a "0"/"BK" row, in record order.
    static void removeBackUpRow()
    {
        parameters().setOrder("TVKPM");
        // The key is DESIGNATOR "0" followed directly by CODE "BK". Seeking again after each
        // removal also clears duplicates and the row an earlier case added.
        while (parameters().seek("0BK"))
            parameters().remove();
        parameters().setOrder("");
    }
    // FLAG starts as true, so a later false shows that the form changed it.
    void addBackUpRow(const QString& lastBackUp)
    {
        parameters().append({{"DESIGNATOR", "0"}, {"CODE", "BK"}, {"FLAG", true}, {"DESCRIP", lastBackUp}});
    }
    // FLAG of the "0"/"BK" row; empty when there is no such row.
    std::optional<bool> backUpFlag()
    {
        // Opens a table object of its own, so setting the order and seeking here do not disturb
        // the order of parameters(), which a test checks afterwards.
        store::Table table = store::Table::open(dataFolder(), "TVKPM");
        table.setOrder("TVKPM");
        if (!table.seek("0BK"))
            return std::nullopt;
        return table.logical("FLAG");
    }
};

TEST_F(WarnBackTest, SaysSinceWhenOnlyWithAStoredDate)
{
    const struct {
        const char* name;
        bool row;
        QString descrip;
        QString expected;
    } cases[] = {
        {"dated", true, "01/03/2024", "This project has not been backed up since 01/03/2024" + Tail},
        {"empty date", true, "", "This project has not been backed up" + Tail},
        {"blank date", true, "   ", "This project has not been backed up" + Tail},
        {"no row", false, "", "This project has not been backed up" + Tail},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        removeBackUpRow();
        if (c.row)
            addBackUpRow(c.descrip);
        // Built after the row is in place, and destroyed at the end of each pass, so every case
        // gets a new form.
        WARNBACK form;
        EXPECT_EQ(form.windowTitle(), "Back Up Not Done");
        auto* text = support::child<QPlainTextEdit>(&form, "Warning");
        ASSERT_TRUE(text);
        EXPECT_EQ(text->toPlainText(), c.expected);
        EXPECT_TRUE(text->isReadOnly());
        EXPECT_EQ(text->palette().color(QPalette::Text), QColor(255, 0, 0));
    }
}

TEST_F(WarnBackTest, OkClearsTheWarningOnlyWhenTicked)
{
    const struct {
        const char* name;
        bool row;
        bool tick;
        // Empty means OK must not create a missing row: "ticked, no row" still turns BACKUPWARNING
        // off but leaves the table without "0"/"BK".
        std::optional<bool> flag;  // afterwards
        bool backUpWarning;  // afterwards
    } cases[] = {
        {"ticked", true, true, false, false},
        {"not ticked", true, false, true, true},
        {"ticked, no row", false, true, std::nullopt, false},
        {"not ticked, no row", false, false, std::nullopt, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        removeBackUpRow();
        if (c.row)
            addBackUpRow("01/03/2024");
        parameters().top();
        // Set again for each case, because a ticked case before it leaves the value false.
        m.BACKUPWARNING = true;
        WARNBACK form;
        form.show();
        auto* box = support::child<QCheckBox>(&form, "DontShowAgain");
        ASSERT_TRUE(box);
        EXPECT_FALSE(box->isChecked());
        EXPECT_EQ(box->text(), "&Don't show me this again");
        EXPECT_EQ(form.focusWidget(), form.findChild<QPushButton*>("Ok"));
        box->setChecked(c.tick);
        EXPECT_TRUE(support::clickButton(&form, "Ok"));
        EXPECT_EQ(form.result(), QDialog::Accepted);
        EXPECT_FALSE(form.isVisible());
        EXPECT_EQ(backUpFlag(), c.flag);
        EXPECT_EQ(m.BACKUPWARNING, c.backUpWarning);
        // removeBackUpRow() left the order empty, so any order the form sets while working must be
        // undone by now.
        EXPECT_EQ(parameters().order(), "") << "the caller's order is put back";
    }
}

TEST_F(WarnBackTest, EscDoesNotCloseIt)
{
    addBackUpRow("");
    WARNBACK form;
    form.show();
    support::expectKeyboard(&form);
    // A plain QDialog rejects and hides on Escape, so this passes only if the form handles the key
    // differently.
    support::pressKey(&form, Qt::Key_Escape);
    EXPECT_TRUE(form.isVisible());
    // Comparing the optional with true fails both for a cleared FLAG and for a missing row.
    EXPECT_EQ(backUpFlag(), true);
}

}  // namespace

namespace {

TEST_F(WarnBackTest, Picture)
{
    addBackUpRow("01/03/2024");
    WARNBACK form;
    form.show();
    // Nothing is compared here; the test only produces a picture of the dated warning under the
    // temporary folder.
    support::grabPng(&form, QDir::tempPath() + "/tarvik-utilities", "warnback");
}

}  // namespace
