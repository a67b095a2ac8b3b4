#pragma once
// USERS: the users of TVKUSER in ID order, with their rights as ticks that are written at once
// under the rules between them, and the signature picture of the current user. ADDUSER and
// EDITUSER add and edit a user's details. Quit reloads the logged-in user's rights. Uses the
// caller's TVKUSER, or opens it for as long as it is open.

#include "common/editform.h"
#include "common/listform.h"
#include "common/opentables.h"

#include <QList>

class QPlainTextEdit;

namespace datasets {

class PictureBox;

// Writes a tick of the users list ("SUPERUSER", "SIGNATORY" or "ACCOUNTS") to the current row of
// `users` and keeps the rules: a superuser is neither signatory nor accounts user, and ADMIN is
// always a superuser and nothing else. A refused change is undone with its message.
void tickRight(store::Table& users, const QString& field, bool ticked);

class USERS : private TablesOpenedHere, public ListForm {
public:
    explicit USERS(QWidget* parent = nullptr);

    void reject() override;  // Quit, also taken by Esc

private:
    void showSignature();
    void changeSignature();
    void clearSignature();
    void addUser();
    void editUser();
    void resetPassword();
    void deleteUser();

    PictureBox* signature_;
};

// The entries of ADDUSER and EDITUSER, filled from the current row of TVKUSER.
class UserForm : public EditForm {
protected:
    UserForm(const QString& name, const QString& caption, bool adding, QWidget* parent);

    // The ten detail fields as entered.
    store::Values details() const;

    QLineEdit* id_;

private:
    QList<QLineEdit*> details_;
    QPlainTextEdit* comments_;
};

// A new user with the entered ID and details, copied from the current user with an empty ID, and
// the initial password.
class ADDUSER : public UserForm {
public:
    explicit ADDUSER(QWidget* parent = nullptr);

protected:
    bool save() override;
};

// The current user's details; the ID cannot be changed.
class EDITUSER : public UserForm {
public:
    explicit EDITUSER(QWidget* parent = nullptr);

protected:
    bool save() override;
};

}  // namespace datasets
