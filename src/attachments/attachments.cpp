#include "attachments/attachments.h"

namespace attachments {

void makeTMPATTS() {}

void showAttachments(const QString& kind, const QString& key) { ATTACHMENTS(kind, key).exec(); }

bool hasAttachments(const QString& kind, const QString& key)
{
    Q_UNUSED(kind);
    Q_UNUSED(key);
    return false;
}

ATTACHMENTS::ATTACHMENTS(const QString& kind, const QString& key, QWidget* parent)
    : Form("ATTACHMENTS", "Document Attachments", parent)
{
    Q_UNUSED(kind);
    Q_UNUSED(key);
}

}  // namespace attachments
