/*
 * Brings the program from the command line to its main loop. runProgram calls startUp and enters
 * the loop only when that returns true; false means the program is already ending. The steps share
 * the program-wide variables m, and each relies on what earlier ones put there: start values
 * first, then the settings file over them, then the printer and the handle.
 */
#include "shell/startup.h"

#include "common/datebox.h"
#include "common/dates.h"
#include "common/errors.h"
#include "common/files.h"
#include "common/globals.h"
#include "common/insertmode.h"
#include "common/printing.h"
#include "platform/services.h"
#include "shell/main_loop.h"
#include "shell/main_window.h"
#include "shell/settings_file.h"
#include "shell/splash.h"
#include "shell/support_files.h"
#include "shell/system_menu.h"
#include "updater/handover.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLocale>
#include <QWindow>

namespace {

// Lets callers append a name directly. An empty folder would come back as a bare separator, the
// root.
QString withSeparator(const QString& folder)
{
    return folder.endsWith(u'/') || folder.endsWith(u'\\') ? folder : folder + QDir::separator();
}

// A window is exposed only after the event loop has handled the window system's messages, so
// events are run here in slices of up to 50 ms. After two seconds start-up goes on regardless.
void waitUntilShown(MainWindow& window)
{
    if (!window.isVisible())
        window.showMaximized();
    QElapsedTimer waited;
    waited.start();
    while (!(window.windowHandle() && window.windowHandle()->isExposed()) && waited.elapsed() < 2000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
}

}  // namespace

void setStartValues(const QString& programFolder, const QString& homeFolder, const Switches& switches)
{
    const QString home = withSeparator(homeFolder);
    const QChar separator = QDir::separator();
    m.WHEREAMI = withSeparator(programFolder);
    m.TEMPDIR = m.WHEREAMI + QStringLiteral("TEMP") + separator;
    const QString windir = qEnvironmentVariable("WINDIR");
    // Kept empty when the variable is unset, since withSeparator would turn it into the root
    // folder.
    m.WINDIR = windir.isEmpty() ? QString() : withSeparator(windir);
    m.INIFILE = m.WHEREAMI + m.SYSTEMNAME + QStringLiteral(".INI");
    m.DOCLOCATION = switches.documentFolder.value_or(home + QStringLiteral("$WorkStation") + separator);
    m.DOCDEFAULT = !switches.documentFolder;
    m.FIXDAYS = switches.fixDays;
    m.INHIBITDAYS = m.FIXDAYS;
    m.BASE_PATH = defaultBasePath();
    m.EXPORT_PATH = m.IMPORT_PATH = home + u'A' + separator;
    m.INCOMING = m.LASTINCOMING = home + QStringLiteral("$Incoming") + separator;

    platform::Clock& clock = *platform::services().clock;
    m.DATE = clock.today();
    setStartupDate(m.DATE);  // F8 types it for the whole run, whatever the calendar leaves in m.DATE
    m.YEAREND = YEAREND_DATE("09", m.DATE);
    // Counted in tenths of a second: 12345 ms gives 123.
    m.LASTCLICKT = int(clock.monotonicMs() / 100);
}

store::HeldFile& programHandle()
{
    // Static, so the hold outlasts takeProgramHandle and ends with the program.
    static store::HeldFile handle;
    return handle;
}

bool takeProgramHandle()
{
    const QString path = localPath(m.WHEREAMI + handover::handleName);
    // The file is emptied only once it is held, so a copy that is refused leaves the holder's file
    // alone.
    if (programHandle().hold(path) && QFile::resize(path, 0))
        return true;
    // The hold may have succeeded and only the emptying failed, so it is given up in both cases.
    programHandle().release();
    platform::services().messages->show({QStringLiteral("Error"),
                                         QStringLiteral("Unable to Access Tarvik") + m.CRLF
                                             + QStringLiteral("It is Probably Already Loaded") + m.CRLF + m.CRLF
                                             + QStringLiteral("Look on Your Taskbar"),
                                         platform::Icon::None, platform::Buttons::Ok, platform::Answer::Ok});
    GOODBYE();
    return false;
}

void selectSavedPrinter()
{
    setSettingsRewrite([] { UPDATE_INIFILE(); });
    try {
        makePrinterCurrent(m.PRINTERNAME);
    } catch (const tarvik::Failure& failure) {
        USUAL(failure);  // a printer that is gone: the printer box, then start-up goes on
    }
}

bool startUp(const QStringList& arguments, MainWindow& window, const RunFolders& folders)
{
    const Switches switches = readCommandLine(arguments);
    // Dates are shown day/month/year with four-digit years.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedKingdom));
    installShutdownHandler();

    window.hide();
    FILEERR([&] {
        AASPLASH splash(&window);
        splash.exec();
    });
    waitUntilShown(window);

    setStartValues(folders.program.isEmpty() ? QCoreApplication::applicationDirPath() : folders.program,
                   folders.home.isEmpty() ? QDir::homePath() : folders.home, switches);
    // Needs INIFILE and WINDIR from setStartValues, and must precede READ_INIFILE so that the
    // moved file is the one read.
    moveSettingsFromWindir();
    setInsertMode(false);  // overwrite until the settings file says otherwise
    READ_INIFILE();
    selectSavedPrinter();
    if (!takeProgramHandle())
        return false;
    installSystemMenu(window);
    // Comes after the handle, so a second copy does not replace the updater, and before the update
    // check, which hands nothing over when the updater is absent.
    writeSupportFiles();
    return checkUpdateFolder(runningProgramName(), screenNotes());
}

void runProgram(const QStringList& arguments, MainWindow& window, const RunFolders& folders)
{
    // Whatever Failure or standard exception the steps or the main loop let through ends the run
    // here, after USUAL has dealt with it.
    try {
        if (startUp(arguments, window, folders))
            runMainLoop();
    } catch (const tarvik::Failure& failure) {
        USUAL(failure);
    } catch (const std::exception& failure) {
        USUAL(failure);
    }
}
