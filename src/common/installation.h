#pragma once
// The installation's own settings, kept in a small settings file beside the program,
// Tarvik.installation.ini (INI format; every key may be left out):
//
//     [Installation]
//     InitialPassword=TARVIK      ; a new user's password, and ADMIN's in a new data set
//     SignatoryMaster=BRINDLE     ; accepted from any user by the signatory check; unset by default
//     MakerWebAddress=https://www.example.com/tarvik/   ; under it lie the modification history,
//                                                       ; the version page and shdata/ with the updates
//     UpdatePublicKey=<base64 of 32 bytes>   ; the maker's Ed25519 key that signs on-line updates
//
// A password value is capitals, at most ten characters and not blank (digits and other signs are
// allowed). An initial password that is not falls back to "TARVIK"; a master value that is not
// counts as unset. The master value is never handed out, so nothing can log or show it. A key that
// does not decode to 32 bytes counts as unset: without one the on-line update downloads nothing.

#include <QByteArray>
#include <QString>

class Installation {
public:
    static QString fileName() { return QStringLiteral("Tarvik.installation.ini"); }
    static QString defaultInitialPassword() { return QStringLiteral("TARVIK"); }

    // The settings file beside the program (in m.WHEREAMI), or the one at `path`. A missing file
    // gives the defaults.
    static Installation read();
    static Installation read(const QString& path);

    const QString& initialPassword() const { return initialPassword_; }
    bool hasSignatoryMaster() const { return !signatoryMaster_.isEmpty(); }
    // Whether the entry, blank-padded to ten characters, equals the master value padded alike; the
    // whole value, so an entry that only begins with it is refused. False when no value is set.
    bool isSignatoryMaster(const QString& entry) const;
    // Empty when not configured.
    const QString& makerWebAddress() const { return makerWebAddress_; }
    // The 32 bytes of the update key; empty when not configured.
    const QByteArray& updatePublicKey() const { return updatePublicKey_; }

private:
    QString initialPassword_ = defaultInitialPassword();
    QString signatoryMaster_;
    QString makerWebAddress_;
    QByteArray updatePublicKey_;
};
