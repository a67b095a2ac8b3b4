// The structure check and its form: what STRUCTUR offers or refuses, what UPDATE_STRU answers.

#include "fixture.h"

#include "datasets/datafolder.h"
#include "datasets/structur.h"
#include "store/heldfile.h"
#include "support/keyboard.h"
#include "support/modal_driver.h"
#include "support/program_end.h"
#include "support/scripted_world.h"
#include "support/widgets.h"

#include <QFile>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

#include <optional>

using datasetstest::DataSetTest;
using datasetstest::versionOf;

namespace {

// Compared exactly with the lines of the form's log. The blank at the end of the second refusal
// line counts.
const QString Offer = "Database Structure Not up-to-date, Update It Now";
const QStringList Refusal{"This copy of the system is out-of-date.", "Contact support to get it updated ASAP. ",
                          "Your User Rights Have been set to View Only."};

// One line for each version reached, with the number padded to two digits: 3 gives "1.03", and 13
// to 19 give seven lines. A first above last gives none.
QStringList stepLines(int first, int last)
{
    QStringList lines;
    for (int v = first; v <= last; ++v)
        lines.append(QString("Updating structure 1.%1").arg(v, 2, 10, QChar('0')));
    return lines;
}

QString logOf(QDialog* form) { return support::child<QPlainTextEdit>(form, "Edit1")->toPlainText(); }
QString textOf(QDialog* form, const QString& label) { return support::child<QLabel>(form, label)->text(); }

// isVisibleTo asks whether a button would show along with its form, so the answer does not depend
// on the form being on screen. The names come out in the fixed order of this list.
QStringList shownButtons(QDialog* form)
{
    QStringList shown;
    for (const char* name : {"DOIT", "DONTDOIT", "Done", "Quit"})
        if (support::child<QPushButton>(form, name)->isVisibleTo(form))
            shown.append(name);
    return shown;
}

// madeAt sets the layouts the data set is built with and stored the text in its version row, so
// the two can disagree on purpose. The last of the presses is the one that closes the form.
struct StructureCase {
    const char* name;
    const char* madeAt;
    std::optional<QString> stored;  // the version text then stored; none: the version row deleted
    QStringList presses;
    QString status;  // when the form opens
    QStringList shown;
    QStringList log;  // before the last press
    bool opens;  // UPDATE_STRU's answer
    QString versionAfter;
    QString userId;
};

// googletest calls this to show a parameter in its messages; without it the value would appear as
// raw bytes.
void PrintTo(const StructureCase& c, std::ostream* out) { *out << c.name; }

// The base class is already a googletest fixture, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class StructureCheck : public DataSetTest, public testing::WithParamInterface<StructureCase> {};

TEST_P(StructureCheck, OffersOrRefusesAndAnswersWhetherTheDataSetOpens)
{
    const StructureCase& c = GetParam();
    datasetstest::makeDataSetAt(folder(), c.madeAt);
    // Done after the data set is made, so that this text replaces the version written there.
    if (c.stored)
        datasetstest::setVersionText(folder(), *c.stored);
    else
        datasetstest::deleteVersionRow(folder());

    support::ModalDriver driver(20000);
    // Queued before UPDATE_STRU because the handler runs while that call is still showing the
    // form.
    driver.expect<QDialog>("STRUCTURE", [&](QDialog* form) {
        EXPECT_EQ(form->windowTitle(), "Updating Database Structure");
        support::expectKeyboard(form);
        EXPECT_EQ(textOf(form, "Message"), c.status);
        EXPECT_EQ(textOf(form, "Message2"), folder());
        EXPECT_EQ(shownButtons(form), c.shown);
        // Presses everything except the last button. With one press the loop does nothing; with
        // two it presses DOIT, and the log then already holds the finished upgrade.
        for (qsizetype i = 0; i + 1 < c.presses.size(); ++i)
            EXPECT_TRUE(support::clickButton(form, c.presses[i])) << c.presses[i].toStdString();
        // Read before the last press, while the form is still open.
        EXPECT_EQ(logOf(form).split('\n'), c.log);
        support::grabPng(form, QDir::tempPath() + "/tarvik-forms", QString("STRUCTUR-") + c.name);
        // A single press is a plain click, and the return leaves only this handler; the checks
        // after UPDATE_STRU still run.
        if (c.presses.size() == 1) {
            EXPECT_TRUE(support::clickButton(form, c.presses.last()));
            return;
        }
        // After the upgrade the focus is on Done, and Enter presses it.
        QWidget* focus = form->focusWidget();
        ASSERT_TRUE(focus);
        EXPECT_EQ(focus->objectName(), c.presses.last());
        QTest::keyClick(focus, Qt::Key_Return);
        EXPECT_FALSE(form->isVisible());
    });
    EXPECT_EQ(datasets::UPDATE_STRU(), c.opens);

    // Shows that the form really opened, since otherwise none of the checks in the handler would
    // have run.
    EXPECT_EQ(driver.pending(), 0u);
    EXPECT_EQ(versionOf(folder()), c.versionAfter);
    // The user ID tells the outcomes apart: "U" where the data set is newer and the rights are cut
    // to viewing, "C" in the other cases.
    EXPECT_EQ(m.USERID, c.userId);
    // No lock file may remain, whether the upgrade ran, was declined or was refused.
    EXPECT_TRUE(datasets::lockFileIn(folder()).isEmpty());
}

// The offer depends on the stored text, the answer on its value. "1.190" differs from "1.19" as
// text, so the form opens, but the values are equal and the data set opens even when the update is
// declined. "1.0" is offered an update, yet no step starts there: the log goes straight to "Update
// Completed", the version stays and the answer is false. Without a version row all 19 steps run.
INSTANTIATE_TEST_SUITE_P(
    Versions, StructureCheck,
    testing::Values(StructureCase{"NoVersionRow",
                                  "1.00",
                                  std::nullopt,
                                  {"DOIT", "Done"},
                                  "System Version: 1.19  Database Version:",
                                  {"DOIT", "DONTDOIT", "Quit"},
                                  QStringList{Offer} + stepLines(1, 19) + QStringList{"Update Completed"},
                                  true,
                                  "1.19",
                                  "C"},
                    StructureCase{"Stored112",
                                  "1.12",
                                  "1.12",
                                  {"DOIT", "Done"},
                                  "System Version: 1.19  Database Version:1.12",
                                  {"DOIT", "DONTDOIT", "Quit"},
                                  QStringList{Offer} + stepLines(13, 19) + QStringList{"Update Completed"},
                                  true,
                                  "1.19",
                                  "C"},
                    StructureCase{"Declined",
                                  "1.12",
                                  "1.12",
                                  {"DONTDOIT"},
                                  "System Version: 1.19  Database Version:1.12",
                                  {"DOIT", "DONTDOIT", "Quit"},
                                  {Offer},
                                  false,
                                  "1.12",
                                  "C"},
                    StructureCase{"Newer120",
                                  "1.19",
                                  "1.20",
                                  {"Done"},
                                  "System Version: 1.19  Database Version:1.20",
                                  {"Done", "Quit"},
                                  Refusal,
                                  false,
                                  "1.20",
                                  "U"},
                    StructureCase{"Newer200",
                                  "1.19",
                                  "2.00",
                                  {"Done"},
                                  "System Version: 1.19  Database Version:2.00",
                                  {"Done", "Quit"},
                                  Refusal,
                                  false,
                                  "2.00",
                                  "U"},
                    StructureCase{"NoStepStartsAt10",
                                  "1.00",
                                  "1.0",
                                  {"DOIT", "Done"},
                                  "System Version: 1.19  Database Version:1.0",
                                  {"DOIT", "DONTDOIT", "Quit"},
                                  {Offer, "Update Completed"},
                                  false,
                                  "1.0",
                                  "C"},
                    StructureCase{"EqualInValueRun",
                                  "1.19",
                                  "1.190",
                                  {"DOIT", "Done"},
                                  "System Version: 1.19  Database Version:1.190",
                                  {"DOIT", "DONTDOIT", "Quit"},
                                  {Offer, "Update Completed"},
                                  true,
                                  "1.190",
                                  "C"},
                    StructureCase{"EqualInValueDeclined",
                                  "1.19",
                                  "1.190",
                                  {"DONTDOIT"},
                                  "System Version: 1.19  Database Version:1.190",
                                  {"DOIT", "DONTDOIT", "Quit"},
                                  {Offer},
                                  true,
                                  "1.190",
                                  "C"}),
    [](const testing::TestParamInfo<StructureCase>& info) { return std::string(info.param.name); });

// A separate fixture, because googletest does not allow TEST_F and TEST_P to share one.
class Structure : public DataSetTest {};

TEST_F(Structure, AtTheProgramsVersionNoFormOpensAndTheDataSetOpens)
{
    datasetstest::makeDataSetAt(folder(), "1.19");
    support::ModalDriver driver;  // any form would fail the test
    EXPECT_TRUE(datasets::UPDATE_STRU());
}

TEST_F(Structure, ExitSystemEndsTheProgramFromTheOffer)
{
    datasetstest::makeDataSetAt(folder(), "1.12");
    // Must exist before the form is shown, so that the end of the program is recorded and the test
    // can go on to check the version.
    support::ProgramEnds ends;
    support::ModalDriver driver;
    driver.expect<QDialog>("STRUCTURE", [](QDialog* form) { support::clickButton(form, "Exit System"); });
    // The answer is ignored here: what counts is the exit code and the untouched version.
    datasets::UPDATE_STRU();
    EXPECT_EQ(ends.codes, std::vector<int>{0});
    EXPECT_EQ(versionOf(folder()), "1.12");
}

// What the form shows when the upgrade cannot start; in each the program ends with nothing changed.
struct RefusalCase {
    const char* name;
    // Puts the obstacle in place and may return a second program, which the test keeps until its
    // end so that the obstacle lasts through the upgrade.
    std::function<std::unique_ptr<datasetstest::Peer>(const QString& folder)> arrange;
    // Only title, text and icon are taken from here; the buttons are the same for every case and
    // are checked apart.
    platform::Message box;
    bool lockLeftBehind;
};

void PrintTo(const RefusalCase& c, std::ostream* out) { *out << c.name; }

class UpgradeRefused : public DataSetTest, public testing::WithParamInterface<RefusalCase> {};

// Starts from a data set that would otherwise be upgraded, accepts the offer and expects one
// message, exit code 0 and the old version.
TEST_P(UpgradeRefused, ShowsItsMessageAndEndsTheProgram)
{
    const RefusalCase& c = GetParam();
    datasetstest::makeDataSetAt(folder(), "1.12");
    // Held in a variable for its lifetime: dropping the result at once would destroy the second
    // program before the upgrade is tried.
    const std::unique_ptr<datasetstest::Peer> peer = c.arrange(folder());
    support::ScriptedWorld world;
    // The answer is queued first, because the message appears inside the call below.
    world.messages.answer(platform::Answer::Ok);
    support::ProgramEnds ends;
    support::ModalDriver driver(20000);
    driver.expect<QDialog>("STRUCTURE", [](QDialog* form) { support::clickButton(form, "DOIT"); });

    EXPECT_FALSE(datasets::UPDATE_STRU());

    // Must hold before front() is called, which needs a message to be there.
    ASSERT_EQ(world.messages.shown().size(), 1u);
    const platform::Message& box = world.messages.shown().front();
    EXPECT_EQ(box.title, c.box.title);
    EXPECT_EQ(box.text, c.box.text);
    EXPECT_EQ(box.icon, c.box.icon);
    EXPECT_EQ(box.buttons, platform::Buttons::Ok);
    EXPECT_EQ(ends.codes, std::vector<int>{0});
    EXPECT_EQ(versionOf(folder()), "1.12");
    const QString lock = datasets::lockFileIn(folder());
    // The lock file may stay in the folder, but in either case nobody may still be holding it.
    EXPECT_EQ(!lock.isEmpty(), c.lockLeftBehind);
    EXPECT_FALSE(store::isHeld(lock));
}

INSTANTIATE_TEST_SUITE_P(Upgrade, UpgradeRefused,
                         testing::Values(RefusalCase{"StaleLockFile",
                                                     [](const QString& folder) {
                                                         // The file is closed when this function ends, so it
                                                         // exists with no holder. Its presence alone is
                                                         // enough to refuse the lock.
                                                         QFile stale(QDir(folder).filePath("Locked.dct"));
                                                         EXPECT_TRUE(stale.open(QIODevice::WriteOnly));
                                                         return std::unique_ptr<datasetstest::Peer>();
                                                     },
                                                     {"Error", "Unable to Lock System", platform::Icon::None},
                                                     true},
                                         RefusalCase{
                                             "AnotherProgramHasTheDataSetOpen",
                                             [](const QString& folder) {
                                                 // The peer has to be ready before it is returned,
                                                 // since the case means nothing unless the data set
                                                 // is open elsewhere when the upgrade begins. Here
                                                 // the folder has no lock file beforehand, and one is
                                                 // left after the refusal.
                                                 auto peer =
                                                     std::make_unique<datasetstest::Peer>("hold-dataset", folder);
                                                 EXPECT_TRUE(peer->ready());
                                                 return peer;
                                             },
                                             {"Problem", "Cannot Update - the Project is in use by another User",
                                              platform::Icon::Exclamation},
                                             true}),
                         [](const testing::TestParamInfo<RefusalCase>& info) { return std::string(info.param.name); });

}  // namespace
