#include "attachments/attachments.h"

namespace attachments {

ATTACHMENTS::ATTACHMENTS(const QString& kind, const QString& key, QWidget* parent)
    : Form("ATTACHMENTS", "Document Attachments", parent)
{
    Q_UNUSED(kind);
    Q_UNUSED(key);
}

}  // namespace attachments
