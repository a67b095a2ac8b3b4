#pragma once
// ATTACHMENTS: the attachments of one record, by kind ("CUS", "SUP", "JOB", ...) and key. The
// caller fills the work table TMPATTS with the record's TVKATTS rows and has TVKATTS open.

#include "common/forms.h"

namespace attachments {

class ATTACHMENTS : public Form {
public:
    ATTACHMENTS(const QString& kind, const QString& key, QWidget* parent = nullptr);
};

}  // namespace attachments
