// The password change PASSWORD and the signatory check APPROVALSIGNATORY.

#include "fixture.h"

#include "datasets/password.h"
#include "support/keyboard.h"
#include "support/modal_driver.h"
#include "support/scripted_world.h"
#include "support/widgets.h"

#include <QLabel>
#include <QLineEdit>
#include <QSettings>
#include <QStyle>
#include <QTest>

using datasetstest::DataSetTest;
using platform::Answer;

namespace {

// Runs the PASSWORD and APPROVALSIGNATORY forms against a data set with a CLERK row in TVKUSER and
// checks messages, visibility and stored values. The user and log-in password reach the forms
// through the globals m.USERNAME and m.SIGNPWORD, and the signatory check reports its result in
// m.OKFLG. A password change goes to the table, whereas the signatory check compares with the
// global, so the two can differ after a change. Message answers and modal expectations are set up
// before the form acts.
const QString Pictures = QDir::tempPath() + "/tarvik-forms";

class Passwords : public DataSetTest {
protected:
    void SetUp() override
    {
        DataSetTest::SetUp();
        // The data set has to exist before its user table can be opened and given a row.
        datasetstest::makeDataSetAt(data.path(), "1.19");
        store::Table::open(data.path(), "TVKUSER").append({{"NAMEREF", "CLERK"}, {"PASSWORD", "OLDPASS"}});
        // Both globals carry trailing blanks: CLERK is padded to eight characters and OLDPASS to
        // ten, the same widths the tests use when seeking the user and comparing the stored
        // password.
        m.USERNAME = "CLERK   ";
        m.SIGNPWORD = "OLDPASS   ";
    }

    // Opens the table afresh for each call, so it reports what the form has written. The marker
    // "(gone)" tells a missing user from one whose password is blank.
    QString storedPassword() const
    {
        store::Table users = store::Table::open(data.path(), "TVKUSER");
        // The seek goes by the current order, so this has to come before it.
        users.setOrder("TVKUSER1");
        return users.seek("CLERK   ") ? users.text("PASSWORD") : QStringLiteral("(gone)");
    }
    void setMaster(const QString& value) const
    {
        QSettings file(m.WHEREAMI + "Tarvik.installation.ini", QSettings::IniFormat);
        // An empty value removes the key, so the file holds no master value rather than an empty
        // one.
        if (value.isEmpty())
            file.remove("Installation/SignatoryMaster");
        else
            file.setValue("Installation/SignatoryMaster", value);
    }
    // Types into the three entries of PASSWORD and presses Change Password.
    static void change(QWidget* form, const QString& old, const QString& entered, const QString& confirmed)
    {
        support::typeInto(form, "OldPassword", old);
        support::typeInto(form, "NewPassword", entered);
        support::typeInto(form, "ConfirmPassword", confirmed);
        EXPECT_TRUE(support::clickButton(form, "ChangePassword"));
    }

