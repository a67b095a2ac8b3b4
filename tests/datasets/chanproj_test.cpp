// The data-set number change CHANPROJ.

#include "fixture.h"

#include "common/usermarker.h"
#include "datasets/chanproj.h"
#include "datasets/datalist.h"
#include "support/keyboard.h"
#include "support/program_end.h"
#include "support/scripted_world.h"
#include "support/widgets.h"

#include <QLineEdit>

using datasetstest::DataSetTest;
using datasetstest::Peer;
using platform::Answer;

namespace {

TEST(ProjectNumber, FollowsTheProjectFormsRule)
{
    // The result is ten characters long. "NORTH SEA.2" has eleven, so the 2 is cut off and the dot
    // becomes the tenth character, an underscore. Trailing blanks are padding and stay blanks,
    // while a blank inside the number is replaced.
    EXPECT_EQ(datasets::projectNumber("NORTH SEA.2"), "NORTH_SEA_");
    EXPECT_EQ(datasets::projectNumber("AB C  "), "AB_C      ");
    EXPECT_EQ(datasets::projectNumber("A&B/C\\D+E"), "A_B_C_D_E ");
}

// The data set and the list that names it live in two separate temporary folders, so moving the
// first leaves the second in place. dataSet() has to run before number() or listedPath() has a
// table to read.
class ChangeNumber : public DataSetTest {
protected:
    // A data set numbered ABC in base/<relative>, listed on this workstation.
    void dataSet(const QString& relative)
    {
        dataFolder = base.path() + "/" + relative;
        support::makeDataSet(dataFolder);
        store::Table::open(dataFolder, "TVKPJ").append({{"PROJECTNO", "ABC"}, {"PROJTITLE", "SITE"}});
        m.PROJECT = "ABC       ";
        // The location carries a closing slash and dataFolder does not. The list row below gets
        // the same form, which is why listedPath() is compared with the folder plus "/".
        m.DATALOCATION = dataFolder + "/";
        m.DOCLOCATION = docs.path() + "/";
        store::createTable(docs.path(), datasets::dtafilesLayout());
        store::Table::open(docs.path(), m.DTAFILE).append({{"DESC", "SITE"}, {"PATH", m.DATALOCATION}});
    }
    QString listedPath() const { return store::Table::open(docs.path(), m.DTAFILE).text("PATH").trimmed(); }
    // Takes the folder as an argument because the data set may have moved away from dataFolder by
    // the time it is read.
    QString number(const QString& folder) const
    {
        store::Table project = store::Table::open(folder, "TVKPJ");
        project.top();
        return project.text("PROJECTNO").trimmed();
    }

