// The despatch header forms: the job's details, the note raised with the job's remaining items in
// one write (all or nothing, and never twice by two workstations), the currency and rate taken
// from the job at every save, and the contact's rule on each form.

#include "fixture.h"

#include "despatch/despatchforms.h"
#include "store/failure.h"
#include "support/child_role.h"

#include <QCheckBox>
#include <QFile>
#include <QPlainTextEdit>
#include <QSet>
#include <QThread>

using namespace despatchtest;

namespace {

// The child processes below run in this same program and rely on the same number.
constexpr int job = 7;

// The create form with its save in reach, to see a failure of the write itself.
class Create : public despatch::CREATEDESPATCH {
public:
    using CREATEDESPATCH::CREATEDESPATCH;
    // Calling save directly lets the exception reach the test instead of passing through a button
    // click.
    bool trySave() { return save(); }
};

class HeaderTest : public DespatchTest {
public:
    // The edge case of take-remaining: what is left to deliver, of products that may be sent.
    void remainingJob() const
    {
        append("TVKPROD", {{"CODE", "NOSEND"}, {"SENDABLE", false}});
        append("TVKPROD", {{"CODE", "PUMP"}, {"SENDABLE", true}});
        addJob(job, {{"CONTACT", "BOB"},
                     {"TELNO", "0151"},
                     {"WELL", "W-1"},
                     {"CFIELD", "NORTH"},
                     {"ADDRESS", "1 Quay"},
                     {"CUSTREF", "PO 9"},
                     {"COMMENTS", "Job notes"},
                     {"CURRENCY", "USD"},
                     {"RATE", money("1.250")}});
        addJobLine(job, SaleItems, "001", n(5), n(2), {{"PRODUCTNO", "PUMP"}});
        addJobLine(job, SaleItems, "002", n(1), n(1));
        // All 3 are still to deliver, but the product is marked as not sendable, so the line must
        // be passed over.
        addJobLine(job, SaleItems, "003", n(3), n(0), {{"PRODUCTNO", "NOSEND"}});
        addJobLine(job, RentalItems, "001", n(2), n(0));
        addJobLine(job, RentalItems, "004", n(1), n(0), {{"PRODUCTNO", "NOT IN THE CATALOGUE"}});
    }
    // Hides the fixture's delivered() with three arguments inside this class. It lists the lines
    // of every job, which is enough here because these tests add just one.
    QStringList delivered() const
    {
        QStringList found;
        store::Table rows = open("TVKJSDT");
        rows.setOrder("TVKJSDT1");
        rows.forEach([&](const store::Row& row) {
            found << row.text("ITEMTYPE") + row.text("ITEMNO") + " " + row.number("DELIVERED").toString(2);
            return true;
        });
        return found;
    }
    // Raises a note for the job through the form opened from the job's list, answering `take`.
    QString raise(despatch::DESPATCHES& list, platform::Answer take)
    {
        despatch::CREATEDESPATCH form(documentNumber(job), &list);
        // The answer has to be waiting before the click, since saving asks the question before it
        // returns.
        world.messages.answer(take);
        EXPECT_TRUE(support::clickButton(&form, "Save"));
        return form.number();
    }
};

// Three notes are raised for one job: Yes takes what is left, a second Yes finds nothing, and No
// takes nothing. Each note gets its header all the same, numbered 1 to 3.
TEST_F(HeaderTest, TakeRemainingTakesWhatIsLeftOfSendableProductsOnce)
{
    remainingJob();
    despatch::DESPATCHES list;
    const QString first = raise(list, platform::Answer::Yes);
    EXPECT_EQ(first, documentNumber(1));
    EXPECT_EQ(lastMessage(), "Take Remaining Items: Do you want take all the remaining items from Job No. 00000007");
    EXPECT_EQ(noteLines(1), (QStringList{"ASA 001 3.00 001", "BRE 001 2.00 001", "BRE 002 1.00 004"}));
    // Each counter rises by what was taken, so ASA001 goes from 2 to 5. ASA003 stays at 0 because
    // its product may not be sent.
    EXPECT_EQ(delivered(), (QStringList{"ASA001 5.00", "ASA002 1.00", "ASA003 0.00", "BRE001 2.00", "BRE004 1.00"}));
    const store::Values line = noteLine(1, SaleItems, "001");
    EXPECT_EQ(line.value("PRODUCTNO").text().trimmed(), "PUMP");
    EXPECT_EQ(line.value("DESCRIP").text(), "ASA001");
    EXPECT_EQ(line.value("JOBNO").text(), documentNumber(job));
    EXPECT_TRUE(line.value("CURRENCY").text().trimmed().isEmpty()) << "no prices until the pro forma";
    EXPECT_FALSE(line.value("PROFORMA").logical());
    EXPECT_EQ(raise(list, platform::Answer::Yes), documentNumber(2));
    EXPECT_TRUE(noteLines(2).isEmpty()) << "a second run finds nothing left";
    EXPECT_EQ(raise(list, platform::Answer::No), documentNumber(3));
    EXPECT_TRUE(noteLines(3).isEmpty());
    // The same figures as after the first note: neither the empty take nor the refusal moved a
    // counter.
    EXPECT_EQ(delivered(), (QStringList{"ASA001 5.00", "ASA002 1.00", "ASA003 0.00", "BRE001 2.00", "BRE004 1.00"}));
}

TEST_F(HeaderTest, NoLeavesANoteWithoutLinesAndEveryCounterAsItWas)
{
    remainingJob();
    despatch::DESPATCHES list;
    EXPECT_EQ(raise(list, platform::Answer::No), documentNumber(1));
    EXPECT_TRUE(noteLines(1).isEmpty());
    EXPECT_EQ(delivered(), (QStringList{"ASA001 2.00", "ASA002 1.00", "ASA003 0.00", "BRE001 0.00", "BRE004 0.00"}));
}

// The added line has 9900 ordered and -500 delivered, which leaves 10400 to take. Each figure fits
// the job line, but the sum does not fit the note line, and rental 005 comes last in key order, so
// earlier writes are there to be undone.
TEST_F(HeaderTest, AFailureHalfWayLeavesNoHeaderNoLineAndNoCounterMoved)
{
    remainingJob();
    // The last line to take holds more than a line's quantity can: its write fails after the
    // header, the sale line and two counters were written.
    addJobLine(job, RentalItems, "005", money("9900"), money("-500"));
    despatch::DESPATCHES list;
    Create form(documentNumber(job), &list);
    world.messages.answer(platform::Answer::Yes);
    EXPECT_THROW(form.trySave(), tarvik::Failure);
    // The tables are read back through fresh handles, so these checks see what is stored and not
    // what the form still holds.
    EXPECT_TRUE(codes("TVKDESP").isEmpty());
    EXPECT_EQ(open("TVKDDT").count(), 0);
    EXPECT_EQ(delivered(), (QStringList{"ASA001 2.00", "ASA002 1.00", "ASA003 0.00", "BRE001 0.00", "BRE004 0.00",
                                        "BRE005 -500.00"}));
}

// Follows one note through its life: a form opened for the job, a form where the job is typed, the
// save, a change of currency on the job, and an edit. The first form is closed unsaved, so the
// note saved later is number 1.
TEST_F(HeaderTest, TheJobsDetailsComeInAndItsCurrencyAtEverySave)
{
    remainingJob();
    append("TVKCUST", {{"CODE", "ACME"}, {"INVADDRESS", "Invoice St"}, {"DELADDRESS", "Delivery Rd"}});
    // BOB has no address and SUE has one, to cover both sides of the address rule. BOB's number
    // here, 999, differs from the job's 0151, which shows where a form took it from.
    append("TVKCONT", {{"CTYPE", "CU"}, {"REFNO", "ACME"}, {"CODE", "BOB"}, {"TELNO", "999"}, {"ADDRESS", ""}});
    append("TVKCONT", {{"CTYPE", "CU"}, {"REFNO", "ACME"}, {"CODE", "SUE"}, {"MOBNO", "077"}, {"ADDRESS", "Sue's"}});
    despatch::DESPATCHES list;
    {
        // Opened for the job: its number fixed, its details in, its comments not.
        despatch::CREATEDESPATCH form(documentNumber(job), &list);
        EXPECT_FALSE(form.raisedForBox()->isEnabled());
        EXPECT_TRUE(form.raisedForBox()->font().bold());
        // The form is never shown by this test, so isVisible would be false for any child.
        // isVisibleTo tells whether this one was hidden on purpose.
        EXPECT_FALSE(support::child<QWidget>(&form, "Jobs")->isVisibleTo(&form));
        EXPECT_EQ(form.header().company()->text(), "ACME");
        EXPECT_EQ(form.header().contact()->text(), "BOB");
        EXPECT_EQ(support::child<QLineEdit>(&form, "WELL")->text(), "W-1");
        EXPECT_EQ(support::child<QLineEdit>(&form, "CustRef")->text(), "PO 9");
        EXPECT_EQ(support::child<QPlainTextEdit>(&form, "Comments")->toPlainText(), "");
        EXPECT_TRUE(support::child<QCheckBox>(&form, "FreeCirc")->isChecked());
        EXPECT_EQ(form.raisedBy()->text(), "TESTER");
    }
    despatch::CREATEDESPATCH form(&list);
    EXPECT_TRUE(form.raisedForBox()->isEnabled());
    // Typed: the job's comments too; a number that names no job empties what the job gave.
    support::typeInto(&form, "Code", "7");
    // The handler is called directly in place of the focus leaving the box. It looks the job up
    // and fills the form.
    form.raisedForLeft();
    EXPECT_EQ(support::child<QPlainTextEdit>(&form, "Comments")->toPlainText(), "Job notes");
    EXPECT_EQ(form.header().contact()->text(), "BOB");
    support::typeInto(&form, "Code", "8");
    form.raisedForLeft();
    EXPECT_EQ(form.header().company()->text(), "");
    EXPECT_EQ(support::child<QLineEdit>(&form, "WELL")->text(), "");
    // Job 7 is typed again to refill what the unknown number emptied, as the steps below need its
    // customer and contact.
    support::typeInto(&form, "Code", "7");
    form.raisedForLeft();
    // The contact's own address when it has one, else the customer's delivery address into an
    // empty box.
    support::child<QPlainTextEdit>(&form, "Address")->clear();
    // BOB is still the contact and has no address, so ACME's delivery address comes in.
    form.header().contactLeft();
    EXPECT_EQ(support::child<QPlainTextEdit>(&form, "Address")->toPlainText(), "Delivery Rd");
    // The box now holds Delivery Rd, and SUE's own address replaces it: a contact's address does
    // not wait for an empty box.
    support::typeInto(&form, "Contact", "SUE");
    form.header().contactLeft();
    EXPECT_EQ(support::child<QPlainTextEdit>(&form, "Address")->toPlainText(), "Sue's");
    // No to taking the items, so the save leaves a header without lines.
    world.messages.answer(platform::Answer::No);
    EXPECT_TRUE(support::clickButton(&form, "Save"));
    EXPECT_EQ(note(1).value("CURRENCY").text(), "USD");
    EXPECT_EQ(note(1).value("RATE").number(), money("1.25"));
    EXPECT_EQ(note(1).value("JOBNO").text(), documentNumber(job));
    EXPECT_TRUE(note(1).value("FREECIRC").logical());

    // The job's currency changes: the next save of the header takes it.
    store::Table jobs = open("TVKJOBS");
    // The table holds a single job, so its first row is the one to change and no seek is needed.
    jobs.top();
    jobs.gather({{"CURRENCY", "EUR"}, {"RATE", money("1.100")}});
    // The edit form is given only the list and works on its current note, so the list must stand
    // on note 1 first.
    ASSERT_TRUE(list.goTo(documentNumber(1)));
    {
        despatch::EDITDESPATCH edit(&list);
        EXPECT_EQ(support::child<QLineEdit>(&edit, "Code")->text(), documentNumber(1));
        EXPECT_FALSE(edit.header().company()->isEnabled());
        // The edit form's contact gives its numbers only.
        support::typeInto(&edit, "Contact", "BOB");
        edit.header().contactLeft();
        // BOB has no address, yet SUE's stays: on this form the contact brings in the telephone
        // number and leaves the address alone.
        EXPECT_EQ(support::child<QPlainTextEdit>(&edit, "Address")->toPlainText(), "Sue's");
        EXPECT_EQ(edit.header().telNo()->text(), "999");
        EXPECT_TRUE(support::clickButton(&edit, "Save"));
    }
    // Nothing on the edit form was told of the new currency. The save read it from the job again,
    // with its rate.
    EXPECT_EQ(note(1).value("CURRENCY").text(), "EUR");
    EXPECT_EQ(note(1).value("RATE").number(), money("1.1"));
    EXPECT_EQ(note(1).value("CONTACT").text().trimmed(), "BOB");
    EXPECT_EQ(note(1).value("CUSTOMER").text().trimmed(), "ACME");
}

// The job with items left is there on purpose, to show that a Yes from a note without a job does
// not touch it.
TEST_F(HeaderTest, ANoteWithoutAJobHasNoCurrencyAndTakesNothing)
{
    remainingJob();
    despatch::DESPATCHES list;
    despatch::CREATEDESPATCH form(&list);
    support::typeInto(&form, "Customer", "ACME");
    support::typeInto(&form, "Contact", "BOB");
    world.messages.answer(platform::Answer::Yes);
    EXPECT_TRUE(support::clickButton(&form, "Save"));
    // The question is asked even without a job, and its text then ends where the number would be.
    EXPECT_EQ(lastMessage(), "Take Remaining Items: Do you want take all the remaining items from Job No. ");
    EXPECT_EQ(note(1).value("CURRENCY").text().trimmed(), "");
    EXPECT_EQ(note(1).value("RATE").number(), n(0));
    EXPECT_TRUE(noteLines(1).isEmpty());
}

// Each of the two processes raises this many notes, so 8 are expected in all.
constexpr int notesEach = 4;

// Sets up one job, starts two processes that wait for each other, lets them go together and then
// checks the tables they shared. Odd items are sale lines and even ones rentals, with quantities
// running 2, 3, 1 and round again.
TEST_F(HeaderTest, TwoWorkstationsTakingOneJobsRemainingItemsTakeEachOnce)
{
    addJob(job, {{"CONTACT", "BOB"}});
    for (int i = 1; i <= 20; ++i)
        addJobLine(job, i % 2 ? SaleItems : RentalItems, QString::number(i).rightJustified(3, u'0'), n(i % 3 + 1),
                   n(0));
    // This process lets go of its tables before the others open the same files.
    store::tables().closeAll();
    // The DISABLED_ prefix keeps the peer test out of an ordinary run. It is started here by name,
    // with the folder and its letter passed in the environment.
    support::ChildRole first("HeaderPeer.DISABLED_RaisesNotes",
                             {{"TARVIK_PEER_FOLDER", folder()}, {"TARVIK_PEER", "A"}});
    support::ChildRole second("HeaderPeer.DISABLED_RaisesNotes",
                              {{"TARVIK_PEER_FOLDER", folder()}, {"TARVIK_PEER", "B"}});
    // Looks every 5 ms, for about 20 seconds at most, until both peers have left their file.
    for (int waited = 0;
         waited < 20000 && !(QFile::exists(folder() + "/READYA") && QFile::exists(folder() + "/READYB")); waited += 5)
        QThread::msleep(5);
    // Only the existence of the file matters. It is the signal both peers wait for, so their saves
    // overlap as much as possible.
    QFile(folder() + "/GO").open(QIODevice::WriteOnly);
    ASSERT_TRUE(first.finished(90000)) << first.output().toStdString();
    ASSERT_TRUE(second.finished(90000)) << second.output().toStdString();
    const QStringList numbers = codes("TVKDESP");
    // A number used by two notes would count once in the set and leave fewer than 8.
    EXPECT_EQ(QSet<QString>(numbers.begin(), numbers.end()).size(), 2 * notesEach);
    // Every job line's items went out once, on one note, and its counter says so.
    QMap<QString, Decimal> sent;
    // Summed by the job's item number and not the note's, because each note numbers its own lines.
    // A line taken twice would come to double its quantity.
    open("TVKDDT").forEach([&](const store::Row& row) {
        sent[row.text("ITEMTYPE") + row.text("JOBITEMNO")] += row.number("QTY");
        return true;
    });
    // Going through the job's lines rather than the sums also catches a line that no note took.
    open("TVKJSDT").forEach([&](const store::Row& row) {
        const QString line = row.text("ITEMTYPE") + row.text("ITEMNO");
        EXPECT_EQ(sent.value(line), row.number("QTY")) << line.toStdString();
        EXPECT_EQ(row.number("DELIVERED"), row.number("QTY")) << line.toStdString();
        return true;
    });
}

// The part each child process plays. It is a plain test without the fixture, because it must work
// in the parent's folder and not prepare a document set of its own.
TEST(HeaderPeer, DISABLED_RaisesNotes)
{
    const QString shared = qEnvironmentVariable("TARVIK_PEER_FOLDER");
    const QString who = qEnvironmentVariable("TARVIK_PEER");
    // Without the environment set by the parent there is no shared folder to work in, so the test
    // stops here.
    ASSERT_FALSE(shared.isEmpty());
    support::ScriptedWorld world;
    // The tables are shared, but each peer passes a TEMP name of its own, TEMPA or TEMPB, so the
    // two are kept apart there.
    support::useDocumentSet(shared, "TEMP" + who);
    m.USERNAME = "PEER" + who;
    datasets::makeWorkTables(despatch::DESPATCHES::workTables());
    despatch::DESPATCHES list;
    // Written only once the list is open, so that a slow start does not eat into the time when
    // both are saving.
    QFile(shared + "/READY" + who).open(QIODevice::WriteOnly);
    for (int waited = 0; !QFile::exists(shared + "/GO") && waited < 20000; waited += 5)
        QThread::msleep(5);
    for (int i = 0; i < notesEach; ++i) {
        despatch::CREATEDESPATCH form(documentNumber(job), &list);
        world.messages.answer(platform::Answer::Yes);  // take the remaining items
        world.messages.answer(platform::Answer::Ok);  // for a renumbering
        EXPECT_TRUE(support::clickButton(&form, "Save"));
        // Each pass must raise a note, whether or not anything was left to take.
        EXPECT_FALSE(form.number().isEmpty());
    }
    store::tables().closeAll();
}

}  // namespace
