#pragma once
// Giving or withdrawing a document's approval (quotations, purchase orders), on the document
// current in the kind's header table. The document is read again and the user's right tested
// again at the click: giving it needs the signatory right, withdrawing it the superuser right,
// each as granted at log-in and still on the user's record, and then the signatory password. The
// write goes only over the value read: a document approved, withdrawn, changed or deleted
// meanwhile elsewhere is reported and left as it is.

#include "common/documentkind.h"

#include <QString>

#include <functional>

class QWidget;

struct ApprovalTexts {
    QString signatoryOnly;  // "Sorry only a Signatory can approve a quotation"
    QString adminOnly;  // "Sorry only an Admin user can 'unapprove' a quotation"
};

// `password` asks for the signatory password (APPROVALSIGNATORY lies above common) and answers
// whether it was accepted. Answers whether APPROVED was written.
bool approveDocument(const DocumentKind& kind, const ApprovalTexts& texts,
                     const std::function<bool(QWidget* parent)>& password, QWidget* parent);

// The approve button's caption: "App'd By :" and the approver, or "Not App'd"; and whether the
// logged-in user may press it: a signatory always, a superuser on an approved document.
QString approvalCaption(const QString& approved);
bool mayApprove(const QString& approved);
