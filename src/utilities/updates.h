#pragma once
// Newer versions of the program. CHECKUPDATELOCATION keeps the workstation's update folder, where
// start-up looks for a newer program file. ONLINEUPDATE asks the maker's web server for its version
// page and, when it names a newer version, downloads the update archive with its detached Ed25519
// signature, refuses it unless the signature holds under the installation's update key, unpacks the
// program file into TEMP and hands over to the updater, which replaces the program and starts it
// again. Without a key, or without the server's address, nothing is downloaded.
//
// On the server, under the maker's address: <name>Latest.html, the version page, whose lines
// "PRODUCT: ", "VERSION: " and "SUBVER : " are read; shdata/<name><version without dots><sub-version>.zip,
// the archive, holding the program file under the running program's file name; the archive's name
// with ".manifest" added, the manifest: lines "PRODUCT: ", "VERSION: ", "SUBVER : ", "ARCHIVE: "
// (the archive's name), "SIZE   : " (its bytes) and "SHA256 : " (its SHA-256 in hexadecimal); and
// the manifest's name with ".sig" added, the 64-byte Ed25519 signature of the manifest's bytes. What
// is installed is what the maker signed together with its version: an update whose signed version
// is not above the running one is refused (an older release served as newer), and the archive is
// taken only up to the size the manifest gives, then checked against its digest.

#include "common/forms.h"

#include <QByteArray>
#include <QString>

#include <optional>

class QLabel;
class QLineEdit;
class QPushButton;

namespace utilities {

class ProgressRow;

struct VersionPage {
    QString product;
    QString version;
    QString subVersion;
};

// The three lines of the page, each known by its first eight characters in capitals; its value from
// the tenth character on, at most 255 characters; the last of a key counts.
VersionPage readVersionPage(const QString& text);
// Whether the page names a version this program can take: "1.20" and one letter or none.
bool looksLikeVersion(const VersionPage& page);
// The page's version and sub-version against the running one, character by character over the
// running text's length, a shorter page text filled with blanks.
bool isNewerVersion(const QString& page, const QString& running);
// The signed description of an update.
struct UpdateManifest {
    QString product;
    QString version;
    QString subVersion;
    QString archive;
    qint64 size = -1;
    QByteArray sha256;
};
inline constexpr qint64 MaxUpdateBytes = qint64(512) << 20;
// The manifest's lines, known as the version page's are; nothing when one is missing or malformed.
std::optional<UpdateManifest> readManifest(const QByteArray& text);
// Whether `signature` is the Ed25519 signature of `data` under `publicKey`.
bool signatureHolds(const QByteArray& data, const QByteArray& signature, const QByteArray& publicKey);

class CHECKUPDATELOCATION : public Form {
public:
    explicit CHECKUPDATELOCATION(QWidget* parent = nullptr);

private:
    void chooseFolder();
    void save();

    QLineEdit* location_;
};

class ONLINEUPDATE : public Form {
public:
    explicit ONLINEUPDATE(QWidget* parent = nullptr);

    void check();

private:
    QByteArray fetch(const QString& address, qint64 mostBytes);
    // The update's manifest when the maker signed it and it describes `archiveName`; else nothing,
    // and the user has been told.
    std::optional<UpdateManifest> signedManifest(const QString& address, const QString& archiveName,
                                                 const QByteArray& publicKey);
    void startClock();
    // The download's steps from the temporary folder on; false where one stopped.
    bool unpack(const QByteArray& archive);
    void handOver();
    void setMessage(const QString& text);

    QLineEdit* message_;
    QPushButton* checkNow_;
    QWidget* panel_;
    ProgressRow* progress_;
    QLabel* fileSize_;
    QLabel* startedAt_;
    QLabel* downloaded_;
    QLabel* remaining_;
    int startSeconds_ = 0;
    QString fetchError_;
};

}  // namespace utilities
