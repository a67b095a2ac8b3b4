/*
 * Shows one record's attachments from the work table TMPATTS and carries changes through to
 * TVKATTS. showAttachments fills TMPATTS, runs the form and closes the table again. commentsRow_
 * ties the comments box to a TMPATTS record: followRow saves the text of the row being left before
 * it shows another, and losing focus or closing the form saves too. The two tables' rows are
 * matched by kind, padded key and attachment number.
 */
#include "attachments/attachments.h"
#include "common/opentables.h"

#include "attachments/storedfiles.h"
#include "common/attachmentnames.h"
#include "common/errors.h"
#include "common/files.h"
#include "common/globals.h"
#include "datasets/worktables.h"
#include "platform/services.h"
#include "store/keepplace.h"
#include "store/registry.h"
#include "store/transaction.h"

#include <QEvent>
#include <QLabel>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

namespace attachments {

namespace {

// ListForm takes its table as a constructor argument, so the order and the first row are set here,
// before the base is built.
store::Table& firstAttachment()
{
    store::Table& work = opened("TMPATTS");
    work.setOrder("TMPATTS");
    work.top();
    return work;
}

// The file is looked for by kind, key, number and extension; the folder that ORIGNAME may hold
// plays no part.
QString presence(const store::Row& row)
{
    return isStored(row.text("ATTTYPE"), row.text("REFNO"), row.text("ATTNO"), extensionOf(row.text("ORIGNAME")))
               ? QStringLiteral("IMAGE1")
               : QStringLiteral("IMAGE2");
}

// The presence column holds "IMAGE1" (file present) or "IMAGE2" (missing); it shows a picture.
class PresencePicture : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QStyleOptionViewItem picture = option;
        // This fills in the text from the model. It has to be read before it is cleared below, or
        // the choice of picture would be lost.
        initStyleOption(&picture, index);
        const bool present = picture.text == QStringLiteral("IMAGE1");
        QStyle* style = picture.widget ? picture.widget->style() : nullptr;
        if (!style)
            return;
        picture.text.clear();
        picture.features |= QStyleOptionViewItem::HasDecoration;
        picture.icon = style->standardIcon(present ? QStyle::SP_FileIcon : QStyle::SP_MessageBoxCritical);
        picture.decorationSize = QSize(16, 16);
        picture.decorationAlignment = Qt::AlignCenter;
        picture.displayAlignment = Qt::AlignCenter;
        style->drawControl(QStyle::CE_ItemViewItem, &picture, painter, picture.widget);
    }
};

}  // namespace

void makeTMPATTS()
{
    datasets::makeWorkTable(m.TEMPDIR, "TVKATTS", "TMPATTS", {{"TMPATTS", {"ATTTYPE", "REFNO", "ATTNO"}}});
}

void openTMPATTS(const QString& kind, const QString& key)
{
    makeTMPATTS();
    store::Table& work = store::tables().open(m.TEMPDIR, "TMPATTS", {}, store::Access::Exclusive);
    work.setOrder("TMPATTS");
    // Kind CUS and key 1001 give "CUS", "1001" and 26 blanks. The fixed widths let the whole
    // string be compared with ATTTYPE + REFNO.
    const QString owner = paddedKind(kind) + paddedKey(key);
    // The rows are collected first and appended afterwards, so TVKATTS is back at its old place
    // before the transaction on the work table begins.
    QList<store::Values> rows;
    {
        store::Table& atts = opened("TVKATTS");
        store::KeepPlace place(atts);
        atts.setOrder("TVKATTS1");
        // Rows of one owner stand together in this order, so the scan starts at the first and
        // stops at the first row of another owner. Without a match TMPATTS stays empty.
        if (atts.seek(owner))
            atts.scan([&](const store::Row& row) {
                if (row.text("ATTTYPE") + row.text("REFNO") != owner)
                    return false;
                rows << atts.scatter();
                return true;
            });
    }
    {
        store::Transaction transaction(work);
        for (const store::Values& row : rows)
            work.append(row);
        transaction.commit();
    }
}

