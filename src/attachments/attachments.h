#pragma once
// ATTACHMENTS: the attachments of one record, by kind ("CUS", "SUP", "JOB", ...) and key. The
// caller fills the work table TMPATTS with the record's TVKATTS rows and has TVKATTS open.

#include "common/forms.h"

namespace attachments {

// Builds the empty work table TMPATTS in m.TEMPDIR (the fields of TVKATTS, tag TMPATTS on
// ATTTYPE+REFNO+ATTNO), replacing one of that name.
void makeTMPATTS();

// What a list form's Attachments button does: builds TMPATTS, fills it with the record's TVKATTS
// rows, opens ATTACHMENTS for the record and closes TMPATTS after. TVKATTS must be open.
void showAttachments(const QString& kind, const QString& key);

// Whether the record has at least one attachment (the "Attachments *" mark). TVKATTS must be open.
bool hasAttachments(const QString& kind, const QString& key);

class ATTACHMENTS : public Form {
public:
    ATTACHMENTS(const QString& kind, const QString& key, QWidget* parent = nullptr);
};

}  // namespace attachments
