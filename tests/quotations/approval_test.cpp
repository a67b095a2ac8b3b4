// Approval of a quotation from the register: who may give and withdraw it, the signatory
// password, and the quotation or the right changed at another workstation meanwhile.

#include "fixture.h"

#include "support/modal_driver.h"
#include "support/widgets.h"

#include <QPushButton>

using namespace quotationstest;
using quotations::QUOTATIONS;

namespace {

// The user's rights are kept in two places, in m as they were at log-in and in the TVKUSER record,
// and the button's click is tested against changes to the record. The helpers open the tables for
// themselves and write straight to them, which is how the tests play another workstation while a
// register is open.
class ApprovalTest : public QuotationsTest {
protected:
    void SetUp() override
    {
        QuotationsTest::SetUp();
        m.SIGNPWORD = "SECRET";
        addQuote(1);
    }
    // The logged-in user TESTER with these rights, at log-in and on the user's record.
    void logIn(bool signatory, bool superuser)
    {
        // A record is appended, not replaced, so a test that logs in more than once must empty
        // TVKUSER in between.
        m.SIGNATORY = signatory;
        m.SUPERUSER = superuser;
        open("TVKUSER").append({{"NAMEREF", "TESTER"}, {"SIGNATORY", signatory}, {"SUPERUSER", superuser}});
    }
    void setApproved(const QString& user)
    {
        store::Table quotes = open("TVKQUOT");
        // top() is enough to find the quotation, because SetUp adds a single one.
        quotes.top();
        quotes.put("APPROVED", user);
    }
    QString approved() const
    {
        store::Table quotes = open("TVKQUOT");
        quotes.top();
        return quotes.text("APPROVED").trimmed();
    }
    static QPushButton* approve(const QWidget* list) { return support::child<QPushButton>(list, "ApproveQuote"); }
};

// The password dialog answered with `password`; a wrong one is then quit.
void enterPassword(support::ModalDriver& driver, support::ScriptedWorld& world, const QString& password)
{
    // Call this before the click that opens the dialog: it only queues the answers. An empty
    // password means the user quits the dialog, which brings no message.
    const bool right = password == "SECRET";
    // A wrong password brings up a message that must be closed with Ok, so its answer is queued
    // ahead of the dialog.
    if (!right && !password.isEmpty())
        world.messages.answer(platform::Answer::Ok);
    // The values are captured by copy, because the handler runs when the dialog opens, after this
    // function has returned and its locals are gone.
    driver.expect<QDialog>("APPROVALSIGNATORY", [password, right](QDialog* dialog) {
        if (password.isEmpty()) {
            dialog->reject();
            return;
        }
        support::typeInto(dialog, "Password", password);
        support::clickButton(dialog, "Ok");
        if (!right) {
            EXPECT_TRUE(dialog->isVisible()) << "a wrong password keeps the dialog open";
            // The dialog stays open after a wrong password, so it has to be quit here or the click
            // that opened it would not return.
            dialog->reject();
        }
    });
}

TEST_F(ApprovalTest, WhoMayGiveAndWithdrawTheApproval)
{
    // The button is enabled for a signatory in either state and for a superuser only while the
    // quotation is approved. What the click does then depends on the state: unapproved, it
    // approves and needs the signatory's right; approved, it withdraws and needs the superuser's.
    // A refusal for lack of the right comes without the password being asked.
    const struct {
        const char* name;
        bool signatory;
        bool superuser;
        const char* before;
        bool enabled;
        const char* password;  // nullptr: no password asked
        const char* message;
        const char* after;
        const char* caption;
    } cases[] = {
        {"a signatory approves", true, false, "", true, "secret", nullptr, "TESTER", "App'd By :TESTER"},
        {"a signatory cannot withdraw", true, false, "BOSS", true, nullptr,
         "Sorry only an Admin user can 'unapprove' a quotation", "BOSS", "App'd By :BOSS"},
        {"a superuser withdraws", false, true, "BOSS", true, "SECRET", nullptr, "", "Not App'd"},
        {"a signatory and superuser withdraws", true, true, "BOSS", true, "SECRET", nullptr, "", "Not App'd"},
        {"a superuser cannot approve", false, true, "", false, nullptr, nullptr, "", "Not App'd"},
        {"neither right, unapproved", false, false, "", false, nullptr, nullptr, "", "Not App'd"},
        {"neither right, approved", false, false, "BOSS", false, nullptr, nullptr, "BOSS", "App'd By :BOSS"},
        {"a wrong password", true, false, "", true, "WRONG", "Correct Password not entered", "", "Not App'd"},
        {"the password dialog quit", true, false, "", true, "", nullptr, "", "Not App'd"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Emptying a table needs it exclusively. The table object is a temporary that is gone at
        // the end of the statement, so logIn can open the table again right after.
        store::Table::open(folder(), "TVKUSER", store::Access::Exclusive).zap();
        logIn(c.signatory, c.superuser);
        setApproved(c.before);
        const std::size_t before = world.messages.shown().size();
        // The register is built after the rights and the approval are set, as its button is
        // checked straight away.
        QUOTATIONS list;
        EXPECT_EQ(approve(&list)->isEnabled(), c.enabled);
        if (c.enabled) {
            support::ModalDriver driver;
            // The first case passes "secret", which becomes SECRET here. An empty text stays empty
            // and makes enterPassword quit the dialog, while nullptr means that no dialog is
            // expected.
            if (c.password)
                enterPassword(driver, world, QString(c.password).toUpper());
            // This covers the refusal shown without a password. The message after a wrong password
            // has its answer queued in enterPassword, and a second one here would be left unused
            // at the end.
            if (c.message && !c.password)
                world.messages.answer(platform::Answer::Ok);
            support::clickButton(&list, "ApproveQuote");
            EXPECT_EQ(driver.pending(), 0u);
        }
        EXPECT_EQ(approved(), c.after);
        EXPECT_EQ(approve(&list)->text(), c.caption);
        // ASSERT, because last() below would otherwise read an older message, or read from an
        // empty list.
        ASSERT_EQ(world.messages.shown().size(), before + (c.message ? 1 : 0));
        if (c.message) {
            EXPECT_EQ(messages().last(), QString("Problem: ") + c.message);
        }
    }
    EXPECT_EQ(world.messages.unused(), 0u);
}

TEST_F(ApprovalTest, TheQuotationIsReadAgainAtTheClick)
{
    // Both rights are given, so that the same button can approve or withdraw and the state of the
    // quotation alone decides.
    logIn(true, true);
    QUOTATIONS list;
    EXPECT_EQ(approve(&list)->text(), "Not App'd");

    // Approved elsewhere while this register showed it unapproved: the click withdraws instead,
    // after the password, as the quotation now stands.
    setApproved("BOSS");
    support::ModalDriver driver;
    enterPassword(driver, world, "SECRET");
    support::clickButton(&list, "ApproveQuote");
    // The caption still said Not App'd, yet BOSS was cleared: the click went by the row and not by
    // what was on show.
    EXPECT_EQ(approved(), "");

    // Approved elsewhere while the password was being typed: reported, not overwritten.
    driver.expect<QDialog>("APPROVALSIGNATORY", [this](QDialog* dialog) {
        // The change falls between the click, which found the quotation unapproved, and the save
        // after the password. The password typed is the right one, so nothing but the new approval
        // can stop the save.
        setApproved("BOSS");
        support::typeInto(dialog, "Password", "SECRET");
        support::clickButton(dialog, "Ok");
    });
    world.messages.answer(platform::Answer::Ok);
    support::clickButton(&list, "ApproveQuote");
    EXPECT_EQ(approved(), "BOSS");
    // This is the whole list of messages, so the withdrawal before it passed without one.
    EXPECT_EQ(messages(), QStringList{"Problem: This Quotation has been approved by BOSS at another workstation - "
                                      "nothing was saved"});
    // The register also takes over the other user's approval in its caption, though its own save
    // was refused.
    EXPECT_EQ(approve(&list)->text(), "App'd By :BOSS");
    EXPECT_EQ(driver.pending(), 0u);
}

TEST_F(ApprovalTest, TheRightIsTestedAgainAtTheClick)
{
    logIn(true, false);
    QUOTATIONS list;
    ASSERT_TRUE(approve(&list)->isEnabled());
    store::Table users = open("TVKUSER");  // an administrator elsewhere takes the right away
    users.top();
    // The record alone changes; m.SIGNATORY is still true from log-in. The refusal therefore shows
    // that the click reads the record, and it comes before the password dialog, for which no
    // driver is set up.
    users.put("SIGNATORY", false);
    world.messages.answer(platform::Answer::Ok);
    support::clickButton(&list, "ApproveQuote");
    EXPECT_EQ(messages(), QStringList{"Problem: Sorry only a Signatory can approve a quotation"});
    EXPECT_EQ(approved(), "");
}

}  // namespace
