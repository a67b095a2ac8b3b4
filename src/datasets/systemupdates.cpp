/*
 * Offers the update forms, the modification history and a list of logged-in users from one small
 * form. The two update buttons work through hooks held in a single shared UpdateForms object,
 * which must be filled before the form is built because their enabled state is set only then. The
 * user list comes from marker files in the data set's Users folder.
 */
#include "datasets/systemupdates.h"

#include "common/errors.h"
#include "common/files.h"
#include "common/globals.h"
#include "common/installation.h"
#include "platform/services.h"
#include "store/heldfile.h"
#include "store/registry.h"
#include "store/table.h"

#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QVBoxLayout>

namespace datasets {

UpdateForms& updateForms()
{
    // Created on the first call and shared by every later one, so hooks set through the returned
    // reference are those the form sees.
    static UpdateForms forms;
    return forms;
}

QString LOGGEDINUSERS(const QString& folder)
{
    const QDir users(QDir(localPath(folder)).filePath("Users"));
    QString result;
    for (const QString& name : users.entryList(QDir::Files, QDir::Name)) {
        const QString path = users.filePath(name);
        // A marker whose program has ended is no longer held and may go.
        if (!store::isHeld(path))
            FILEERR([&] { QFile::remove(path); });
        // Tested after the attempted removal: a name is listed when its marker is held, and also
        // when a marker not held could not be erased.
        if (QFile::exists(path))
            result += name + '\n';
    }
    return result;
}

SYSTEMUPDATES::SYSTEMUPDATES(QWidget* parent) : Form("SYSTEMUPDATES", "System Updates", parent)
{
    auto button = [this](const QString& name, const QString& caption) {
        auto* b = new QPushButton(accessKeys(caption), this);
        b->setObjectName(name);
        // Keeps Enter from pressing one of these buttons merely because it has the focus.
        b->setAutoDefault(false);
        return b;
    };
    auto* location = button("CheckUpdateLocation", "Location to Check for \\<Updates");
    auto* online = button("CheckOnLineForUpdates", "Check On-line for Updates");
    const UpdateForms& forms = updateForms();
    location->setEnabled(bool(forms.CHECKUPDATELOCATION));
    online->setEnabled(bool(forms.ONLINEUPDATE));
    // The hook is looked up at the click. Calling an empty std::function would throw, which is why
    // the button is disabled when there is none.
    connect(location, &QPushButton::clicked, this, [this] { updateForms().CHECKUPDATELOCATION(this); });
    connect(online, &QPushButton::clicked, this, [this] { updateForms().ONLINEUPDATE(this); });
    auto* history = button("ModHistory", "Show Modification History");
    auto* users = button("LoggedInUsers", "Show Logged In Users");
    auto* quit = new QuitButton(this);

    connect(history, &QPushButton::clicked, this,
            [] { BROWSER(Installation::read().makerWebAddress() + m.SYSTEMNAME + "ModLog.html", QString(), false); });
    connect(users, &QPushButton::clicked, this, [this] { showLoggedInUsers(); });

    auto* layout = new QVBoxLayout(this);
    for (QWidget* w : {static_cast<QWidget*>(location), static_cast<QWidget*>(online), static_cast<QWidget*>(history),
                       static_cast<QWidget*>(users)})
        layout->addWidget(w);
    layout->addWidget(quit, 0, Qt::AlignHCenter);
}

void SYSTEMUPDATES::showLoggedInUsers()
{
    store::Table& list = store::tables().get("DTAFILES");
    QString folder = list.text("PATH");
    while (folder.endsWith(u' '))
        folder.chop(1);
    // With no path in the current row there is no folder to look in, so nothing is shown, not even
    // the message that nobody is logged in.
    if (folder.isEmpty())
        return;
    const QString users = LOGGEDINUSERS(folder);
    if (users.isEmpty())
        platform::tell(QString(), "No Users are Logged in", platform::Icon::None);
    else
        platform::tell("Active Users", "The Following users are Logged in:\n" + users, platform::Icon::Exclamation);
}

}  // namespace datasets
