/*
 * Finds a newer program version on the web server, fetches it and passes it to the updater, and
 * edits the folder setting the hand-over uses. check() drives the order: the unsigned version page
 * only decides whether an update is offered, signedManifest() then settles version, archive name,
 * size and digest by signature, and the archive is compared with those while still in memory. Only
 * after that do unpack() and handOver() write to disk. A step that fails tells the user and ends
 * the run, and the button is enabled again for another try.
 */
#include "utilities/updates.h"

#include "common/editform.h"
#include "common/errors.h"
#include "common/files.h"
#include "common/globals.h"
#include "common/installation.h"
#include "common/printing.h"
#include "platform/services.h"
#include "platform/zip.h"
#include "updater/handover.h"
#include "utilities/progressrow.h"
#include "utilities/restore.h"

#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

#include <sodium.h>

namespace utilities {

namespace {

void warn(const QString& title, const QString& text) { platform::tell(title, text, platform::Icon::Exclamation); }

// The object name is how the box can be found from outside the form. NoFocus keeps it out of the
// tab order, so the keyboard goes to the buttons.
QLineEdit* readOnlyBox(QWidget* parent, const QString& name, const QString& text)
{
    auto* box = new QLineEdit(text, parent);
    box->setObjectName(name);
    box->setReadOnly(true);
    box->setFocusPolicy(Qt::NoFocus);
    return box;
}

QLabel* value(QWidget* parent, const QString& name)
{
    auto* label = new QLabel(parent);
    label->setObjectName(name);
    // Plain text, so that nothing shown in the label is taken for markup.
    label->setTextFormat(Qt::PlainText);
    return label;
}

// File names and "shdata/" are appended directly to the address, so exactly one slash has to stand
// between them whether or not the setting ends with one.
QString withSlash(const QString& address) { return address.endsWith(u'/') ? address : address + u'/'; }

// Used both when the manifest's signature fails and when the archive differs from the size or
// digest that was signed.
const QString NotSigned =
    QStringLiteral("The update downloaded does not carry the maker's signature, so it has not been installed.");

}  // namespace

namespace {

// Each line's value by its key, the first eight characters in capitals; the value from the tenth
// character on, at most 255 characters; the last of a key counts.
QHash<QString, QString> keyedLines(const QString& text)
{
    QHash<QString, QString> values;
    for (QString line : text.split(u'\n')) {
        if (line.endsWith(u'\r'))
            line.chop(1);
        // "VERSION: 1.20" gives the key "VERSION:" and the value "1.20"; the character at index 8,
        // the blank, belongs to neither. A line of nine characters or fewer gives an empty value,
        // and a later line with the same key replaces the earlier one.
        values.insert(line.left(8).toUpper(), line.mid(9, 255));
    }
    return values;
}

// 65536 bytes, the most taken for the version page and for the manifest.
constexpr qint64 MaxPageBytes = 64 << 10;

}  // namespace

VersionPage readVersionPage(const QString& text)
{
    const QHash<QString, QString> lines = keyedLines(text);
    // A key that is missing gives an empty string, so a page of some other kind comes back with an
    // empty product, which check() reports as no update information.
    return {lines.value("PRODUCT:"), lines.value("VERSION:"), lines.value("SUBVER :")};
}

std::optional<UpdateManifest> readManifest(const QByteArray& text)
{
    const QHash<QString, QString> lines = keyedLines(QString::fromUtf8(text));
    // The digest text is checked apart from its conversion because QByteArray::fromHex skips
    // characters that are not hexadecimal, and so would turn a damaged digest into shorter or
    // different bytes without a sign of failure.
    static const QRegularExpression digest(QStringLiteral("^[0-9A-Fa-f]{64}$"));
    bool sized = false;
    UpdateManifest manifest{lines.value("PRODUCT:"),
                            lines.value("VERSION:"),
                            lines.value("SUBVER :"),
                            lines.value("ARCHIVE:"),
                            lines.value("SIZE   :").trimmed().toLongLong(&sized),
                            QByteArray::fromHex(lines.value("SHA256 :").trimmed().toLatin1())};
    // sized is false when the size is not a whole number that fits 64 bits. A size of zero or less
    // is refused too, since the size later serves as the limit of the download.
    if (manifest.product.isEmpty() || !looksLikeVersion({manifest.product, manifest.version, manifest.subVersion})
        || manifest.archive.isEmpty() || !sized || manifest.size <= 0
        || !digest.match(lines.value("SHA256 :").trimmed()).hasMatch())
        return std::nullopt;
    return manifest;
}

bool looksLikeVersion(const VersionPage& page)
{
    // "1.20" with "A" or with nothing passes; "1.20" followed by a blank, "1" alone or a
    // two-letter sub-version does not. The values are not trimmed first.
    static const QRegularExpression version(QStringLiteral("^\\d{1,3}\\.\\d{1,3}$"));
    static const QRegularExpression subVersion(QStringLiteral("^[A-Za-z]?$"));
    return version.match(page.version).hasMatch() && subVersion.match(page.subVersion).hasMatch();
}

bool isNewerVersion(const QString& page, const QString& running)
{
    // Padding and cutting to the running text's length keeps padded[i] in range. The first
    // difference decides: "1.21" against "1.20A" differs at index 3, where 1 is above 0, so it is
    // newer; "1.20" against "1.20A" compares a blank with A, so it is not. Equal texts are not
    // newer.
    const QString padded = page.leftJustified(running.size(), u' ', true);
    for (qsizetype i = 0; i < running.size(); ++i)
        if (padded[i] != running[i])
            return padded[i].unicode() > running[i].unicode();
    return false;
}

bool signatureHolds(const QByteArray& data, const QByteArray& signature, const QByteArray& publicKey)
{
    // The lengths must be checked first, because libsodium reads a fixed 64 bytes of signature and
    // 32 bytes of key whatever the arrays hold. An empty signature from a failed fetch ends here.
    // sodium_init gives 1 when it has already run, so only a negative result is a failure.
    if (sodium_init() < 0 || signature.size() != crypto_sign_BYTES || publicKey.size() != crypto_sign_PUBLICKEYBYTES)
        return false;
    return crypto_sign_verify_detached(reinterpret_cast<const unsigned char*>(signature.constData()),
                                       reinterpret_cast<const unsigned char*>(data.constData()),
                                       static_cast<unsigned long long>(data.size()),
                                       reinterpret_cast<const unsigned char*>(publicKey.constData()))
           == 0;
}

// --- CHECKUPDATELOCATION -----------------------------------------------------------------------------

CHECKUPDATELOCATION::CHECKUPDATELOCATION(QWidget* parent)
    : Form("CHECKUPDATELOCATION", "Location to Check for System Updates", parent)
{
    location_ = readOnlyBox(this, "UpdateLocation", m.UPDATELOCATION);
    location_->setMinimumWidth(360);
    auto* choose = new QToolButton(this);
    choose->setObjectName("ChooseFolder");
    choose->setText("...");
    connect(choose, &QToolButton::clicked, this, [this] { chooseFolder(); });
    // Clears only the box. Once saved, an empty location makes handOver() leave the new program in
    // the temporary folder instead of copying it.
    QPushButton* clear = formButton(this, "Clear", "Clear", [this] { location_->clear(); });
    QPushButton* saveButton = formButton(this, "Save", "\\<Save", [this] { save(); });

    auto* row = new QHBoxLayout;
    row->addWidget(location_);
    row->addWidget(choose);
    row->addWidget(clear);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(saveButton);
    buttons->addWidget(new QuitButton(this));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(formHeading("Location to Check for System Updates", this));
    layout->addWidget(readOnlyBox(this, "Message", QString()));
    layout->addWidget(new QLabel("Location to Check for System Updates", this));
    layout->addLayout(row);
    layout->addLayout(buttons);
    choose->setFocus();
}

void CHECKUPDATELOCATION::chooseFolder()
{
    // Changes only the box as well; m.UPDATELOCATION keeps its old value until save(), so leaving
    // the form by Quit drops the choice.
    FILEERR([this] {
        location_->setText(pickFolder(location_->text(), location_->text(), "Select Location to Check for Updates",
                                      "Select Update Location"));
    });
}

void CHECKUPDATELOCATION::save()
{
    m.UPDATELOCATION = location_->text();
    rewriteSettings();
    accept();
}

// --- ONLINEUPDATE ------------------------------------------------------------------------------------

ONLINEUPDATE::ONLINEUPDATE(QWidget* parent) : Form("ONLINEUPDATE", "Online Update Check", parent)
{
    message_ = readOnlyBox(this, "Message", QString());
    checkNow_ = formButton(this, "CheckNow", "\\<Check On-Line for an Update Now", [this] { check(); });

    panel_ = new QWidget(this);
    panel_->setObjectName("Download");
    progress_ = new ProgressRow(panel_);
    fileSize_ = value(panel_, "FileSize");
    startedAt_ = value(panel_, "StartedAt");
    downloaded_ = value(panel_, "Downloaded");
    remaining_ = value(panel_, "Remaining");
    auto* figures = new QFormLayout;
    figures->addRow("File Size", fileSize_);
    figures->addRow("Started Download at", startedAt_);
    figures->addRow("Downloaded thus far", downloaded_);
    figures->addRow("Approx. Time Remaining", remaining_);
    auto* panelLayout = new QVBoxLayout(panel_);
    panelLayout->setContentsMargins(0, 0, 0, 0);
    panelLayout->addWidget(progress_);
    panelLayout->addLayout(figures);
    // Stays hidden until the user has agreed to a download, so the version check alone shows no
    // figures.
    panel_->hide();

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(checkNow_);
    buttons->addWidget(new QuitButton(this));
    auto* layout = new QVBoxLayout(this);
    layout->setSizeConstraint(QLayout::SetFixedSize);  // shorter while the panel is hidden
    layout->addWidget(formHeading("Online Update Check", this));
    layout->addWidget(message_);
    layout->addLayout(buttons);
    layout->addWidget(panel_);
    message_->setMinimumWidth(420);
    checkNow_->setFocus();
}

void ONLINEUPDATE::setMessage(const QString& text)
{
    message_->setText(text);
    // Paints at once. setText alone only asks for a repaint, which would wait until control is
    // back in the event loop, after the work the message announces.
    message_->repaint();
}

void ONLINEUPDATE::startClock()
{
    const QTime now = platform::services().clock->timeOfDay();
    startedAt_->setText(now.toString("HH:mm:ss"));
    startSeconds_ = now.msecsSinceStartOfDay() / 1000;
    remaining_->clear();
}

QByteArray ONLINEUPDATE::fetch(const QString& address, qint64 mostBytes)
{
    // Runs for the version page, the manifest, its signature and the archive alike, so the time
    // shown is that of the latest request.
    startClock();
    const platform::HttpReply reply = platform::services().http->getAtMost(QUrl(address), mostBytes);
    // An error status counts as a failed request: its page is no update.
    fetchError_ = reply.ok()              ? QString()
                  : reply.error.isEmpty() ? QStringLiteral("The server answered %1.").arg(reply.status)
                                          : reply.error;
    // An empty result means failure to the callers, with the reason in fetchError_. A good reply
    // with an empty body also gives an empty result, but then fetchError_ is empty.
    return reply.ok() ? reply.body : QByteArray();
}

void ONLINEUPDATE::check()
{
    const Installation installation = Installation::read();
    // Both settings are checked before the first request, and before the button is disabled, so
    // these two returns have nothing to undo.
    if (installation.updatePublicKey().isEmpty()) {
        warn("Problem", "On-line updates are not set up on this installation: there is no key to check the maker's "
                        "signature with, so nothing is downloaded.");
        return;
    }
    if (installation.makerWebAddress().isEmpty()) {
        warn("Problem", "On-line updates are not set up on this installation: the address of the maker's web "
                        "server is not set, so nothing is downloaded.");
        return;
    }
    const QString server = withSlash(installation.makerWebAddress());

    fileSize_->setText("0");
    checkNow_->setEnabled(false);
    // Every return from here on has to call this first, or the button stays disabled for as long
    // as the form is open.
    const auto done = [this] { checkNow_->setEnabled(true); };
    const QByteArray body = fetch(server + m.SYSTEMNAME + "Latest.html", MaxPageBytes);
    QString pageText = QString::fromUtf8(body);
    VersionPage page;
    if (body.isEmpty()) {
        pageText = fetchError_;
        warn("Problem", "Error:\n" + pageText);
    } else {
        page = readVersionPage(pageText);
    }

    // Joined in the same way as page.version + page.subVersion, so that the character comparison
    // sets like against like.
    const QString running = m.VERSION.trimmed() + m.SUBVER;
    // The form of the version is tested before the comparison, which would otherwise rank any text
    // at all by its characters.
    if (!page.product.isEmpty() && page.product.startsWith(m.SYSTEMNAME) && looksLikeVersion(page)
        && isNewerVersion(page.version + page.subVersion, running)) {
        // go on below
    } else {
        // A failed fetch leaves page empty, so it comes here too, with the fetch error as the text
        // shown. The three warnings tell apart an unreadable page, another product's page and a
        // version that is not newer.
        if (page.product.isEmpty() || (page.product.startsWith(m.SYSTEMNAME) && !looksLikeVersion(page)))
            warn("Problem?", "No Update Information found:\n" + pageText);
        else if (!page.product.startsWith(m.SYSTEMNAME))
            warn("Problem", "Update for WRONG PRODUCT found:\n" + pageText);
        else
            warn("System up-to-date", "No Update found:\n" + pageText);
        done();
        return;
    }

    if (!platform::askYesNo("Download Update",
                            "There is an Update available (in Zip format).\nVersion :" + page.version + " - "
                                + page.subVersion + "\nDo you want to install it",
                            platform::Icon::Exclamation)) {
        done();
        return;
    }

    panel_->show();
    progress_->clear();
    setMessage("Downloading, please wait...");
    // Version "1.21" with sub-version "A" gives the system name followed by "121A.zip". remove()
    // works in place, so it is given a copy and page.version keeps its dot.
    const QString archiveName = m.SYSTEMNAME + QString(page.version).remove(u'.') + page.subVersion + ".zip";
    const std::optional<UpdateManifest> manifest =
        signedManifest(server + "shdata/" + archiveName, archiveName, installation.updatePublicKey());
    if (!manifest) {
        setMessage(QString());
        done();
        return;
    }
    // No more than the maker said it is.
    const QByteArray archive = fetch(server + "shdata/" + archiveName, manifest->size);
    setMessage(QString());
    if (archive.isEmpty()) {
        warn("Problem",
             "Error:\n" + fetchError_ + "\nProblem encountered while trying to download file:\n" + archiveName);
        done();
        return;
    }
    fileSize_->setText(QString::number(archive.size()));
    downloaded_->setText(QStringLiteral("%1 (100%)").arg(archive.size()));
    // The bar is filled in one go once the whole archive has arrived.
    progress_->fill(ProgressRow::Cells);
    // Nothing downloaded is written, let alone started, unless it is what the maker signed.
    if (archive.size() != manifest->size
        || QCryptographicHash::hash(archive, QCryptographicHash::Sha256) != manifest->sha256) {
        warn("Problem", NotSigned);
        done();
        return;
    }
    if (!unpack(archive)) {
        done();
        return;
    }
    handOver();
    done();
}

std::optional<UpdateManifest> ONLINEUPDATE::signedManifest(const QString& address, const QString& archiveName,
                                                           const QByteArray& publicKey)
{
    // A failed fetch gives empty bytes, and an empty signature cannot pass the length test in
    // signatureHolds().
    const QByteArray text = fetch(address + ".manifest", MaxPageBytes);
    const QByteArray signature = fetch(address + ".manifest.sig", crypto_sign_BYTES);
    // The signature covers the bytes as received, so it is tested on them before anything is
    // decoded, and the manifest is parsed only when it holds.
    const std::optional<UpdateManifest> manifest =
        signatureHolds(text, signature, publicKey) ? readManifest(text) : std::nullopt;
    // The name ties the manifest to the archive asked for: a validly signed manifest of a
    // different archive is refused.
    if (!manifest || manifest->archive != archiveName) {
        warn("Problem", NotSigned);
        return std::nullopt;
    }
    // An older release, signed in its day, must not come back as a newer one.
    const QString signedVersion = manifest->version + manifest->subVersion;
    const QString running = m.VERSION.trimmed() + m.SUBVER;
    if (!manifest->product.startsWith(m.SYSTEMNAME) || !isNewerVersion(signedVersion, running)) {
        warn("Problem", "The update offered is version " + manifest->version + " - " + manifest->subVersion
                            + ", which is not newer than this one (" + running + "), so it has not been installed.");
        return std::nullopt;
    }
    // Tested before the archive is requested, because check() passes this size on as the download
    // limit. The shift by 20 turns bytes into the 512 MB shown.
    if (manifest->size > MaxUpdateBytes) {
        warn("Problem", QStringLiteral("The update offered is larger than %1 MB, so it has not been installed.")
                            .arg(MaxUpdateBytes >> 20));
        return std::nullopt;
    }
    return manifest;
}

bool ONLINEUPDATE::unpack(const QByteArray& archive)
{
    const auto stop = [](const QString& text) {
        warn("Problem", text);
        return false;
    };
    const QString zipPath = localPath(m.TEMPDIR + "Tarvik.zip");
    if (QFileInfo::exists(zipPath))
        QFile::remove(zipPath);
    // The result of the removal is judged by whether the file is still there, not by what remove()
    // returned.
    if (QFileInfo::exists(zipPath))
        return stop("Problem saving download file locally, unable to delete existing version.");
    {
        // The inner block closes the file, which writes out buffered data, before the archive is
        // opened for reading below.
        QFile file(zipPath);
        if (file.open(QIODevice::WriteOnly))
            file.write(archive);
    }
    if (!QFileInfo::exists(zipPath))
        return stop("Problem saving download file locally, unable to write new version to disk.");
    const QString program = localPath(m.TEMPDIR + programFileName());
    // An older copy must go first: the last test of this method takes the file's presence as proof
    // of the extraction, and a leftover would pass it.
    if (QFileInfo::exists(program))
        QFile::remove(program);
    if (QFileInfo::exists(program))
        return stop("Unable to erase existing system executable successfully");
    {
        platform::ZipReader reader(zipPath);
        // These warnings do not end the method. An archive without the program file gives no
        // warning here; in all three cases the existence test below stops the update.
        if (!reader.isOpen())
            warn("Problem", "Unable to open ZIP file");
        else if (reader.entries().contains(programFileName())
                 && !reader.extract(programFileName(), localPath(m.TEMPDIR)))
            warn("Problem", "Problem Unzipping File");
    }
    if (!QFileInfo::exists(program))
        return stop("Unable to extract system executable successfully");
    return true;
}

void ONLINEUPDATE::handOver()
{
    const QString program = m.TEMPDIR + programFileName();
    if (!m.UPDATELOCATION.isEmpty()) {
        // "TEMPDIR" is the mark the other branch leaves when no folder was set, not a real folder,
        // so it is replaced before the copy is made.
        if (m.UPDATELOCATION.startsWith("TEMPDIR"))
            m.UPDATELOCATION = m.INCOMING;
        // The file name is appended directly, so the location has to end with its own separator.
        FILEERR([&] { COPY_FILE(program, m.UPDATELOCATION + programFileName()); });
    } else {
        m.UPDATELOCATION = "TEMPDIR";
    }
    // The updater places only the file its note describes.
    if (!handover::writeNote(localPath(m.WHEREAMI + handover::noteName),
                             handover::noteFor(programFileName(), QFileInfo(localPath(program))))) {
        warn("Problem", "Unable to hand the update over: " + m.WHEREAMI + handover::noteName + " cannot be written.");
        return;
    }
    writeHandOverFile();
    // Has to come after the changes to m.UPDATELOCATION above and before the program ends, or they
    // would not be among the settings written.
    rewriteSettings();
    BROWSER(m.WHEREAMI + handover::updaterName);
    GOODBYE();
}

}  // namespace utilities
