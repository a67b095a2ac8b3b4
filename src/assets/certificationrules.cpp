/*
 * Certification codes and asset certificates are tested and written inside one transaction, so a
 * refusal returns before anything is written. The certificate functions search TVKCERT in an order
 * picked for the question and let KeepPlace put its place back. Once the transaction has
 * committed, they bring TMPCERT into line. For a rewrite or a deletion the caller must therefore
 * have TMPCERT standing on the certificate concerned, as its current row is the one changed.
 */
#include "assets/certificationrules.h"

#include "assets/assetrules.h"
#include "attachments/attachments.h"
#include "common/documentrules.h"
#include "common/grid.h"
#include "common/opentables.h"
#include "common/text.h"
#include "store/keepplace.h"
#include "store/registry.h"
#include "store/transaction.h"

#include <QSet>

namespace assets {

namespace {

// Case and surrounding blanks make no difference to a type: "ab " and "AB" give the same key.
QString typeKey(const QString& type) { return fieldKey(type.trimmed().toUpper(), 2); }

}  // namespace

CodeRefusal addCertificationCode(store::Table& codes, const QString& code, const QString& description)
{
    store::Transaction transaction(codes);
    codes.setOrder("TVKPM");
    // The designator is part of the key, so "ab" is sought as "CAB" and the same code under
    // another designator does not count.
    if (codes.seek("C" + typeKey(code)))
        return CodeRefusal::Exists;
    codes.append({{"DESIGNATOR", "C"}, {"CODE", code.toUpper()}, {"DESCRIP", description}});
    transaction.commit();
    return CodeRefusal::None;
}

CodeRefusal deleteCertificationCode(store::Table& codes)
{
    // With no current row there is nothing to delete, and the answer is the same as after a
    // deletion.
    if (codes.eof())
        return CodeRefusal::None;
    store::Table& certificates = opened("TVKCERT");
    store::Transaction transaction(codes);
    {
        store::KeepPlace place(certificates);
        certificates.setOrder("TVKCERT3");
        // One certificate of any asset is enough to keep the code.
        if (certificates.seek(codes.text("CODE")))
            return CodeRefusal::InUse;
    }
    removeKeepingNeighbour(codes);
    transaction.commit();
    return CodeRefusal::None;
}

// Certificates ----------------------------------------------------------------------------------

QString certificateKey(const QString& asset, const QString& type, const QDate& date)
{
    return codeKey(asset) + typeKey(type) + store::dateKey(date);
}

CertificateWrite addCertificate(const QString& asset, const store::Values& values)
{
    store::Table& certificates = opened("TVKCERT");
    CertificateWrite result;
    // Declared outside the block because the stored row is still needed for TMPCERT after the
    // transaction has ended.
    store::Values row;
    {
        store::KeepPlace place(certificates);
        store::Transaction transaction(certificates);
        certificates.setOrder("TVKCERT2");
        if (certificates.seek(certificateKey(asset, values.value("CTYPE").text(), values.value("DATE").date()))) {
            result.refusal = CertificateRefusal::Taken;
            return result;
        }
        // Found again inside the transaction: two workstations never take one number.
        result.code = nextDocumentNumberIn(certificates, "TVKCERT1");
        if (result.code.isEmpty()) {
            result.refusal = CertificateRefusal::NoNumberLeft;
            return result;
        }
        row = values;
        // These inserts replace whatever the caller passed under the same names; the number and
        // the asset are not the form's to choose.
        row.insert("CTYPE", values.value("CTYPE").text().toUpper());
        row.insert("CODE", result.code);
        row.insert("ASSETNO", codeKey(asset));
        certificates.append(row);
        // Read back from the table, so the copy in TMPCERT is the row as stored, including fields
        // that `values` does not hold.
        row = certificates.scatter();
        transaction.commit();
    }
    opened("TMPCERT").append(row);
    return result;
}

// The row is found by its old type and date, so the caller must pass them as they were when the
// form opened.
CertificateRefusal rewriteCertificate(const QString& asset, const QString& openedType, const QDate& openedDate,
                                      const store::Values& values)
{
    store::Table& certificates = opened("TVKCERT");
    store::Values row;
    {
        store::KeepPlace place(certificates);
        store::Transaction transaction(certificates);
        certificates.setOrder("TVKCERT2");
        const QString type = values.value("CTYPE").text();
        const QDate date = values.value("DATE").date();
        // An unmoved certificate would find itself in the next test and be refused as Taken. Types
        // are compared as keys, so "ab" changed to "AB" is no move.
        const bool moved = typeKey(type) != typeKey(openedType) || date != openedDate;
        if (moved && certificates.seek(certificateKey(asset, type, date)))
            return CertificateRefusal::Taken;
        // This seek must come after the test for Taken: it makes the opened row current, and
        // gather writes to the current row.
        if (!certificates.seek(certificateKey(asset, openedType, openedDate)))
            return CertificateRefusal::Vanished;
        store::Values changed = values;
        changed.insert("CTYPE", type.toUpper());
        // The number and the asset stay as stored, even if the form hands over others.
        changed.remove("CODE");
        changed.remove("ASSETNO");
        certificates.gather(changed);
        row = certificates.scatter();
        transaction.commit();
    }
    store::Table& work = opened("TMPCERT");
    if (!work.eof())
        work.gather(row);
    return CertificateRefusal::None;
}

CertificateRefusal deleteCertificate(const QString& code)
{
    store::Table& certificates = opened("TVKCERT");
    {
        store::KeepPlace place(certificates);
        store::Transaction transaction(certificates);
        // Tested inside the transaction on TVKCERT: an attachment added meanwhile is seen.
        if (attachments::hasAttachments("CER", code))
            return CertificateRefusal::AttachmentsExist;
        certificates.setOrder("TVKCERT1");
        // A certificate that is already gone is no refusal; its row in TMPCERT is still removed
        // below.
        if (certificates.seek(code))
            certificates.remove();
        transaction.commit();
    }
    store::Table& work = opened("TMPCERT");
    if (!work.eof())
        removeKeepingNeighbour(work);
    return CertificateRefusal::None;
}

bool certificatesDueSoon(const QString& asset, const QDate& today)
{
    store::Table& certificates = opened("TVKCERT");
    store::KeepPlace place(certificates);
    // With today at 1 March, due is 31 March: a renewal on that day counts, one on 1 April does
    // not, and one already past does.
    const QDate due = today.addDays(30);
    QSet<QString> seen;
    bool hit = false;
    eachUnder(
        certificates, "TVKCERT4", codeKey(asset),
        [&](const store::Row& row) {
            const QString type = row.text("CTYPE");
            // Only the first row met of each type is judged, so the answer rests on TVKCERT4
            // bringing the latest one first.
            if (seen.contains(type))
                return true;
            seen.insert(type);
            const QDate renew = row.date("RENEW");
            hit = renew.isValid() && renew <= due;
            // One hit settles the answer, so the walk stops there.
            return !hit;
        },
        "ASSETNO", codeKey(asset));
    return hit;
}

}  // namespace assets
