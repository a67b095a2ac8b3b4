/*
 * Shows the warning that the project has not been backed up and lets the user switch it off. The
 * form takes its text from backUpWarningText() and the stored description; ok() writes the choice
 * to the parameter table and to m.BACKUPWARNING, then closes the form.
 */
#include "utilities/warnback.h"

#include "common/globals.h"
#include "common/params.h"
#include "store/keepplace.h"
#include "store/registry.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace utilities {

QString backUpWarningText(const QString& lastBackUp)
{
    QString text = QStringLiteral("This project has not been backed up");
    // A blank value means no back-up is known, and the sentence then ends without "since". "
    // Monday " gives "has not been backed up since Monday."
    if (!lastBackUp.trimmed().isEmpty())
        text += QStringLiteral(" since ") + lastBackUp.trimmed();
    return text
           + QStringLiteral(".\n\nYou should back it up as soon as possible.\n\n"
                            "The back-up and restore features can be selected from the utilities menu.\n");
}

WARNBACK::WARNBACK(QWidget* parent) : Form("WARNBACK", "Back Up Not Done", parent)
{
    auto* text = new QPlainTextEdit(backUpWarningText(GETDESCBYREF("0", "BK")), this);
    text->setObjectName("Warning");
    text->setReadOnly(true);
    text->setFocusPolicy(Qt::NoFocus);
    QPalette palette = text->palette();
    palette.setColor(QPalette::Text, QColor(255, 0, 0));
    text->setPalette(palette);
    text->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    text->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    text->setMinimumSize(460, 120);

    dontShow_ = new QCheckBox(accessKeys("\\<Don't show me this again"), this);
    dontShow_->setObjectName("DontShowAgain");
    // The box means the opposite of the flag: ticked is BACKUPWARNING false.
    dontShow_->setChecked(!m.BACKUPWARNING);

    QPushButton* okButton = formButton(this, "Ok", "\\<Ok", [this] { ok(); });
    okButton->setDefault(true);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(dontShow_);
    buttons->addStretch();
    buttons->addWidget(okButton);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(text);
    layout->addLayout(buttons);
    okButton->setFocus();
}

void WARNBACK::ok()
{
    // Only switches the warning off; an unticked box leaves both the row and the flag as they
    // were.
    if (dontShow_->isChecked()) {
        store::Table& parameters = store::tables().get("TVKPM");
        store::KeepPlace keep(parameters);
        parameters.setOrder("TVKPM");
        // Only where the row is there: the warning never adds it.
        if (parameters.seek("0BK"))
            parameters.put("FLAG", false);
        // Set even when the row was not found, so the choice still counts in the running program.
        m.BACKUPWARNING = false;
    }
    accept();
}

}  // namespace utilities
