/*
 * Compares the data set's stored version with the program's and, when the texts differ, shows a
 * form that either warns or runs the upgrade. UPDATE_STRU drives it: it reads the version, runs
 * STRUCTUR modally, then reads the version again and judges by that alone, not by which button
 * closed the form. During an upgrade, upgradeDataSet reports through FormProgress into the form's
 * message label and log.
 */
#include "datasets/structur.h"

#include "common/errors.h"
#include "common/globals.h"
#include "common/text.h"
#include "datasets/upgrade.h"
#include "datasets/version.h"
#include "platform/services.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <functional>

namespace datasets {

namespace {

// Passes the upgrade's reports on to the form. The upgrade runs inside a button's click handler,
// so the event loop does not get round to painting until it ends; the explicit repaint makes each
// message visible at once.
class FormProgress : public UpgradeProgress {
public:
    FormProgress(QLabel* message, std::function<void(const QString&)> addLine)
        : message_(message), addLine_(std::move(addLine))
    {
    }
    void status(const QString& text) override
    {
        message_->setText(text);
        message_->repaint();
    }
    void log(const QString& line) override { addLine_(line); }

private:
    QLabel* message_;
    std::function<void(const QString&)> addLine_;
};

}  // namespace

bool UPDATE_STRU()
{
    const std::optional<QString> stored = storedVersion(m.DATALOCATION);
    // The form opens on any difference in text, while the final test compares numeric values. A
    // stored "1.0" against "1.00" therefore opens the form, yet passes afterwards even if the user
    // declines the update.
    if (!stored || *stored != withoutTrailingBlanks(m.VERSION)) {
        STRUCTUR form(stored.value_or(QString()));
        form.exec();
    }
    // Read again because the upgrade may have rewritten the version row while the form was open.
    const std::optional<QString> now = storedVersion(m.DATALOCATION);
    return now && versionValue(*now) == versionValue(m.VERSION);
}

STRUCTUR::STRUCTUR(const QString& storedVersion, QWidget* parent)
    : Form("STRUCTURE", "Updating Database Structure", parent)
{
    const QString stored = withoutTrailingBlanks(storedVersion);
    message_ = new QLabel("System Version: " + withoutTrailingBlanks(m.VERSION) + "  Database Version:" + stored, this);
    message_->setObjectName("Message");
    message_->setTextFormat(Qt::PlainText);
    auto* folder = new QLabel(m.DATALOCATION, this);
    folder->setObjectName("Message2");
    folder->setTextFormat(Qt::PlainText);
    log_ = new QPlainTextEdit(this);
    log_->setObjectName("Edit1");
    log_->setReadOnly(true);
    log_->setMinimumSize(420, 200);

    doIt_ = new QPushButton("Update Structure Now", this);
    doIt_->setObjectName("DOIT");
    dontDoIt_ = new QPushButton(accessKeys("Do \\<Not Update Structure Now"), this);
    dontDoIt_->setObjectName("DONTDOIT");
    done_ = new QPushButton("Done", this);
    done_->setObjectName("Done");
    auto* quit = new QPushButton("Exit System", this);
    quit->setObjectName("Quit");
    connect(doIt_, &QPushButton::clicked, this, &STRUCTUR::upgrade);
    connect(dontDoIt_, &QPushButton::clicked, this, &STRUCTUR::accept);
    connect(done_, &QPushButton::clicked, this, &STRUCTUR::accept);
    connect(quit, &QPushButton::clicked, this, [this] {
        GOODBYE();
        // Reached only where the end of the program is stood in for (tests).
        accept();
    });

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(doIt_);
    buttons->addWidget(dontDoIt_);
    buttons->addWidget(done_);
    buttons->addStretch();
    buttons->addWidget(quit);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(message_);
    layout->addWidget(folder);
    layout->addWidget(log_);
    layout->addLayout(buttons);

    doIt_->hide();
    dontDoIt_->hide();
    done_->hide();
    // Only a known, higher version counts as newer: 1.19 stored against a program at 1.18 comes
    // here. A data set with no version text goes to the other branch and is offered the update.
    if (!stored.isEmpty() && versionValue(stored) > versionValue(m.VERSION)) {
        addLine("This copy of the system is out-of-date.");
        addLine("Contact support to get it updated ASAP. ");
        addLine("Your User Rights Have been set to View Only.");
        // Set in the globals, so it stays in force after the form has closed.
        m.USERID = "U";
        done_->show();
    } else {
        addLine("Database Structure Not up-to-date, Update It Now");
        doIt_->show();
        dontDoIt_->show();
    }
}

void STRUCTUR::addLine(const QString& line)
{
    log_->appendPlainText(line);
    log_->repaint();
}

// Runs the upgrade and ends the program on any result but Completed. On Completed the form stays
// open, so the log can be read until Done is pressed.
void STRUCTUR::upgrade()
{
    // Both choices disappear first, so the upgrade cannot be started a second time from this form.
    doIt_->hide();
    dontDoIt_->hide();
    done_->setEnabled(false);
    FormProgress progress(message_, [this](const QString& line) { addLine(line); });
    switch (upgradeDataSet(m.DATALOCATION, m.VERSION, m.TEMPDIR, progress)) {
    case UpgradeResult::Locked:
        platform::tell("Error", "Unable to Lock System", platform::Icon::None);
        break;
    case UpgradeResult::InUse:
        platform::tell("Problem", "Cannot Update - the Project is in use by another User", platform::Icon::Exclamation);
        break;
    case UpgradeResult::Completed:
        done_->setEnabled(true);
        done_->show();
        // The button that had the focus is gone: Enter goes on with Done, not "Exit System".
        done_->setFocus(Qt::OtherFocusReason);
        return;
    }
    tarvik::endProgram(0);
    // Reached only where the end of the program is stood in for (tests).
    accept();
}

}  // namespace datasets
