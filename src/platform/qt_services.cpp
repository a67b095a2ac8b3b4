/*
 * Provides the program's platform services through Qt: messages, file and printer dialogs, opening
 * files, starting programs, the clock, the user's name and HTTP downloads. Dialogs take their
 * parent from dialogParent(), so they belong to the window in use. Messages are translated from
 * the program's own icons and buttons to Qt's and the answer back again. A download waits in an
 * event loop of its own until it finishes, fails, runs out of time or grows too large.
 * qtServices() hands out one static object for each service.
 */
#include "platform/qt_services.h"

#include "platform/spell.h"

#include <QApplication>
#include <QDesktopServices>
#include <QDir>
#include <QEventLoop>
#include <QFileDialog>
#include <QFileInfo>
#include <QImageReader>
#include <QMessageBox>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QProcess>
#include <QTimer>

#include <pwd.h>
#include <unistd.h>

namespace platform {

// A modal form goes before the active window, as a dialog must lie above the form that blocks the
// others. With neither there is no parent, and the dialog stands by itself.
QWidget* dialogParent()
{
    if (QWidget* modal = QApplication::activeModalWidget())
        return modal;
    return QApplication::activeWindow();
}

// --- messages ------------------------------------------------------------------------------------

namespace {

QMessageBox::Icon boxIcon(Icon icon)
{
    switch (icon) {
    case Icon::Information:
        return QMessageBox::Information;
    case Icon::Exclamation:
        return QMessageBox::Warning;
    case Icon::Question:
        return QMessageBox::Question;
    case Icon::Stop:
        return QMessageBox::Critical;
    case Icon::None:
        break;
    }
    return QMessageBox::NoIcon;
}

QMessageBox::StandardButton boxButton(Answer answer)
{
    switch (answer) {
    case Answer::Ok:
        return QMessageBox::Ok;
    case Answer::Cancel:
        return QMessageBox::Cancel;
    case Answer::Yes:
        return QMessageBox::Yes;
    case Answer::No:
        return QMessageBox::No;
    }
    return QMessageBox::Ok;
}

Answer answerOf(QMessageBox::StandardButton button)
{
    switch (button) {
    case QMessageBox::Cancel:
        return Answer::Cancel;
    case QMessageBox::Yes:
        return Answer::Yes;
    case QMessageBox::No:
        return Answer::No;
    // show() offers only the four buttons of boxButton(), so what is left here is Ok.
    default:
        return Answer::Ok;
    }
}

}  // namespace

Answer QtMessages::show(const Message& message)
{
    QList<Answer> offered;
    // The answer for Escape or for closing the box: the one that declines, or Ok where it is the
    // only button.
    Answer escape = Answer::Ok;
    switch (message.buttons) {
    case Buttons::Ok:
        offered = {Answer::Ok};
        escape = Answer::Ok;
        break;
    case Buttons::OkCancel:
        offered = {Answer::Ok, Answer::Cancel};
        escape = Answer::Cancel;
        break;
    case Buttons::YesNo:
        offered = {Answer::Yes, Answer::No};
        escape = Answer::No;
        break;
    case Buttons::YesNoCancel:
        offered = {Answer::Yes, Answer::No, Answer::Cancel};
        escape = Answer::Cancel;
        break;
    }
    // Made without buttons, because they are added below in the order of the offered answers.
    QMessageBox box(boxIcon(message.icon), message.title, message.text, QMessageBox::NoButton, dialogParent());
    // Every message is plain text: a page or file name shown in one is never read as markup.
    box.setTextFormat(Qt::PlainText);
    for (Answer answer : offered)
        box.addButton(boxButton(answer));
    // A default that is not among the offered answers gives way to the first: Cancel asked for on
    // a Yes/No message makes Yes the default. This and the escape button are looked up among the
    // buttons in the box, so both come after the loop that adds them.
    box.setDefaultButton(boxButton(offered.contains(message.defaultAnswer) ? message.defaultAnswer : offered.first()));
    box.setEscapeButton(boxButton(escape));
    box.exec();
    QAbstractButton* clicked = box.clickedButton();
    // No clicked button means the box was closed some other way, which counts as the escape
    // answer.
    return clicked ? answerOf(box.standardButton(clicked)) : escape;
}

// --- file dialogs --------------------------------------------------------------------------------

QString QtFileDialogs::openFile(const QString& title, const QString& folder, const QString& filter)
{
    // A cancelled dialog gives an empty string, as do the two below.
    return QFileDialog::getOpenFileName(dialogParent(), title, folder, filter);
}

QString QtFileDialogs::saveFile(const QString& title, const QString& suggestedPath, const QString& filter)
{
    return QFileDialog::getSaveFileName(dialogParent(), title, suggestedPath, filter);
}

QString QtFileDialogs::chooseFolder(const QString& title, const QString& folder)
{
    return QFileDialog::getExistingDirectory(dialogParent(), title, folder);
}

QString QtFileDialogs::choosePicture(const PictureDialog& request)
{
    QString filter = request.filter;
    // Without a filter of the caller's, one is built from the formats that Qt can read on this
    // machine: with png and gif it is "Pictures (*.png *.gif);;All files (*)".
    if (filter.isEmpty()) {
        QStringList patterns;
        for (const QByteArray& format : QImageReader::supportedImageFormats())
            patterns << QStringLiteral("*.") + QString::fromLatin1(format);
        filter = QStringLiteral("Pictures (%1);;All files (*)").arg(patterns.join(QLatin1Char(' ')));
    }
    QFileDialog dialog(dialogParent(), QString(), request.folder, filter);
    // A native dialog would ignore the captions.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    // An empty caption leaves Qt's own in place.
    if (!request.fileNameLabel.isEmpty())
        dialog.setLabelText(QFileDialog::FileName, request.fileNameLabel);
    if (!request.acceptLabel.isEmpty())
        dialog.setLabelText(QFileDialog::Accept, request.acceptLabel);
    if (dialog.exec() != QDialog::Accepted)
        return {};
    // value(0) gives an empty string for an empty list, where an index would be out of range.
    return dialog.selectedFiles().value(0);
}

// --- printers ------------------------------------------------------------------------------------

QStringList QtPrinters::names() { return QPrinterInfo::availablePrinterNames(); }

QString QtPrinters::defaultPrinter() { return QPrinterInfo::defaultPrinterName(); }

QString QtPrinters::choose(const QString& current)
{
    QPrinter printer;
    // With no current printer the dialog starts from the one QPrinter picks by itself.
    if (!current.isEmpty())
        printer.setPrinterName(current);
    QPrintDialog dialog(&printer, dialogParent());
    // Only a printer is being chosen: no page range. The dialog's own "print to file" entry stands
    // for the built-in "PDF File" printer, which writes PDFs without any driver.
    dialog.setOptions(QAbstractPrintDialog::PrintShowPageSize | QAbstractPrintDialog::PrintToFile);
    if (dialog.exec() != QDialog::Accepted)
        return {};
    // The format is tested before the name, since printing to a file shows in the format and not
    // in a printer's name.
    if (printer.outputFormat() == QPrinter::PdfFormat)
        return "PDF File";
    return printer.printerName();
}

// --- shell ---------------------------------------------------------------------------------------

bool QtShell::open(const QString& fileOrUrl)
{
    // An absolute path counts as a file even when nothing is there, so a missing file is not
    // turned into a web address. A relative name such as report.pdf is a file only if it is found
    // from the current folder; otherwise it is read as an address.
    const bool isFile = QFileInfo(fileOrUrl).isAbsolute() || QFileInfo::exists(fileOrUrl);
    const QUrl url =
        isFile ? QUrl::fromLocalFile(QFileInfo(fileOrUrl).absoluteFilePath()) : QUrl::fromUserInput(fileOrUrl);
    // True means that the desktop took the request, not that the document was shown.
    return url.isValid() && QDesktopServices::openUrl(url);
}

bool QtShell::start(const QString& program, const QStringList& arguments)
{
    // The program runs on by itself, even after this one ends; the result tells only whether it
    // started.
    return QProcess::startDetached(program, arguments);
}

// --- clock and user ------------------------------------------------------------------------------

QtClock::QtClock() { started_.start(); }

QDate QtClock::today() { return QDate::currentDate(); }

QTime QtClock::timeOfDay() { return QTime::currentTime(); }

// Counted from this object's construction, so only the difference between two readings has a
// meaning.
qint64 QtClock::monotonicMs() { return started_.elapsed(); }

QString QtUserInfo::userName()
{
    // The account's name comes first, and the environment is read only when the account has no
    // entry or an empty name. The result can still be empty if neither variable is set.
    if (const passwd* entry = getpwuid(getuid()); entry && entry->pw_name && *entry->pw_name)
        return QString::fromLocal8Bit(entry->pw_name);
    const QString user = qEnvironmentVariable("USER");
    return user.isEmpty() ? qEnvironmentVariable("USERNAME") : user;
}

// --- HTTP ----------------------------------------------------------------------------------------

HttpReply QtHttp::get(const QUrl& url, int timeoutMs) { return getAtMost(url, -1, timeoutMs); }

// A negative mostBytes, as get() passes, sets no bound, and a body of exactly mostBytes is still
// accepted. Failures are told in the result's error text.
HttpReply QtHttp::getAtMost(const QUrl& url, qint64 mostBytes, int timeoutMs)
{
    QNetworkAccessManager manager;
    QNetworkRequest request(url);
    // Redirects are followed, but not from https to http.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    QNetworkReply* reply = manager.get(request);

    bool timedOut = false;
    bool overBound = false;
    QTimer timer;
    timer.setSingleShot(true);
    QEventLoop loop;
    // abort() also makes the reply finish, so the time limit and the size bound end the loop
    // through this same connection.
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    QObject::connect(&timer, &QTimer::timeout, &loop, [&] {
        timedOut = true;
        reply->abort();
    });
    if (mostBytes >= 0) {
        // Stopped at the declared size when there is one, else as the bytes come.
        const auto judge = [&](qint64 received) {
            // A missing length reads as 0, which leaves the received bytes to decide. With a bound
            // of 1000, a declared 5000 stops the download at the headers; with none declared it
            // stops at the first progress report above 1000.
            const qint64 declared = reply->header(QNetworkRequest::ContentLengthHeader).toLongLong();
            // The flag is tested first so that the reply is aborted only once.
            if (!overBound && (declared > mostBytes || received > mostBytes)) {
                overBound = true;
                reply->abort();
            }
        };
        QObject::connect(reply, &QNetworkReply::metaDataChanged, &loop, [judge] { judge(0); });
        QObject::connect(reply, &QNetworkReply::downloadProgress, &loop,
                         [judge](qint64 received, qint64) { judge(received); });
    }
    // The limit covers the whole exchange, so a download that is still bringing bytes is ended as
    // well.
    timer.start(timeoutMs);
    // The caller waits for the answer as for any other step: no clicks reach the forms meanwhile.
    if (!reply->isFinished())
        loop.exec(QEventLoop::ExcludeUserInputEvents);

    HttpReply result;
    // Reads as 0 when no HTTP answer came.
    result.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    result.body = overBound ? QByteArray() : reply->readAll();
    // The body is measured once more, as bytes read at the end may not have passed through
    // judge(). This case goes before the time limit, and the status received is kept.
    if (overBound || (mostBytes >= 0 && result.body.size() > mostBytes)) {
        result.body.clear();
        result.error = tooLarge(url, mostBytes);
    } else if (timedOut) {
        // Tested before the reply's own error, which after abort() would only say that the
        // operation was cancelled. Headers may have come before the limit, so the status is put
        // back to 0. A limit of 2500 reads as 2.5 seconds.
        result.status = 0;
        result.body.clear();
        result.error =
            QStringLiteral("No answer from %1 within %2 seconds.").arg(url.toString()).arg(timeoutMs / 1000.0);
    } else if (reply->error() != QNetworkReply::NoError) {
        // An HTTP failure such as 404 also comes here and keeps its status and body beside the
        // error text.
        result.error = reply->errorString();
    }
    // The loop has ended and the result holds its own data, so the reply can go at once, before
    // the manager that made it.
    delete reply;
    return result;
}

// --- the registry's defaults ---------------------------------------------------------------------

Services qtServices()
{
    // Made at the first call and kept until the program ends, so the pointers stay valid and later
    // calls hand out the same objects.
    static QtMessages messages;
    static QtFileDialogs files;
    static QtPrinters printers;
    static QtShell shell;
    static QtClock clock;
    static QtUserInfo user;
    static QtHttp http;
    static HunspellSpellChecker spell;
    return {&messages, &files, &printers, &shell, &clock, &user, &http, &spell};
}

}  // namespace platform
