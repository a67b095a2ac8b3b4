/*
 * Keeps the four default purchase-order narratives and puts them into or takes them out of an
 * order's comments. narratives() is the fixed list that drives the form: the constructor makes one
 * text box per item, and save() writes the boxes back by the same index. Text is shown with line
 * feeds, then stored with CR LF after tidiedNarrative().
 */
#include "purchasing/narratives.h"

#include "common/globals.h"
#include "common/opentables.h"
#include "common/params.h"
#include "common/text.h"
#include "store/registry.h"
#include "store/transaction.h"

#include <QPlainTextEdit>

namespace purchasing {

const QList<Narrative>& narratives()
{
    static const QList<Narrative> all = {
        {"QA", "QACERT", "QA Certification", "QA Certification Notes"},
        {"CO", "COCONFORM", "Certificate of Conformity", "Certificate of Conformity Notes"},
        {"MA", "MATLCERT", "Material Certification", "Material Certication Notes"},
        {"PQ", "PQPREQD", "PQP", "PQP Required Notes"},
    };
    return all;
}

// Removing first and adding afterwards means that ticking twice still leaves one block. With
// narrative "Cert" and comments "Urgent", ticking gives "Cert", CR LF, "Urgent", and unticking
// gives "Urgent" again.
QString withNarrative(const QString& comments, const QString& narrative, bool ticked)
{
    if (narrative.isEmpty())
        return comments;
    const QString block = narrative + m.CRLF;
    QString result = comments;
    result.remove(block);
    return ticked ? block + result : result;
}

QString tidiedNarrative(const QString& typed) { return MEMOTRIM(typed, true); }

DEFAULTORDERNARRATIVES::DEFAULTORDERNARRATIVES(QWidget* parent)
    : EditForm("DEFAULTORDERNARRATIVES", "Default Purchase Order Narratives", "Default Purchase Order Narratives",
               "Save", parent)
{
    TablesOpenedHere parameters({"TVKPM"}, m.DATALOCATION);
    for (const Narrative& each : narratives()) {
        auto* box = new QPlainTextEdit(this);
        box->setObjectName(each.code + "Notes");
        box->setTabChangesFocus(true);
        box->setMinimumWidth(box->fontMetrics().horizontalAdvance(QString(70, u'M')));
        // Room for about five lines plus 12 pixels: a line spacing of 16 gives 92.
        box->setMaximumHeight(box->fontMetrics().lineSpacing() * 5 + 12);
        box->setPlainText(withLineFeeds(GETPARAMTEXT1BYREF("1", each.code)));
        addRow(each.box, box);
        // Appended in the order of narratives(); box() and save() rely on the two lists sharing an
        // index.
        boxes_ << box;
    }
    boxes_.first()->setFocus();
}

// Gives null for a code that is not in narratives().
QPlainTextEdit* DEFAULTORDERNARRATIVES::box(const QString& code) const
{
    for (int i = 0; i < narratives().size(); ++i)
        if (narratives().at(i).code == code)
            return boxes_.at(i);
    return nullptr;
}

bool DEFAULTORDERNARRATIVES::save()
{
    TablesOpenedHere parameters({"TVKPM"}, m.DATALOCATION);
    {
        store::Transaction write(opened("TVKPM"));
        // Qt's plain text separates lines with a single line feed, so each becomes CR LF before
        // the text is tidied and stored.
        for (int i = 0; i < narratives().size(); ++i)
            SETPARAMTEXT1BYREF("1", narratives().at(i).code,
                               tidiedNarrative(boxes_.at(i)->toPlainText().replace(u'\n', m.CRLF)));
        write.commit();
    }
    return true;
}

}  // namespace purchasing
