/*
 * Builds the common window of the archive forms and supplies the path helpers that go with it. The
 * constructor lays out the widgets and wires two buttons: one lets the user pick a folder, the
 * other calls the derived form's run(). The folder box is the only store of the chosen folder:
 * chooseFolder() writes it and folder() reads it back.
 */
#include "utilities/archiveform.h"

#include "common/editform.h"
#include "common/errors.h"
#include "common/files.h"
#include "common/globals.h"

#include <QDir>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace utilities {

namespace {

QLineEdit* readOnlyBox(QWidget* parent, const QString& name, const QString& text)
{
    auto* box = new QLineEdit(text, parent);
    box->setObjectName(name);
    box->setReadOnly(true);
    // Without focus the box is also skipped by the Tab key.
    box->setFocusPolicy(Qt::NoFocus);
    return box;
}

QString cleaned(const QString& folder)
{
    QString path = QDir::cleanPath(QDir::fromNativeSeparators(localPath(folder.trimmed())));
    // The closing slash makes a prefix test stop at whole folder names; a root such as "/" already
    // has one.
    return path.endsWith(u'/') ? path : path + u'/';
}

}  // namespace

// An empty or all-blank folder stays empty, so it never turns into the root. Leading blanks are
// kept, and either kind of slash counts as an ending.
QString folderPath(const QString& folder)
{
    QString path = folder;
    while (path.endsWith(u' '))
        path.chop(1);
    if (!path.isEmpty() && !path.endsWith(u'/') && !path.endsWith(u'\\'))
        path += QDir::separator();
    return path;
}

bool isSameOrInside(const QString& folder, const QString& dataFolder)
{
    // With data in /data, /data/old/ begins with /data/ and is inside, while /data2/ is not.
    return cleaned(folder).startsWith(cleaned(dataFolder), Qt::CaseInsensitive);
}

ArchiveForm::ArchiveForm(const ArchiveFormText& text, QWidget* parent) : Form(text.name, text.caption, parent)
{
    message_ = readOnlyBox(this, "Message", QString());
    folder_ = readOnlyBox(this, "Folder", m.EXPORT_PATH);
    folder_->setMinimumWidth(360);
    auto* choose = new QToolButton(this);
    choose->setObjectName("ChooseFolder");
    choose->setText("...");
    choose->setToolTip(text.prompt);
    // `text` is captured by copy, since the caller's reference may be gone when the button is
    // clicked.
    connect(choose, &QToolButton::clicked, this, [this, text] { chooseFolder(text); });
    progress_ = new ProgressRow(this);

    auto* folderRow = new QHBoxLayout;
    folderRow->addWidget(folder_);
    folderRow->addWidget(choose);
    auto* fields = new QFormLayout;
    fields->addRow(text.folderLabel, folderRow);
    fields->addRow("Project Ref.", readOnlyBox(this, "ProjectRef", m.PROJECT));
    fields->addRow("Path To Tarvik Data", readOnlyBox(this, "DataPath", m.DATALOCATION));

    // run() is pure virtual here, so it may be reached only by a click, after the derived form is
    // built.
    QPushButton* action = formButton(this, text.buttonName, text.buttonCaption, [this] { run(); });
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(action);
    buttons->addWidget(new QuitButton(this));

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(formHeading(text.caption, this));
    layout->addWidget(message_);
    layout->addLayout(fields);
    layout->addWidget(progress_);
    layout->addLayout(buttons);
    setTabOrder(choose, action);
    action->setFocus();
}

QString ArchiveForm::folder() const { return folder_->text(); }

void ArchiveForm::setMessage(const QString& text)
{
    message_->setText(text);
    // Paints at once, so the message shows even while a long run() keeps the event loop from
    // turning.
    message_->repaint();
}

QString ArchiveForm::message() const { return message_->text(); }

void ArchiveForm::chooseFolder(const ArchiveFormText& text)
{
    // The picker's own errors are ignored: the box keeps its folder.
    FILEERR([&] { folder_->setText(MYGETDIR(folder_->text(), text.prompt, text.pickerCaption)); });
}

}  // namespace utilities
