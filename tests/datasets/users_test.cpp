// The users form USERS with ADDUSER and EDITUSER.

#include "fixture.h"

#include "datasets/users.h"
#include "support/keyboard.h"
#include "support/modal_driver.h"
#include "support/scripted_world.h"
#include "support/widgets.h"

#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSettings>

using datasetstest::DataSetTest;
using platform::Answer;

namespace {

const QString Pictures = QDir::tempPath() + "/tarvik-forms";
// Used straight as column numbers of the grid's model, so the order has to be that of the list's
// columns.
enum Column { Id, FullName, Admin, Signatory, Accounts };

// Each test works on a real data set: the form finds TVKUSER through store::tables(), while
// rights() and field() open the table anew from disk to see what has been stored. Cases that need
// a clean script make a ScriptedWorld of their own and leave `world` aside.
class Users : public DataSetTest {
protected:
    void SetUp() override
    {
        DataSetTest::SetUp();
        freshDataSet();
    }

    // A data set with ADMIN, BOB (signatory and accounts), ADMIN2 and CAROL (superusers), its
    // TVKUSER open as the caller leaves it.
    void freshDataSet()
    {
        // The shared tables are closed before their files are removed, or store::tables() would go
        // on holding a table whose files are gone.
        store::tables().closeAll();
        QDir(data.path()).removeRecursively();
        datasetstest::makeDataSetAt(data.path(), "1.19");
        store::Table users = store::Table::open(data.path(), "TVKUSER");
        users.append({{"NAMEREF", "BOB"},
                      {"TITLE", "Mr"},
                      {"FORENAME", "Bob"},
                      {"SURNAME", "Hale"},
                      {"POSITION", "Rigger"},
                      {"TELNO", "0123"},
                      {"EMAIL", "bob@example.com"},
                      {"COMMENTS", "Night shift"},
                      {"PASSWORD", "BOBPASS"},
                      {"SIGNATORY", true},
                      {"ACCOUNTS", true}});
        // The ID begins with all of ADMIN, so a rule that compared only the beginning would treat
        // this user as ADMIN.
        users.append({{"NAMEREF", "ADMIN2"}, {"FORENAME", "Second"}, {"SUPERUSER", true}});
        users.append({{"NAMEREF", "CAROL"}, {"FORENAME", "Carol"}, {"SUPERUSER", true}});
        store::tables().open(data.path(), "TVKUSER");
    }

