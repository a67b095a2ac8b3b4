// Approving an order from the register: who may give and withdraw it, the signatory password,
// and the order or the user's right changed at another workstation meanwhile.

#include "fixture.h"

#include "support/modal_driver.h"

#include <QPushButton>

using namespace purchasingtest;
using purchasing::ORDERS;

namespace {

// Every test starts with order 1 and the password SECRET. The user's rights are held twice, in m
// and in the user's record; takeRight() changes only the record, which is how the two come to
// differ.
class ApprovalTest : public OrdersTest {
public:
    void SetUp() override
    {
        OrdersTest::SetUp();
        m.SIGNPWORD = "SECRET";
        addOrder(1);
    }
    // The logged-in user TESTER with these rights, at log-in and on the user's record.
    void logIn(bool signatory, bool superuser) const
    {
        m.SIGNATORY = signatory;
        m.SUPERUSER = superuser;
        // The table object is temporary, so exclusive use ends with this statement, before
        // append() needs the table. Emptying it leaves a single user, the one takeRight() then
        // finds at the top.
        store::Table::open(folder(), "TVKUSER", store::Access::Exclusive).zap();
        append("TVKUSER", {{"NAMEREF", "TESTER"}, {"SIGNATORY", signatory}, {"SUPERUSER", superuser}});
    }
    // Writes to the table behind the list's back, as another workstation would. The first record
    // is order 1, the only one added.
    void setApproved(const QString& user) const
    {
        store::Table orders = open("TVKORDR");
        orders.top();
        orders.put("APPROVED", user);
    }
    void takeRight(const QString& right) const
    {
        store::Table users = open("TVKUSER");
        users.top();
        users.put(right, false);
    }
    // Read from the table and not from the list, so it shows what was really saved.
    QString approved() const { return order(1, "APPROVED").text().trimmed(); }
    static QPushButton* approve(const QWidget* list) { return support::child<QPushButton>(list, "ApproveOrder"); }
};

TEST_F(ApprovalTest, WhoMayGiveAndWithdrawTheApprovalAndWhatChangesMeanwhile)
{
    // before and after are the approver's name on the order, empty when it is not approved. A case
    // with enabled false is not clicked. A signatory facing an approved order does have the button
    // enabled, but is refused before any password is asked.
    const struct {
        const char* name;
        bool signatory;
        bool superuser;
        const char* before;
        bool enabled;
        const char* password;  // nullptr: no password asked; "": the dialog quit
        std::function<void(ApprovalTest&)> meanwhile;  // while the password is typed
        const char* message;
        const char* after;
    } cases[] = {
        {"a signatory approves", true, false, "", true, "secret", {}, nullptr, "TESTER"},
        {"a signatory cannot withdraw",
         true,
         false,
         "BOSS",
         true,
         nullptr,
         {},
         "Sorry only an Admin user can 'unapprove' an Order",
         "BOSS"},
        {"a superuser withdraws", false, true, "BOSS", true, "SECRET", {}, nullptr, ""},
        {"a superuser cannot approve", false, true, "", false, nullptr, {}, nullptr, ""},
        {"neither right", false, false, "", false, nullptr, {}, nullptr, ""},
        {"neither right, approved", false, false, "BOSS", false, nullptr, {}, nullptr, "BOSS"},
        {"a wrong password", true, false, "", true, "WRONG", {}, "Correct Password not entered", ""},
        {"the password dialog quit", true, false, "", true, "", {}, nullptr, ""},
        {"approved meanwhile", true, false, "", true, "SECRET", [](ApprovalTest& t) { t.setApproved("BOSS"); },
         "This Purchase Order has been approved by BOSS at another workstation - nothing was saved", "BOSS"},
        {"withdrawn meanwhile", false, true, "BOSS", true, "SECRET", [](ApprovalTest& t) { t.setApproved(""); },
         "This Purchase Order's approval has been withdrawn at another workstation - nothing was saved", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        logIn(c.signatory, c.superuser);
        setApproved(c.before);
        // Messages pile up over the cases, so each case counts from here.
        const std::size_t before = world.messages.shown().size();
        ORDERS list;
        EXPECT_EQ(approve(&list)->isEnabled(), c.enabled);
        if (c.enabled) {
            support::ModalDriver driver;
            if (c.password) {
                const QString password = QString(c.password).toUpper();
                const bool right = password == "SECRET";
                // The click below returns only when the dialog has closed, so the answers to
                // messages have to be queued beforehand.
                if (!right && !password.isEmpty())
                    world.messages.answer(platform::Answer::Ok);
                // password and right are copied because this block ends before the click runs the
                // handler; references to them would dangle. c is still alive then and can be taken
                // by reference.
                driver.expect<QDialog>("APPROVALSIGNATORY", [&, password, right](QDialog* dialog) {
                    if (password.isEmpty()) {
                        dialog->reject();
                        return;
                    }
                    // The order changes after the dialog has opened and before Ok, so only a fresh
                    // look at the order while saving can notice it.
                    if (c.meanwhile)
                        c.meanwhile(*this);
                    support::typeInto(dialog, "Password", password);
                    support::clickButton(dialog, "Ok");
                    // A wrong password leaves the dialog open, and the click would not return
                    // unless it is closed here.
                    if (!right)
                        dialog->reject();
                });
            }
            // Covers the refusal without a password and the change meanwhile. The answer for a
            // wrong password is already queued above; a second one would be left over and fail the
            // check of unused() at the end.
            if (c.message && (!c.password || c.meanwhile))
                world.messages.answer(platform::Answer::Ok);
            support::clickButton(&list, "ApproveOrder");
            // Nothing pending means that the expected password dialog did open.
            EXPECT_EQ(driver.pending(), 0u);
        }
        EXPECT_EQ(approved(), c.after);
        // The button doubles as a display: "App'd By :BOSS" or "Not App'd". It is checked for
        // disabled cases too.
        EXPECT_EQ(approve(&list)->text(), QString(c.after).isEmpty() ? "Not App'd" : "App'd By :" + QString(c.after));
        ASSERT_EQ(world.messages.shown().size(), before + (c.message ? 1 : 0));
        if (c.message)
            EXPECT_EQ(lastMessage(), QString("Problem: ") + c.message);
    }
    EXPECT_EQ(world.messages.unused(), 0u);
}

TEST_F(ApprovalTest, ARightTakenAwayMeanwhileIsTestedAtTheClick)
{
    const struct {
        const char* right;
        const char* before;
        const char* message;
    } cases[] = {
        {"SIGNATORY", "", "Sorry only a Signatory can approve an Order"},
        {"SUPERUSER", "BOSS", "Sorry only an Admin user can 'unapprove' an Order"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.right);
        // Both rights are given at log-in, so the button is enabled in either case and the refusal
        // can only come from the right taken away later.
        logIn(true, true);
        setApproved(c.before);
        ORDERS list;
        ASSERT_TRUE(approve(&list)->isEnabled());
        // Comes after the list is built: m still grants the right, and only the user's record
        // denies it. No password dialog is prepared, since the refusal has to come first.
        takeRight(c.right);  // an administrator elsewhere
        world.messages.answer(platform::Answer::Ok);
        support::clickButton(&list, "ApproveOrder");
        EXPECT_EQ(lastMessage(), QString("Problem: ") + c.message);
        EXPECT_EQ(approved(), c.before);
    }
}

}  // namespace
