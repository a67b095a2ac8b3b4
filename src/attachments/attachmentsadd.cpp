/*
 * Takes a file the user chooses into the Attachments folder and lists it in TVKATTS and TMPATTS.
 * pickFile splits the chosen path into the path, name and type boxes, and storeAttachment joins
 * them again. It reserves a number by appending the TVKATTS row, copies the file, and removes that
 * row if no file has arrived. TMPATTS and the stored_ callback come last, so the list gains a row
 * only when the file is in place.
 */
#include "attachments/attachments.h"
#include "common/opentables.h"

#include "attachments/storedfiles.h"
#include "common/attachmentnames.h"
#include "common/errors.h"
#include "common/files.h"
#include "common/globals.h"
#include "common/text.h"
#include "platform/services.h"
#include "store/keepplace.h"
#include "store/registry.h"
#include "store/transaction.h"

#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QStorageInfo>
#include <QStyle>
#include <QToolButton>

namespace attachments {

namespace {

// Reads the row the list stands on, so the type box starts with the extension of the attachment
// last chosen there; an empty list gives an empty type.
QString currentExtension()
{
    const store::Table& work = opened("TMPATTS");
    return work.eof() ? QString() : extensionOf(work.text("ORIGNAME"));
}

// Both sides are put in capitals, so a path written in small letters still matches. It is a
// comparison of the beginning of the text only, and equal folders count as below.
bool isBelow(const QString& path, const QString& folder)
{
    return localPath(path).toUpper().startsWith(localPath(folder).toUpper());
}

}  // namespace

ATTACHMENTSADD::ATTACHMENTSADD(const QString& kind, const QString& refNo, QWidget* parent)
    : EditForm("ATTACHMENTSADD", "Document Attachment File Location", "Document Attachment File Location",
               "\\<Save & Return", parent),
      kind_(kind), refNo_(refNo), message_(new StatusBox("Message", QString(), this)),
      path_(new QLineEdit(m.INCOMING, this)), picker_(new QToolButton(this))
{
    addRow(QString(), message_);
    message_->setText("Enter Name & Location of Attachment File");

    path_->setObjectName("Path");
    path_->setMaxLength(200);
    path_->setMinimumWidth(path_->fontMetrics().horizontalAdvance(QString(50, u'M')));
    picker_->setObjectName("FilePicker");
    picker_->setToolTip("Choose File");
    picker_->setIcon(style()->standardIcon(QStyle::SP_DirOpenIcon));
    connect(picker_, &QToolButton::clicked, this, [this] { pickFile(); });
    auto* location = new QWidget(this);
    auto* row = new QHBoxLayout(location);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(path_, 1);
    row->addWidget(picker_);
    addRow("Location of Attachment File:", location);

    // The click reads m.LASTINCOMING anew, so after Save & Continue it looks in the folder of the
    // file just stored.
    QPushButton* lookIn = formButton(this, "LookIn", "Look in:" + m.LASTINCOMING, [this] {
        path_->setText(m.LASTINCOMING);
        pickFile();
    });
    addRow(QString(), lookIn);

    name_ = addText("FileName", "File Name", 50);
    type_ = addText("FileType", "Type", 4);
    type_->setMaximumWidth(type_->fontMetrics().horizontalAdvance(QStringLiteral("MMMMMM")) + 16);
    type_->setText(currentExtension());

    // The focus goes to the picker only after a stored file, ready for the next; a refusal leaves
    // it where it is.
    addButton("SaveContinue", "Save & \\<Continue", [this] {
        if (storeAttachment())
            picker_->setFocus();
    });
    picker_->setFocus();
}

void ATTACHMENTSADD::pickFile()
{
    const QString value = path_->text();
    QString folder = QDir::currentPath();
    // The drive is tested as well as the folder, since the path may name one that is not ready.
    const QStorageInfo drive(localPath(MYVOLNAME(value)));
    // A folder that cannot be entered is passed over: the dialog opens where the program stands.
    if (!value.isEmpty() && drive.isValid() && drive.isReady() && QFileInfo(localPath(value)).isDir())
        folder = localPath(value);
    // The type narrows the dialog: "pdf" shows only *.pdf, and an empty box shows all files.
    const QString type = type_->text().trimmed();
    const QString chosen = platform::services().files->openFile(
        "File", folder, type.isEmpty() ? QStringLiteral("File (*)") : "File (*." + type + ")");
    // Done before the test for a cancelled dialog, so it happens whichever way the dialog ends.
    makeDataFolderCurrent();
    if (chosen.isEmpty())
        return;
    const QString file = QDir::toNativeSeparators(chosen);
    const QFileInfo info(localPath(file));
    path_->setText(MYFULLPATH(file));
    // Only the last dot divides the name: "plan.v2.pdf" gives type "pdf" and name "plan.v2", which
    // storeAttachment joins with a dot again.
    type_->setText(info.suffix());
    name_->setText(info.completeBaseName());
}

bool ATTACHMENTSADD::save() { return storeAttachment(); }

bool ATTACHMENTSADD::alreadyListed(const QString& name) const
{
    bool listed = false;
    store::Table& work = opened("TMPATTS");
    // The list form shares this table, so its current row must be the same after the search.
    store::KeepPlace place(work);
    work.forEach([&](const store::Row& row) {
        listed = row.text("ORIGNAME").compare(name, Qt::CaseInsensitive) == 0;
        // Returning false ends the walk at the first match, which also keeps a later row from
        // overwriting listed.
        return !listed;
    });
    return listed;
}

bool ATTACHMENTSADD::storeAttachment()
{
    const QString name = withoutTrailingBlanks(name_->text());
    // An empty name is refused without a message.
    if (name.isEmpty())
        return false;
    const QString path = withoutTrailingBlanks(path_->text());
    const QString type = withoutTrailingBlanks(type_->text());
    const QString chosen = type.isEmpty() ? name : name + "." + type;
    // Path and name are joined with nothing between them, so the path box must end with a
    // separator.
    const QString source = path + chosen;
    if (!fileExists(source)) {
        platform::tell("Error", "The specified Attachment File cannot be found!" + m.CRLF + "[" + source + "]",
                       platform::Icon::Exclamation);
        return false;
    }
    // The name is compared without the path box, so a file of the same name from another folder is
    // refused too.
    if (alreadyListed(chosen)) {
        platform::tell("Error", "Attachment Already Listed", platform::Icon::Exclamation);
        return false;
    }

    m.LASTINCOMING = path_->text();
    message_->setText("Moving File...");
    QDir().mkpath(localPath(attachmentsFolder()));  // a folder that cannot be made fails the copy below

    // The row takes its number under the table's write lock, so another workstation attaching to
    // the same record at once takes the next one; the file is copied after, outside the lock.
    store::Table& atts = opened("TVKATTS");
    store::Values row{{"ATTTYPE", kind_}, {"REFNO", refNo_}, {"ORIGNAME", chosen}, {"COMMENTS", ""}, {"FLAG", false}};
    std::int64_t reserved = 0;
    {
        store::Transaction transaction(atts);
        row["ATTNO"] = nextAttachmentNumber(atts, kind_, refNo_, type);
        atts.append(row);
        // The record number leads straight back to this row if the copy fails.
        reserved = atts.recno();
        transaction.commit();
    }
    const QString target = attachmentsFolder() + storedAttachmentName(kind_, refNo_, row["ATTNO"].text(), type);
    COPYERR(source, target, [&] { COPY_FILE(source, target); });
    // The file on disk decides. nextAttachmentNumber chose a number without a stored file, so
    // nothing at the target means the copy brought nothing, and the reserved row is taken out
    // again.
    if (!fileExists(target)) {
        atts.go(reserved);
        atts.remove();
        message_->setText(QString());
        return false;
    }
    // The source is removed only after the target has been found.
    if (isBelow(path_->text(), scannerFolder()))
        DELERR([&] { removeFile(source); });

    message_->setText("Saving Details...");
    // The work row gets the same values, number included, so later comments and deletions in the
    // list find their TVKATTS row.
    opened("TMPATTS").append(row);
    // Calling an empty std::function would throw, and stored_ is empty unless whenStored was used.
    if (stored_)
        stored_();
    return true;
}

}  // namespace attachments