    QTemporaryDir docs;
    QTemporaryDir base;
    QString dataFolder;
};

TEST_F(ChangeNumber, Cases)
{
    // A move is offered when the last folder name contains the old number, the new folder does not
    // exist yet and the new number is not in the path already. "sets/ABC" leads to "sets/XYZ", but
    // "XYZ/ABC" gets no offer.
    const struct {
        const char* name;
        QString folder;  // of the data set, under base
        QString existing;  // a folder made beforehand, under base
        const char* otherProgram;  // the peer's command, empty for none
        // One answer for each title below, in the order the boxes appear.
        QList<Answer> answers;
        QStringList titles;  // of the boxes shown
        // Also empty where the move was accepted but another program holds the data set: the
        // folder stays, yet the number still changes to XYZ.
        QString movedTo;  // empty: the folder stays
    } cases[] = {
        {"folder named after the number",
         "sets/ABC",
         "",
         "",
         {Answer::Yes, Answer::Yes, Answer::Ok, Answer::Ok},
         {"Are You Sure", "Change Data Location", "Changed", "Quit"},
         "sets/XYZ"},
        {"folder without the number", "sets/site", "", "", {Answer::Yes, Answer::Ok}, {"Are You Sure", "Quit"}, ""},
        {"number only in a folder above", "ABC/site", "", "", {Answer::Yes, Answer::Ok}, {"Are You Sure", "Quit"}, ""},
        {"proposed folder exists", "sets/ABC", "sets/XYZ", "", {Answer::Yes, Answer::Ok}, {"Are You Sure", "Quit"}, ""},
        {"new number already in the path", "XYZ/ABC", "", "", {Answer::Yes, Answer::Ok}, {"Are You Sure", "Quit"}, ""},
        {"move declined",
         "sets/ABC",
         "",
         "",
         {Answer::Yes, Answer::No, Answer::Ok},
         {"Are You Sure", "Change Data Location", "Quit"},
         ""},
        {"another program in the data set",
         "sets/ABC",
         "",
         "hold-dataset",
         {Answer::Yes, Answer::Yes, Answer::Ok, Answer::Ok},
         {"Are You Sure", "Change Data Location", "System Problem", "Quit"},
         ""},
        // At the main menu a program has closed every table and holds only its user marker.
        {"another program holding only its user marker",
         "sets/ABC",
         "",
         "hold-marker",
         {Answer::Yes, Answer::Yes, Answer::Ok, Answer::Ok},
         {"Are You Sure", "Change Data Location", "System Problem", "Quit"},
         ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // removeRecursively() deletes the temporary folders themselves along with what the last
        // row left, so both must be made again before dataSet() writes into them.
        QDir(base.path()).removeRecursively();
        QDir(docs.path()).removeRecursively();
        QDir().mkpath(base.path());
        QDir().mkpath(docs.path());
        dataSet(c.folder);
        if (!c.existing.isEmpty())
            QDir().mkpath(base.path() + "/" + c.existing);
        // The peer starts after the data set exists and must report ready before the form runs,
        // otherwise the change could be over before the folder is in use.
        std::optional<Peer> other;
        if (*c.otherProgram) {
            other.emplace(c.otherProgram, dataFolder);
            ASSERT_TRUE(other->ready());
        }
        support::ScriptedWorld world;
        for (const Answer answer : c.answers)
            world.messages.answer(answer);
        support::ProgramEnds ends;
        // The marker is taken before the form opens, so that the check for an empty marker further
        // down proves the form let it go.
        ASSERT_TRUE(holdUserMarker(m.DATALOCATION));
        {
            // The form is destroyed at the end of this block, before the test opens the tables to
            // see what was stored.
            datasets::CHANPROJ form;
            form.show();
            support::typeInto(&form, "NewNumber", "xyz");
            EXPECT_EQ(support::child<QLineEdit>(&form, "NewNumber")->text(), "XYZ");
            ASSERT_TRUE(support::clickButton(&form, "Change"));
        }
        other.reset();
        QStringList titles;
        for (const auto& message : world.messages.shown())
            titles.append(message.title);
        EXPECT_EQ(titles, c.titles);
        // The program ends exactly once in each row, whether the folder moved, stayed or could not
        // be moved.
        EXPECT_EQ(ends.codes.size(), 1u);
        EXPECT_EQ(heldUserMarker(), "") << "the marker is let go before the folder may move";
        const QString now = c.movedTo.isEmpty() ? dataFolder : base.path() + "/" + c.movedTo;
        EXPECT_TRUE(store::Database::exists(now));
        EXPECT_EQ(number(now), "XYZ");
        EXPECT_EQ(listedPath(), now + "/");
        if (!c.movedTo.isEmpty()) {
            EXPECT_FALSE(QDir(dataFolder).exists());
        }
        // The next row deletes these folders, so no table may stay open in them.
        store::tables().closeAll();
    }
}

TEST_F(ChangeNumber, TheSameNumberOrNoDataSetChangesNothing)
{
    dataSet("sets/ABC");
    // Typing "abc" counts as the same number because the entry is turned into capitals. The second
    // row points at the parent folder, which exists but has no data set directly in it.
    const struct {
        const char* name;
        QString typed;
        QString location;
        QString message;
    } cases[] = {
        {"same number", "abc", m.DATALOCATION, "Current and New Project Numbers are the same!"},
        {"no container", "xyz", base.path() + "/", "Tarvik Database Does Not Exist"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        m.DATALOCATION = c.location;
        support::ScriptedWorld world;
        world.messages.answer(Answer::Ok);
        // Taken in dataFolder for both rows, since the second row's location holds no data set. It
        // must still be held after the refusal, because the form stays open and nothing was
        // changed.
        holdUserMarker(dataFolder);
        datasets::CHANPROJ form;
        support::expectKeyboard(&form);
        form.show();
        support::typeInto(&form, "NewNumber", c.typed);
        ASSERT_TRUE(support::clickButton(&form, "Change"));
        ASSERT_EQ(world.messages.shown().size(), 1u);
        EXPECT_EQ(world.messages.shown()[0].text, c.message);
        EXPECT_TRUE(form.isVisible());
        EXPECT_EQ(number(dataFolder), "ABC");
        EXPECT_NE(heldUserMarker(), "");
        // The refused change leaves the marker held, so it is released here for the next row to
        // start without one.
        releaseUserMarker();
    }
}

}  // namespace