    // The row of `form`'s list showing the user, or -1.
    static int rowOf(datasets::USERS& form, const QString& id)
    {
        GridModel* model = form.grid()->gridModel();
        // The whole text is compared, so ADMIN does not find ADMIN2.
        for (int row = 0; row < model->rowCount(); ++row)
            if (model->data(model->index(row, Id), Qt::DisplayRole).toString() == id)
                return row;
        return -1;
    }
    // Ticks the box through the model, as the grid does on a click. setData has to return true
    // even for a tick the rules take back. A failed assertion leaves this function only; the
    // calling test goes on.
    static void tick(datasets::USERS& form, const QString& id, Column column, bool ticked)
    {
        GridModel* model = form.grid()->gridModel();
        ASSERT_TRUE(model->setData(model->index(rowOf(form, id), column), ticked ? Qt::Checked : Qt::Unchecked,
                                   Qt::CheckStateRole));
    }
    static void select(datasets::USERS& form, const QString& id)
    {
        form.grid()->setCurrentIndex(form.grid()->gridModel()->index(rowOf(form, id), Id));
    }
    // Reads the form's table, not the grid, so comparing it with the grid's row shows whether the
    // two have stayed together. An empty text means the table stands past its last row.
    static QString current(datasets::USERS& form)
    {
        return form.table().eof() ? QString() : form.table().text("NAMEREF").trimmed();
    }
    // SUPERUSER, SIGNATORY and ACCOUNTS of the user as stored, "SAC" with "-" for false.
    QString rights(const QString& id) const
    {
        store::Table users = store::Table::open(data.path(), "TVKUSER");
        // The key is the full eight characters, "BOB" padded with five blanks; the padding also
        // keeps ADMIN from matching ADMIN2.
        users.setOrder("TVKUSER1");
        if (!users.seek(id.leftJustified(8)))
            return "(gone)";
        return QString(users.logical("SUPERUSER") ? "S" : "-") + (users.logical("SIGNATORY") ? "A" : "-")
               + (users.logical("ACCOUNTS") ? "C" : "-");
    }
    // Gives the text with its trailing blanks, so PASSWORD reads as TARVIK and four blanks.
    QString field(const QString& id, const QString& name) const
    {
        store::Table users = store::Table::open(data.path(), "TVKUSER");
        users.setOrder("TVKUSER1");
        return users.seek(id.leftJustified(8)) ? users.text(name) : QStringLiteral("(gone)");
    }
    // Writes all three rights past the form's rules, a letter left out meaning false. The tests
    // call it before they build the form, whose list then starts from these rights.
    void setRights(const QString& id, const QString& flags) const
    {
        store::Table users = store::Table::open(data.path(), "TVKUSER");
        users.setOrder("TVKUSER1");
        ASSERT_TRUE(users.seek(id.leftJustified(8)));
        users.put("SUPERUSER", flags.contains('S'));
        users.put("SIGNATORY", flags.contains('A'));
        users.put("ACCOUNTS", flags.contains('C'));
    }
    void installation(const QString& key, const QString& value) const
    {
        // The settings are written to disk when `file` is destroyed, so the key is there once the
        // function returns.
        QSettings file(m.WHEREAMI + "Tarvik.installation.ini", QSettings::IniFormat);
        file.setValue("Installation/" + key, value);
    }

