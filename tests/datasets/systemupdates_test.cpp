// The system updates form and its logged-in users listing.

#include "fixture.h"

#include "datasets/datalist.h"
#include "datasets/systemupdates.h"
#include "store/heldfile.h"
#include "support/keyboard.h"
#include "support/scripted_world.h"
#include "support/widgets.h"

#include <QFile>

using datasetstest::DataSetTest;
using datasetstest::Peer;

namespace {

// Keeps a DTAFILES table in a folder of its own and opens it through store::tables(), because the
// form takes no arguments and has to find the list through shared state. A test appends its row
// first and then calls show(), which builds a new form each time.
class LoggedInUsers : public DataSetTest {
protected:
    void SetUp() override
    {
        DataSetTest::SetUp();
        store::createTable(docs.path(), datasets::dtafilesLayout());
        list = &store::tables().open(docs.path(), m.DTAFILE, "DTAFILES");
    }
    QString users() const { return file("Users"); }
    void marker(const QString& name)
    {
        // mkpath also succeeds on a folder that is already there. The file closes when the
        // function returns, so its marker is left with nobody holding it.
        QDir().mkpath(users());
        QFile stale(users() + "/" + name);
        ASSERT_TRUE(stale.open(QIODevice::WriteOnly));
    }
    // Presses Show Logged In Users on the list's current row; the box shown, if any.
    std::optional<platform::Message> show()
    {
        support::ScriptedWorld world;
        // Queued before the click, since the box is answered from the script; where no box comes
        // up, the answer goes unused.
        world.messages.answer(platform::Answer::Ok);
        datasets::SYSTEMUPDATES form;
        EXPECT_TRUE(support::clickButton(&form, "LoggedInUsers"));
        if (world.messages.shown().empty())
            return std::nullopt;
        return world.messages.shown().back();
    }

    QTemporaryDir docs;
    store::Table* list = nullptr;
};

TEST_F(LoggedInUsers, NoneWhenTheUsersFolderIsMissingOrEmpty)
{
    list->append({{"DESC", "OFFICE"}, {"PATH", folder()}});
    for (const bool makeFolder : {false, true}) {
        if (makeFolder)
            QDir().mkpath(users());
        const auto box = show();
        ASSERT_TRUE(box);
        EXPECT_EQ(box->text, "No Users are Logged in");
        EXPECT_EQ(box->title, "");
        EXPECT_EQ(box->icon, platform::Icon::None);
    }
}

TEST_F(LoggedInUsers, NamesHeldMarkersAndErasesStaleOnes)
{
    list->append({{"DESC", "OFFICE"}, {"PATH", folder()}});
    marker("ended");
    // Held until the test ends, so this program's own marker counts as a logged-in user in both
    // listings.
    const store::HeldFile mine(users() + "/mine");
    {
        // The other program holds its marker until it ends.
        Peer other("hold-lock", users());
        ASSERT_TRUE(other.ready());
        const auto box = show();
        ASSERT_TRUE(box);
        EXPECT_EQ(box->title, "Active Users");
        EXPECT_EQ(box->icon, platform::Icon::Exclamation);
        EXPECT_EQ(box->text, "The Following users are Logged in:\nLocked.DCT\nmine\n");
        // Nobody holds this marker, so the listing leaves the name out and erases the file.
        EXPECT_FALSE(QFile::exists(users() + "/ended"));
    }
    // The peer is gone with its block, and Locked.DCT drops out of the list with it.
    const auto box = show();
    ASSERT_TRUE(box);
    EXPECT_EQ(box->text, "The Following users are Logged in:\nmine\n");
}

TEST_F(LoggedInUsers, DoesNothingWithoutAPath)
{
    // The first pass has a list without rows, the second a row whose PATH is empty.
    for (const bool emptyRow : {false, true}) {
        if (emptyRow)
            list->append({{"DESC", "NOWHERE"}, {"PATH", ""}});
        EXPECT_FALSE(show());
    }
}

TEST_F(LoggedInUsers, ModificationHistoryOpensTheMakersPage)
{
    QFile settings(m.WHEREAMI + "Tarvik.installation.ini");
    ASSERT_TRUE(settings.open(QIODevice::WriteOnly));
    settings.write("[Installation]\nMakerWebAddress=https://maker.example/tarvik/\n");
    // Closing flushes the text, so the form can read the address from the file.
    settings.close();
    support::ScriptedWorld world;
    datasets::SYSTEMUPDATES form;
    support::expectKeyboard(&form);
    EXPECT_TRUE(support::clickButton(&form, "ModHistory"));
    ASSERT_EQ(world.shell.opened().size(), 1u);
    EXPECT_EQ(world.shell.opened()[0], "https://maker.example/tarvik/TarvikModLog.html");
}

}  // namespace
