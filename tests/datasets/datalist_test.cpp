// The data-set list PICKDATA.

#include "fixture.h"

#include "datasets/datalist.h"
#include "support/keyboard.h"
#include "support/modal_driver.h"
#include "support/program_end.h"
#include "support/scripted_world.h"
#include "support/widgets.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>

using datasetstest::DataSetTest;

namespace {

// The folder for the picture of the form that the quit test saves, outside the temporary folders
// that are deleted with the test.
const QString Pictures = QDir::tempPath() + "/tarvik-forms";

// Points the program's document folder at a temporary place and offers helpers to fill the list,
// choose a row and read the boxes. The list should be filled before PICKDATA is constructed, since
// the form shows its rows from the start.
class DataList : public DataSetTest {
protected:
    void SetUp() override
    {
        DataSetTest::SetUp();
        // The folder itself is not created here, so a test that does not call fill() sees a first
        // start. The closing slash matters because file names are appended directly to this value.
        m.DOCLOCATION = docs.path() + "/WorkStation/";
    }
    QString docFolder() const { return docs.path() + "/WorkStation"; }

    // Fills the list with these rows, one per description and folder.
    void fill(const QList<std::pair<QString, QString>>& rows)
    {
        QDir().mkpath(docFolder());
        // The container is made first and the table added to it. A table made without a container
        // would be an old list, which the form takes over in a different way.
        store::Database::create(docFolder(), store::Access::Shared, m.DTAFILE).addTable(datasets::dtafilesLayout());
        store::Table table = store::Table::open(docFolder(), m.DTAFILE);
        for (const auto& [desc, path] : rows)
            table.append({{"DESC", desc}, {"PATH", path}});
    }
    // Puts the form's list on the row with this description.
    static void pick(datasets::PICKDATA& form, const QString& description)
    {
        // The description is in column 0. If no row has it, the current row stays as it was, so a
        // misspelt name shows up only in the checks that follow.
        auto* list = support::child<QTableView>(&form, "List");
        for (int row = 0; row < list->model()->rowCount(); ++row)
            if (list->model()->index(row, 0).data().toString() == description)
                list->setCurrentIndex(list->model()->index(row, 0));
    }
    static QString box(datasets::PICKDATA& form, const QString& name)
    {
        return support::child<QLineEdit>(&form, name)->text();
    }