void showAttachments(const QString& kind, const QString& key)
{
    openTMPATTS(kind, key);
    // exec returns once the form is closed, and the temporary form is destroyed at the end of this
    // statement, before the table it lists is closed.
    ATTACHMENTS(kind, key).exec();
    store::tables().close("TMPATTS");
}

bool hasAttachments(const QString& kind, const QString& key)
{
    store::Table& atts = opened("TVKATTS");
    // The caller may be standing on a TVKATTS row, so the seek must not leave the table moved.
    store::KeepPlace place(atts);
    atts.setOrder("TVKATTS1");
    return atts.seek(paddedKind(kind) + paddedKey(key));
}

// Kind and key are padded once here, so the other methods can join them into a TVKATTS1 key or a
// stored file name as they are.
ATTACHMENTS::ATTACHMENTS(const QString& kind, const QString& key, QWidget* parent)
    : ListForm("ATTACHMENTS", "Document Attachments", "Document Attachments", firstAttachment(),
               {
                   {"ATTNO", "Att No.", 80},
                   {"ORIGNAME", "Original File Name", 280, false,
                    [](const store::Row& row) { return withoutFolder(row.text("ORIGNAME")); }},
                   {"", "Type", 60, false, [](const store::Row& row) { return extensionOf(row.text("ORIGNAME")); }},
                   {"", "", 30, false, presence, Qt::AlignCenter},
               },
               parent),
      kind_(paddedKind(kind)), refNo_(paddedKey(key)), comments_(new QPlainTextEdit(this)),
      message_(new StatusBox("Message", QString(), this))
{
    // Index 3 is the column filled by presence; if the columns above are rearranged, this number
    // must follow.
    grid()->setItemDelegateForColumn(3, new PresencePicture(grid()));
    addGridLabel("\\<Grid");

    view_ = addButton("ViewAttachment", "\\<View Attachment", [this] { viewAttachment(); });
    addButton("DeleteAttachment", "\\<Delete Attachment", [this] { deleteAttachment(); });
    addButton("AddAttachment", "\\<Add Attachment", [this] { addAttachment(); });

    comments_->setObjectName("Comments");
    comments_->setTabChangesFocus(true);
    // The filter brings the box's loss of focus to eventFilter, which saves the comment.
    comments_->installEventFilter(this);
    auto* part = new QWidget(this);
    auto* column = new QVBoxLayout(part);
    column->setContentsMargins(0, 0, 0, 0);
    auto* commentsLabel = new QLabel("Comments", part);
    commentsLabel->setBuddy(comments_);
    column->addWidget(commentsLabel);
    column->addWidget(comments_, 1);
    auto* note = new QLabel("Note: You must have at least one attachment to be able to enter comments.", part);
    note->setObjectName("Note");
    column->addWidget(note);
    column->addWidget(message_);
    addBelowGrid(part);

    // Runs after the grid has moved TMPATTS to the row the user chose, and after every refresh.
    connect(grid()->selectionModel(), &QItemSelectionModel::currentChanged, this, [this] { followRow(); });
    // The connection reports only later changes, so the row already current is shown by this call.
    // It needs view_ and comments_ to exist.
    followRow();
}

void ATTACHMENTS::followRow()
{
    // An empty list stands at end of file and counts as record 0, which empties and disables the
    // box.
    store::Table& work = table();
    const std::int64_t current = work.eof() ? 0 : work.recno();
    // When the row is unchanged the box is left alone, so a refresh does not overwrite a comment
    // still being typed.
    if (current != commentsRow_) {
        // saveComments writes to the row in commentsRow_, so it must run before that number
        // changes; otherwise the old text would go into the new row.
        saveComments();
        commentsRow_ = current;
        comments_->setPlainText(current ? work.text("COMMENTS") : QString());
    }
    comments_->setEnabled(current != 0);
    // The test for 0 comes first, so no fields are read when there is no row.
    view_->setEnabled(current != 0 && isStored(kind_, refNo_, work.text("ATTNO"), extensionOf(work.text("ORIGNAME"))));
}

