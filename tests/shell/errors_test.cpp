/*
 * Raises failures on purpose and checks what the user is shown and whether the program ends.
 * General failures go through USUAL, which shows one box and ends with code 1 unless the text
 * starts as a printer problem; FILEERR, COPYERR and DELERR run a step and carry on after it fails.
 * Message boxes are answered from a script and program ends are recorded as exit codes, so both
 * helpers must exist before anything is raised. The raising functions note their own name and line
 * in two shared variables, from which the expected text is filled in.
 */
#include "common/errors.h"
#include "shell/main_window.h"
#include "support/program_end.h"
#include "support/scripted_world.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <source_location>
#include <stdexcept>

namespace {

using platform::Answer;
using platform::Buttons;
using platform::Icon;

// Compared character by character, including the blank before the line break. Being a QString, it
// can be added to the string literals in the cases below.
const QString ErrorTail = "\r\n\r\nIt would be very helpful if you wrote down the \r\n"
                          "details above when calling for assistance.";

// Nothing from the failure itself appears here, so one text serves all the printer cases.
const QString PrinterBox = "Tarvik is unable to print\r\n"
                           "THERE ARE A NUMBER OF POSSIBLE REASONS FOR THIS:\r\n"
                           "\r\n"
                           "A) THE PRINTER MAY NOT BE CONNECTED, OR MAY BE OUT OF PAPER.\r\n"
                           "B) THE DRIVER MAY BE CORRUPTED, ON LOCATED ON ANOTHER MACHINE.\r\n"
                           "C) YOU MAY HAVE A DEFAULT PRINTER SET FOR Tarvik which conflicts with your "
                           "current selection.\r\n"
                           "\r\n"
                           "PLEASE CHECK OR TRY ANOTHER PRINTER - OR RESET YOUR Tarvik default and try again.\r\n"
                           "\r\n"
                           "IF NONE OF THE ABOVE WORK, CONTACT YOUR IT SUPPORT";

// Where the failures below are raised: the error box must name this place, not USUAL's.
QString raisedIn;
int raisedAt = 0;

void openJobsTable()
{
    // The compiler decides how this name is spelled, signature included, so the expected text is
    // taken from the same source instead of being written out.
    raisedIn = std::source_location::current().function_name();
    // The number of the line after this one. The throw must stay directly below, or the expected
    // line number will be wrong.
    raisedAt = __LINE__ + 1;
    throw tarvik::Failure(tarvik::errors::FileNotFound, "File 'TVKJOBS.DBF' does not exist.", "USE TVKJOBS");
}

void readMissingField()
{
    raisedIn = std::source_location::current().function_name();
    raisedAt = __LINE__ + 1;
    // No detail is given, which must leave "Details:" in the box with nothing behind it.
    throw tarvik::Failure(tarvik::errors::FieldNotFound, "Variable 'NETCOST' is not found.");
}

void printOnAbsentPrinter()
{
    // The place is not recorded, because the printer box shows neither procedure nor line.
    throw tarvik::Failure(tarvik::errors::PrinterFailure, "Error accessing printer", "No printer named Office");
}

// What notify does with a failure.
void reachTop(void (*raise)())
{
    try {
        raise();
    } catch (const tarvik::Failure& failure) {
        USUAL(failure);
    } catch (const std::exception& failure) {
        USUAL(failure);
    }
}

struct BoxCase {
    const char* name;
    // A plain function pointer, so a lambda used here cannot capture anything.
    void (*raise)();
    QString title;
    QString text;  // %1 the procedure, %2 the line where the failure was raised
    bool ends;
};

void PrintTo(const BoxCase& c, std::ostream* out) { *out << c.name; }

class ErrorBox : public testing::TestWithParam<BoxCase> {};

TEST_P(ErrorBox, ShowsTheExactTextAndEndsOnlyOnGeneralFailures)
{
    const BoxCase& c = GetParam();
    support::ScriptedWorld world;
    // The reply has to be queued before the failure is raised, since the box is answered during
    // the call.
    world.messages.answer(Answer::Ok);
    support::ProgramEnds ends;

    reachTop(c.raise);

    // This must stop the test when no box was shown, because front() on an empty list is
    // undefined.
    ASSERT_EQ(world.messages.shown().size(), 1u);
    const platform::Message& box = world.messages.shown().front();
    EXPECT_EQ(box.title, c.title);
    // replace changes a string in place, so it works on a copy of the constant case. Texts without
    // %1 and %2, such as the printer box, pass through unchanged.
    EXPECT_EQ(box.text, QString(c.text).replace("%1", raisedIn).replace("%2", QString::number(raisedAt)));
    EXPECT_EQ(box.icon, Icon::Exclamation);
    EXPECT_EQ(box.buttons, Buttons::Ok);
    // A general failure ends the program exactly once with code 1; a printer failure leaves the
    // list empty.
    EXPECT_EQ(ends.codes, c.ends ? std::vector<int>{1} : std::vector<int>{});
}

// The last four cases fix how a printer problem is recognised: by the start of the text, in any
// mixture of capitals. "eRRor ACCESSING printer spooler" gets the printer box, while "Cannot open:
// error accessing printer" has the words too late and ends the program. An exception that is not a
// Failure has no "Procedure:" and "Line No.:" lines.
INSTANTIATE_TEST_SUITE_P(
    Failures, ErrorBox,
    testing::Values(BoxCase{"WithProcedureAndLine", openJobsTable, "Error",
                            "Sorry! An Error Has Occurred: \r\n"
                            "Error No.: 1\r\n"
                            "Nature: File 'TVKJOBS.DBF' does not exist.\r\n"
                            "Details:USE TVKJOBS\r\n"
                            "Procedure:%1\r\n"
                            "Line No.:%2"
                                + ErrorTail,
                            true},
                    BoxCase{"EmptyDetail", readMissingField, "Error",
                            "Sorry! An Error Has Occurred: \r\n"
                            "Error No.: 47\r\n"
                            "Nature: Variable 'NETCOST' is not found.\r\n"
                            "Details:\r\n"
                            "Procedure:%1\r\n"
                            "Line No.:%2"
                                + ErrorTail,
                            true},
                    BoxCase{"NotOursHasNoProcedureOrLine", [] { throw std::runtime_error("vector too long"); }, "Error",
                            "Sorry! An Error Has Occurred: \r\n"
                            "Error No.: 0\r\n"
                            "Nature: vector too long\r\n"
                            "Details:"
                                + ErrorTail,
                            true},
                    BoxCase{"PrinterFailureIsSurvived", printOnAbsentPrinter, "Problem", PrinterBox, false},
                    BoxCase{"PrinterInMixedCase", [] { throw std::runtime_error("eRRor ACCESSING printer spooler"); },
                            "Problem", PrinterBox, false},
                    BoxCase{"LoadingPrinter", [] { throw std::runtime_error("Error loading printer driver"); },
                            "Problem", PrinterBox, false},
                    BoxCase{"PrinterNamedLaterIsGeneral",
                            [] { throw std::runtime_error("Cannot open: error accessing printer"); }, "Error",
                            "Sorry! An Error Has Occurred: \r\n"
                            "Error No.: 0\r\n"
                            "Nature: Cannot open: error accessing printer\r\n"
                            "Details:"
                                + ErrorTail,
                            true}),
    [](const testing::TestParamInfo<BoxCase>& info) { return info.param.name; });

// A form whose button runs the given handler, shown as the user would see it.
class FormWithButton : public QWidget {
public:
    explicit FormWithButton(std::function<void()> handler)
    {
        button = new QPushButton("Save", this);
        // Given the form as its parent, the layout installs itself, which is why layout() can be
        // used on the next line.
        new QHBoxLayout(this);
        layout()->addWidget(button);
        QObject::connect(button, &QPushButton::clicked, this, std::move(handler));
        show();
        // EXPECT and not ASSERT, because gtest's ASSERT macros return from the function and cannot
        // be used in a constructor.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(this));
    }
    QPushButton* button;
};

// The handler throws while Qt is delivering the click, and the test itself catches nothing. The
// box and the exit code therefore show that the failure was caught on the way out, before it could
// leave mouseClick.
TEST(GeneralPolicy, FailureInAnEventHandlerReachesUsualThroughNotifyAndEnds)
{
    support::ScriptedWorld world;
    world.messages.answer(Answer::Ok);
    support::ProgramEnds ends;
    FormWithButton form([] { openJobsTable(); });

    QTest::mouseClick(form.button, Qt::LeftButton);

    ASSERT_EQ(world.messages.shown().size(), 1u);
    EXPECT_EQ(world.messages.shown().front().title, "Error");
    EXPECT_TRUE(world.messages.shown().front().text.contains("Procedure:" + raisedIn));
    EXPECT_EQ(ends.codes, std::vector<int>{1});
}

TEST(GeneralPolicy, StatementAfterAnIgnoredStepRunsAndAFailureThereEnds)
{
    support::ScriptedWorld world;
    world.messages.answer(Answer::Ok);
    support::ProgramEnds ends;
    bool nextStepRan = false;
    FormWithButton form([&] {
        // This failure must leave no trace: no box and no end. A box for it would make the count
        // below two, and skipping the rest of the handler would leave nextStepRan false.
        FILEERR([] { throw std::runtime_error("cannot make folder"); });
        nextStepRan = true;
        openJobsTable();
    });

    QTest::mouseClick(form.button, Qt::LeftButton);

    EXPECT_TRUE(nextStepRan);
    ASSERT_EQ(world.messages.shown().size(), 1u);
    EXPECT_TRUE(world.messages.shown().front().text.contains("TVKJOBS.DBF"));
    EXPECT_EQ(ends.codes, std::vector<int>{1});
}

struct GuardCase {
    const char* name;
    // A std::function, unlike the pointer in BoxCase; the case chooses the guard as well as the
    // step that it runs.
    std::function<void()> run;
    QString box;  // empty: no box
};

void PrintTo(const GuardCase& c, std::ostream* out) { *out << c.name; }

class GuardedStep : public testing::TestWithParam<GuardCase> {};

TEST_P(GuardedStep, ReportsAsItsPolicySaysAndCarriesOn)
{
    const GuardCase& c = GetParam();
    support::ScriptedWorld world;
    // A reply is queued just for the cases that expect a box.
    if (!c.box.isEmpty())
        world.messages.answer(Answer::Ok);
    support::ProgramEnds ends;

    // The guard must neither let the exception out nor end the program, whether or not it shows a
    // box.
    EXPECT_NO_THROW(c.run());
    EXPECT_TRUE(ends.codes.empty());
    if (c.box.isEmpty()) {
        EXPECT_TRUE(world.messages.shown().empty());
    } else {
        ASSERT_EQ(world.messages.shown().size(), 1u);
        const platform::Message& box = world.messages.shown().front();
        EXPECT_EQ(box.title, "Error");
        EXPECT_EQ(box.text, c.box);
        EXPECT_EQ(box.icon, Icon::Exclamation);
        EXPECT_EQ(box.buttons, Buttons::Ok);
    }
}

// The same failure goes to all three guards, so any difference in outcome comes from the guard and
// not from the step.
void failingStep() { throw tarvik::Failure(tarvik::errors::FileInUse, "File is in use."); }

// FILEERR stays silent for both kinds of exception. COPYERR and DELERR show texts of their own
// instead of the failure's "File is in use.", and COPYERR names the source before the destination.
// With a step that works, neither shows anything.
INSTANTIATE_TEST_SUITE_P(
    Policies, GuardedStep,
    testing::Values(
        GuardCase{"IgnoredFailure", [] { FILEERR(failingStep); }, {}},
        GuardCase{"IgnoredStdFailure", [] { FILEERR([] { throw std::runtime_error("no such file"); }); }, {}},
        GuardCase{"CopyFailure", [] { COPYERR("/data/Attachments/A.PDF", "/home/me/$Incoming/A.PDF", failingStep); },
                  "Problem Copying File - It may be In Use, or the Destination Path may be invalid:\r\n"
                  "SOURCE [/data/Attachments/A.PDF]\r\n"
                  "DESTINATION [/home/me/$Incoming/A.PDF]"},
        GuardCase{"CopyWorks", [] { COPYERR("a", "b", [] {}); }, {}},
        GuardCase{"DeleteFailure", [] { DELERR(failingStep); }, "Problem Deleting File - It may be Read-Only"},
        GuardCase{"DeleteWorks", [] { DELERR([] {}); }, {}}),
    [](const testing::TestParamInfo<GuardCase>& info) { return info.param.name; });

TEST(Shutdown, GoodbyeEndsAtOnce)
{
    support::ProgramEnds ends;
    GOODBYE();
    EXPECT_EQ(ends.codes, std::vector<int>{0});
}

TEST(Shutdown, AnEndNoTestRecordsFailsThatTest)
{
    // No ProgramEnds object is alive here, so the end is turned into a test failure, which this
    // macro expects and matches by part of its text.
    EXPECT_NONFATAL_FAILURE(GOODBYE(), "The program would have ended here (exit code 0)");
}

TEST(Shutdown, ClosingTheMainWindowEndsUntilAGeneralFailureRemovedTheHandler)
{
    support::ScriptedWorld world;
    world.messages.answer(Answer::Ok);
    support::ProgramEnds ends;
    installShutdownHandler();
    MainWindow window;
    window.show();

    window.close();
    EXPECT_EQ(ends.codes, std::vector<int>{0});

    // Ends with code 1 and also takes away the shutdown handler, so the close that follows must
    // add no second 0.
    reachTop(openJobsTable);
    window.show();
    window.close();
    // The parentheses are needed: the comma between the braces would otherwise split the macro's
    // arguments.
    EXPECT_EQ(ends.codes, (std::vector<int>{0, 1}));
}

}  // namespace
