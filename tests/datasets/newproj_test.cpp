// Adding data sets to the list (NEWPROJ) and finding a row (FINDDATA).

#include "fixture.h"

#include "datasets/datalist.h"
#include "datasets/finddata.h"
#include "datasets/newproj.h"
#include "support/keyboard.h"
#include "support/scripted_world.h"
#include "support/widgets.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLineEdit>
#include <QTest>

using datasetstest::DataSetTest;

namespace {

// Drives the NEWPROJ and FINDDATA forms through their named widgets and checks the outcome in a
// DTAFILES table kept in a temporary folder. The forms are given no table; the tests see their
// effect through the shared list pointer, the global m.OPTION and the messages recorded by world.
// SetUp creates the table before opening it, and a test that makes data sets has to call openList
// again before it uses list. Answers to message boxes are queued before the click that raises
// them.
class AddingDataSets : public DataSetTest {
protected:
    void SetUp() override
    {
        DataSetTest::SetUp();
        // Folder names are appended to this directly, here and in the expected paths, so the slash
        // belongs to the value.
        m.BASE_PATH = base.path() + "/";
        store::createTable(docs.path(), datasets::dtafilesLayout());
        openList();
    }
    void openList()
    {
        list = &store::tables().open(docs.path(), m.DTAFILE, "DTAFILES");
        // The order decides both what seek compares and the sequence in which descriptions returns
        // the rows.
        list->setOrder("DTAFILES");
    }
    void add(const QString& desc, const QString& path) { list->append({{"DESC", desc}, {"PATH", path}}); }
    QStringList descriptions() const
    {
        QStringList all;
        // Returning true carries the walk on to the next row, so the whole list is gathered.
        list->forEach([&](const store::Row& row) {
            all.append(row.text("DESC").trimmed());
            return true;
        });
        return all;
    }
    // A data set in base/<name> titled `title`, or without a project record when `title` is empty.
    // Making it closes every open table, the list among them.
    void dataSet(const QString& name, const QString& title)
    {
        const QString folder = base.path() + "/" + name;
        support::makeDataSet(folder);
        if (!title.isEmpty())
            store::Table::open(folder, "TVKPJ").append({{"PROJECTNO", name.toUpper()}, {"PROJTITLE", title}});
    }

    QTemporaryDir docs;
    QTemporaryDir base;
    // Points into the tables held by store::tables() and owns nothing; it must be set again after
    // those tables are closed.
    store::Table* list = nullptr;
    support::ScriptedWorld world;
};

TEST_F(AddingDataSets, ANewFolderUnderTheBase)
{
    // The abbreviation supplies both values when no description is typed: "r.7 x" becomes the
    // description R.7 X, while in the path the dot and the blank turn into underscores, giving
    // R_7_X/ under the base.
    const struct {
        const char* name;
        QString description;  // typed over the marker first when not empty
        QString abbreviation;
        QString message;  // empty: added
        QString desc;
        QString path;
    } cases[] = {
        {"no abbreviation", "", "", "You Must Specify a Unique Database Abbreviation", "", ""},
        {"a dot and a blank", "", "r.7 x", "", "R.7 X", "R_7_X/"},
        {"description typed first", "depot", "dep", "", "DEPOT", "DEP/"},
        {"a description already listed", "alpha", "new", "A Database with this Description Already Exists", "", ""},
        {"a listed set below it", "", "OLD", "An Entry For This Database Already Exists", "", ""},
    };
    add("ALPHA", m.BASE_PATH + "A/");
    // This row makes the abbreviation OLD fail: no row has the path OLD/ itself, but OLD/INNER/
    // lies below it.
    add("INNER", m.BASE_PATH + "OLD/INNER/");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (!c.message.isEmpty())
            world.messages.answer(platform::Answer::Ok);
        const auto shownBefore = world.messages.shown().size();
        // Rows added by earlier cases stay in the list, so the counts are compared with their
        // values at the start of the case, not with fixed numbers.
        const auto rowsBefore = list->count();
        datasets::NEWPROJ form;
        form.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
        QApplication::setActiveWindow(&form);
        if (!c.description.isEmpty())
            support::typeInto(&form, "Desc", c.description);
        support::typeInto(&form, "SubDir", c.abbreviation);
        // Takes the focus off SubDir before Select is clicked, as a user moving on to the next
        // entry would.
        support::child<QLineEdit>(&form, "Desc")->setFocus();
        ASSERT_TRUE(support::clickButton(&form, "Select"));
        // No Way button was clicked, so 1 comes from the form's starting choice, and it is set
        // even when the entry is refused.
        EXPECT_EQ(m.OPTION, 1);
        if (c.message.isEmpty()) {
            EXPECT_FALSE(form.isVisible());
            EXPECT_EQ(list->count(), rowsBefore + 1);
            // No seek comes first: after a successful add the list must stand on the new row.
            EXPECT_EQ(list->text("DESC").trimmed(), c.desc);
            EXPECT_EQ(list->text("PATH").trimmed(), m.BASE_PATH + c.path);
        } else {
            EXPECT_TRUE(form.isVisible());
            ASSERT_EQ(world.messages.shown().size(), shownBefore + 1);
            EXPECT_EQ(world.messages.shown().back().text, c.message);
            EXPECT_EQ(list->count(), rowsBefore);
        }
    }
}