    support::ScriptedWorld world;
};

TEST_F(Passwords, ChangeChecksTheEntriesInOrder)
{
    // The checks run in the order old password, equal new entries, blank. Two blank entries
    // therefore pass the second check and fail the third, while a blank one with a confirmation
    // fails the second. New entries count to ten characters: ABCDEFGHIJKL and ABCDEFGHIJXY agree
    // and store ABCDEFGHIJ, and ten blanks followed by AB or CD are both blank.
    const struct {
        const char* name;
        QString old;
        QString entered;
        QString confirmed;
        QString message;
        QString stored;
    } cases[] = {
        {"typed in lower case", "oldpass", "newpass", "newpass", "Password Changed", "NEWPASS   "},
        {"wrong old password", "OLDPAS", "NEWPASS", "NEWPASS", "Old Password not Typed Correctly", "OLDPASS   "},
        {"wrong old comes before unequal new", "WRONG", "ONE", "TWO", "Old Password not Typed Correctly", "OLDPASS   "},
        {"new entries unequal", "OLDPASS", "NEWPASS", "NEWPAS", "New Password not Typed Correctly", "OLDPASS   "},
        {"blank twice", "OLDPASS", "", "", "New Password cannot be Blank", "OLDPASS   "},
        {"blank with a confirmation", "OLDPASS", "", "NEWPASS", "New Password not Typed Correctly", "OLDPASS   "},
        {"ten blanks then letters", "OLDPASS", "          AB", "          CD", "New Password cannot be Blank",
         "OLDPASS   "},
        {"twelve characters, differing after the tenth", "OLDPASS", "ABCDEFGHIJKL", "ABCDEFGHIJXY", "Password Changed",
         "ABCDEFGHIJ"},
        {"the same as the old one", "OLDPASS", "OLDPASS", "OLDPASS", "Password Changed", "OLDPASS   "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // An earlier case may have stored another password, so the row is put back to OLDPASS
        // before the form runs.
        store::Table users = store::Table::open(data.path(), "TVKUSER");
        users.setOrder("TVKUSER1");
        ASSERT_TRUE(users.seek("CLERK   "));
        users.put("PASSWORD", "OLDPASS");
        // A separate world for the case starts with no messages shown, so the count of one and
        // index 0 below refer to this case alone.
        support::ScriptedWorld boxes;
        boxes.messages.answer(Answer::Ok);
        datasets::PASSWORD form;
        form.show();
        change(&form, c.old, c.entered, c.confirmed);
        ASSERT_EQ(boxes.messages.shown().size(), 1u);
        const platform::Message& box = boxes.messages.shown()[0];
        EXPECT_EQ(box.text, c.message);
        // The expected title and visibility follow from the message: success closes the form, and
        // a refusal leaves it open for another try.
        const bool changed = c.message == "Password Changed";
        EXPECT_EQ(box.title, changed ? "Done" : "Try Again");
        EXPECT_EQ(box.icon, platform::Icon::None);
        EXPECT_EQ(form.isVisible(), !changed);
        EXPECT_EQ(storedPassword(), c.stored);
        if (!changed) {
            // The entry stays in the box in capitals and uncut, even the one of twelve characters;
            // the limit of ten applies to comparing and storing.
            EXPECT_EQ(support::child<QLineEdit>(&form, "NewPassword")->text(), c.entered.toUpper());
        }
    }
}

TEST_F(Passwords, TheFormShowsItsBannerAndMasksTheEntries)
{
    datasets::PASSWORD form;
    support::expectKeyboard(&form);
    support::ModalDriver driver;
    // This has to be registered before exec, which blocks until the dialog closes; the callback
    // works on the open dialog and ends it with Quit.
    driver.expect<QDialog>("PASSWORD", [](QDialog* shown) {
        EXPECT_EQ(shown->windowTitle(), "Security");
        EXPECT_EQ(support::child<QLabel>(shown, "Banner")->text(), "Enter Old & New Passwords");
        support::typeInto(shown, "OldPassword", "secret");
        auto* old = support::child<QLineEdit>(shown, "OldPassword");
        EXPECT_EQ(old->echoMode(), QLineEdit::Password);
        // The echo mode only says that the text is masked; which character is drawn comes from the
        // style, so that is asked separately.
        EXPECT_EQ(old->style()->styleHint(QStyle::SH_LineEdit_PasswordCharacter, nullptr, old), '*');
        support::grabPng(shown, Pictures, "PASSWORD");
        support::clickButton(shown, "Quit");
    });
    EXPECT_EQ(form.exec(), QDialog::Rejected);
    EXPECT_EQ(storedPassword(), "OLDPASS   ");
}

TEST_F(Passwords, ADeletedUserIsNotFound)
{
    // The global still names CLERK after the row is gone, so the form's own lookup has to fail.
    datasetstest::deleteRows(data.path(), "TVKUSER", "NAMEREF", "CLERK");
    world.messages.answer(Answer::Ok);
    datasets::PASSWORD form;
    form.show();
    change(&form, "OLDPASS", "NEW", "NEW");
    ASSERT_EQ(world.messages.shown().size(), 1u);
    EXPECT_EQ(world.messages.shown()[0].text, "User Not Found!");
    EXPECT_EQ(world.messages.shown()[0].title, "Sorry");
    // Unlike a wrong entry, a missing user closes the form, since typing again could not help.
    EXPECT_FALSE(form.isVisible());
}

TEST_F(Passwords, SignatoryCheckTakesTheLogInPasswordOrTheMasterValueWhole)
{
    // Both passwords are compared whole: OLD and OLDPASSX fail against OLDPASS, as BRIND and
    // BRINDLEX do against BRINDLE. An empty entry is refused even when the log-in password is ten
    // blanks, although the two would be equal once padded.
    const struct {
        const char* name;
        QString master;  // empty: none set
        QString logInPassword;
        QString entry;
        bool accepted;
    } cases[] = {
        {"own password", "", "OLDPASS   ", "OLDPASS", true},
        {"own password typed in lower case", "", "OLDPASS   ", "oldpass", true},
        {"only the beginning of the own password", "", "OLDPASS   ", "OLD", false},
        {"own password and more", "", "OLDPASS   ", "OLDPASSX", false},
        {"master value", "BRINDLE", "OLDPASS   ", "BRINDLE", true},
        {"master value and more", "BRINDLE", "OLDPASS   ", "BRINDLEX", false},
        {"the beginning of the master value", "BRINDLE", "OLDPASS   ", "BRIND", false},
        {"master value when none is set", "", "OLDPASS   ", "BRINDLE", false},
        {"empty entry without a master value", "", "OLDPASS   ", "", false},
        {"empty entry for a blank log-in password", "", "          ", "", false},
        {"empty entry with a master value", "BRINDLE", "OLDPASS   ", "", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The settings file outlasts a case, so the value is written or removed every time;
        // otherwise BRINDLE would still be accepted in the later case that expects none set.
        setMaster(c.master);
        m.SIGNPWORD = c.logInPassword;
        support::ScriptedWorld boxes;
        // An answer is queued for refusals alone, because an accepted entry is expected to close
        // the form without a message.
        if (!c.accepted)
            boxes.messages.answer(Answer::Ok);
        datasets::APPROVALSIGNATORY check;
        check.show();
        support::typeInto(&check, "Password", c.entry);
        ASSERT_TRUE(support::clickButton(&check, "Ok"));
        EXPECT_EQ(m.OKFLG, c.accepted);
        EXPECT_EQ(check.isVisible(), !c.accepted);
        if (!c.accepted) {
            ASSERT_EQ(boxes.messages.shown().size(), 1u);
            EXPECT_EQ(boxes.messages.shown()[0].text, "Correct Password not entered");
            EXPECT_EQ(boxes.messages.shown()[0].title, "Problem");
            // The refused entry stays in the box, in capitals and held to the ten characters the
            // box allows.
            EXPECT_EQ(support::child<QLineEdit>(&check, "Password")->text(), c.entry.toUpper().left(10));
        }
        for (const auto& box : boxes.messages.shown())
            EXPECT_FALSE(box.text.contains("BRINDLE")) << "the master value is never shown";
    }
}

TEST_F(Passwords, SignatoryCheckKeepsTheLogInPasswordAfterAChange)
{
    world.messages.answer(Answer::Ok);
    {
        datasets::PASSWORD form;
        form.show();
        change(&form, "OLDPASS", "NEWPASS", "NEWPASS");
    }
    // Confirms that the table really holds the new password; otherwise the refusal of NEWPASS
    // below would prove nothing.
    ASSERT_EQ(storedPassword(), "NEWPASS   ");
    // The change leaves m.SIGNPWORD as it was at log-in, so the new password is refused and the
    // old one still accepted. The first element spells out the pair type so that the second can be
    // written with braces alone.
    for (const auto& [entry, accepted] : {std::pair<QString, bool>{"NEWPASS", false}, {"OLDPASS", true}}) {
        SCOPED_TRACE(entry.toStdString());
        support::ScriptedWorld boxes;
        if (!accepted)
            boxes.messages.answer(Answer::Ok);
        datasets::APPROVALSIGNATORY check;
        check.show();
        support::typeInto(&check, "Password", entry);
        support::clickButton(&check, "Ok");
        EXPECT_EQ(m.OKFLG, accepted);
    }
}

// Enter on the focused Ok checks the entry as a click does; Enter in the box presses nothing.
TEST_F(Passwords, EnterPressesTheSignatoryChecksFocusedOk)
{
    m.SIGNPWORD = "OLDPASS   ";
    datasets::APPROVALSIGNATORY check;
    check.show();
    support::typeInto(&check, "Password", "oldpass");
    // The entry is already correct here, so a form still open shows that Enter in the box did not
    // trigger Ok.
    QTest::keyClick(support::child<QLineEdit>(&check, "Password"), Qt::Key_Return);
    EXPECT_TRUE(check.isVisible());
    auto* ok = support::child<QWidget>(&check, "Ok");
    ok->setFocus();
    QTest::keyClick(ok, Qt::Key_Return);
    EXPECT_FALSE(check.isVisible());
    EXPECT_TRUE(m.OKFLG);
}

TEST_F(Passwords, QuittingTheSignatoryCheckAcceptsNothing)
{
    datasets::APPROVALSIGNATORY check;
    support::expectKeyboard(&check);
    support::ModalDriver driver;
    driver.expect<QDialog>("APPROVALSIGNATORY", [](QDialog* shown) {
        EXPECT_EQ(shown->windowTitle(), "Signatory Password");
        auto* entry = support::child<QLineEdit>(shown, "Password");
        EXPECT_EQ(entry->text(), "");
        EXPECT_EQ(entry->maxLength(), 10);
        // The right password is typed before Escape, so the result shows that leaving the form
        // never accepts, whatever the box holds.
        support::typeInto(shown, "Password", "oldpass");
        support::grabPng(shown, Pictures, "APPROVALSIGNATORY");
        support::pressKey(shown, Qt::Key_Escape);
    });
    EXPECT_EQ(check.exec(), QDialog::Rejected);
    // Callers can read the flag after a cancelled check: it is false, just as after a refusal.
    EXPECT_FALSE(m.OKFLG);
}

}  // namespace
