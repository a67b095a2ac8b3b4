/*
 * Two password forms. PASSWORD checks the old password against the user's row in TVKUSER, checks
 * the new one against its confirmation, and writes it to that row. APPROVALSIGNATORY only compares
 * an entry and leaves its answer in m.OKFLG. Both take their entries from passwordEntry, in
 * capitals and masked, and bring values to one width with fieldKey before comparing them.
 */
#include "datasets/password.h"

#include "common/files.h"
#include "common/globals.h"
#include "common/installation.h"
#include "common/text.h"
#include "datasets/boxes.h"
#include "platform/services.h"
#include "store/registry.h"
#include "store/table.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace datasets {

namespace {

// The width of PASSWORD in TVKUSER.
constexpr int PasswordWidth = 10;

QLineEdit* passwordEntry(const QString& name, QWidget* parent)
{
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(name);
    forceCapitals(edit);
    maskWith(edit, u'*');
    return edit;
}

void tryAgain(const QString& text) { platform::tell("Try Again", text, platform::Icon::None); }

}  // namespace

// TablesOpenedHere is the first base, so TVKUSER is open before the form is built and is closed
// only after the form has gone.
PASSWORD::PASSWORD(QWidget* parent)
    : TablesOpenedHere({"TVKUSER"}, localPath(m.DATALOCATION)), Form("PASSWORD", "Security", parent)
{
    banner_ = new QLabel(this);
    banner_->setObjectName("Banner");
    banner_->setStyleSheet("font-size: 14pt; font-weight: bold;");
    old_ = passwordEntry("OldPassword", this);
    new_ = passwordEntry("NewPassword", this);
    confirm_ = passwordEntry("ConfirmPassword", this);

    auto* fields = new QFormLayout;
    fields->addRow("Old Password", old_);
    fields->addRow("New Password", new_);
    fields->addRow("New Password (to confirm)", confirm_);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(formButton(this, "ChangePassword", "\\<Change Password", [this] { changePassword(); }));
    buttons->addStretch();
    buttons->addWidget(new QuitButton(this));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(banner_);
    layout->addLayout(fields);
    layout->addLayout(buttons);
}

void PASSWORD::showEvent(QShowEvent* event)
{
    Form::showEvent(event);
    banner_->setText("Enter Old & New Passwords");
    old_->setFocus();
}

void PASSWORD::changePassword()
{
    store::Table& users = store::tables().get("TVKUSER");
    // TVKUSER1 is keyed on NAMEREF, 8 wide, hence the width of the key sought. The row it finds
    // stays current and is the one read and written below.
    users.setOrder("TVKUSER1");
    if (!users.seek(fieldKey(m.USERNAME, 8))) {
        platform::tell("Sorry", "User Not Found!", platform::Icon::None);
        reject();
        return;
    }
    const QString entered = fieldKey(new_->text(), PasswordWidth);
    // Each failed test leaves the form open with nothing written. The blank test comes last: two
    // blank entries agree with each other, so the confirmation alone would let them through.
    if (fieldKey(old_->text(), PasswordWidth) != fieldKey(users.text("PASSWORD"), PasswordWidth))
        tryAgain("Old Password not Typed Correctly");
    else if (entered != fieldKey(confirm_->text(), PasswordWidth))
        tryAgain("New Password not Typed Correctly");
    else if (entered.trimmed().isEmpty())
        tryAgain("New Password cannot be Blank");
    else {
        users.put("PASSWORD", entered);
        platform::tell("Done", "Password Changed", platform::Icon::None);
        accept();
    }
}

APPROVALSIGNATORY::APPROVALSIGNATORY(QWidget* parent) : Form("APPROVALSIGNATORY", "Signatory Password", parent)
{
    password_ = passwordEntry("Password", this);
    // No entry can be longer than the width ok() compares at.
    password_->setMaxLength(PasswordWidth);
    selectOnEntry(password_);
    auto* text = new QLabel("You will need to enter the correct Password in order to continue with this function. "
                            "To do so, type in the password above and click on the 'Ok' button.",
                            this);
    text->setWordWrap(true);

    auto* fields = new QFormLayout;
    fields->addRow("Password", password_);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(formButton(this, "Ok", "\\<Ok", [this] { ok(); }));
    buttons->addStretch();
    buttons->addWidget(new QuitButton(this));
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(fields);
    layout->addWidget(text);
    layout->addLayout(buttons);
    password_->setFocus();
}

void APPROVALSIGNATORY::ok()
{
    // Cleared on each try, so that an answer left from before cannot stand when this entry is
    // refused.
    m.OKFLG = false;
    const QString entry = password_->text();
    // A blank entry never passes, even for a user whose password at log-in was blank.
    const bool accepted = !entry.trimmed().isEmpty()
                          && (Installation::read().isSignatoryMaster(entry)
                              || fieldKey(entry, PasswordWidth) == fieldKey(m.SIGNPWORD, PasswordWidth));
    if (!accepted) {
        platform::tell("Problem", "Correct Password not entered", platform::Icon::Exclamation);
        // The form stays open for another try.
        return;
    }
    m.OKFLG = true;
    accept();
}

void APPROVALSIGNATORY::reject()
{
    // Quit has to answer no, whatever m.OKFLG held when the form was opened.
    m.OKFLG = false;
    Form::reject();
}

}  // namespace datasets
