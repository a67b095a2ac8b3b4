/*
 * Offers three ways of adding data sets to the DTAFILES list and carries out the one chosen. The
 * way's number, 1 to 3, ties the parts together: it is the place in wayTexts, the id of the radio
 * button, the argument of chooseWay and the value left in m.OPTION for the caller. chooseWay opens
 * only the entries its way uses; carryOut then runs addNewFolder or scan, or nothing for way 2,
 * and a refusal keeps the form open so that the entries can be corrected.
 */
#include "datasets/newproj.h"

#include "common/errors.h"
#include "common/files.h"
#include "common/globals.h"
#include "datasets/boxes.h"
#include "datasets/datalist.h"
#include "platform/services.h"
#include "store/registry.h"
#include "store/table.h"

#include <QButtonGroup>
#include <QDir>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

#include <optional>

namespace datasets {

namespace {

store::Table& list() { return store::tables().get("DTAFILES"); }

// Whether a row of the list lies in `folder` or below it.
bool listed(const QString& folder)
{
    // A plain prefix match in which capitals count, so the folder has to end in its separator:
    // "AB/" does not match a row for "ABC/", whereas "AB" would. The walk stops at the first
    // match.
    bool found = false;
    list().forEach([&](const store::Row& row) {
        found = row.text("PATH").startsWith(folder);
        return !found;
    });
    return found;
}

void refuse(const QString& title, const QString& text) { platform::tell(title, text); }

// The texts of one way; "\\<" in the button's caption marks its access key.
struct Way {
    const char* option;
    const char* button;
    QString explanation;
};

// Built anew on each call because the third explanation contains m.SYSTEMNAME. The order is the
// numbering: way n stands at n - 1.
QList<Way> wayTexts()
{
    return {
        {"1. Specify Details Below (normally for Completely New Databases)", "\\<Ok Create Me a New Database",
         "Use this option to create new databases in new folders based on THE CURRENT BASE FOLDER AND THE DATABASE "
         "NUMBER - WHICH YOU CAN ENTER BELOW.\nIf you are TRYING TO ACCESS AN EXISTING DATABASE FROM THIS "
         "WORKSTATION SELECT OPTION 2."},
        {"2. Specify Details On Database List (normally for Existing Databases)",
         "\\<Take Me Back and Let Me Look for The Database",
         "Use this option to gain access to existing databases from this WORKSTATION - YOU WILL BE TAKEN BACK TO "
         "THE LIST OF DATABASES AND WILL HAVE TO COMPLETE THE PATH AND DESCRIPTION MANUALLY."},
        {"3. Add All Databases below specified Data Path", "\\<Start looking for databases",
         "Use this option to get " + m.SYSTEMNAME
             + " to look for, and add, any databases\nTHAT ARE BELOW THE DATA "
               "PATH YOU SPECIFY.\nTHIS OPTION IS USEFUL IF YOU HAVE LOST YOUR LIST OF DATABASES, OR WISH TO BRING IT "
               "UP "
               "TO DATE."},
    };
}

}  // namespace

NEWPROJ::NEWPROJ(QWidget* parent) : Form("NEWPROJ", "New Database", parent)
{
    auto* heading = new QLabel("Add New Database", this);
    heading->setObjectName("Heading");
    heading->setStyleSheet("font-size: 14pt; font-weight: bold;");
    ways_ = new QButtonGroup(this);
    auto* wayBox = new QVBoxLayout;
    int way = 1;
    for (const Way& w : wayTexts()) {
        auto* button = new QRadioButton(w.option, this);
        button->setObjectName(QString("Way%1").arg(way));
        ways_->addButton(button, way++);
        wayBox->addWidget(button);
    }
    explanation_ = new QLabel(this);
    explanation_->setObjectName("Explanation");
    explanation_->setWordWrap(true);

    auto* subDir = new LeavingBox(this);
    // Set through the LeavingBox pointer, since subDir_ is kept as a plain QLineEdit, which has no
    // such member.
    subDir->left = [this] { abbreviationLeft(); };
    subDir_ = subDir;
    subDir_->setObjectName("SubDir");
    subDir_->setMaxLength(10);
    forceCapitals(subDir_);
    desc_ = new QLineEdit(NewDatabase, this);
    desc_->setObjectName("Desc");
    desc_->setMaxLength(60);
    forceCapitals(desc_);
    // Paths keep their case: the file system tells capitals apart.
    dataPath_ = new QLineEdit(m.BASE_PATH, this);
    dataPath_->setObjectName("DataPath");
    dataPath_->setMaxLength(250);
    getDataPath_ = new QToolButton(this);
    getDataPath_->setObjectName("GetDataPath");
    getDataPath_->setIcon(style()->standardIcon(QStyle::SP_DirOpenIcon));
    connect(getDataPath_, &QToolButton::clicked, this, [this] {
        const QString chosen = MYGETDIR(dataPath_->text(), "Select Folder for Project", "Select Folder").trimmed();
        // A blank answer leaves the path as it was.
        if (!chosen.isEmpty())
            dataPath_->setText(chosen);
    });
    message_ = new QLineEdit(this);
    message_->setObjectName("Message");
    message_->setReadOnly(true);
    message_->setStyleSheet("color: red;");

    select_ = new QPushButton(this);
    select_->setObjectName("Select");
    select_->setAutoDefault(false);
    connect(select_, &QPushButton::clicked, this, [this] { carryOut(); });
    auto* quit = new QuitButton(this);

    auto* path = new QHBoxLayout;
    path->addWidget(dataPath_);
    path->addWidget(getDataPath_);
    auto* fields = new QFormLayout;
    fields->addRow("Database Number or Abbreviation", subDir_);
    fields->addRow("Database Title or Description", desc_);
    fields->addRow("Data Path", path);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(select_);
    buttons->addStretch();
    buttons->addWidget(quit);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(heading);
    layout->addLayout(wayBox);
    layout->addWidget(explanation_);
    layout->addLayout(fields);
    layout->addWidget(message_);
    layout->addLayout(buttons);
    resize(620, 420);

    // idClicked comes only from a user's click, not from setChecked, so the first way has to be
    // shown by calling chooseWay directly.
    connect(ways_, &QButtonGroup::idClicked, this, [this](int id) { chooseWay(id); });
    ways_->button(1)->setChecked(true);
    chooseWay(1);
    subDir_->setFocus();
}

void NEWPROJ::chooseWay(int way)
{
    const Way w = wayTexts().at(way - 1);
    explanation_->setText(w.explanation);
    select_->setText(accessKeys(w.button));
    // Way 1 works its path out from the abbreviation, so the path is open only for way 3; way 2
    // takes no entry here at all.
    subDir_->setEnabled(way == 1);
    desc_->setEnabled(way == 1);
    dataPath_->setEnabled(way == 3);
    getDataPath_->setVisible(way == 3);
}

void NEWPROJ::abbreviationLeft()
{
    // A description is replaced only while it still begins with the starting text; one the user
    // has typed is kept.
    if (desc_->text().startsWith(NewDatabase))
        desc_->setText(subDir_->text());
    QString folder = DOS_FILE(subDir_->text());
    while (folder.endsWith(u' '))
        folder.chop(1);
    // With "AB12" this gives m.BASE_PATH, "AB12" and a separator. Without an abbreviation it gives
    // the bare base path, which addNewFolder takes as the sign that none was entered.
    dataPath_->setText(folder.isEmpty() ? m.BASE_PATH : m.BASE_PATH + folder + QDir::separator());
}

void NEWPROJ::carryOut()
{
    // Set before the work, so after a refusal it holds the refused way until the next try or until
    // reject clears it.
    m.OPTION = ways_->checkedId();
    bool done = true;
    if (m.OPTION == 1)
        done = addNewFolder();
    else if (m.OPTION == 3)
        done = scan();
    if (done)
        accept();
}

bool NEWPROJ::addNewFolder()
{
    const QString path = dataPath_->text();
    if (path == m.BASE_PATH) {
        refuse("Error", "You Must Specify a Unique Database Abbreviation");
        return false;
    }
    store::Table& table = list();
    const std::int64_t place = table.recno();
    // The key is brought to exactly 60 characters, longer text being cut, so that a whole
    // description is sought and not just its beginning.
    if (table.seek(desc_->text().leftJustified(60, u' ', true))) {
        table.go(place);
        refuse("Error", "A Database with this Description Already Exists");
        return false;
    }
    if (listed(path)) {
        refuse("Error", "An Entry For This Database Already Exists");
        // A place beyond the last record is no row to go back to.
        if (place <= table.recordCount())
            table.go(place);
        return false;
    }
    // Only the row is added; no folder is made here.
    table.append({{"DESC", desc_->text()}, {"PATH", path}});
    return true;
}

bool NEWPROJ::scan()
{
    message_->setText("Checking Base Data Path...");
    QString base = dataPath_->text().trimmed();
    // The separator is needed because folder names are joined straight on to base below, and
    // because listed compares paths up to it. Either slash is accepted as already ending the path.
    if (!base.isEmpty() && !base.endsWith(u'\\') && !base.endsWith(u'/'))
        base += QDir::separator();
    dataPath_->setText(base);
    const QDir folder(localPath(base));
    // QDir takes an empty path as the current directory, which exists, so an empty entry needs its
    // own test.
    if (base.isEmpty() || !folder.exists()) {
        refuse("Problem", "Sorry the path you have specified is NOT valid");
        return false;
    }
    // Every sub-folder is examined, whatever its name; files never hold a data set.
    const QStringList entries = folder.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
    if (entries.isEmpty()) {
        refuse("No Data", "Sorry - No Database Folders Found in specified location");
        return false;
    }
    message_->setText("Found " + QString::number(entries.size()).rightJustified(10) + " Possibilities...");

    int added = 0;
    int already = 0;
    for (const QString& name : entries) {
        const QString path = base + name + QDir::separator();
        const QString local = localPath(path);
        // The first of three tests for a data set: the container file must be there, TVKPJ must
        // open, and PROJECTNO must be a character field. A folder failing one of them is passed
        // over without a message.
        if (!QFile::exists(QDir(local).filePath(m.SYSTEMNAME + ".DBC")))
            continue;
        std::optional<store::Table> project;
        // When the open fails, project stays empty and the folder is skipped.
        FILEERR([&] { project = store::Table::open(local, "TVKPJ"); });
        if (!project)
            continue;
        const store::Field* number = project->layout().field("PROJECTNO");
        if (!number || number->type != store::FieldType::Character)
            continue;
        // Asked only after the tests above, so that "already" counts data sets and not just
        // folders with a listed path.
        if (listed(path)) {
            ++already;
            continue;
        }
        // No order: the title comes from the first record as stored, not from the lowest project
        // number.
        project->setOrder({});
        project->top();
        const QString title = project->text("PROJTITLE");
        message_->setText("Adding " + title.trimmed());
        // PROJTITLE is 80 wide, a description in the list 60, so the title is cut.
        list().append({{"DESC", title.left(60)}, {"PATH", path}});
        ++added;
    }
    // Counts every sub-folder examined. With 10 folders, 3 added and 2 already listed, the last
    // line of the message reports 5 without data. The form closes even when nothing was added.
    const qsizetype located = entries.size();
    platform::tell("Done",
                   "Located :" + QString::number(located) + " 'Real' Possibilities.\n"
                       + "ADDED :" + QString::number(added) + " Database(s) to the list.\n" + QString::number(already)
                       + " Database(s) were found, but already existed in the list.\n"
                       + QString::number(located - added - already) + " Folder(s) without any data to add.",
                   platform::Icon::Information);
    return true;
}

void NEWPROJ::reject()
{
    // carryOut may have left the number of a refused way here, which the caller would take for
    // work done.
    m.OPTION = 0;
    Form::reject();
}

}  // namespace datasets