    QTemporaryDir docs;
    // Answers the boxes and records them for tests that open the form once. Loops make their own,
    // so that each pass starts with an empty record and its own answers.
    support::ScriptedWorld world;
};

TEST_F(DataList, FirstStartMakesTheFolderAndAnEmptyList)
{
    datasets::PICKDATA form;
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    EXPECT_TRUE(QFile::exists(docFolder() + "/TVKFiles.DBC"));
    EXPECT_TRUE(QFile::exists(docFolder() + "/TVKFILES.DBF"));
    // The list has a container of its own, named after the table and separate from the container
    // of a data set.
    EXPECT_EQ(store::Database::open(docFolder(), store::Access::Shared, m.DTAFILE).tables(), QStringList({m.DTAFILE}));
    EXPECT_EQ(support::child<QTableView>(&form, "List")->model()->rowCount(), 0);
    // With no rows there is nothing to select, so the button must be off.
    EXPECT_FALSE(support::child<QPushButton>(&form, "Select")->isEnabled());
    EXPECT_EQ(form.windowTitle(), "Pick Database");
}

TEST_F(DataList, ADocumentFolderThatCannotBeMadeEndsTheProgram)
{
    // A plain file stands where a parent folder is needed, so creating the folder fails whatever
    // rights the user has.
    QFile blocker(docs.path() + "/blocker");
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    m.DOCLOCATION = docs.path() + "/blocker/WorkStation/";
    const struct {
        const char* name;
        // Chooses the wording: a default location suggests giving a folder on the command line,
        // while a location that came from there is reported as unusable.
        bool docDefault;
        QString text;
    } cases[] = {
        {"default folder", true,
         "Unable to use the default location for creating list of Databases.\n"
         "Try specifying one on the command line e.g. -PS:\\APPS\\TARVIK\\"},
        {"folder from -P", false,
         "Unable to use the location specified as a parameter on the command line\nfor creating list of Databases."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        support::ScriptedWorld scripted;
        scripted.messages.answer(platform::Answer::Ok);
        // Records the request to end the program in place of ending the test process, so the
        // checks below can still run.
        support::ProgramEnds ends;
        m.DOCDEFAULT = c.docDefault;
        datasets::PICKDATA form;
        // exec() must return by itself here. The script answers the message box, and nothing in
        // the test closes the form.
        EXPECT_EQ(form.exec(), QDialog::Rejected);
        ASSERT_EQ(scripted.messages.shown().size(), 1u);
        EXPECT_EQ(scripted.messages.shown()[0].text, c.text);
        EXPECT_EQ(scripted.messages.shown()[0].title, "Folder : " + m.DOCLOCATION + " Does not exist.");
        EXPECT_EQ(ends.codes.size(), 1u);
        EXPECT_EQ(m.DATALOCATION, "");
    }
}

TEST_F(DataList, AListContainerThatCannotBeOpenedEndsTheProgram)
{
    QDir().mkpath(docFolder());
    QFile container(docFolder() + "/TVKFiles.DBC");
    ASSERT_TRUE(container.open(QIODevice::WriteOnly));
    // The file exists but its 1600 bytes are no container, so the opening fails. The user gets the
    // same message as for a locked list.
    container.write(QByteArray("not a container ").repeated(100));
    container.close();
    world.messages.answer(platform::Answer::Ok);
    support::ProgramEnds ends;
    datasets::PICKDATA form;
    EXPECT_EQ(form.exec(), QDialog::Rejected);
    ASSERT_EQ(world.messages.shown().size(), 1u);
    EXPECT_EQ(world.messages.shown()[0].text, "Unable to Access the list of Databases.\nIt seems to be locked!");
    EXPECT_EQ(world.messages.shown()[0].title, "File: " + m.DOCLOCATION + "TVKFiles.dbc is Not Available.");
    EXPECT_EQ(ends.codes.size(), 1u);
    EXPECT_EQ(m.DATALOCATION, "");
}

TEST_F(DataList, AnOldListWithoutAContainerIsTakenOverWithItsRows)
{
    QDir().mkpath(docFolder());
    // Makes the table on its own with no container beside it, which is the state of an old list.
    store::createTable(docFolder(), datasets::dtafilesLayout());
    {
        store::Table old = store::Table::open(docFolder(), m.DTAFILE);
        for (const char* desc : {"BETA", "ALPHA", "GONE"})
            old.append({{"DESC", desc}, {"PATH", "/x/"}});
        // Removes the current record, which is the one appended last, GONE. The block then closes
        // the table before the form needs it.
        old.remove();
    }
    {
        datasets::PICKDATA form;
        EXPECT_EQ(support::child<QTableView>(&form, "List")->model()->rowCount(), 2);
        // BETA was appended first, but the list is ordered by description and so opens on ALPHA.
        EXPECT_EQ(box(form, "Desc"), "ALPHA");
    }
    store::Database container = store::Database::open(docFolder(), store::Access::Shared, m.DTAFILE);
    EXPECT_EQ(container.tables(), QStringList({m.DTAFILE}));
    EXPECT_EQ(container.layout(m.DTAFILE), datasets::dtafilesLayout());
    // Two records and not three: the takeover also packed the deleted row away. The form is gone
    // by now, so the count comes from the stored table.
    EXPECT_EQ(store::Table::open(docFolder(), m.DTAFILE).recordCount(), 2);  // packed
}

TEST_F(DataList, QuitAsksExitTarvik)
{
    fill({{"OFFICE", folder()}});
    for (const bool yes : {false, true}) {
        SCOPED_TRACE(yes ? "Yes" : "No");
        // A value to start from, so that the check at the end can tell an emptied location (Yes)
        // from an untouched one (No).
        m.DATALOCATION = "MULTIPLE";
        support::ScriptedWorld scripted;
        scripted.messages.answer(yes ? platform::Answer::Yes : platform::Answer::No);
        datasets::PICKDATA form;
        support::ModalDriver driver;
        // exec() blocks until the form closes, so the steps to take inside it must be registered
        // beforehand.
        driver.expect<QDialog>("PICKDATA", [&](QDialog* shown) {
            support::grabPng(shown, Pictures, "PICKDATA");
            support::pressKey(shown, Qt::Key_Escape);
            EXPECT_EQ(shown->isVisible(), !yes);
            // After No the form stays open and exec() would never return, so the test closes it
            // itself.
            if (!yes)
                shown->done(QDialog::Accepted);  // let the test go on
        });
        form.exec();
        ASSERT_EQ(scripted.messages.shown().size(), 1u);
        EXPECT_EQ(scripted.messages.shown()[0].text, "Exit Tarvik");
        EXPECT_EQ(scripted.messages.shown()[0].title, "Leave Now");
        EXPECT_EQ(m.DATALOCATION, yes ? "" : "MULTIPLE");
    }
}

TEST_F(DataList, DeletedRowsArePackedOnlyWhenTheListIsAlone)
{
    for (const bool alone : {true, false}) {
        SCOPED_TRACE(alone ? "alone" : "held elsewhere");
        QDir(docFolder()).removeRecursively();
        fill({{"ONE", "/a/"}, {"TWO", "/b/"}});
        {
            store::Table table = store::Table::open(docFolder(), m.DTAFILE);
            table.top();
            // top() has moved to the first record, so exactly one of the two rows is deleted and
            // the form shows the other in both passes.
            table.remove();
        }
        std::optional<store::Table> other;
        // A second open handle on the table stands for another user. Packing needs the table
        // alone, so the deleted row stays and the count remains 2.
        if (!alone)
            other = store::Table::open(docFolder(), m.DTAFILE);
        {
            datasets::PICKDATA form;
            EXPECT_EQ(support::child<QTableView>(&form, "List")->model()->rowCount(), 1);
        }
        // Released before the count, so that both passes read the table under the same conditions.
        other.reset();
        EXPECT_EQ(store::Table::open(docFolder(), m.DTAFILE).recordCount(), alone ? 1 : 2);
    }
}

TEST_F(DataList, OpensOnTheLastProjectOrElseTheFirstRow)
{
    fill({{"BETA", "/b/"}, {"ALPHA", "/a/"}});
    // "GAMMA" is not in the list, so the form falls back to the first row in order, ALPHA,
    // although BETA was stored first.
    for (const auto& [last, shown] : {std::pair<QString, QString>{"BETA", "BETA"}, {"GAMMA", "ALPHA"}}) {
        m.LASTPROJECT = last;
        datasets::PICKDATA form;
        EXPECT_EQ(box(form, "Desc"), shown) << last.toStdString();
    }
}

TEST_F(DataList, SaveRules)
{
    // A row's own description does not count as a duplicate. The marker is refused even with more
    // text after it, and the drive check ignores leading blanks and letter case. An empty path may
    // be saved, but the row cannot be selected until it has one.
    const struct {
        const char* name;
        QString desc;
        QString path;
        QString message;  // empty: stored
    } cases[] = {
        {"another row's description", "BETA", "/x/", "Sorry a Database with this description Already Exists"},
        {"the marker", "<NEW DATABASE>", "/x/", "You must change the description to something more meaningful!"},
        {"the marker and more", "<NEW DATABASE> 2", "/x/",
         "You must change the description to something more meaningful!"},
        {"drive A: in lower case after a blank", "ALPHA", " a:\\DATA\\",
         "Tarvik will not allow a Database to be created on either an A: or B: drive\n\nThis is because it will be too "
         "slow, and very limited in size\n\nSelect another location and retry"},
        {"own description, new path", "ALPHA", "/new/", ""},
        {"new description", "DELTA", "/new/", ""},
        {"empty path", "ALPHA", "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QDir(docFolder()).removeRecursively();
        fill({{"ALPHA", "/a/"}, {"BETA", "/b/"}});
        support::ScriptedWorld scripted;
        // An answer is scripted only for rows that expect a message. For the others the record of
        // boxes shown must stay empty.
        if (!c.message.isEmpty())
            scripted.messages.answer(platform::Answer::Ok);
        datasets::PICKDATA form;
        form.show();
        pick(form, "ALPHA");
        ASSERT_TRUE(support::clickButton(&form, "Edit"));
        support::typeInto(&form, "Desc", c.desc);
        support::typeInto(&form, "DataPath", c.path);
        ASSERT_TRUE(support::clickButton(&form, "Save"));
        // The form's own open table under its alias, so its current record is the row being edited
        // and not a copy opened by the test.
        store::Table& list = store::tables().get("DTAFILES");
        if (c.message.isEmpty()) {
            EXPECT_TRUE(scripted.messages.shown().empty());
            EXPECT_EQ(list.text("DESC").trimmed(), c.desc);
            EXPECT_EQ(list.text("PATH").trimmed(), c.path.trimmed());
            EXPECT_TRUE(support::child<QTableView>(&form, "List")->isEnabled());
        } else {
            ASSERT_EQ(scripted.messages.shown().size(), 1u);
            EXPECT_EQ(scripted.messages.shown()[0].text, c.message);
            // A refused save leaves the stored row as it was and stays in editing, which shows in
            // the list still being off.
            EXPECT_EQ(list.text("DESC").trimmed(), "ALPHA");
            EXPECT_EQ(list.text("PATH").trimmed(), "/a/");
            EXPECT_FALSE(support::child<QTableView>(&form, "List")->isEnabled());
        }
    }
}

TEST_F(DataList, AddByHandEntersTheMarkerRowWhichAbandonRefuses)
{
    fill({{"ALPHA", "/a/"}});
    // Set to show that adding by hand does not use it: the path box is expected to be empty below.
    m.BASE_PATH = docs.path() + "/sets/";
    datasets::PICKDATA form;
    support::expectKeyboard(&form);
    form.show();
    support::ModalDriver driver;
    // The click on Add opens this dialog and does not return until it closes, so the driver has to
    // be ready before the click.
    driver.expect<QDialog>("NEWPROJ", [](QDialog* shown) {
        support::child<QAbstractButton>(shown, "Way2")->click();
        support::clickButton(shown, "Select");
    });
    ASSERT_TRUE(support::clickButton(&form, "Add"));
    EXPECT_EQ(m.OPTION, 2);
    EXPECT_EQ(box(form, "Desc"), "<NEW DATABASE>");
    EXPECT_EQ(box(form, "DataPath"), "");
    // The marker row is already in the list when Abort is clicked. Leaving it would keep a row
    // without a real name, so the form refuses and asks for a better one.
    world.messages.answer(platform::Answer::Ok);
    ASSERT_TRUE(support::clickButton(&form, "Abort"));
    ASSERT_EQ(world.messages.shown().size(), 1u);
    EXPECT_EQ(world.messages.shown()[0].text, "You must change the project description to something more meaningful.");
    support::typeInto(&form, "Desc", "new site");
    EXPECT_EQ(box(form, "Desc"), "NEW SITE");
    ASSERT_TRUE(support::clickButton(&form, "Save"));
    // Saving renames the marker row and adds no other, so ALPHA and NEW SITE make two.
    EXPECT_EQ(store::tables().get("DTAFILES").count(), 2);
    EXPECT_EQ(box(form, "Desc"), "NEW SITE");
}

TEST_F(DataList, LeavingTheDataPathClosesItWithASeparator)
{
    fill({{"ALPHA", "/a/"}});
    // A separator is added only to a path that lacks one. A bare drive such as "D:" and an empty
    // box are left alone. The expected ending uses QDir::separator() because the character depends
    // on the platform.
    const struct {
        QString typed;
        QString expected;
    } cases[] = {
        {"/srv/data", "/srv/data" + QString(QDir::separator())},
        {"D:", "D:"},
        {"D:\\DATA\\", "D:\\DATA\\"},
        {"", ""},
    };
    datasets::PICKDATA form;
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    // Focus moves between boxes only in the active window, and the path is completed when its box
    // loses the focus. Without this line the box might never be left.
    QApplication::setActiveWindow(&form);
    ASSERT_TRUE(support::clickButton(&form, "Edit"));
    for (const auto& c : cases) {
        support::typeInto(&form, "DataPath", c.typed);
        // Moving to another box is what triggers the completion. Typing alone does not leave the
        // path box.
        support::child<QLineEdit>(&form, "Desc")->setFocus();
        EXPECT_EQ(box(form, "DataPath"), c.expected) << c.typed.toStdString();
    }
}

TEST_F(DataList, DeleteMovesToTheRowBefore)
{
    // The row before the deleted one becomes current, so GAMMA leads to BETA and BETA to ALPHA.
    // ALPHA has none before it, so the row after it is taken.
    const struct {
        const char* deleted;
        const char* current;
    } cases[] = {{"ALPHA", "BETA"}, {"GAMMA", "BETA"}, {"BETA", "ALPHA"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.deleted);
        QDir(docFolder()).removeRecursively();
        fill({{"ALPHA", "/a/"}, {"BETA", "/b/"}, {"GAMMA", "/c/"}});
        support::ScriptedWorld scripted;
        scripted.messages.answer(platform::Answer::Yes);
        datasets::PICKDATA form;
        form.show();
        pick(form, c.deleted);
        ASSERT_TRUE(support::clickButton(&form, "Delete"));
        EXPECT_EQ(scripted.messages.shown().at(0).text, "Are You Sure");
        EXPECT_EQ(box(form, "Desc"), c.current);
        EXPECT_EQ(support::child<QTableView>(&form, "List")->model()->rowCount(), 2);
    }
}

TEST_F(DataList, SelectMakesAMissingFolderAndRefusesAnEmptyPath)
{
    // The folder and its parent "sets" do not exist yet, so Select has to make both levels.
    const QString missing = docs.path() + "/sets/NEW/";
    fill({{"EMPTY", ""}, {"MISSING", missing}});
    datasets::PICKDATA form;
    form.show();
    pick(form, "EMPTY");
    // The button is off for an empty path, but a double click on the row reaches the selection as
    // well. The signal is therefore emitted directly, to show that this way is refused too and the
    // form stays open.
    EXPECT_FALSE(support::child<QPushButton>(&form, "Select")->isEnabled());
    auto* list = support::child<QTableView>(&form, "List");
    world.messages.answer(platform::Answer::Ok);
    emit list->doubleClicked(list->currentIndex());
    ASSERT_EQ(world.messages.shown().size(), 1u);
    EXPECT_EQ(world.messages.shown()[0].text, "System Problem - Unable to Access/Create Folder");
    EXPECT_TRUE(form.isVisible());

    pick(form, "MISSING");
    ASSERT_TRUE(support::clickButton(&form, "Select"));
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(form.result(), QDialog::Accepted);
    EXPECT_TRUE(QDir(missing).exists());
    // The location is taken over with its closing slash, and the row's description becomes both
    // the last project and the title.
    EXPECT_EQ(m.DATALOCATION, missing);
    EXPECT_EQ(m.LASTPROJECT, "MISSING");
    EXPECT_EQ(m.PROJTITLE, "MISSING");
}

}  // namespace