TEST_F(AddingDataSets, AScanAddsTheDataSetsFoundBelowAFolder)
{
    dataSet("one", "First Site");
    dataSet("rig.7", "Rig Seven");
    dataSet("listed", "Listed Site");
    dataSet("empty", "");
    // A folder without tables is still one of the five possibilities, but ends up in the count of
    // folders without data. The loose README file is not counted at all.
    QDir(base.path()).mkdir("nodata");
    QFile loose(base.path() + "/README");
    ASSERT_TRUE(loose.open(QIODevice::WriteOnly));
    loose.close();
    openList();
    // The scan is given the base path without a closing slash and must still recognise this entry
    // as already listed.
    add("LISTED", m.BASE_PATH + "listed/");

    world.messages.answer(platform::Answer::Ok);
    datasets::NEWPROJ form;
    support::expectKeyboard(&form);
    form.show();
    support::child<QAbstractButton>(&form, "Way3")->click();
    support::typeInto(&form, "DataPath", base.path());
    ASSERT_TRUE(support::clickButton(&form, "Select"));
    EXPECT_EQ(m.OPTION, 3);
    EXPECT_FALSE(form.isVisible());
    ASSERT_EQ(world.messages.shown().size(), 1u);
    EXPECT_EQ(world.messages.shown()[0].title, "Done");
    // Five folders are located: one, rig.7, listed, empty and nodata. Three are added, listed is
    // already there and nodata has nothing to add, so 3 + 1 + 1 = 5.
    EXPECT_EQ(world.messages.shown()[0].text,
              "Located :5 'Real' Possibilities.\nADDED :3 Database(s) to the list.\n"
              "1 Database(s) were found, but already existed in the list.\n1 Folder(s) without any data to add.");
    // The set without a project record is added with a blank description, which sorts first.
    EXPECT_EQ(descriptions(), QStringList({"", "First Site", "LISTED", "Rig Seven"}));
}

TEST_F(AddingDataSets, AScanRefusesAMissingOrEmptyFolder)
{
    QDir(base.path()).mkdir("bare");
    // The first folder is never created, while the second exists but has nothing below it; the two
    // get different messages.
    const struct {
        QString path;
        QString message;
    } cases[] = {
        {base.path() + "/nowhere", "Sorry the path you have specified is NOT valid"},
        {base.path() + "/bare", "Sorry - No Database Folders Found in specified location"},
    };
    for (const auto& c : cases) {
        world.messages.answer(platform::Answer::Ok);
        datasets::NEWPROJ form;
        form.show();
        support::child<QAbstractButton>(&form, "Way3")->click();
        support::typeInto(&form, "DataPath", c.path);
        ASSERT_TRUE(support::clickButton(&form, "Select"));
        EXPECT_TRUE(form.isVisible());
        EXPECT_EQ(world.messages.shown().back().text, c.message);
    }
}

TEST_F(AddingDataSets, FindMovesToAMatchOrStaysPut)
{
    add("ALPHA DEPOT", "/a/");
    add("BETA YARD  ", "/b/");
    add("GAMMA DEPOT", "/c/");
    // A search from the current row begins with the row after it: "depot" from ALPHA DEPOT finds
    // GAMMA DEPOT, not ALPHA DEPOT itself. It does not wrap round, so from GAMMA DEPOT it finds
    // nothing.
    const struct {
        const char* name;
        QString start;  // current row's description; empty: end of file
        QString text;
        const char* option;
        bool fromFirst;
        QString found;  // empty: not found, the list stays on `start`
    } cases[] = {
        {"empty text from first", "GAMMA DEPOT", "", "Contains", true, "ALPHA DEPOT"},
        {"empty text from current moves on", "ALPHA DEPOT", "", "Contains", false, "BETA YARD"},
        {"ends, blanks after", "ALPHA DEPOT", "yard", "Ends", true, "BETA YARD"},
        {"starts", "ALPHA DEPOT", "gam", "Starts", true, "GAMMA DEPOT"},
        {"next match from current", "ALPHA DEPOT", "depot", "Contains", false, "GAMMA DEPOT"},
        {"last row, no later match", "GAMMA DEPOT", "depot", "Contains", false, ""},
        {"no current row", "", "depot", "Contains", false, ""},
        {"nothing matches", "BETA YARD", "zulu", "Contains", true, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.start.isEmpty()) {
            // One step past the last row puts the list at end of file, where there is no current
            // row.
            list->bottom();
            list->skip(1);
        } else {
            list->seek(c.start);
        }
        if (c.found.isEmpty())
            world.messages.answer(platform::Answer::Ok);
        const auto shownBefore = world.messages.shown().size();
        datasets::FINDDATA form;
        support::expectKeyboard(&form);
        form.show();
        support::typeInto(&form, "DESC", c.text);
        support::child<QAbstractButton>(&form, c.option)->click();
        ASSERT_TRUE(support::clickButton(&form, c.fromFirst ? "SrchFirst" : "SrchCurrent"));
        EXPECT_EQ(form.isVisible(), c.found.isEmpty());
        if (c.found.isEmpty()) {
            EXPECT_EQ(world.messages.shown().size(), shownBefore + 1);
            EXPECT_EQ(world.messages.shown().back().text, "Cannot Locate Any Projects ");
            // A failed search must leave the position alone. At end of file the description reads
            // as blank, which equals the empty start, so this check serves that case too.
            EXPECT_EQ(list->text("DESC").trimmed(), c.start);
        } else {
            EXPECT_EQ(list->text("DESC").trimmed(), c.found);
        }
    }
}

}  // namespace