    support::ScriptedWorld world;
};

TEST_F(Users, ListsTheUsersInIdOrderWithTheFirstCurrent)
{
    datasets::USERS form;
    support::expectKeyboard(&form);
    GridModel* model = form.grid()->gridModel();
    ASSERT_EQ(model->rowCount(), 4);
    QStringList ids;
    for (int row = 0; row < model->rowCount(); ++row)
        ids << model->data(model->index(row, Id), Qt::DisplayRole).toString();
    // The rows were added as BOB, ADMIN2 and CAROL after ADMIN; the list goes by ID.
    EXPECT_EQ(ids, QStringList({"ADMIN", "ADMIN2", "BOB", "CAROL"}));
    EXPECT_EQ(model->data(model->index(2, FullName), Qt::DisplayRole).toString(), "Mr Bob Hale");
    EXPECT_EQ(model->headerData(Admin, Qt::Horizontal, Qt::DisplayRole).toString(), "Admin");
    EXPECT_EQ(model->data(model->index(0, Signatory), Qt::BackgroundRole).value<QColor>(), QColor(128, 255, 255));
    EXPECT_FALSE(model->flags(model->index(0, FullName)).testFlag(Qt::ItemIsEditable));
    EXPECT_EQ(current(form), "ADMIN");
    support::grabPng(&form, Pictures, "USERS");
}

TEST_F(Users, TicksKeepTheRightsRules)
{
    // All cases run on one data set and each first sets its own user's rights. ADMIN stays a
    // superuser throughout, so the rule about the last superuser does not come into play here.
    const struct {
        const char* name;
        QString id;
        QString before;  // rights as in rights()
        Column column;
        bool ticked;
        QString after;
        QString message;  // empty: none
    } cases[] = {
        {"signatory for a superuser clears admin", "CAROL", "S--", Signatory, true, "-A-", ""},
        {"accounts for a superuser clears admin", "CAROL", "S--", Accounts, true, "--C", ""},
        {"admin for a signatory and accounts user clears both", "BOB", "-AC", Admin, true, "S--", ""},
        {"signatory and accounts held together", "BOB", "-A-", Accounts, true, "-AC", ""},
        {"clearing signatory leaves accounts", "BOB", "-AC", Signatory, false, "--C", ""},
        {"admin cleared on another user", "CAROL", "S--", Admin, false, "---", ""},
        {"admin cleared on ADMIN is put back", "ADMIN", "S--", Admin, false, "S--",
         "Sorry, Admin is ALWAYS a SuperUser"},
        {"signatory on ADMIN is undone", "ADMIN", "S--", Signatory, true, "S--",
         "[Admin] cannot be a 'Signatory' or 'Accounts' user"},
        {"accounts on ADMIN is undone", "ADMIN", "S--", Accounts, true, "S--",
         "[Admin] cannot be a 'Signatory' or 'Accounts' user"},
        {"ADMIN2 is ordinary: admin cleared", "ADMIN2", "S--", Admin, false, "---", ""},
        {"ADMIN2 is ordinary: made a signatory", "ADMIN2", "S--", Signatory, true, "-A-", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        setRights(c.id, c.before);
        support::ScriptedWorld boxes;
        if (!c.message.isEmpty())
            boxes.messages.answer(Answer::Ok);
        datasets::USERS form;
        tick(form, c.id, c.column, c.ticked);
        // Read from disk right after the tick, with no save in between: the list writes at once.
        EXPECT_EQ(rights(c.id), c.after);
        GridModel* model = form.grid()->gridModel();
        const int row = rowOf(form, c.id);
        // Ticking Signatory or Accounts also changes Admin in the same row, so the Admin box has
        // to follow the stored right, not only the box that was ticked.
        EXPECT_EQ(model->data(model->index(row, Admin), Qt::CheckStateRole).toInt() == Qt::Checked,
                  c.after.contains('S'))
            << "the list shows the row as stored";
        if (c.message.isEmpty()) {
            EXPECT_TRUE(boxes.messages.shown().empty());
        } else {
            ASSERT_EQ(boxes.messages.shown().size(), 1u);
            EXPECT_EQ(boxes.messages.shown()[0].text, c.message);
            EXPECT_EQ(boxes.messages.shown()[0].title, "Problem");
            EXPECT_EQ(boxes.messages.shown()[0].icon, platform::Icon::Exclamation);
        }
    }
}

// A data set that has lost its ADMIN row: its last superuser keeps the right, or nobody could
// reach the users again.
TEST_F(Users, TheLastSuperuserKeepsTheRight)
{
    const QString message = "Sorry, there must always be at least one SuperUser";
    // CAROL starts each case as a superuser. The tick is refused when ADMIN2 has no S, even if it
    // holds another right as in "-A-", and goes through when it has one.
    const struct {
        const char* name;
        QString admin2;  // ADMIN2's rights beforehand; CAROL is a superuser
        Column column;
        bool ticked;
        QString after;  // CAROL's
        bool refused;
    } cases[] = {
        {"admin cleared", "---", Admin, false, "S--", true},
        {"made a signatory", "---", Signatory, true, "S--", true},
        {"made an accounts user", "-A-", Accounts, true, "S--", true},
        {"admin cleared with another superuser", "S--", Admin, false, "---", false},
        {"made a signatory with another superuser", "S--", Signatory, true, "-A-", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        freshDataSet();
        {
            // Removed through the shared table, since the form itself would refuse to delete
            // ADMIN.
            store::Table& users = store::tables().get("TVKUSER");
            users.setOrder("TVKUSER1");
            ASSERT_TRUE(users.seek("ADMIN   "));
            users.remove();
        }
        setRights("ADMIN2", c.admin2);
        setRights("CAROL", "S--");
        support::ScriptedWorld boxes;
        if (c.refused)
            boxes.messages.answer(Answer::Ok);
        datasets::USERS form;
        tick(form, "CAROL", c.column, c.ticked);
        EXPECT_EQ(rights("CAROL"), c.after);
        ASSERT_EQ(boxes.messages.shown().size(), c.refused ? 1u : 0u);
        if (c.refused) {
            EXPECT_EQ(boxes.messages.shown()[0].text, message);
            EXPECT_EQ(boxes.messages.shown()[0].title, "Problem");
        }
    }

    // Nor can the last superuser be deleted.
    support::ScriptedWorld boxes;
    boxes.messages.answer(Answer::Ok);
    // The data set of the last case is used again: ADMIN is already gone from it, so clearing
    // ADMIN2 leaves CAROL the only superuser.
    setRights("ADMIN2", "---");
    setRights("CAROL", "S--");
    datasets::USERS form;
    select(form, "CAROL");
    ASSERT_TRUE(support::clickButton(&form, "DeleteUser"));
    EXPECT_EQ(rights("CAROL"), "S--");
    // The one box is the refusal; the question before a deletion is not asked.
    ASSERT_EQ(boxes.messages.shown().size(), 1u);
    EXPECT_EQ(boxes.messages.shown()[0].text, message);
}

TEST_F(Users, QuitReloadsTheLoggedInUsersRights)
{
    const struct {
        const char* name;
        QString user;
        std::function<void(datasets::USERS&)> change;
        bool superuser;
        bool signatory;
        bool accounts;
    } cases[] = {
        {"a superuser makes themself a signatory", "CAROL",
         [](datasets::USERS& form) { tick(form, "CAROL", Signatory, true); }, false, true, false},
        {"rights changed for another user count at their next log-in", "ADMIN",
         [](datasets::USERS& form) { tick(form, "CAROL", Signatory, true); }, true, false, false},
        {"the logged-in user deletes their own row", "BOB",
         [](datasets::USERS& form) {
             select(form, "BOB");
             support::clickButton(&form, "DeleteUser");
         },
         false, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        m.USERNAME = c.user.leftJustified(8);
        // All three start as true, and each case expects at least one false, so a Quit that
        // reloaded nothing would fail every case.
        m.SUPERUSER = m.SIGNATORY = m.ACCOUNTS = true;
        // Only the deletion asks for these two answers. The other cases leave theirs in the queue,
        // which still runs Yes, Ok, Yes, Ok, so the deletion gets them in the right order.
        world.messages.answer(Answer::Yes);
        world.messages.answer(Answer::Ok);
        datasets::USERS form;
        c.change(form);
        support::clickButton(&form, "Quit");
        // With the row deleted there are no rights to read, and all three become false.
        EXPECT_EQ(m.SUPERUSER, c.superuser);
        EXPECT_EQ(m.SIGNATORY, c.signatory);
        EXPECT_EQ(m.ACCOUNTS, c.accounts);
        EXPECT_EQ(m.USERNAME, c.user.leftJustified(8)) << "still logged in";
    }
}

TEST_F(Users, ResetGivesTheInstallationsInitialPassword)
{
    // The default comes first because the ini file keeps a password once a case has written it.
    const struct {
        const char* name;
        QString configured;  // empty: not configured
        QString message;
    } cases[] = {
        {"default", "", "Password Set To [TARVIK    ]"},
        {"configured", "GATE42", "Password Set To [GATE42    ]"},
        {"ten characters", "ABCDEFGHIJ", "Password Set To [ABCDEFGHIJ]"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (!c.configured.isEmpty())
            installation("InitialPassword", c.configured);
        // The user reset is the one logged in, so a change to the stored password could reach
        // m.SIGNPWORD.
        m.USERNAME = "BOB     ";
        m.SIGNPWORD = "BOBPASS   ";
        world.messages.answer(Answer::Ok);
        datasets::USERS form;
        select(form, "BOB");
        ASSERT_TRUE(support::clickButton(&form, "ResetPassword"));
        // The script is shared by the cases and keeps earlier boxes, so the last one belongs to
        // this case.
        const platform::Message& box = world.messages.shown().back();
        EXPECT_EQ(box.text, c.message);
        EXPECT_EQ(box.title, "Reset Password");
        // The text up to and including the bracket is 17 characters long, so mid(17, 10) cuts out
        // the padded password, such as "GATE42" and four blanks.
        EXPECT_EQ(field("BOB", "PASSWORD"), c.message.mid(17, 10));
        EXPECT_EQ(m.SIGNPWORD, "BOBPASS   ") << "the signatory check keeps the log-in password";
    }
}

TEST_F(Users, DeleteRefusesAdminAndMovesToThePreviousUser)
{
    // After a deletion the user before becomes current: ADMIN2 for BOB, BOB for CAROL. The first
    // user has none before it, so the next one is taken.
    const struct {
        const char* name;
        QString id;
        QList<Answer> answers;
        QStringList titles;
        QString currentAfter;
        QString rightsAfter;
    } cases[] = {
        {"ADMIN cannot be removed", "ADMIN", {Answer::Ok}, {"Admin cannot be removed"}, "ADMIN", "S--"},
        {"No keeps the user", "BOB", {Answer::No}, {"Delete User"}, "BOB", "-AC"},
        {"a user in the middle", "BOB", {Answer::Yes, Answer::Ok}, {"Delete User", "Done"}, "ADMIN2", "(gone)"},
        {"the last user", "CAROL", {Answer::Yes, Answer::Ok}, {"Delete User", "Done"}, "BOB", "(gone)"},
        {"the first user, ADMIN2 first once ADMIN is gone",
         "ADMIN2",
         {Answer::Yes, Answer::Ok},
         {"Delete User", "Done"},
         "BOB",
         "(gone)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        freshDataSet();
        // The case is known by the start of its name, so the two have to be changed together.
        // ADMIN is deleted past the form, which would refuse it.
        if (QString(c.name).startsWith("the first"))
            datasetstest::deleteRows(data.path(), "TVKUSER", "NAMEREF", "ADMIN");
        support::ScriptedWorld boxes;
        // A deletion takes two answers, one for the question and one for the "Done" box; No ends
        // it after the first.
        for (const Answer answer : c.answers)
            boxes.messages.answer(answer);
        datasets::USERS form;
        select(form, c.id);
        ASSERT_TRUE(support::clickButton(&form, "DeleteUser"));
        QStringList titles;
        for (const auto& box : boxes.messages.shown())
            titles << box.title;
        EXPECT_EQ(titles, c.titles);
        EXPECT_EQ(current(form), c.currentAfter);
        EXPECT_EQ(form.grid()->currentIndex().row(), rowOf(form, c.currentAfter));
        EXPECT_EQ(rights(c.id), c.rightsAfter);
        if (c.titles.first() == "Delete User") {
            EXPECT_EQ(boxes.messages.shown()[0].text, "Are You Sure");
        }
    }
}

TEST_F(Users, AddUserCopiesTheCurrentUsersDetails)
{
    // IDs are typed in small letters and stored in capitals. "adm" becomes ADM, which is only the
    // beginning of ADMIN and so counts as new; "admin" is ADMIN and is refused.
    const struct {
        const char* name;
        QString typedId;
        QString message;  // empty: added
    } cases[] = {
        {"an ID that begins like ADMIN", "adm", ""},
        {"ADMIN again", "admin", "Sorry - User Already exists"},
        {"no ID", "", "Sorry - You must complete the User ID"},
        {"a deleted user's ID", "gone", ""},
    };
    // append leaves the new row current, and remove then deletes it. The deleted row's ID has to
    // be free for use again.
    store::tables().get("TVKUSER").append({{"NAMEREF", "GONE"}});
    store::tables().get("TVKUSER").remove();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        support::ScriptedWorld boxes;
        if (!c.message.isEmpty())
            boxes.messages.answer(Answer::Ok);
        datasets::USERS form;
        select(form, "BOB");
        // The checks are registered before the click on AddUser, since that click returns only
        // once the dialog has closed.
        support::ModalDriver driver;
        driver.expect<QDialog>("ADDUSER", [&](QDialog* add) {
            // The ID is left for the user to type; the details checked next come from BOB.
            EXPECT_EQ(support::child<QLineEdit>(add, "NameRef")->text(), "");
            EXPECT_EQ(support::child<QLineEdit>(add, "Forename")->text(), "Bob");
            EXPECT_EQ(support::child<QLineEdit>(add, "EMail")->text(), "bob@example.com");
            EXPECT_EQ(support::child<QPlainTextEdit>(add, "Comments")->toPlainText(), "Night shift");
            support::grabPng(add, Pictures, "ADDUSER");
            support::expectKeyboard(add);
            support::typeInto(add, "NameRef", c.typedId);
            support::typeInto(add, "Position", "Crane Driver");
            support::clickButton(add, "Save");
            // A refused save leaves the dialog open for another try, an accepted one closes it.
            EXPECT_EQ(add->isVisible(), !c.message.isEmpty());
            if (!c.message.isEmpty()) {
                ASSERT_EQ(boxes.messages.shown().size(), 1u);
                EXPECT_EQ(boxes.messages.shown()[0].text, c.message);
                EXPECT_EQ(boxes.messages.shown()[0].title, "Error");
                EXPECT_EQ(current(form), "BOB") << "the list stays where it was";
                // The dialog is still open after the refusal, and the click on AddUser could not
                // return without this.
                support::clickButton(add, "Quit");
            }
        });
        ASSERT_TRUE(support::clickButton(&form, "AddUser"));
        if (c.message.isEmpty()) {
            const QString id = c.typedId.toUpper();
            EXPECT_EQ(current(form), id);
            EXPECT_EQ(form.grid()->currentIndex().row(), rowOf(form, id));
            EXPECT_EQ(field(id, "SURNAME").trimmed(), "Hale");
            EXPECT_EQ(field(id, "TELNO").trimmed(), "0123");
            EXPECT_EQ(field(id, "POSITION").trimmed(), "Crane Driver");
            // The password is the initial one, not BOB's BOBPASS, and the next line shows that his
            // rights are not copied either.
            EXPECT_EQ(field(id, "PASSWORD"), "TARVIK    ");
            EXPECT_EQ(rights(id), "---");
        }
        // The form stood on BOB while the dialog was open, so a save to the wrong row would show
        // here.
        EXPECT_EQ(field("BOB", "POSITION").trimmed(), "Rigger");
    }
}

TEST_F(Users, EditUserWritesTheDetailsOfItsRowOnly)
{
    for (const bool vanished : {false, true}) {
        SCOPED_TRACE(vanished ? "deleted meanwhile" : "found");
        support::ScriptedWorld boxes;
        if (vanished)
            boxes.messages.answer(Answer::Ok);
        datasets::USERS form;
        select(form, "CAROL");
        support::ModalDriver driver;
        driver.expect<QDialog>("EDITUSER", [&](QDialog* edit) {
            QLineEdit* id = support::child<QLineEdit>(edit, "NameRef");
            EXPECT_EQ(id->text(), "CAROL");
            EXPECT_TRUE(id->isReadOnly());
            EXPECT_TRUE(id->font().bold());
            support::grabPng(edit, Pictures, "EDITUSER");
            support::expectKeyboard(edit);
            support::typeInto(edit, "Surname", "Reed");
            support::typeInto(edit, "Mobile", "07700 900123");
            // Deletes the row past the form while the dialog is open, as another program could.
            // Save then has no row to write to.
            if (vanished)
                datasetstest::deleteRows(data.path(), "TVKUSER", "NAMEREF", "CAROL");
            support::clickButton(edit, "Save");
            // The dialog closes on both paths, after the message box too.
            EXPECT_FALSE(edit->isVisible());
        });
        ASSERT_TRUE(support::clickButton(&form, "EditUser"));
        if (vanished) {
            ASSERT_EQ(boxes.messages.shown().size(), 1u);
            EXPECT_EQ(boxes.messages.shown()[0].text, "Sorry - User seems to have vanished?");
            EXPECT_EQ(field("CAROL", "SURNAME"), "(gone)");
        } else {
            EXPECT_EQ(field("CAROL", "SURNAME").trimmed(), "Reed");
            EXPECT_EQ(field("CAROL", "MOBILE").trimmed(), "07700 900123");
            EXPECT_EQ(rights("CAROL"), "S--") << "the edit form leaves the rights";
            EXPECT_EQ(current(form), "CAROL");
        }
    }
}

TEST_F(Users, SignatureIsStoredAtOnceAndCleared)
{
    const QString bitmap = QDir(program.path()).filePath("sign.bmp");
    QImage image(60, 20, QImage::Format_RGB32);
    image.fill(Qt::black);
    ASSERT_TRUE(image.save(bitmap));
    // The name fits the *.bmp filter, so it takes reading the content to find that this is no
    // picture.
    const QString notPicture = QDir(program.path()).filePath("note.bmp");
    QFile note(notPicture);
    ASSERT_TRUE(note.open(QIODevice::WriteOnly));
    note.write("not a picture");
    note.close();

    const struct {
        const char* name;
        QString button;
        QString chosen;  // the file dialog's answer, for Change Signature
        QList<Answer> answers;
        bool signatureAfter;  // BOB had one before
    } cases[] = {
        {"a bitmap replaces the signature", "ChangeSignature", bitmap, {}, true},
        {"cancelled", "ChangeSignature", "", {}, true},
        {"a file that does not exist", "ChangeSignature", QDir(program.path()).filePath("none.bmp"), {}, true},
        {"a file that is no picture", "ChangeSignature", notPicture, {}, true},
        {"clear answered No", "ClearSignature", "", {Answer::No}, true},
        {"clear answered Yes", "ClearSignature", "", {Answer::Yes}, false},
    };
    // The file's bytes as they are serve as BOB's signature before each case and are what the
    // stored field is compared with.
    QFile earlier(bitmap);
    ASSERT_TRUE(earlier.open(QIODevice::ReadOnly));
    const QByteArray picture = earlier.readAll();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Written through the shared table before the form is built, so each case begins with a
        // signature whatever the one before did.
        store::Table& users = store::tables().get("TVKUSER");
        users.setOrder("TVKUSER1");
        ASSERT_TRUE(users.seek("BOB     "));
        users.put("SIGNATURE", picture);
        support::ScriptedWorld boxes;
        for (const Answer answer : c.answers)
            boxes.messages.answer(answer);
        if (c.button == "ChangeSignature")
            boxes.files.answer(c.chosen);
        datasets::USERS form;
        // The form opens on ADMIN, the first user, so the label is empty until BOB is selected;
        // the pixmap has to follow the current row.
        EXPECT_TRUE(support::child<QLabel>(&form, "Signature")->pixmap().isNull()) << "ADMIN has none";
        select(form, "BOB");
        EXPECT_FALSE(support::child<QLabel>(&form, "Signature")->pixmap().isNull());
        ASSERT_TRUE(support::clickButton(&form, c.button));
        // A table opened anew, with the form still open, shows that the signature was stored by
        // the click and not at Quit.
        store::Table check = store::Table::open(data.path(), "TVKUSER");
        check.setOrder("TVKUSER1");
        ASSERT_TRUE(check.seek("BOB     "));
        // Together the two lines allow only the whole picture or nothing, not a part of it.
        EXPECT_EQ(check.bytes("SIGNATURE") == picture, c.signatureAfter);
        EXPECT_EQ(check.bytes("SIGNATURE").isEmpty(), !c.signatureAfter);
        EXPECT_EQ(support::child<QLabel>(&form, "Signature")->pixmap().isNull(), !c.signatureAfter);
        if (c.button == "ChangeSignature") {
            ASSERT_EQ(boxes.files.requests().size(), 1u);
            const auto& request = boxes.files.requests()[0];
            EXPECT_EQ(request.kind, "choosePicture");
            EXPECT_EQ(request.fileNameLabel, "Select Signature file");
            EXPECT_EQ(request.acceptLabel, "OK");
            EXPECT_EQ(request.filter, "BMP (*.bmp)");
        } else {
            EXPECT_EQ(boxes.messages.shown()[0].title, "Are You Sure");
            EXPECT_EQ(boxes.messages.shown()[0].text, "Clear Signature");
        }
    }
}

}  // namespace
