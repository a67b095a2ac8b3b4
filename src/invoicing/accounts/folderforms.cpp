/*
 * Lets the user choose a folder and stores it in one of the program's settings. FolderSetting
 * builds the whole window from a Kind, which carries the form's name, caption, a pointer to the
 * setting, the start folder and the prompt; SAGELOC and EXPTLOC merely supply those values. The
 * choice lives in the text field until save() copies it to the setting.
 */
#include "invoicing/accounts/accountforms.h"

#include "common/editform.h"
#include "common/errors.h"
#include "common/files.h"
#include "common/globals.h"
#include "common/printing.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

namespace accounts {

// The field starts with the setting's present value. Clearing or choosing changes the field alone,
// so the setting is untouched until Save.
FolderSetting::FolderSetting(const Kind& kind, QWidget* parent)
    : Form(kind.form, kind.caption, parent), kind_(kind), folder_(new QLineEdit(*kind.setting, this))
{
    folder_->setObjectName("Folder");
    // Disabled for typing: a path comes from the folder picker or is emptied by Clear.
    folder_->setEnabled(false);
    folder_->setMinimumWidth(380);
    auto* label = new QLabel(kind.caption, this);
    label->setBuddy(folder_);
    auto* choose = new QToolButton(this);
    choose->setObjectName("GetFolder");
    choose->setToolTip("Select Folder");
    choose->setIcon(style()->standardIcon(QStyle::SP_FileDialogContentsView));
    connect(choose, &QToolButton::clicked, this, [this] { chooseFolder(); });
    QPushButton* clear = formButton(this, "Clear", "\\<Clear", [this] { folder_->clear(); });
    QPushButton* saveButton = formButton(this, "Save", "\\<Save", [this] { save(); });

    auto* row = new QHBoxLayout;
    row->addWidget(folder_, 1);
    row->addWidget(choose);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(clear);
    buttons->addStretch();
    buttons->addWidget(saveButton);
    buttons->addWidget(new QuitButton(this));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(formHeading(kind.caption, this));
    layout->addWidget(label);
    layout->addLayout(row);
    layout->addLayout(buttons);
    choose->setFocus();
}

void FolderSetting::chooseFolder()
{
    FILEERR([this] { folder_->setText(pickFolder(folder_->text(), kind_.start, kind_.prompt, "Select Folder")); });
}

// The setting is assigned first, since rewriteSettings() takes no argument and is not handed the
// new value. An empty field is stored as it is.
void FolderSetting::save()
{
    *kind_.setting = folder_->text();
    rewriteSettings();
    accept();
}

// The path given here is where the picker is told to start, not a value stored by default.
SAGELOC::SAGELOC(QWidget* parent)
    : FolderSetting({"SAGELOC", "Location of Sage Accounts Data", &m.ACCTLOCATION, "G:\\SAGE\\COMPANY.001\\ACCDATA\\",
                     "Select Folder"},
                    parent)
{
}

EXPTLOC::EXPTLOC(QWidget* parent)
    : FolderSetting(
        {"EXPTLOC", "Location to Export Data to", &m.EXPTPATH, "G:\\EXPTTRANSFER\\", "Select Export Location"}, parent)
{
}

}  // namespace accounts
