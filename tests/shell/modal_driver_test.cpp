/*
 * Exercises support::ModalDriver and support::typeInto against small real dialogs. The driver
 * tests queue what they expect, by dialog type and object name, before exec() blocks, so the
 * queued action runs inside the modal loop and is what ends the dialog. The failure tests keep the
 * driver inside EXPECT_NONFATAL_FAILURE, which wants exactly one failure holding the given text.
 * The last test needs no driver and watches focus move between boxes.
 */
#include "support/modal_driver.h"
#include "support/widgets.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

namespace {

// A small form as the program's own are built: a name field, a nested picker and OK / Cancel.
class DemoDialog : public QDialog {
public:
    explicit DemoDialog(const QString& name)
    {
        setObjectName(name);
        setWindowTitle("Demo");
        auto* layout = new QVBoxLayout(this);
        auto* edit = new QLineEdit(this);
        edit->setObjectName("NAME");
        layout->addWidget(edit);
        auto* pick = new QPushButton("&Pick", this);
        layout->addWidget(pick);
        auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
        layout->addWidget(buttons);
        connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
        connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
        // The picker lives on the stack, so its text has to be copied before the lambda returns. A
        // cancelled picker leaves the box as it was.
        connect(pick, &QPushButton::clicked, this, [this, edit] {
            DemoDialog picker("PICKER", this);
            if (picker.exec() == QDialog::Accepted)
                edit->setText(support::child<QLineEdit>(&picker, "NAME")->text());
        });
    }

private:
    // The Qt::Dialog flag keeps the picker a window of its own; setParent() without it would embed
    // the picker in its parent as a plain child widget.
    DemoDialog(const QString& name, QWidget* parent) : DemoDialog(name) { setParent(parent, Qt::Dialog); }
};

TEST(ModalDriver, DrivesTheExpectedDialog)
{
    DemoDialog dialog("DEMO");
    support::ModalDriver driver;
    driver.expect<QDialog>("DEMO", [](QDialog* d) {
        support::typeInto(d, "NAME", "Smith & Sons");
        support::grabPng(d, QDir::tempPath() + "/tarvik-forms", "demo-dialog");
        EXPECT_TRUE(support::clickButton(d, "OK"));
    });

    EXPECT_EQ(dialog.exec(), QDialog::Accepted);
    EXPECT_EQ(support::child<QLineEdit>(&dialog, "NAME")->text(), "Smith & Sons");
    EXPECT_EQ(driver.pending(), 0u);
}

TEST(ModalDriver, DrivesANestedDialogOpenedByAnAction)
{
    DemoDialog dialog("DEMO");
    support::ModalDriver driver;
    driver.expect<QDialog>("DEMO", [](QDialog* d) {
        support::clickButton(d, "Pick");  // blocks in the picker's exec() until it is driven
        support::clickButton(d, "OK");
    });
    // Queued before exec() because the DEMO action is still waiting inside its click when the
    // picker opens.
    driver.expect<QDialog>("PICKER", [](QDialog* d) {
        support::typeInto(d, "NAME", "ACME01");
        support::pressKey(d, Qt::Key_Return);
    });

    EXPECT_EQ(dialog.exec(), QDialog::Accepted);
    EXPECT_EQ(support::child<QLineEdit>(&dialog, "NAME")->text(), "ACME01");
}

TEST(ModalDriver, AnotherDialogFailsAndIsClosed)
{
    DemoDialog other("OTHER");
    // Neither Accepted (1) nor Rejected (0), so the last check also proves that exec() returned.
    int result = -1;
    EXPECT_NONFATAL_FAILURE(
        {
            support::ModalDriver driver;
            driver.expect<QDialog>("WANTED", [](QDialog* d) { d->accept(); });
            result = other.exec();
        },
        "Expected modal QDialog \"WANTED\" but QDialog \"OTHER\" appeared");
    EXPECT_EQ(result, QDialog::Rejected);
}

TEST(ModalDriver, ADialogNobodyExpectedFailsAndIsClosed)
{
    DemoDialog other("OTHER");
    EXPECT_NONFATAL_FAILURE(
        {
            support::ModalDriver driver;
            other.exec();
        },
        "Unexpected modal QDialog \"OTHER\"");
}

TEST(ModalDriver, NoDialogWithinTheTimeoutFailsWithoutHanging)
{
    // If the wait ran its full 5000 ms, EXPECT_TRUE would add a second failure and the outer check
    // would fail too. So this also proves that the expired expectation is dropped from pending().
    EXPECT_NONFATAL_FAILURE(
        {
            support::ModalDriver driver(200);
            driver.expect<QDialog>("WANTED", [](QDialog* d) { d->accept(); });
            EXPECT_TRUE(QTest::qWaitFor([&] { return driver.pending() == 0; }, 5000));
        },
        "did not appear within");
}

TEST(ModalDriver, AnExpectationLeftWhenTheDriverGoesFails)
{
    // No event loop runs here, so the failure can only come as the driver is destroyed at the end
    // of the block.
    EXPECT_NONFATAL_FAILURE(
        {
            support::ModalDriver driver;
            driver.expect<QDialog>("WANTED", [](QDialog* d) { d->accept(); });
        },
        "Expected modal QDialog \"WANTED\" never appeared");
}

// Typing into a form shown a moment ago, as a modal form is when the driver first acts on it:
// moving from one box to the next leaves the first, so its leave step runs (the new data set's
// folder is made from its abbreviation when the abbreviation box is left).
TEST(TypeInto, LeavesEachBoxForTheNextAsTheUserWould)
{
    QDialog form;
    auto* layout = new QVBoxLayout(&form);
    auto* first = new QLineEdit(&form);
    first->setObjectName("First");
    auto* second = new QLineEdit(&form);
    second->setObjectName("Second");
    layout->addWidget(first);
    layout->addWidget(second);
    int left = 0;
    // editingFinished comes when the box loses focus or Return is pressed. Only the first box is
    // counted, so one move to the second gives 1.
    QObject::connect(first, &QLineEdit::editingFinished, &form, [&] { ++left; });
    form.show();

    support::typeInto(&form, "First", "RIG7");
    support::typeInto(&form, "Second", "NORTH RIG");
    EXPECT_EQ(left, 1);
    EXPECT_EQ(first->text(), "RIG7");
    EXPECT_EQ(second->text(), "NORTH RIG");
}

}  // namespace
