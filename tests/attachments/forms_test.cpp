/*
 * Drives the attachment list and its add form through their own widgets, with messages, file
 * choices and the viewer answered by scripted services. TVKATTS holds the attachment rows,
 * openTMPATTS fills the work table TMPATTS for one record, and the forms work on that, so it has
 * to be called before a form is built by hand. Results are checked in TVKATTS through a separate
 * cursor, in the folders on disk and in the grid. Scripted answers and modal expectations must be
 * queued before the call that uses them, because that call does not return until the dialog is
 * done. Tests that loop over cases call clear() first, as the folders and tables last for the
 * whole test.
 */
#include "fixture.h"

#include "store/transaction.h"
#include "support/keyboard.h"
#include "support/modal_driver.h"
#include "support/widgets.h"

#include <QCoreApplication>
#include <QDirIterator>
#include <QFocusEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

using namespace attachments;
using attachmentstest::AttachmentsTest;
using platform::Answer;

namespace {

// Fills a key up to the 30 places it takes in a stored file name: ACME01 has 6 characters and
// needs 24 blanks.
QString blanks(int count) { return QString(count, u' '); }

QString readAll(const QString& path)
{
    QFile file(path);
    // A file that cannot be opened gives a text of its own, so a failed comparison tells it apart
    // from a file that is there but empty.
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString("(missing)");
}

// Gives the text as the grid displays it. Column 0 is the attachment number, 1 the original file
// name, 2 its type and 3 the picture that tells whether the stored file was found.
QString cell(const ATTACHMENTS& list, int row, int column)
{
    const GridModel* model = list.grid()->gridModel();
    return model->data(model->index(row, column), Qt::DisplayRole).toString();
}

// Leaving the comments box, as a click elsewhere does.
void leave(QPlainTextEdit* box)
{
    // The event is sent straight to the box, so it needs no window with real keyboard focus, and
    // sendEvent() returns only after the box has handled it.
    QFocusEvent out(QEvent::FocusOut, Qt::MouseFocusReason);
    QCoreApplication::sendEvent(box, &out);
}

}  // namespace

// Adds the steps the form tests share to the data folder, home folder and scripted services of the
// base fixture.
class AttachmentFormsTest : public AttachmentsTest {
protected:
    // Ends with a slash, so file names are appended to it directly.
    QString incoming() const { return home() + "/$Incoming/"; }