void ATTACHMENTS::saveComments()
{
    if (!commentsRow_)
        return;
    store::Table& work = table();
    const QString text = comments_->toPlainText().trimmed();
    // The table may already stand on the newly chosen row, so the go to the box's own row is
    // undone on return.
    store::KeepPlace place(work);
    work.go(commentsRow_);
    // A row deleted meanwhile takes no comment, and an unchanged text causes no write in either
    // table.
    if (work.isDeleted() || work.text("COMMENTS") == text)
        return;
    work.put("COMMENTS", text);
    store::Table& atts = opened("TVKATTS");
    store::KeepPlace attsPlace(atts);
    atts.setOrder("TVKATTS1");
    // If the row is gone from TVKATTS, only TMPATTS keeps the text.
    if (atts.seek(kind_ + refNo_ + work.text("ATTNO")))
        atts.put("COMMENTS", text);
}

bool ATTACHMENTS::eventFilter(QObject* watched, QEvent* event)
{
    // The event is only observed here; it still goes on to the base and the box.
    if (watched == comments_ && event->type() == QEvent::FocusOut)
        saveComments();
    return ListForm::eventFilter(watched, event);
}

void ATTACHMENTS::changeEvent(QEvent* event)
{
    ListForm::changeEvent(event);
    // Coming back from a message or the add form, the list drops its old status text and takes the
    // focus.
    if (event->type() == QEvent::ActivationChange && isActiveWindow()) {
        message_->setText(QString());
        grid()->setFocus();
    }
}

void ATTACHMENTS::done(int result)
{
    // Quit's picture button takes no focus, so a comment still being typed is left here.
    saveComments();
    ListForm::done(result);
}

void ATTACHMENTS::viewAttachment()
{
    store::Table& work = table();
    if (work.eof())
        return;
    // When nothing is found, path still holds the last name tried, which the message shows.
    const StoredFile file = locateStoredFile(kind_, refNo_, work.text("ATTNO"), extensionOf(work.text("ORIGNAME")));
    if (file.found)
        platform::services().shell->open(localPath(file.path));
    else
        platform::tell("Problem", "Sorry - Unable to locate Document." + m.CRLF + "Not Found at :" + m.CRLF + file.path,
                       platform::Icon::Exclamation);
}

void ATTACHMENTS::deleteAttachment()
{
    if (!platform::askYesNo("Are You Sure", "Delete Attachment", platform::Icon::Exclamation))
        return;
    store::Table& work = table();
    if (work.eof())
        return;
    saveComments();
    // Number and extension are read before the row is removed, since they name both the stored
    // file and the TVKATTS row.
    const QString attNo = work.text("ATTNO");
    const QString extension = extensionOf(work.text("ORIGNAME"));
    const StoredFile file = locateStoredFile(kind_, refNo_, attNo, extension);
    // If the user declines, the attachment still goes but its file stays in the folder;
    // nextAttachmentNumber then passes over that number for the same extension.
    if (file.found
        && platform::askYesNo("Move file to " + m.INCOMING,
                              "Do you want to move the attached file back to " + m.INCOMING,
                              platform::Icon::Exclamation)) {
        message_->setText("Moving File...");
        // The file goes back under its stored name, not its original one. m.INCOMING is joined as
        // it stands, so it must end with a separator.
        const QString moved = m.INCOMING + storedAttachmentName(kind_, refNo_, attNo, extension);
        COPYERR(file.path, moved, [&] { COPY_FILE(file.path, moved); });
        if (fileExists(moved))
            DELERR([&] { removeFile(file.path); });
    }

    store::Table& atts = opened("TVKATTS");
    {
        store::KeepPlace place(atts);
        atts.setOrder("TVKATTS1");
        if (atts.seek(kind_ + refNo_ + attNo))
            atts.remove();
    }
    removeKeepingNeighbour(work);
    // With 0 here saveComments returns at once, so followRow loads the neighbour's comments
    // without first trying to save the emptied box.
    commentsRow_ = 0;
    comments_->clear();
    redraw();
    followRow();
}

void ATTACHMENTS::addAttachment()
{
    ATTACHMENTSADD add(kind_, refNo_, this);
    // The callback runs while the add form is still open, so the list behind it shows each file as
    // it is stored. The calls after exec cover the return.
    add.whenStored([this] {
        grid()->refresh();
        followRow();
    });
    add.exec();
    redraw();
    followRow();
}

}  // namespace attachments
