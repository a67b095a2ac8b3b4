#pragma once
// The default purchase-order narratives: the TVKPM rows of designator "1" with codes "QA", "CO",
// "MA" and "PQ", whose PARAMTEXT1 the documentation ticks of the order header forms put at the top
// of an order's comments, and DEFAULTORDERNARRATIVES, Other Utilities' form that keeps them.

#include "common/editform.h"

#include <QList>
#include <QString>

class QPlainTextEdit;

namespace purchasing {

struct Narrative {
    QString code;  // QA
    QString field;  // QACERT: the order's tick
    QString tick;  // QA Certification
    QString box;  // QA Certification Notes
};
// In the order the form saves them.
const QList<Narrative>& narratives();

// The comments (lines ended by CR LF) once a tick with that narrative is ticked or unticked: its
// block, the narrative and a CR LF, taken out wherever it stands, and when ticked put once at the
// very top. An empty narrative leaves the comments as they are.
QString withNarrative(const QString& comments, const QString& narrative, bool ticked);

// A narrative as it is stored: escapes decoded, lines over 280 characters broken, every line
// without its leading blanks, blank lines at the end dropped, the lines joined by CR LF with none
// after the last.
QString tidiedNarrative(const QString& typed);

class DEFAULTORDERNARRATIVES : public EditForm {
public:
    explicit DEFAULTORDERNARRATIVES(QWidget* parent = nullptr);

    QPlainTextEdit* box(const QString& code) const;

protected:
    // All four rows, changed or not, in one write.
    bool save() override;

private:
    QList<QPlainTextEdit*> boxes_;
};

}  // namespace purchasing
