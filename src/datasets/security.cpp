/*
 * Builds the log-in form from the globals in m and the current TVKPJ row, and lets a user through
 * only when ID and password both match one row of TVKUSER. The constructor copies the last user's
 * ID into the form, showEvent then blanks m.USERNAME, and enterSystem fills it again only on a
 * match. A caller can therefore take an empty m.USERNAME after the form closes to mean that nobody
 * logged in.
 */
#include "datasets/security.h"

#include "common/errors.h"
#include "common/globals.h"
#include "common/text.h"
#include "datasets/boxes.h"
#include "platform/services.h"
#include "store/registry.h"
#include "store/table.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSysInfo>
#include <QVBoxLayout>

namespace datasets {

namespace {

QString readOnlyText(const QString& text) { return text.trimmed().toUpper(); }

}  // namespace

SECURITY::SECURITY(QWidget* parent) : Form("SECURITY", "Security", parent)
{
    store::Table& project = store::tables().get("TVKPJ");
    project.setOrder("TVKPJ");
    project.top();

    auto* caption = new QLabel("Log-In To", this);
    auto* title = new QLabel(m.SYSTEMNAME, this);
    title->setObjectName("SystemName");
    title->setStyleSheet("font-size: 24pt; font-weight: bold;");
    QString version = m.VERSION;
    // Trailing blanks are cut so that exactly one space stands between the version and m.SUBVER.
    while (version.endsWith(u' '))
        version.chop(1);
    auto* versionText = new QLabel(version + ' ' + m.SUBVER + '\n' + QSysInfo::prettyProductName(), this);
    versionText->setObjectName("Version");

    auto* database = new QLineEdit(readOnlyText(project.text("PROJECTNO").left(8)), this);
    database->setObjectName("Database");
    database->setReadOnly(true);
    auto* projectTitle = new QLineEdit(readOnlyText(project.text("PROJTITLE")), this);
    projectTitle->setObjectName("Title");
    projectTitle->setReadOnly(true);

    // Has to be read here, because showEvent empties m.USERNAME as soon as the form appears.
    userId_ = new QLineEdit(fieldKey(m.USERNAME, 8), this);
    userId_->setObjectName("UserId");
    userId_->setMaxLength(8);
    forceCapitals(userId_);
    password_ = new QLineEdit(this);
    password_->setObjectName("Password");
    maskWith(password_, u'#');
    forceCapitals(password_);

    QPushButton* enter = formButton(this, "EnterSystem", "\\<Enter System", [this] { enterSystem(); });
    enter->setDefault(true);
    auto* quit = new QuitButton(this);
    auto* quitLabel = new QLabel("Return To Database List", this);

    auto* fields = new QFormLayout;
    fields->addRow("Version", versionText);
    fields->addRow("Database", database);
    fields->addRow("Title", projectTitle);
    fields->addRow("User I.D.", userId_);
    fields->addRow("Password", password_);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(enter);
    buttons->addStretch();
    buttons->addWidget(quitLabel);
    buttons->addWidget(quit);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(caption);
    layout->addWidget(title);
    layout->addLayout(fields);
    layout->addLayout(buttons);

    // With an ID already filled in, only the password is left to type, so the focus starts there.
    if (userId_->text().trimmed().isEmpty())
        userId_->setFocus();
    else
        password_->setFocus();
}

void SECURITY::showEvent(QShowEvent* event)
{
    Form::showEvent(event);
    m.USERNAME.clear();
}

void SECURITY::enterSystem()
{
    const QString id = fieldKey(userId_->text(), 8);
    const QString password = fieldKey(password_->text(), 10);
    // Read afresh at each attempt: a user changed on another workstation counts at once.
    store::Table& users = store::tables().get("TVKUSER");
    bool found = false;
    users.setOrder({});
    users.forEach([&](const store::Row& row) {
        // Typed and stored values pass through fieldKey with the same widths, 8 for the ID and 10
        // for the password, so both sides are compared in the same form. Returning true goes on to
        // the next row; false ends the walk, so the first matching row supplies the rights.
        if (fieldKey(row.text("NAMEREF"), 8) != id || fieldKey(row.text("PASSWORD"), 10) != password)
            return true;
        m.SUPERUSER = row.logical("SUPERUSER");
        m.USERNAME = fieldKey(row.text("NAMEREF"), 8);
        m.SIGNPWORD = fieldKey(row.text("PASSWORD"), 10);
        m.SIGNATORY = row.logical("SIGNATORY");
        m.ACCOUNTS = row.logical("ACCOUNTS");
        found = true;
        return false;
    });
    if (found) {
        accept();
        return;
    }
    // Counts down from 3 before testing: the first two refusals leave 2 and 1 and return to the
    // form, the third leaves 0 and ends the program.
    if (--attemptsLeft_ == 0) {
        platform::tell(QStringLiteral("Got To Go"), QStringLiteral("Bye"), platform::Icon::None);
        GOODBYE();
        Form::reject();  // only reached where the end of the program is replaced
        return;
    }
    userId_->setFocus();
}

void SECURITY::reject()
{
    m.USERNAME.clear();
    Form::reject();
}

}  // namespace datasets
