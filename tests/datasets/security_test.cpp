// The log-in SECURITY.

#include "fixture.h"

#include "datasets/security.h"
#include "support/keyboard.h"
#include "support/modal_driver.h"
#include "support/program_end.h"
#include "support/scripted_world.h"
#include "support/widgets.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>

using datasetstest::DataSetTest;

namespace {

// Folder under the system's temporary path that receives the picture of the form.
const QString Pictures = QDir::tempPath() + "/tarvik-forms";

class LogIn : public DataSetTest {
protected:
    // The base class goes first because data.path() is used straight after it. CLERK's password
    // has exactly ten characters, which lets a longer entry be tested against it.
    void SetUp() override
    {
        DataSetTest::SetUp();
        support::makeDataSet(data.path());
        store::Registry& tables = store::tables();
        store::Table& users = tables.open(data.path(), "TVKUSER");
        users.append({{"NAMEREF", "CLERK"}, {"PASSWORD", "ABCDEFGHIJ"}, {"SIGNATORY", store::Value(true)}});
        users.append({{"NAMEREF", "GONE"}, {"PASSWORD", "GONE"}});
        // Deletes the row just appended, so GONE has a matching password but is no longer a valid
        // user.
        users.remove();
        tables.open(data.path(), "TVKPJ");
        tables.open(data.path(), "TVKPM");
    }

    // Types the ID and password and presses Enter System.
    static void attempt(QWidget* form, const QString& id, const QString& password)
    {
        support::typeInto(form, "UserId", id);
        support::typeInto(form, "Password", password);
        EXPECT_TRUE(support::clickButton(form, "EnterSystem"));
    }
};

// Each case gets a new form and a single attempt. Names are expected padded with blanks to eight
// characters, and passwords cut to ten: "abcdefghijKLM" is accepted as ABCDEFGHIJ.
TEST_F(LogIn, OneAttempt)
{
    const struct {
        const char* name;
        QString id;
        QString password;
        QString user;  // empty: refused
        bool superuser;
        bool signatory;
    } cases[] = {
        {"lower case", "admin", "tarvik", "ADMIN   ", true, false},
        {"more than ten characters", "clerk", "abcdefghijKLM", "CLERK   ", false, true},
        {"wrong password", "ADMIN", "TARVIK2", "", false, false},
        {"deleted user", "GONE", "GONE", "", false, false},
        {"blank ID", "", "", "", false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // These flags outlive the form, so a right granted in one case would otherwise show up in
        // the next.
        m.SUPERUSER = m.SIGNATORY = false;
        datasets::SECURITY form;
        form.show();
        attempt(&form, c.id, c.password);
        EXPECT_EQ(m.USERNAME, c.user);
        // An accepted log-in closes the form; a refused one leaves it open.
        EXPECT_EQ(form.isVisible(), c.user.isEmpty());
        EXPECT_EQ(m.SUPERUSER, c.superuser);
        EXPECT_EQ(m.SIGNATORY, c.signatory);
        if (!c.user.isEmpty()) {
            // The length is ten for both users, whether six letters were typed or thirteen.
            EXPECT_EQ(m.SIGNPWORD.size(), 10);
        }
    }
}

// Capitals apply to both fields, but only the ID is seen to be cut: twelve letters typed, eight
// kept.
TEST_F(LogIn, TypedLettersBecomeCapitalsAndTheIdStopsAtEight)
{
    datasets::SECURITY form;
    support::expectKeyboard(&form);
    form.show();
    support::typeInto(&form, "Password", "secret");
    support::typeInto(&form, "UserId", "longusername");
    EXPECT_EQ(support::child<QLineEdit>(&form, "Password")->text(), "SECRET");
    EXPECT_EQ(support::child<QLineEdit>(&form, "UserId")->text(), "LONGUSER");
}

TEST_F(LogIn, OffersTheLastUserCutToEightWithTheCursorInThePassword)
{
    // A known user needs only the password, so the cursor waits there; a blank name puts it in the
    // ID.
    for (const auto& [user, focus] :
         {std::pair<QString, QString>{"ADMINISTRATOR", "Password"}, {"        ", "UserId"}}) {
        m.USERNAME = user;
        datasets::SECURITY form;
        form.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
        // Qt reports a focus widget only for the active window, so the form must be exposed and
        // activated before the focus is read.
        QApplication::setActiveWindow(&form);
        EXPECT_EQ(support::child<QLineEdit>(&form, "UserId")->text().trimmed(), user.left(8).trimmed());
        EXPECT_EQ(QApplication::focusWidget(), support::child<QLineEdit>(&form, focus));
        // Opening the form empties the stored name, so nobody counts as logged in until an attempt
        // succeeds.
        EXPECT_EQ(m.USERNAME, "");
    }
}

TEST_F(LogIn, TwoRefusalsThenTheRightPasswordLeaveNoTrace)
{
    support::ScriptedWorld world;
    datasets::SECURITY form;
    support::ModalDriver driver;
    // Queued before exec, which does not return until the form has closed.
    driver.expect<QDialog>("SECURITY", [](QDialog* shown) {
        support::grabPng(shown, Pictures, "SECURITY");
        attempt(shown, "ADMIN", "WRONG");
        attempt(shown, "ADMIN", "WRONG");
        EXPECT_TRUE(shown->isVisible());
        // The refused password stays in its field.
        EXPECT_EQ(support::child<QLineEdit>(shown, "Password")->text(), "WRONG");
        attempt(shown, "ADMIN", "TARVIK");
    });
    EXPECT_EQ(form.exec(), QDialog::Accepted);
    EXPECT_EQ(m.USERNAME, "ADMIN   ");
    EXPECT_TRUE(world.messages.shown().empty());
}

// The three refusals use different IDs and still add up, so the count belongs to the form and not
// to a user. ProgramEnds collects the exit codes, which lets the test carry on after the end is
// asked for.
TEST_F(LogIn, ThreeRefusalsEndTheProgram)
{
    support::ScriptedWorld world;
    world.messages.answer(platform::Answer::Ok);
    support::ProgramEnds ends;
    datasets::SECURITY form;
    support::ModalDriver driver;
    driver.expect<QDialog>("SECURITY", [](QDialog* shown) {
        attempt(shown, "ADMIN", "ONE");
        attempt(shown, "CLERK", "TWO");
        attempt(shown, "NOBODY", "THREE");
    });
    form.exec();
    EXPECT_EQ(ends.codes.size(), 1u);
    // Must hold before the first message is read below.
    ASSERT_EQ(world.messages.shown().size(), 1u);
    EXPECT_EQ(world.messages.shown()[0].text, "Bye");
    EXPECT_EQ(world.messages.shown()[0].title, "Got To Go");
    EXPECT_EQ(world.messages.shown()[0].icon, platform::Icon::None);
    EXPECT_EQ(m.USERNAME, "");
}

// Starts with a user from an earlier log-in, to show that leaving with Escape does not bring that
// name back.
TEST_F(LogIn, QuitReturnsWithNobodyLoggedIn)
{
    m.USERNAME = "ADMIN   ";
    datasets::SECURITY form;
    support::ModalDriver driver;
    driver.expect<QDialog>("SECURITY", [](QDialog* shown) { support::pressKey(shown, Qt::Key_Escape); });
    EXPECT_EQ(form.exec(), QDialog::Rejected);
    EXPECT_EQ(m.USERNAME, "");
}

}  // namespace
