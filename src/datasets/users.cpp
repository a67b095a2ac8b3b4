/*
 * Keeps the list of users, their rights and their signature pictures in the shared TVKUSER table.
 * The list, the two entry forms and tickRight() all work on that one open table and its current
 * row, so a search for some other user runs under a KeepPlace that brings the row back. Ticks in
 * the grid reach the table at once through tickRight(), while ADDUSER and EDITUSER collect their
 * entries and write them on save. Leaving the list copies the logged-in user's rights from the
 * table into the globals.
 */
#include "datasets/users.h"

#include "common/errors.h"
#include "common/files.h"
#include "common/globals.h"
#include "common/installation.h"
#include "common/text.h"
#include "datasets/boxes.h"
#include "platform/services.h"
#include "store/keepplace.h"
#include "store/registry.h"

#include <QPlainTextEdit>

namespace datasets {

namespace {

// Padded to the eight characters that userId() gives, because the two are compared with ==;
// without the three blanks no user would match.
const QString Admin = QStringLiteral("ADMIN   ");

// One entry line: the TVKUSER field, the entry's object name, its label and its width. UserForm
// makes its entries from this table and reads them back by position, so a new row here is both
// shown and saved.
struct Detail {
    const char* field;
    const char* name;
    const char* label;
    int width;
};
// The one-line details in the order of the entries; the user ID comes after the surname.
const Detail Details[] = {
    {"TITLE", "Title", "Title", 6},        {"FORENAME", "Forename", "Forename", 20},
    {"SURNAME", "Surname", "Surname", 20}, {"POSITION", "Position", "Position", 40},
    {"TELNO", "TelNo", "Tel No", 20},      {"FAXNO", "FaxNo", "Fax No.", 20},
    {"MOBILE", "Mobile", "Mob. No.", 20},  {"EMAIL", "EMail", "E-Mail", 50},
    {"WEB", "Web", "Web Address", 50},
};

// Every comparison or seek by ID goes through this form of the key, so "BOB" as typed meets "BOB"
// followed by five blanks as stored.
QString userId(const QString& text) { return fieldKey(text, 8); }

store::Table& usersTable() { return store::tables().get("TVKUSER"); }

// The users table in ID order on its first row, as the list opens.
store::Table& usersOnFirstRow()
{
    store::Table& users = usersTable();
    users.setOrder("TVKUSER1");
    users.top();
    return users;
}

void warn(const QString& title, const QString& text) { platform::tell(title, text, platform::Icon::Exclamation); }

// A tick column does not store its value itself but hands it to tickRight(), which may refuse it
// or change the other rights too. The field name is captured by copy because the lambda lives on
// in the column after this function has returned.
GridColumn tick(const QString& field, const QString& caption)
{
    GridColumn column{field, caption, 70, true};
    column.alignment = Qt::AlignCenter;
    column.write = [field](store::Table& users, const store::Value& value) {
        tickRight(users, field, value.logical());
    };
    return column;
}

QList<GridColumn> userColumns()
{
    // Bound to FORENAME, but the text shown is put together from three fields of the row.
    GridColumn fullName{"FORENAME", "Full Name", 240};
    fullName.text = [](const store::Row& row) {
        return FULLNAME(row.text("TITLE"), row.text("FORENAME"), row.text("SURNAME"));
    };
    return {{"NAMEREF", "ID", 80},
            fullName,
            tick("SUPERUSER", "Admin"),
            tick("SIGNATORY", "Signatory"),
            tick("ACCOUNTS", "Accounts")};
}

// Whether a user other than the current one holds the superuser right.
bool anotherSuperuser(store::Table& users)
{
    // Taken before the walk starts, since the walk moves the table off the user being asked about.
    const std::int64_t current = users.recno();
    store::KeepPlace keep(users);
    bool found = false;
    users.forEach([&](const store::Row& row) {
        // Answering false ends the walk at the first hit, so a later row cannot overwrite `found`.
        found = row.recno() != current && row.logical("SUPERUSER");
        return !found;
    });
    return found;
}

const QString LastSuperuser = QStringLiteral("Sorry, there must always be at least one SuperUser");

}  // namespace

void tickRight(store::Table& users, const QString& field, bool ticked)
{
    const bool admin = userId(users.text("NAMEREF")) == Admin;
    // Without a superuser nobody could reach this form again: the last one keeps the right,
    // whichever tick would take it away (a data set may have lost its ADMIN row).
    const bool losesRight = users.logical("SUPERUSER") && (field == "SUPERUSER") != ticked;
    // For a superuser the right is lost by unticking SUPERUSER (true != false) or by ticking
    // SIGNATORY or ACCOUNTS (false != true); ticking SUPERUSER again or unticking one of the
    // others leaves it. ADMIN is left out here because the code below refuses its changes with
    // messages of their own.
    if (!admin && losesRight && !anotherSuperuser(users)) {
        // Puts back what a superuser's row holds under the rules: true for SUPERUSER, false for
        // the other two.
        users.put(field, field == "SUPERUSER");
        warn("Problem", LastSuperuser);
        return;
    }
    // Written first and corrected afterwards: the branches below clear the rights that exclude the
    // new one, or put ADMIN's row back. SIGNATORY and ACCOUNTS do not exclude each other, so an
    // ordinary user may hold both.
    users.put(field, ticked);
    if (field == "SUPERUSER") {
        if (ticked) {
            users.put("SIGNATORY", false);
            users.put("ACCOUNTS", false);
        } else if (admin) {
            users.put("SUPERUSER", true);
            warn("Problem", "Sorry, Admin is ALWAYS a SuperUser");
        }
    } else if (ticked) {
        if (admin) {
            warn("Problem", "[Admin] cannot be a 'Signatory' or 'Accounts' user");
            users.put(field, false);
        } else {
            users.put("SUPERUSER", false);
        }
    }
}

// TablesOpenedHere must stay the first base: bases are built in the order of declaration, and
// usersOnFirstRow() needs TVKUSER open when it is called for ListForm's constructor.
USERS::USERS(QWidget* parent)
    : TablesOpenedHere({"TVKUSER"}, localPath(m.DATALOCATION)),
      ListForm("USERS", "Users", "Users", usersOnFirstRow(), userColumns(), parent)
{
    signature_ = new PictureBox("Signature", QSize(300, 100), this);
    addBelowGrid(signature_);
    addButton("ChangeSignature", "Change Signature", [this] { changeSignature(); });
    addButton("ClearSignature", "Clear Signature", [this] { clearSignature(); });
    addButton("AddUser", "\\<Add User", [this] { addUser(); });
    addButton("EditUser", "\\<Edit User", [this] { editUser(); });
    addButton("ResetPassword", "\\<Reset Password", [this] { resetPassword(); });
    addButton("DeleteUser", "\\<Delete User", [this] { deleteUser(); });

    // Both signals are needed, as a model reset clears the selection without emitting
    // currentChanged. The direct call after them shows the first picture, since the connections
    // only catch later changes.
    connect(grid()->gridModel(), &QAbstractItemModel::modelReset, this, [this] { showSignature(); });
    connect(grid()->selectionModel(), &QItemSelectionModel::currentChanged, this, [this] { showSignature(); });
    showSignature();
}

// With no current row the box is emptied, so the picture of a deleted user does not stay on show.
void USERS::showSignature() { signature_->setPicture(table().eof() ? QByteArray() : table().bytes("SIGNATURE")); }

void USERS::changeSignature()
{
    if (table().eof())
        return;
    const QString file = platform::services().files->choosePicture(
        {.fileNameLabel = "Select Signature file", .acceptLabel = "OK", .filter = "BMP (*.bmp)"});
    if (file.isEmpty() || !MYFILE(file))
        return;
    // A file that cannot be read as a picture leaves the signature as it was.
    FILEERR([&] {
        // Written only once the whole picture has been read, so an empty result never replaces the
        // stored signature.
        const QByteArray picture = pictureFile(file);
        if (!picture.isEmpty())
            table().put("SIGNATURE", picture);
    });
    showSignature();
}

void USERS::clearSignature()
{
    if (table().eof() || !platform::askYesNo("Are You Sure", "Clear Signature", platform::Icon::Exclamation))
        return;
    table().put("SIGNATURE", QByteArray());
    showSignature();
}

void USERS::addUser()
{
    openChild([this] {
        ADDUSER form(this);
        form.exec();
    });
}

void USERS::editUser()
{
    openChild([this] {
        EDITUSER form(this);
        form.exec();
    });
}

void USERS::resetPassword()
{
    if (table().eof())
        return;
    table().put("PASSWORD", Installation::read().initialPassword());
    warn("Reset Password", "Password Set To [" + table().text("PASSWORD") + "]");
}

// Both refusals come before the question, so nobody is asked to confirm a deletion that is not
// allowed. The ID is taken while the row still exists, because the new place in the list is found
// from it.
void USERS::deleteUser()
{
    store::Table& users = table();
    if (users.eof())
        return;
    const QString id = userId(users.text("NAMEREF"));
    if (id == Admin) {
        warn("Admin cannot be removed", "User [ADMIN] cannot be deleted.");
        return;
    }
    if (users.logical("SUPERUSER") && !anotherSuperuser(users)) {
        warn("Problem", LastSuperuser);
        return;
    }
    if (!platform::askYesNo("Delete User", "Are You Sure", platform::Icon::Exclamation))
        return;
    users.remove();
    warn("Done", "User Deleted");
    // The user before the deleted one in ID order, or the first when it was the first.
    users.setOrder("TVKUSER1");
    // With ANN, BOB and CAT, deleting BOB makes the search stop at CAT, the next ID, and the step
    // back lands on ANN.
    users.seekNear(id);
    users.skip(-1);
    redraw();
}

// A logged-in user who is no longer in the table, perhaps deleted in this very list, ends up with
// all three rights off. The inner block gives the table its place back before the base class
// closes the form.
void USERS::reject()
{
    store::Table& users = table();
    {
        store::KeepPlace keep(users);
        users.setOrder("TVKUSER1");
        const bool found = users.seek(userId(m.USERNAME));
        m.SIGNATORY = found && users.logical("SIGNATORY");
        m.ACCOUNTS = found && users.logical("ACCOUNTS");
        m.SUPERUSER = found && users.logical("SUPERUSER");
    }
    ListForm::reject();
}

// The entries are filled from the current row when adding as well, so a new user starts as a copy
// of the selected one. Only the ID differs: an empty entry when adding, a fixed text when editing.
UserForm::UserForm(const QString& name, const QString& caption, bool adding, QWidget* parent)
    : EditForm(name, caption, caption, "\\<Save", parent)
{
    const store::Table& users = usersTable();
    for (const Detail& detail : Details) {
        QLineEdit* entry = addText(
            detail.name, !adding && QLatin1String(detail.field) == "MOBILE" ? "Mobile" : detail.label, detail.width);
        entry->setText(withoutTrailingBlanks(users.text(detail.field)));
        selectOnEntry(entry);
        details_ << entry;
        if (QLatin1String(detail.field) == "SURNAME") {
            if (adding) {
                id_ = addText("NameRef", "User ID", 8, true);
                selectOnEntry(id_);
            } else {
                id_ = addFixed("NameRef", "User ID");
                id_->setText(withoutTrailingBlanks(users.text("NAMEREF")));
            }
        }
    }
    comments_ = new QPlainTextEdit(users.text("COMMENTS"), this);
    comments_->setObjectName("Comments");
    // Tab moves on to the next control instead of being typed into the comments.
    comments_->setTabChangesFocus(true);
    addRow("Comments", comments_);
    details_.first()->setFocus();
}

// NAMEREF is left out on purpose of both callers: EDITUSER must not write the key, and ADDUSER
// puts in its own checked one.
store::Values UserForm::details() const
{
    store::Values values;
    // Relies on the constructor having added the entries in the order of Details, so that index n
    // means the same field in both lists.
    for (int n = 0; n < details_.size(); ++n)
        values.insert(Details[n].field, details_[n]->text());
    values.insert("COMMENTS", comments_->toPlainText());
    return values;
}

ADDUSER::ADDUSER(QWidget* parent) : UserForm("ADDUSER", "Add User", true, parent) {}

bool ADDUSER::save()
{
    if (!required(id_, "Sorry - You must complete the User ID", "Error"))
        return false;
    // Raised to capitals before the search, so "bob" and "BOB" count as the same user.
    const QString id = userId(id_->text().toUpper());
    store::Table& users = usersTable();
    {
        // Covers the duplicate check only and ends before the append. The values appended hold no
        // rights and no signature; rights are given afterwards by the ticks in the list.
        store::KeepPlace keep(users);
        users.setOrder("TVKUSER1");
        if (users.seek(id)) {
            warn("Error", "Sorry - User Already exists");
            id_->setFocus();
            return false;
        }
    }
    store::Values values = details();
    values.insert("NAMEREF", id);
    values.insert("PASSWORD", Installation::read().initialPassword());
    users.append(values);
    return true;
}

EDITUSER::EDITUSER(QWidget* parent) : UserForm("EDITUSER", "Edit User", false, parent) {}

// Looks the user up again by ID instead of relying on the current row, and writes inside the block
// while the table stands on the row found. If the user is gone, nothing is written, a message says
// so and the answer is still true.
bool EDITUSER::save()
{
    if (!required(id_, "Sorry - You must complete the User ID", "Error"))
        return false;
    store::Table& users = usersTable();
    bool found = false;
    {
        store::KeepPlace keep(users);
        users.setOrder("TVKUSER1");
        found = users.seek(userId(id_->text()));
        if (found)
            users.gather(details());
    }
    if (!found)
        warn("Error", "Sorry - User seems to have vanished?");
    return true;
}

}  // namespace datasets
