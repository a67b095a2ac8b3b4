#include "shell/main_loop.h"

#include "common/errors.h"
#include "common/files.h"
#include "common/globals.h"
#include "platform/services.h"
#include "shell/settings_file.h"
#include "store/database.h"
#include "store/heldfile.h"
#include "store/registry.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

void problem(const QString& text) { platform::tell(QStringLiteral("Problem"), text, platform::Icon::Exclamation); }

// A lock file that another program holds stays; one left by a program that has ended is stale
// and is erased. True when no lock file is left.
bool lockRemoved(const QString& folder)
{
    const QString lock = localPath(folder + QStringLiteral("LOCKED.DCT"));
    if (QFileInfo::exists(lock) && !store::isHeld(lock))
        QFile::remove(lock);
    return !QFileInfo::exists(lock);
}

// The log-in and, after it, the structure check and the main menu. True when the main menu ran.
bool logInAndOpen(const QString& folder)
{
    m.BASE_PATH = MYPATHABOVE(folder);
    if (!fileExists(folder + QStringLiteral("TVKUSER.DBF"))) {
        problem(QStringLiteral("Unable to Access User Control File"));
        return false;
    }
    store::Registry& tables = store::tables();
    tables.open(localPath(folder), QStringLiteral("TVKUSER"));
    if (!fileExists(folder + QStringLiteral("TVKPJ.DBF"))) {
        tables.close(QStringLiteral("TVKUSER"));
        problem(QStringLiteral("Unable to Access Project Control File"));
        return false;
    }
    tables.open(localPath(folder), QStringLiteral("TVKPJ"));
    // Only a log-in in this pass opens the data set, whatever user name is left from before.
    bool loggedIn = false;
    if (fileExists(folder + QStringLiteral("TVKPM.DBF"))) {
        tables.open(localPath(folder), QStringLiteral("TVKPM"));
        shellForms().SECURITY();
        loggedIn = !m.USERNAME.trimmed().isEmpty();
    }
    tables.close(QStringLiteral("TVKPM"));
    tables.close(QStringLiteral("TVKPJ"));
    tables.close(QStringLiteral("TVKUSER"));
    if (!loggedIn)
        return false;

    UPDATE_INIFILE();
    if (!shellForms().UPDATE_STRU())
        return false;
    // Failures ignored: the old zip program may be absent, a folder may exist already.
    QFile::remove(localPath(m.WHEREAMI + QStringLiteral("PKZIP25.EXE")));
    for (const QString& made :
         {m.WHEREAMI + QStringLiteral("DEFAULTS"), m.TEMPDIR, m.DOCLOCATION, folder + QStringLiteral("TEMPLATES"),
          folder + QStringLiteral("Attachments"), folder + QStringLiteral("AcrobatFiles")})
        QDir().mkpath(localPath(made));
    shellForms().MENUMAIN();
    return true;
}

}  // namespace

ShellForms& shellForms()
{
    static ShellForms forms;
    return forms;
}

bool GET_DATALOCATION()
{
    shellForms().PICKDATA();
    if (m.DATALOCATION.isEmpty())
        return false;
    UPDATE_INIFILE();
    return true;
}

void runMainLoop()
{
    for (;;) {
        m.MULTIDATA = true;
        if (!GET_DATALOCATION()) {
            GOODBYE();  // the data-set list has already asked
            return;
        }
        const QString folder = m.DATALOCATION;
        QDir::setCurrent(localPath(folder));
        if (shellForms().UNFINISHEDRESTORE && !shellForms().UNFINISHEDRESTORE(folder)) {
            m.DATALOCATION = QStringLiteral("MULTIPLE");
            m.PROJECT.clear();
            continue;
        }

        if (!lockRemoved(folder)) {
            platform::services().messages->show({folder + QStringLiteral("LOCKED.DCT exists"),
                                                 QStringLiteral("System Is Locked - Try Later"), platform::Icon::None,
                                                 platform::Buttons::OkCancel, platform::Answer::Ok});
            GOODBYE();
            return;
        }

        if (!store::Database::exists(localPath(folder))) {
            m.WARNING = true;
            shellForms().DATAMAKE();
            if (m.WARNING)
                shellForms().MAKETABL();
            else
                m.DATALOCATION = QStringLiteral("MULTIPLE");
        }
        if (store::Database::exists(localPath(folder))) {
            if (logInAndOpen(folder))
                return;
            m.DATALOCATION = QStringLiteral("MULTIPLE");
        }
        m.PROJECT.clear();
    }
}