    // Empties TVKATTS, the Attachments and incoming folders; closes TMPATTS.
    void clear()
    {
        // TMPATTS holds the rows of one record only, so it is closed here and the next case fills
        // it anew for its own record.
        store::tables().close("TMPATTS");
        store::Table& atts = store::tables().get("TVKATTS");
        atts.setOrder({});
        atts.top();
        while (!atts.eof()) {
            atts.remove();
            atts.skip();
        }
        // Files cannot be removed from a folder without write permission, so the owner gets it
        // back before the folder is emptied.
        QFile::setPermissions(attachments(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QDir(attachments()).removeRecursively();
        // Only the files go; the incoming folder itself stays, since SetUp makes it just once per
        // test.
        for (const QString& file : filesIn(incoming()))
            QFile::remove(incoming() + file);
    }

    // The add form's picker chooses `file`, then `button` stores it.
    void choose(QDialog* add, const QString& file, const QString& button = "Save")
    {
        // The answer is queued before the click, because the button asks for a file at once and
        // takes the scripted one.
        world.files.answer(file);
        EXPECT_TRUE(support::clickButton(add, "FilePicker"));
        EXPECT_TRUE(support::clickButton(add, button));
    }

    // Types the three boxes by hand, which allows names that no picker would return, such as a
    // missing file or a wildcard.
    void fill(QWidget* add, const QString& path, const QString& name, const QString& type)
    {
        support::typeInto(add, "Path", path);
        support::typeInto(add, "FileName", name);
        support::typeInto(add, "FileType", type);
    }

    // Messages shown since `from`, as "title|text".
    QStringList shownSince(std::size_t from) const
    {
        // The log of messages grows through the whole test, so callers note its size before a step
        // and pass it here to see only what that step showed.
        QStringList texts;
        for (std::size_t i = from; i < world.messages.shown().size(); ++i)
            texts << world.messages.shown()[i].title + "|" + world.messages.shown()[i].text;
        return texts;
    }

    // Every file under the test's folder whose name marks it as a stored attachment lies in Attachments.
    void expectStoredFilesOnlyInAttachments(const QString& root)
    {
        // Hidden files are included, since an escape from the folder could leave a name that
        // begins with a dot.
        QDirIterator files(root, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (files.hasNext()) {
            const QFileInfo file(files.next());
            // QFileInfo::path() has no slash at the end, so the one of incoming() is cut off for
            // the comparison. That folder is exempt because a file moved back there keeps its
            // stored name.
            if (file.fileName().contains("(Att ") && file.path() != incoming().chopped(1)) {
                EXPECT_EQ(file.path(), attachments()) << file.filePath().toStdString();
            }
        }
    }
};

TEST_F(AttachmentFormsTest, AttachListCommentOpenAndRemoveForACustomerAndAnAsset)
{
    struct Case {
        const char* name;
        QString kind, key, stored;
    };
    // A stored name is the kind, the key padded to 30 places, the number in brackets and the type
    // in capitals. In the last case the slash becomes %2F, so the key cannot lead to another
    // folder; its padding still follows the 5 characters of the unescaped key, hence 25 blanks.
    const std::vector<Case> cases{
        {"customer", "CUS", "ACME01", "CUSACME01" + blanks(24) + "(Att 00000001).PDF"},
        {"asset", "ASS", "PUMP-0042", "ASSPUMP-0042" + blanks(21) + "(Att 00000001).PDF"},
        {"asset key reaching out of the folder", "ASS", "../X1",
         "ASS..%2E%2E%2FX1" + blanks(25) + "(Att 00000001).PDF"},
    };
    // The screenshots are taken in the first case only; later cases would merely overwrite them.
    bool pictures = true;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        clear();
        const QString source = writeFile(incoming() + "Scan 12.pdf", "scanned page");
        openTMPATTS(c.kind, c.key);
        {
            ATTACHMENTS list(c.kind, c.key);
            EXPECT_EQ(list.windowTitle(), "Document Attachments");
            EXPECT_FALSE(support::child<QPlainTextEdit>(&list, "Comments")->isEnabled());
            support::ModalDriver driver;
            // The handler runs inside addAttachment(), while the add form is open as a modal
            // dialog, so it is registered before that call.
            driver.expect<QDialog>("ATTACHMENTSADD", [&](QDialog* add) {
                EXPECT_EQ(add->windowTitle(), "Document Attachment File Location");
                EXPECT_EQ(support::child<QLineEdit>(add, "Path")->text(), m.INCOMING);
                world.files.answer(source);
                EXPECT_TRUE(support::clickButton(add, "FilePicker"));
                // The chosen path is split over three boxes: the folder with its slash, the name
                // without its type, and the type without the dot.
                EXPECT_EQ(support::child<QLineEdit>(add, "Path")->text(), incoming());
                EXPECT_EQ(support::child<QLineEdit>(add, "FileName")->text(), "Scan 12");
                EXPECT_EQ(support::child<QLineEdit>(add, "FileType")->text(), "pdf");
                if (pictures)
                    support::grabPng(add, attachmentstest::Pictures, "ATTACHMENTSADD");
                EXPECT_TRUE(support::clickButton(add, "Save"));
            });
            list.addAttachment();
            // Nothing left pending means that the add form did open and its handler ran. Otherwise
            // the checks inside it would have been skipped unnoticed.
            ASSERT_EQ(driver.pending(), 0u);
            EXPECT_EQ(world.files.requests().back().folder, incoming());

            EXPECT_EQ(filesIn(attachments()), QStringList{c.stored});
            EXPECT_EQ(readAll(attachments() + "/" + c.stored), "scanned page");
            EXPECT_TRUE(QFile::exists(source)) << "a file from the incoming folder is copied, not moved";
            // Searches the whole test folder, so a copy written beside the Attachments folder
            // would be found as well.
            expectStoredFilesOnlyInAttachments(QFileInfo(data()).path());
            EXPECT_EQ(rowsOf(c.kind, c.key), QStringList{"00000001 Scan 12.pdf []"});
            EXPECT_TRUE(hasAttachments(c.kind, c.key));

            EXPECT_EQ(cell(list, 0, 0), "00000001");
            EXPECT_EQ(cell(list, 0, 1), "Scan 12.pdf");
            EXPECT_EQ(cell(list, 0, 2), "pdf");
            EXPECT_EQ(cell(list, 0, 3), "IMAGE1");
            EXPECT_TRUE(support::clickButton(&list, "ViewAttachment"));
            // The count of one holds in every case because the scripted shell is replaced with a
            // new one further down.
            ASSERT_EQ(world.shell.opened().size(), 1u);
            EXPECT_EQ(world.shell.opened().back(), attachments() + "/" + c.stored);

            auto* comments = support::child<QPlainTextEdit>(&list, "Comments");
            EXPECT_TRUE(comments->isEnabled());
            comments->setPlainText("  Signed copy  ");
            // The comment is written to the table when the box loses focus, and the blanks around
            // it are trimmed on the way.
            leave(comments);
            EXPECT_EQ(rowsOf(c.kind, c.key), QStringList{"00000001 Scan 12.pdf [Signed copy]"});
            if (pictures)
                support::grabPng(&list, attachmentstest::Pictures, "ATTACHMENTS");
            pictures = false;
        }
        // showAttachments() has to open TMPATTS by itself, so the table filled for the list above
        // is closed first. After the call the table must be gone from the registry again.
        store::tables().close("TMPATTS");
        world.shell = {};

        // Opened again as a caller's Attachments button opens it.
        const std::size_t asked = world.messages.shown().size();
        support::ModalDriver driver;
        driver.expect<QDialog>("ATTACHMENTS", [&](QDialog* list) {
            support::expectKeyboard(list);
            EXPECT_EQ(support::child<QPlainTextEdit>(list, "Comments")->toPlainText(), "Signed copy");
            // The first Yes confirms the deletion, the second has the file moved back to the
            // incoming folder.
            world.messages.answer(Answer::Yes);
            world.messages.answer(Answer::Yes);
            EXPECT_TRUE(support::clickButton(list, "DeleteAttachment"));
            // Closes the modal list; until then showAttachments() does not return.
            list->reject();
        });
        showAttachments(c.kind, c.key);
        EXPECT_EQ(shownSince(asked),
                  QStringList(
                      {"Are You Sure|Delete Attachment",
                       "Move file to " + m.INCOMING + "|Do you want to move the attached file back to " + m.INCOMING}));
        EXPECT_EQ(filesIn(attachments()), QStringList());
        // The file comes back under its stored name, not as "Scan 12.pdf", so it does not collide
        // with the source that was left in the same folder.
        EXPECT_EQ(readAll(incoming() + c.stored), "scanned page");
        EXPECT_EQ(rowsOf(c.kind, c.key), QStringList());
        EXPECT_FALSE(hasAttachments(c.kind, c.key));
        EXPECT_EQ(store::tables().find("TMPATTS"), nullptr);
    }
}

TEST_F(AttachmentFormsTest, RefusedFilesStoreNothing)
{
    struct Case {
        const char* name;
        QStringList files;  // in the incoming folder
        QString listed;  // ORIGNAME of the record's one attachment; none when empty
        QString fileName, type;
        QString message;  // "title|text"; none when empty
    };
    const QString in = QDir::toNativeSeparators(home() + "/$Incoming/");
    // The wildcard has to be taken as a plain name: report.pdf is there and "*.pdf" would match
    // it, yet the file counts as not found. The last case finds REPORT.PDF on disk but refuses it,
    // because the comparison with the listed report.pdf ignores capitals.
    const std::vector<Case> cases{
        {"empty name does nothing", {"report.pdf"}, "", "", "pdf", ""},
        {"file not there",
         {},
         "",
         "nothere",
         "pdf",
         "Error|The specified Attachment File cannot be found!\r\n[" + in + "nothere.pdf]"},
        {"a wildcard matches no file",
         {"report.pdf"},
         "",
         "*",
         "pdf",
         "Error|The specified Attachment File cannot be found!\r\n[" + in + "*.pdf]"},
        {"name listed already, in other capitals",
         {"REPORT.PDF"},
         "report.pdf",
         "REPORT",
         "PDF",
         "Error|Attachment Already Listed"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        clear();
        for (const QString& file : c.files)
            writeFile(incoming() + file);
        if (!c.listed.isEmpty())
            addRow("CUS", "ACME01", 1, c.listed);
        // Taken before the form is used, so that a refusal can be checked to leave the record's
        // rows exactly as they were.
        const QStringList rows = rowsOf("CUS", "ACME01");
        // Comes after addRow(), since the work table has to contain the listed attachment for the
        // duplicate to be noticed.
        openTMPATTS("CUS", "ACME01");
        // The add form works without a list behind it. It takes the key already padded, whereas
        // the list is given the plain one.
        ATTACHMENTSADD add("CUS", paddedKey("ACME01"));
        support::expectKeyboard(&add);
        fill(&add, in, c.fileName, c.type);
        const std::size_t asked = world.messages.shown().size();
        // An answer is queued only when a message is expected, so none is left over for the next
        // case.
        if (!c.message.isEmpty())
            world.messages.answer(Answer::Ok);
        EXPECT_TRUE(support::clickButton(&add, "Save"));
        EXPECT_EQ(shownSince(asked), c.message.isEmpty() ? QStringList() : QStringList{c.message});
        // After a refusal the form must not report success, for nothing was stored that a list
        // could show.
        EXPECT_NE(add.result(), QDialog::Accepted);
        EXPECT_EQ(rowsOf("CUS", "ACME01"), rows);
        EXPECT_EQ(filesIn(attachments()), QStringList());
    }
}

TEST_F(AttachmentFormsTest, SaveAndContinueRefusesTheSameFileTwiceAnotherRecordTakesIt)
{
    const QString source = writeFile(incoming() + "report.pdf");
    openTMPATTS("CUS", "ACME01");
    {
        ATTACHMENTS list("CUS", "ACME01");
        support::ModalDriver driver;
        driver.expect<QDialog>("ATTACHMENTSADD", [&](QDialog* add) {
            // Save and continue stores the file but leaves the form open with its boxes filled, so
            // a second click offers the very same file again.
            choose(add, source, "SaveContinue");
            EXPECT_TRUE(add->isVisible());
            EXPECT_EQ(support::child<QLineEdit>(add, "FileName")->text(), "report");
            const std::size_t asked = world.messages.shown().size();
            world.messages.answer(Answer::Ok);
            EXPECT_TRUE(support::clickButton(add, "SaveContinue"));
            EXPECT_EQ(shownSince(asked), QStringList{"Error|Attachment Already Listed"});
            // The refused second click leaves the form open too, so it is closed here to let
            // addAttachment() return.
            add->reject();
        });
        list.addAttachment();
        EXPECT_EQ(list.grid()->gridModel()->rowCount(), 1);
    }
    EXPECT_EQ(rowsOf("CUS", "ACME01"), QStringList{"00000001 report.pdf []"});

    store::tables().close("TMPATTS");
    openTMPATTS("CUS", "ACME02");
    ATTACHMENTS other("CUS", "ACME02");
    // With no attachment in the list there is nothing to view, so the button is disabled from the
    // start.
    EXPECT_EQ(support::child<QPushButton>(&other, "ViewAttachment")->isEnabled(), false);
    support::ModalDriver driver;
    driver.expect<QDialog>("ATTACHMENTSADD", [&](QDialog* add) { choose(add, source); });
    other.addAttachment();
    // Both the numbering and the check for duplicates are per record: the same file is accepted
    // for ACME02 and gets number 00000001 again.
    EXPECT_EQ(rowsOf("CUS", "ACME02"), QStringList{"00000001 report.pdf []"});
    // The two files share a number but not a name, since the key is part of the stored name.
    EXPECT_EQ(filesIn(attachments()).size(), 2);
}

TEST_F(AttachmentFormsTest, OnlyAFileFromTheScannerFolderIsMoved)
{
    struct Case {
        const char* name;
        QString folder;  // under the home folder
        bool kept;
    };
    // Only files in the scanner folder, at any of the tried depths, lose their source. SCANNED
    // begins with the same letters as SCAN but is another folder, so comparing the start of the
    // path without its separator would be wrong.
    const std::vector<Case> cases{
        {"scanner folder", "SCAN/", false},
        {"folder below the scanner folder", "SCAN/Batch 7/", false},
        {"incoming folder", "$Incoming/", true},
        {"any other folder", "Documents/", true},
        {"folder whose name begins like it", "SCANNED/", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        clear();
        const QString folder = home() + "/" + c.folder;
        const QString source = writeFile(folder + "page.pdf");
        openTMPATTS("CUS", "ACME01");
        ATTACHMENTSADD add("CUS", paddedKey("ACME01"));
        fill(&add, folder, "page", "pdf");
        EXPECT_TRUE(support::clickButton(&add, "Save"));
        EXPECT_EQ(add.result(), QDialog::Accepted);
        // The stored copy exists in every case; whether the source is still there tells a copy
        // from a move.
        EXPECT_EQ(QFile::exists(source), c.kept);
        EXPECT_EQ(filesIn(attachments()), QStringList{"CUSACME01" + blanks(24) + "(Att 00000001).PDF"});
        // A successful save remembers the folder the file came from, which the Look in button
        // offers later.
        EXPECT_EQ(m.LASTINCOMING, folder);
    }
}

TEST_F(AttachmentFormsTest, ACopyIntoAReadOnlyFolderShowsTheCopyFailureAndLeavesNoRow)
{
    const QString source = writeFile(incoming() + "report.pdf");
    // The folder is made here in advance, so that its write permission can be taken away before
    // the form tries to store anything.
    ASSERT_TRUE(QDir().mkpath(attachments()));
    QFile::setPermissions(attachments(), QFile::ReadOwner | QFile::ExeOwner);
    openTMPATTS("CUS", "ACME01");
    ATTACHMENTS list("CUS", "ACME01");
    const std::size_t asked = world.messages.shown().size();
    support::ModalDriver driver;
    driver.expect<QDialog>("ATTACHMENTSADD", [&](QDialog* add) {
        world.messages.answer(Answer::Ok);
        {
            // Root may write into a read-only folder, which would make the copy succeed. The
            // restriction lasts only for the choice and the save, so the rest of the test runs
            // with its usual rights.
            attachmentstest::ObeyPermissions obey;
            choose(add, source);
        }
        EXPECT_TRUE(add->isVisible()) << "nothing was stored";
        add->reject();
    });
    list.addAttachment();
    // The number 00000001 appears in the message although no row remains: the name was settled
    // before the copy failed.
    const QString target = attachmentsFolder() + "CUSACME01" + blanks(24) + "(Att 00000001).PDF";
    EXPECT_EQ(shownSince(asked),
              QStringList{"Error|Problem Copying File - It may be In Use, or the Destination Path may be invalid:\r\n"
                          "SOURCE ["
                          + QDir::toNativeSeparators(source)
                          + "]\r\n"
                            "DESTINATION ["
                          + target + "]"});
    // A failed copy must leave no trace in the shared table, the work table or the grid, as a row
    // without its file would show a missing document.
    EXPECT_EQ(rowsOf("CUS", "ACME01"), QStringList());
    EXPECT_EQ(list.grid()->gridModel()->rowCount(), 0);
    EXPECT_EQ(store::tables().get("TMPATTS").count(), 0);
    EXPECT_TRUE(QFile::exists(source));
}

TEST_F(AttachmentFormsTest, DeletingAsksAboutMovingTheFileBack)
{
    struct Case {
        const char* name;
        QString file;  // the stored file as it lies: "stored", "X" (with X appended) or "none"
        QList<Answer> answers;
        bool inIncoming, inAttachments, rowGone;
    };
    // The number of answers is part of the expectation: a missing file brings only the first
    // question. A No to the second one keeps the file where it is, but the row is deleted all the
    // same.
    const std::vector<Case> cases{
        {"moved back to the incoming folder", "stored", {Answer::Yes, Answer::Yes}, true, false, true},
        {"kept in the attachments folder", "stored", {Answer::Yes, Answer::No}, false, true, true},
        {"file missing: no move question", "none", {Answer::Yes}, false, false, true},
        {"found with X appended", "X", {Answer::Yes, Answer::Yes}, true, false, true},
        {"not confirmed", "stored", {Answer::No}, false, true, false},
    };
    const QString stored = "CUSACME01" + blanks(24) + "(Att 00000001).PDF";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        clear();
        addRow("CUS", "ACME01", 1, "Letter.pdf");
        // In the X case the file on disk ends in .PDFX. It is still found, and the later check
        // expects it in the incoming folder without the X.
        if (c.file != "none")
            writeFile(attachments() + "/" + stored + (c.file == "X" ? "X" : ""), "letter");
        // The row and the file are put in place first, so the list opens on the state the case
        // describes.
        openTMPATTS("CUS", "ACME01");
        ATTACHMENTS list("CUS", "ACME01");
        const std::size_t asked = world.messages.shown().size();
        for (Answer answer : c.answers)
            world.messages.answer(answer);
        list.deleteAttachment();
        EXPECT_EQ(world.messages.shown().size() - asked, std::size_t(c.answers.size()));
        // Together with the count above this shows that each question was asked once and that no
        // scripted answer was left over.
        EXPECT_EQ(world.messages.unused(), 0u);
        EXPECT_EQ(QFile::exists(incoming() + stored), c.inIncoming);
        EXPECT_EQ(!filesIn(attachments()).isEmpty(), c.inAttachments);
        EXPECT_EQ(rowsOf("CUS", "ACME01").isEmpty(), c.rowGone);
        EXPECT_EQ(list.grid()->gridModel()->rowCount(), c.rowGone ? 0 : 1);
    }
}

TEST_F(AttachmentFormsTest, AfterADeleteTheRowBeforeIsCurrent)
{
    struct Case {
        const char* name;
        int rows;
        int deleted;  // grid row
        QString current, comments;
    };
    // Deleting moves to the row before, or to the new first row if the first was deleted. Of three
    // rows, deleting the middle one leads to 00000001 and deleting the last one to 00000002.
    const std::vector<Case> cases{
        {"first: the new first row", 3, 0, "00000002", "second"},
        {"middle: the row before", 3, 1, "00000001", "first"},
        {"last: the row before", 3, 2, "00000002", "second"},
        {"only row: none", 1, 0, "", ""},
    };
    const QStringList comments{"first", "second", "third"};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        clear();
        for (int i = 0; i < c.rows; ++i)
            addRow("CUS", "ACME01", i + 1, "file.pdf", comments.at(i));
        openTMPATTS("CUS", "ACME01");
        ATTACHMENTS list("CUS", "ACME01");
        auto* box = support::child<QPlainTextEdit>(&list, "Comments");
        // Selecting a grid row also moves the table's cursor and loads that row's comment, which
        // the next check confirms before anything is deleted.
        list.grid()->setCurrentIndex(list.grid()->gridModel()->index(c.deleted, 0));
        EXPECT_EQ(box->toPlainText(), comments.at(c.deleted));
        // One answer is enough: these rows have no stored file, so the question about moving it
        // back does not come.
        world.messages.answer(Answer::Yes);
        list.deleteAttachment();
        EXPECT_EQ(list.grid()->gridModel()->rowCount(), c.rows - 1);
        // With no row left the table is at its end and has no current number to read, so an empty
        // text stands for it.
        EXPECT_EQ(list.table().eof() ? QString() : list.table().text("ATTNO"), c.current);
        EXPECT_EQ(box->toPlainText(), c.comments);
        EXPECT_EQ(box->isEnabled(), !c.current.isEmpty());
        EXPECT_EQ(rowsOf("CUS", "ACME01").size(), c.rows - 1);
    }
}

// The question comes even when the list is empty. The Yes must then do nothing, with no further
// message and the controls still disabled.
TEST_F(AttachmentFormsTest, DeletingFromAnEmptyListOnlyAsks)
{
    openTMPATTS("CUS", "ACME01");
    ATTACHMENTS list("CUS", "ACME01");
    const std::size_t asked = world.messages.shown().size();
    world.messages.answer(Answer::Yes);
    list.deleteAttachment();
    EXPECT_EQ(shownSince(asked), QStringList{"Are You Sure|Delete Attachment"});
    EXPECT_FALSE(support::child<QPlainTextEdit>(&list, "Comments")->isEnabled());
    EXPECT_FALSE(support::child<QPushButton>(&list, "ViewAttachment")->isEnabled());
}

TEST_F(AttachmentFormsTest, AStoredFileThatCannotBeDeletedShowsTheDeleteFailure)
{
    const QString stored = "CUSACME01" + blanks(24) + "(Att 00000001).PDF";
    addRow("CUS", "ACME01", 1, "Letter.pdf");
    writeFile(attachments() + "/" + stored);
    // The file can still be read and copied, but a file cannot be deleted from a folder without
    // write permission. That splits the move into a copy that works and a deletion that fails.
    QFile::setPermissions(attachments(), QFile::ReadOwner | QFile::ExeOwner);
    openTMPATTS("CUS", "ACME01");
    ATTACHMENTS list("CUS", "ACME01");
    world.messages.answer(Answer::Yes);
    world.messages.answer(Answer::Yes);
    // The answers are used in order: confirm the deletion, agree to the move, then close the error
    // message.
    world.messages.answer(Answer::Ok);
    const std::size_t asked = world.messages.shown().size();
    {
        // As root the deletion would succeed in spite of the folder's permissions, so it runs with
        // them enforced.
        attachmentstest::ObeyPermissions obey;
        list.deleteAttachment();
    }
    // Picks the third message, after the two questions. QStringList::value() gives an empty text
    // if there are fewer, so the check fails without reading past the end.
    EXPECT_EQ(shownSince(asked).value(2), "Error|Problem Deleting File - It may be Read-Only");
    // After the failure the file lies in both folders, and the row is gone although its file could
    // not be deleted.
    EXPECT_TRUE(QFile::exists(incoming() + stored));
    EXPECT_TRUE(QFile::exists(attachments() + "/" + stored));
    EXPECT_EQ(rowsOf("CUS", "ACME01"), QStringList());
}

TEST_F(AttachmentFormsTest, AMissingFileShowsItsPictureAndCannotBeViewed)
{
    const QString stored = "CUSACME01" + blanks(24) + "(Att 00000001).PDF";
    addRow("CUS", "ACME01", 1, "Letter.pdf");
    openTMPATTS("CUS", "ACME01");
    ATTACHMENTS list("CUS", "ACME01");
    auto* view = support::child<QPushButton>(&list, "ViewAttachment");
    // IMAGE2 stands for a stored file that was not found, IMAGE1 for one that was.
    EXPECT_EQ(cell(list, 0, 3), "IMAGE2");
    EXPECT_FALSE(view->isEnabled());
    support::grabPng(&list, attachmentstest::Pictures, "ATTACHMENTS-missing");
    const std::size_t asked = world.messages.shown().size();
    world.messages.answer(Answer::Ok);
    // Called directly, because the disabled button would not pass a click on. The form has to cope
    // with a missing file here as well.
    list.viewAttachment();
    // The path in the message ends in .PDFX, the stored name with X appended, and not in the plain
    // name.
    EXPECT_EQ(shownSince(asked), QStringList{"Problem|Sorry - Unable to locate Document.\r\nNot Found at :\r\n"
                                             + attachmentsFolder() + stored + "X"});
    EXPECT_TRUE(world.shell.opened().empty());

    // Put back by hand, in other capitals.
    writeFile(attachments() + "/" + stored.toLower());
    // Drawing the list again looks at the disk once more. The lower-case name must be accepted
    // too, even where the file system distinguishes capitals.
    list.redraw();
    EXPECT_EQ(cell(list, 0, 3), "IMAGE1");
    EXPECT_TRUE(view->isEnabled());
}

TEST_F(AttachmentFormsTest, TwoWorkstationsAttachingToOneRecordBothKeepTheirFiles)
{
    const QString key = paddedKey("ACME01");
    const QString mine = writeFile(incoming() + "mine.pdf", "mine");
    openTMPATTS("CUS", "ACME01");
    ATTACHMENTS list("CUS", "ACME01");

    // The other workstation has taken its number since this list was filled, and copies its file
    // only after this one has stored.
    store::Table other = store::Table::open(data(), "TVKATTS");
    QString theirs;
    {
        // Finding the next number and adding the row with it happen in one transaction, so that no
        // other workstation can take the same number in between.
        store::Transaction transaction(other);
        theirs = nextAttachmentNumber(other, "CUS", key, "pdf");
        other.append({{"ATTTYPE", "CUS"}, {"REFNO", key}, {"ATTNO", theirs}, {"ORIGNAME", "theirs.pdf"}});
        transaction.commit();
    }
    support::ModalDriver driver;
    // The open list still knows nothing of the other row. The number therefore has to come from
    // TVKATTS, giving 00000002; counted from the list it would be 00000001 again.
    driver.expect<QDialog>("ATTACHMENTSADD", [&](QDialog* add) { choose(add, mine); });
    list.addAttachment();
    // The other file arrives last. Had both rows received the same number, it would now overwrite
    // the file stored above, as both names would be equal.
    writeFile(attachments() + "/" + storedAttachmentName("CUS", key, theirs, "pdf"), "theirs");

    EXPECT_EQ(rowsOf("CUS", "ACME01"), QStringList({"00000001 theirs.pdf []", "00000002 mine.pdf []"}));
    EXPECT_EQ(readAll(attachments() + "/" + storedAttachmentName("CUS", key, "00000001", "pdf")), "theirs");
    EXPECT_EQ(readAll(attachments() + "/" + storedAttachmentName("CUS", key, "00000002", "pdf")), "mine");
    // The list shows the attachment just added as its first row; the one from the other
    // workstation is not loaded into it by the add.
    EXPECT_EQ(cell(list, 0, 0), "00000002");
}

TEST_F(AttachmentFormsTest, TheAddFormStartsFromTheListAndItsPickerFromThePathBox)
{
    addRow("CUS", "ACME01", 1, "Letter.pdf");
    openTMPATTS("CUS", "ACME01");
    // Set before the form is built, because the caption of the Look in button is checked right
    // after and shows this folder.
    m.LASTINCOMING = home() + "/SCAN/";
    ATTACHMENTSADD add("CUS", paddedKey("ACME01"));
    // The type box starts with the type of the attachment already listed, Letter.pdf, while the
    // name box starts empty.
    EXPECT_EQ(support::child<QLineEdit>(&add, "FileType")->text(), "pdf");
    EXPECT_EQ(support::child<QLineEdit>(&add, "FileName")->text(), "");
    EXPECT_EQ(support::child<QPushButton>(&add, "LookIn")->text(), "Look in:" + m.LASTINCOMING);

    struct Case {
        const char* name;
        QString path, type;
        QString folder, filter;  // as the file dialog is opened
    };
    const std::vector<Case> cases{
        {"folder of the path box", home() + "/SCAN/", "pdf", home() + "/SCAN/", "File (*.pdf)"},
        {"folder that does not exist: where the program stands", home() + "/Nowhere/", "", data(), "File (*)"},
        {"empty path box: where the program stands", "", "doc", data(), "File (*.doc)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Two cases fall back on the current folder, so it is set to a known one before each
        // picker is opened.
        QDir::setCurrent(data());
        m.DATALOCATION = QDir::toNativeSeparators(data()) + QDir::separator();
        support::typeInto(&add, "Path", c.path);
        support::typeInto(&add, "FileType", c.type);
        // An empty answer stands for a cancelled file dialog, which must change neither the boxes
        // nor the current folder.
        world.files.answer(QString());
        EXPECT_TRUE(support::clickButton(&add, "FilePicker"));
        ASSERT_FALSE(world.files.requests().empty());
        EXPECT_EQ(world.files.requests().back().folder, c.folder);
        EXPECT_EQ(world.files.requests().back().filter, c.filter);
        EXPECT_EQ(support::child<QLineEdit>(&add, "Path")->text(), c.path) << "a cancelled choice changes nothing";
        EXPECT_EQ(QDir::currentPath(), data());
    }

    // Look in: the last folder an attachment came from, straight into the picker.
    world.files.answer(QString());
    // One click does both steps: it puts the remembered folder into the path box and opens the
    // picker there. The cancelled choice leaves that path in place.
    EXPECT_TRUE(support::clickButton(&add, "LookIn"));
    EXPECT_EQ(support::child<QLineEdit>(&add, "Path")->text(), m.LASTINCOMING);
    EXPECT_EQ(world.files.requests().back().folder, m.LASTINCOMING);
}
