/*
 * Writes or blanks the APPROVED field of the current document, depending on whether it is blank
 * now. approveDocument() reads the row, checks the user's right, asks for the password, then reads
 * the row again inside a transaction and writes only if it is unchanged. approvalCaption() and
 * mayApprove() serve the button beforehand and look at the given text and the log-in rights alone.
 */
#include "common/documentapproval.h"

#include "common/globals.h"
#include "common/opentables.h"
#include "common/text.h"
#include "platform/services.h"
#include "store/keepplace.h"
#include "store/registry.h"
#include "store/transaction.h"

namespace {

void refuse(const QString& text) { platform::tell(QStringLiteral("Problem"), text, platform::Icon::Exclamation); }

// A right of the logged-in user as it stands now: granted at log-in and still on the user's record.
bool stillHas(bool grantedAtLogIn, const QString& right)
{
    store::Table* users = store::tables().find(QStringLiteral("TVKUSER"));
    if (!grantedAtLogIn || !users)
        return false;
    // The order and the seek below move the shared user table, so its place is kept around them.
    store::KeepPlace keep(*users);
    users->setOrder(QStringLiteral("TVKUSER1"));
    return users->seek(fieldKey(m.USERNAME, 8)) && users->logical(right);
}

}  // namespace

QString approvalCaption(const QString& approved)
{
    const QString name = withoutTrailingBlanks(approved).trimmed();
    return name.isEmpty() ? QStringLiteral("Not App'd") : "App'd By :" + name;
}

// Only the flags from log-in are tested here; approveDocument() checks the user's record as well.
bool mayApprove(const QString& approved) { return m.SIGNATORY || (m.SUPERUSER && !approved.trimmed().isEmpty()); }

bool approveDocument(const DocumentKind& kind, const ApprovalTexts& texts,
                     const std::function<bool(QWidget* parent)>& password, QWidget* parent)
{
    store::Table& headers = opened(kind.headers);
    if (headers.eof())
        return false;
    // The record number, code and approval are remembered so that the same row can be found and
    // compared after the password.
    const std::int64_t record = headers.recno();
    headers.go(record);  // what stands there now, not what the register read last
    const QString code = headers.text(QStringLiteral("CODE"));
    const QString approved = headers.text(QStringLiteral("APPROVED"));
    const bool giving = approved.trimmed().isEmpty();
    if (giving && !stillHas(m.SIGNATORY, QStringLiteral("SIGNATORY"))) {
        refuse(texts.signatoryOnly);
        return false;
    }
    if (!giving && !stillHas(m.SUPERUSER, QStringLiteral("SUPERUSER"))) {
        refuse(texts.adminOnly);
        return false;
    }
    // Asked before the transaction starts, so none is open while the user types. A missing
    // password function counts as a refusal.
    if (!password || !password(parent))
        return false;

    // Filled inside the transaction's block but shown after it, so the message does not hold the
    // transaction open.
    QString problem;
    {
        store::Transaction transaction(headers);
        const QString deleted = "This " + kind.word + " has been deleted at another workstation - nothing was saved";
        // The table may have become shorter meanwhile, so the number is checked before going to
        // it.
        if (record > headers.recordCount()) {
            problem = deleted;
        } else {
            headers.go(record);
            const QString now = withoutTrailingBlanks(headers.text(QStringLiteral("APPROVED")));
            // The code is compared too, because the record number alone does not prove that the
            // row still holds the same document.
            if (headers.isDeleted() || headers.text(QStringLiteral("CODE")) != code)
                problem = deleted;
            else if (headers.text(QStringLiteral("APPROVED")) != approved)
                problem = now.isEmpty()
                              ? "This " + kind.word
                                    + "'s approval has been withdrawn at another workstation - nothing was saved"
                              : "This " + kind.word + " has been approved by " + now
                                    + " at another workstation - nothing was saved";
        }
        if (problem.isEmpty()) {
            // Withdrawing writes an empty text, which the next call reads as not approved.
            headers.put(QStringLiteral("APPROVED"), giving ? m.USERNAME : QString());
            transaction.commit();
        }
    }
    if (!problem.isEmpty()) {
        refuse(problem);
        return false;
    }
    return true;
}
