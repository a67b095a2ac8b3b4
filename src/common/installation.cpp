/*
 * Reads the settings file over an Installation's defaults, letting a password or key replace its
 * default only when it passes its test, and answers the signatory check.
 */
#include "common/installation.h"

#include "common/globals.h"

#include <QSettings>

namespace {

constexpr int PasswordWidth = 10;
constexpr int UpdateKeySize = 32;  // an Ed25519 public key

// The length counts the untrimmed text, so blanks inside the quotes use up some of the ten places.
bool isPasswordValue(const QString& value)
{
    return !value.trimmed().isEmpty() && value.size() <= PasswordWidth && value == value.toUpper();
}

// The last argument cuts longer text to ten characters, so isSignatoryMaster must test the length
// before comparing.
QString padded(const QString& text) { return text.leftJustified(PasswordWidth, u' ', true); }

}  // namespace

Installation Installation::read() { return read(m.WHEREAMI + fileName()); }

Installation Installation::read(const QString& path)
{
    Installation installation;
    const QSettings file(path, QSettings::IniFormat);
    const QString password = file.value("Installation/InitialPassword").toString();
    if (isPasswordValue(password))
        installation.initialPassword_ = password;
    const QString master = file.value("Installation/SignatoryMaster").toString();
    if (isPasswordValue(master))
        installation.signatoryMaster_ = master;
    installation.makerWebAddress_ = file.value("Installation/MakerWebAddress").toString().trimmed();
    // Strict decoding makes a stray character fail the whole key instead of being skipped.
    const auto key =
        QByteArray::fromBase64Encoding(file.value("Installation/UpdatePublicKey").toString().trimmed().toLatin1(),
                                       QByteArray::AbortOnBase64DecodingErrors);
    if (key && key.decoded.size() == UpdateKeySize)
        installation.updatePublicKey_ = key.decoded;
    return installation;
}

bool Installation::isSignatoryMaster(const QString& entry) const
{
    return hasSignatoryMaster() && entry.size() <= PasswordWidth && padded(entry) == padded(signatoryMaster_);
}
