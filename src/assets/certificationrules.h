#pragma once
// The rules of certification without their forms: the certification codes (TVKPM rows of
// designator "C") and an asset's certificates (TVKCERT, mirrored in the register's TMPCERT). Each
// reads the tables the register (or CCODES) keeps open in the registry.

#include "store/table.h"
#include "store/value.h"

#include <QDate>
#include <QString>

namespace assets {

enum class CodeRefusal { None, Exists, InUse };

// Appends the code "C" + `code` to `codes` (TVKPM) unless it is there; test and append in one
// transaction. The new row is current afterwards.
CodeRefusal addCertificationCode(store::Table& codes, const QString& code, const QString& description);

// Deletes the current code of `codes` unless a live certificate (TVKCERT) carries it; the code
// before it becomes current, or the first.
CodeRefusal deleteCertificationCode(store::Table& codes);

// Certificates ---------------------------------------------------------------------------------

// The key of TVKCERT2 and TMPCERT: asset, type and date (eight blanks for none).
QString certificateKey(const QString& asset, const QString& type, const QDate& date);

enum class CertificateRefusal { None, Taken, NoNumberLeft, Vanished, AttachmentsExist };

struct CertificateWrite {
    CertificateRefusal refusal = CertificateRefusal::None;
    QString code;
};

// Appends a certificate of the asset (`values`: CTYPE, DATE, RENEW, COMMENTS) in one transaction:
// the asset, type and date tested, the number taken after the highest. A copy goes into TMPCERT,
// where it is current.
CertificateWrite addCertificate(const QString& asset, const store::Values& values);

// Rewrites the certificate that was `openedType` on `openedDate`; a changed type or date is
// tested against the asset's other certificates. The current TMPCERT row takes the saved row.
CertificateRefusal rewriteCertificate(const QString& asset, const QString& openedType, const QDate& openedDate,
                                      const store::Values& values);

// Deletes the certificate `code` and the current TMPCERT row (the one before becomes current),
// unless it has attachments.
CertificateRefusal deleteCertificate(const QString& code);

// Whether the asset's latest certificate of some type must be renewed by `today` + 30 days (a
// latest one without a renewal date hides the older ones of its type).
bool certificatesDueSoon(const QString& asset, const QDate& today);

}  // namespace assets
