// The form building blocks, DATAMAKE and MAKETABL.

#include "fixture.h"

#include "common/forms.h"
#include "datasets/boxes.h"
#include "datasets/datafolder.h"
#include "datasets/datamake.h"
#include "datasets/maketabl.h"
#include "store/heldfile.h"
#include "support/keyboard.h"
#include "support/modal_driver.h"
#include "support/program_end.h"
#include "support/scripted_world.h"
#include "support/widgets.h"

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

using datasetstest::DataSetTest;

namespace {

// Checks the small building blocks of the forms first, then the two dialogs made from them.
// DATAMAKE asks a question and leaves the answer in m.WARNING; MAKETABL creates or refuses to
// create a data set in the test's own folder. Modal forms run under exec(), so a ModalDriver is
// given its steps beforehand and plays the user while exec() blocks. Message boxes and the end of
// the program are caught by ScriptedWorld and ProgramEnds, which have to exist before the button
// that leads to them is pressed.
const QString Pictures = QDir::tempPath() + "/tarvik-forms";

// The box's leave step follows the user moving on within the form, not the window losing its
// activation: a form being hidden or destroyed would otherwise run it on a half-gone form.
TEST(LeavingBoxes, LeaveWhenTheUserMovesOnNotWhenTheWindowGoes)
{
    // Declared before the form, so it is still alive if the callback runs while the form is being
    // destroyed.
    int left = 0;
    auto form = std::make_unique<QWidget>();
    // The form owns both boxes through Qt's parent link, so form.reset() below deletes them as
    // well.
    auto* box = new datasets::LeavingBox(form.get());
    auto* next = new QLineEdit(form.get());
    box->left = [&left] { ++left; };
    form->show();
    form->activateWindow();
    // Focus moves between widgets only take effect in an active window, so the count below would
    // be wrong without this wait.
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    box->setFocus();
    next->setFocus();
    EXPECT_EQ(left, 1) << "moved on to the next box";

    // Puts the focus back in the box, so that the other window's activation takes it away from
    // there.
    box->setFocus();
    QWidget other;
    other.show();
    other.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
    EXPECT_EQ(left, 1) << "another window took the activation";

    form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    // The box holds the focus when the form is destroyed, the moment at which a leave step would
    // work on half-gone widgets.
    box->setFocus();
    form.reset();
    EXPECT_EQ(left, 1) << "the form went";
}

TEST(AccessKeys, BecomeQtsMarks)
{
    // A backslash and "<" before a letter mark its access key, which Qt writes as "&". A plain "&"
    // must be doubled, or Qt would take it for a mark itself.
    const struct {
        const char* caption;
        const char* expected;
    } cases[] = {
        {"Do \\<Not Update Structure Now", "Do &Not Update Structure Now"},
        {"\\<Ok - Create The New Database", "&Ok - Create The New Database"},
        {"Pack and Reinde\\<x", "Pack and Reinde&x"},
        {"Smith & Sons", "Smith && Sons"},
        {"No key at all", "No key at all"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(accessKeys(c.caption), c.expected) << c.caption;
}

TEST(FormBlocks, AFormHasNoCloseBoxAndQuitOrEscRejectIt)
{
    // A new form for each way out, since the first one has already ended with a result.
    for (const bool byEsc : {false, true}) {
        Form form("TEST", "Test Form");
        // Nothing is connected here: given the form as parent, the button rejects it on its own.
        auto* quit = new QuitButton(&form);
        form.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
        EXPECT_TRUE(form.isModal());
        EXPECT_FALSE(form.windowFlags().testFlag(Qt::WindowCloseButtonHint));
        EXPECT_EQ(quit->text(), "Quit");
        EXPECT_FALSE(quit->icon().isNull());
        if (byEsc)
            QTest::keyClick(&form, Qt::Key_Escape);
        else
            quit->click();
        EXPECT_EQ(form.result(), QDialog::Rejected);
        EXPECT_FALSE(form.isVisible());
    }
}

TEST(FormBlocks, AStatusBoxIsReadOnlyUnderItsLabel)
{
    QWidget parent;
    StatusBox box("TVKCUST", "Customers", &parent);
    box.setText("Packing...");
    // The edit is looked up in the parent under the name given to the box, which is how the forms'
    // tests reach their status boxes too.
    auto* edit = support::child<QLineEdit>(&parent, "TVKCUST");
    ASSERT_TRUE(edit);
    EXPECT_TRUE(edit->isReadOnly());
    EXPECT_EQ(edit->text(), "Packing...");
    EXPECT_EQ(box.label(), "Customers");
}

class DataMake : public DataSetTest {};

TEST_F(DataMake, AsksAboutTheFolderAndHandsTheAnswerBack)
{
    const struct {
        const char* name;
        std::function<void(QDialog*)> answer;
        // The value m.WARNING must have afterwards: true for Ok, false for No and for Esc.
        bool warning;
    } cases[] = {
        {"Ok", [](QDialog* form) { support::clickButton(form, "Ok"); }, true},
        {"No", [](QDialog* form) { support::clickButton(form, "No"); }, false},
        {"Esc", [](QDialog* form) { support::pressKey(form, Qt::Key_Escape); }, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Starts from the opposite of the expected value, so an answer that leaves the variable
        // untouched fails in all three cases.
        m.WARNING = !c.warning;
        datasets::DATAMAKE form;
        support::expectKeyboard(&form);
        support::ModalDriver driver;
        // Registered before exec(), which does not return until the dialog is closed.
        driver.expect<QDialog>("DATAMAKE", [&](QDialog* shown) {
            EXPECT_EQ(shown->windowTitle(), "Data Location");
            EXPECT_EQ(support::child<QLabel>(shown, "Warning")->text(), "Create New Database");
            EXPECT_EQ(support::child<QLabel>(shown, "Question")->text(),
                      "Are You Sure You Want To Create A New Tarvik Database\nIN FOLDER: " + folder());
            EXPECT_EQ(support::child<QPushButton>(shown, "Ok")->text(), "&Ok - Create The New Database");
            EXPECT_EQ(support::child<QPushButton>(shown, "No")->text(),
                      "&No - Do Not Create The New Database\n(take me back to locate one)");
            support::grabPng(shown, Pictures, "DATAMAKE");
            // Has to come last, as the answer closes the dialog and so lets exec() return.
            c.answer(shown);
        });
        form.exec();
        EXPECT_EQ(m.WARNING, c.warning);
    }
}

class MakeTables : public DataSetTest {
protected:
    QStringList labels(QDialog* form) const
    {
        // Starts with the label of each base table and strikes out those found on the form; an
        // empty result means none is missing.
        QStringList texts;
        for (const datasets::BaseTable& table : datasets::baseTables())
            texts.append(table.label);
        // Only labels tied to a box by a buddy count, which leaves out plain texts. removeOne
        // strikes a single entry, so two tables with the same label would need two boxes.
        for (const QLabel* label : form->findChildren<QLabel*>())
            if (label->buddy())
                texts.removeOne(label->text());
        return texts;  // the labels no box carries
    }
};

TEST_F(MakeTables, OpensWaitingWithEmptyBoxesAndQuitChangesNothing)
{
    datasets::MAKETABL form;
    support::expectKeyboard(&form);
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    EXPECT_EQ(form.windowTitle(), "Make Tables");
    EXPECT_EQ(support::child<QLabel>(&form, "Title")->text(), "Make/Index Tables");
    EXPECT_EQ(support::child<QLabel>(&form, "Message")->text(), "Database in: " + folder());
    // The focus starts on DoIt, so the keyboard can start the run at once.
    EXPECT_EQ(support::focusOf(&form), support::child<QPushButton>(&form, "DoIt"));
    EXPECT_EQ(labels(&form), QStringList());
    for (const datasets::BaseTable& table : datasets::baseTables())
        EXPECT_EQ(support::child<QLineEdit>(&form, table.name)->text(), "");
    EXPECT_EQ(support::child<QLineEdit>(&form, "Others")->text(), "");

    EXPECT_TRUE(support::clickButton(&form, "Quit"));
    EXPECT_FALSE(form.isVisible());
    // The database file is the sign that a data set was made; opening and quitting must not leave
    // one.
    EXPECT_FALSE(QFile::exists(file("Tarvik.DBC")));
}

TEST_F(MakeTables, DoItCreatesTheDataSetAndEndsTheProgram)
{
    // The installation's own initial password goes to ADMIN.
    QFile settings(m.WHEREAMI + "Tarvik.installation.ini");
    // Written to the folder m.WHEREAMI points at, before DoIt, because the run takes the first
    // password from it.
    ASSERT_TRUE(settings.open(QIODevice::WriteOnly));
    settings.write("[Installation]\nInitialPassword=OPEN123\n");
    // Closing flushes the text to disk, so that the form can read it.
    settings.close();
    support::ScriptedWorld world;
    world.messages.answer(platform::Answer::Ok);
    // Records the exit code in place of ending the process, so the checks after exec() still run.
    support::ProgramEnds ends;
    datasets::MAKETABL form;
    support::ModalDriver driver(20000);
    driver.expect<QDialog>("MAKETABL", [&](QDialog* shown) {
        // The click returns when the run is over, so the boxes can be read straight away.
        support::clickButton(shown, "DoIt");
        EXPECT_EQ(support::child<QLineEdit>(shown, "TVKPM")->text(), "Done:       1 Records");
        EXPECT_EQ(support::child<QLineEdit>(shown, "TVKQUOT")->text(), "Done:       0 Records");
        EXPECT_EQ(support::child<QLabel>(shown, "Message")->text(), "Creating Tables");
        support::grabPng(shown, Pictures, "MAKETABL");
    });
    form.exec();

    ASSERT_EQ(world.messages.shown().size(), 1u);
    EXPECT_EQ(world.messages.shown()[0].title, "Quit");
    EXPECT_EQ(world.messages.shown()[0].text, "Sorry - You Now Have To Exit and ReLoad Tarvik System");
    EXPECT_EQ(ends.codes, std::vector<int>{0});
    // Read from the new tables themselves, so the run is judged by what it stored and not just by
    // what its boxes said.
    EXPECT_EQ(datasetstest::versionOf(folder()), "1.00");
    EXPECT_EQ(datasetstest::column(folder(), "TVKUSER", "PASSWORD"), QStringList({"OPEN123"}));
}

TEST_F(MakeTables, AnotherProgramsLockMakesDoItRefuseEachTimeAndChangeNothing)
{
    datasetstest::makeDataSetAt(folder(), "1.19");
    // A row appended and then marked deleted still counts in recordCount() until the table is
    // packed. It serves as a tell-tale for any change DoIt makes.
    datasetstest::appendRows(folder(), "TVKCUST", {{{"CODE", "GONE"}}});
    datasetstest::deleteRows(folder(), "TVKCUST", "CODE", "GONE");
    // A separate process holds the lock until peer is destroyed at the end of the test, so both
    // clicks meet it.
    datasetstest::Peer peer("hold-lock", folder());
    ASSERT_TRUE(peer.ready());
    support::ScriptedWorld world;
    world.messages.answer(platform::Answer::Ok);
    // One answer for each of the two clicks: the refusal must come again and not just the first
    // time.
    world.messages.answer(platform::Answer::Ok);

    datasets::MAKETABL form;
    form.show();
    EXPECT_TRUE(support::clickButton(&form, "DoIt"));
    EXPECT_TRUE(support::clickButton(&form, "DoIt"));

    ASSERT_EQ(world.messages.shown().size(), 2u);
    for (const platform::Message& box : world.messages.shown()) {
        EXPECT_EQ(box.title, "Error");
        EXPECT_EQ(box.text, "Unable to Lock System");
        EXPECT_EQ(box.buttons, platform::Buttons::Ok);
    }
    EXPECT_TRUE(form.isVisible());
    // Still 1, so the deleted row was not packed away.
    EXPECT_EQ(datasetstest::recordCount(folder(), "TVKCUST"), 1);
    EXPECT_EQ(support::child<QLineEdit>(&form, "TVKCUST")->text(), "");
}

TEST_F(MakeTables, ALockFileThatCannotBeMadeEndsTheProgramWithNothingChanged)
{
    // A folder takes the lock file's name, so no file can be created there. This is a different
    // failure from a lock that somebody else holds.
    ASSERT_TRUE(QDir(data.path()).mkdir("Locked.DCT"));
    support::ScriptedWorld world;
    world.messages.answer(platform::Answer::Ok);
    support::ProgramEnds ends;
    datasets::MAKETABL form;
    form.show();
    EXPECT_TRUE(support::clickButton(&form, "DoIt"));
    ASSERT_EQ(world.messages.shown().size(), 1u);
    EXPECT_EQ(world.messages.shown()[0].text, "Unable to Lock System");
    // The message is the same as for a held lock, but here the program ends, with code 0, where
    // the held lock leaves the form open for another try.
    EXPECT_EQ(ends.codes, std::vector<int>{0});
    EXPECT_FALSE(QFile::exists(file("Tarvik.DBC")));
}

}  // namespace
