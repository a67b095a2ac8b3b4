#include "shell_fixture.h"

#include "common/insertmode.h"
#include "shell/entryfields.h"
#include "shell/settings_file.h"
#include "support/widgets.h"

#include <QApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>
#include <QVBoxLayout>

namespace {

using shelltest::ShellTest;

// The entry-field filter is installed once for the whole test program, as start-up does.
class InsertMode : public ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        // The initialiser of a function-local static runs on the first SetUp only, when qApp
        // already exists.
        static const bool installed = [] {
            installEntryFields(*qApp);
            return true;
        }();
        (void)installed;
        auto* layout = new QVBoxLayout(&form);
        line = new QLineEdit(&form);
        text = new QPlainTextEdit(&form);
        layout->addWidget(line);
        layout->addWidget(text);
        form.show();
        QApplication::setActiveWindow(&form);
        // Focus events need an active window, and the text edit takes its mode on focus, so set-up
        // fails here if activation does not happen.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    }
    void TearDown() override
    {
        setInsertMode(false);
        ShellTest::TearDown();
    }

    QWidget form;
    QLineEdit* line;
    QPlainTextEdit* text;
};

struct TypingCase {
    const char* name;
    bool insert;
    QString start;
    int cursor;
    int selected;  // characters selected from the cursor on
    int maxLength;
    QString typed;
    QString result;
};

void PrintTo(const TypingCase& c, std::ostream* out) { *out << c.name; }

class Typing : public InsertMode, public testing::WithParamInterface<TypingCase> {};

TEST_P(Typing, OverwriteReplacesTheCharacterAfterTheCursor)
{
    const TypingCase& c = GetParam();
    setInsertMode(c.insert);
    line->setMaxLength(c.maxLength);
    line->setText(c.start);
    line->setFocus();
    line->setSelection(c.cursor, c.selected);
    // setCursorPosition clears any selection, so it is called only when nothing is to be selected.
    if (c.selected == 0)
        line->setCursorPosition(c.cursor);

    QTest::keyClicks(line, c.typed);

    EXPECT_EQ(line->text(), c.result);
}

// With "ABCD" and the cursor at 1, x replaces B and y replaces C, giving "AxyD". A selection is
// replaced alone: x takes the place of BC and D survives. In a box limited to four characters
// overwriting still works because the length stays 4, while inserting would need a fifth.
INSTANTIATE_TEST_SUITE_P(
    Cases, Typing,
    testing::Values(TypingCase{"OverwriteInTheMiddle", false, "ABCD", 1, 0, 32767, "xy", "AxyD"},
                    TypingCase{"OverwritePastTheEndAppends", false, "ABCD", 3, 0, 32767, "xyz", "ABCxyz"},
                    TypingCase{"OverwriteAFullBox", false, "ABCD", 0, 0, 4, "wx", "wxCD"},
                    TypingCase{"OverwriteReplacesASelection", false, "ABCD", 1, 2, 32767, "x", "AxD"},
                    TypingCase{"InsertInTheMiddle", true, "ABCD", 1, 0, 32767, "xy", "AxyBCD"},
                    TypingCase{"InsertIntoAFullBoxIsRefused", true, "ABCD", 0, 0, 4, "wx", "ABCD"}),
    [](const testing::TestParamInfo<TypingCase>& info) { return info.param.name; });

TEST_F(InsertMode, TheInsertKeyTogglesTheModeOfEveryField)
{
    setInsertMode(false);
    text->setFocus();
    EXPECT_TRUE(text->overwriteMode()) << "text edits take the mode on focus";

    QTest::keyClick(text, Qt::Key_Insert);
    EXPECT_TRUE(insertMode());
    EXPECT_FALSE(text->overwriteMode());

    // The toggle now comes from the other field, so the text edit must be focused again before its
    // mode is read.
    line->setFocus();
    QTest::keyClick(line, Qt::Key_Insert);
    EXPECT_FALSE(insertMode());
    text->setFocus();
    EXPECT_TRUE(text->overwriteMode());
}

struct SettingsLineCase {
    const char* name;
    QStringList lines;
    bool insert;
};

void PrintTo(const SettingsLineCase& c, std::ostream* out) { *out << c.name; }

class SettingsLine13 : public ShellTest, public testing::WithParamInterface<SettingsLineCase> {
protected:
    void TearDown() override
    {
        setInsertMode(false);
        ShellTest::TearDown();
    }
};

QStringList withLine13(const QString& line)
{
    QStringList lines(13);
    lines[0] = "MULTIPLE";
    // Index 12 is the thirteenth line; those between stay empty.
    lines[12] = line;
    return lines;
}

TEST_P(SettingsLine13, SetsTheModeTextEntryStartsIn)
{
    const SettingsLineCase& c = GetParam();
    // Starting from the opposite mode makes a reader that leaves the flag alone fail.
    setInsertMode(!c.insert);
    write(m.INIFILE, c.lines.join("\r\n").toUtf8());

    ASSERT_TRUE(READ_INIFILE());

    EXPECT_EQ(insertMode(), c.insert);
    EXPECT_EQ(m.INSERTMODE, c.insert);
}

INSTANTIATE_TEST_SUITE_P(Cases, SettingsLine13,
                         testing::Values(SettingsLineCase{"True", withLine13(".T."), true},
                                         SettingsLineCase{"False", withLine13(".F."), false},
                                         SettingsLineCase{"JustT", withLine13("T"), false},
                                         SettingsLineCase{"Empty", withLine13(""), false},
                                         SettingsLineCase{"Missing", {"MULTIPLE", "A:\\"}, false}),
                         [](const testing::TestParamInfo<SettingsLineCase>& info) { return info.param.name; });

}  // namespace
