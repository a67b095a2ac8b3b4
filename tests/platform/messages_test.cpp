/*
 * Drives the real message box and picture dialog as a user would, then checks which services are
 * installed when nothing overrides them. The dialogs block their caller, so a case first leaves a
 * callback with onNextModal, which notes what the dialog shows and closes it with a key, accept()
 * or reject(). The call under test then returns, and the noted values are compared with the case.
 */
#include "platform/qt_services.h"
#include "platform/spell.h"

#include "next_modal.h"

#include <QFile>
#include <QFileDialog>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

using platform::Answer;
using platform::Buttons;
using platform::Icon;

TEST(Messages, BoxShowsTheMessageAndReturnsTheAnswer)
{
    struct Case {
        const char* name;
        Icon icon;
        Buttons buttons;
        Answer defaultAnswer;
        Qt::Key key;  // pressed on the box
        QMessageBox::Icon shownIcon;
        Answer answer;
    };
    // Return takes the default button and Escape the one that declines: Cancel where it is
    // offered, otherwise No. In the case "default not offered", Ok is not among Yes and No, so
    // Return gives Yes.
    const std::vector<Case> cases = {
        {"ok", Icon::Exclamation, Buttons::Ok, Answer::Ok, Qt::Key_Return, QMessageBox::Warning, Answer::Ok},
        {"escape cancels", Icon::Stop, Buttons::OkCancel, Answer::Ok, Qt::Key_Escape, QMessageBox::Critical,
         Answer::Cancel},
        {"yes by default", Icon::Question, Buttons::YesNo, Answer::Yes, Qt::Key_Return, QMessageBox::Question,
         Answer::Yes},
        {"default no", Icon::Question, Buttons::YesNo, Answer::No, Qt::Key_Return, QMessageBox::Question, Answer::No},
        {"default not offered", Icon::None, Buttons::YesNo, Answer::Ok, Qt::Key_Return, QMessageBox::NoIcon,
         Answer::Yes},
        {"escape says no", Icon::Information, Buttons::YesNo, Answer::Yes, Qt::Key_Escape, QMessageBox::Information,
         Answer::No},
        {"escape cancels three", Icon::Question, Buttons::YesNoCancel, Answer::Yes, Qt::Key_Escape,
         QMessageBox::Question, Answer::Cancel},
    };
    platform::QtMessages messages;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Kept outside the callback because the box is read while it is open and the comparison
        // waits until show() has returned.
        QString title;
        QString text;
        QMessageBox::Icon icon = QMessageBox::NoIcon;
        onNextModal([&](QWidget* modal) {
            auto* box = qobject_cast<QMessageBox*>(modal);
            ASSERT_NE(box, nullptr);
            title = box->windowTitle();
            text = box->text();
            icon = box->icon();
            QTest::keyClick(box, c.key);
        });
        const Answer answer = messages.show(
            {QStringLiteral("Problem"), QStringLiteral("Unable to load Excel"), c.icon, c.buttons, c.defaultAnswer});
        EXPECT_EQ(answer, c.answer);
        EXPECT_EQ(title, QStringLiteral("Problem"));
        EXPECT_EQ(text, QStringLiteral("Unable to load Excel"));
        EXPECT_EQ(icon, c.shownIcon);
    }
}

TEST(FileDialogs, PictureDialogShowsTheCaptionsAsked)
{
    QTemporaryDir folder;
    const QString picture = folder.filePath(QStringLiteral("sign.bmp"));
    // An empty file will do: it is chosen by name and nothing here reads it.
    QFile file(picture);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    struct Case {
        const char* name;
        platform::PictureDialog asked;
        bool accept;
        QString fileNameLabel;  // as shown; empty: the dialog's own
        QString acceptLabel;
        QString firstFilter;  // empty: a list of picture formats
        QString chosen;
    };
    const std::vector<Case> cases = {
        {"captions and a filter",
         {folder.path(), "Select Signature file", "OK", "BMP (*.bmp)"},
         true,
         "Select Signature file",
         "OK",
         "BMP (*.bmp)",
         picture},
        {"cancelled", {folder.path(), "Select Logo file", "OK"}, false, "Select Logo file", "OK", {}, {}},
        {"the dialog's own", {folder.path()}, false, {}, {}, {}, {}},
    };
    platform::QtFileDialogs dialogs;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QString fileNameLabel;
        QString acceptLabel;
        QStringList filters;
        onNextModal([&](QWidget* modal) {
            auto* dialog = qobject_cast<QFileDialog*>(modal);
            ASSERT_NE(dialog, nullptr);
            fileNameLabel = dialog->labelText(QFileDialog::FileName);
            acceptLabel = dialog->labelText(QFileDialog::Accept);
            filters = dialog->nameFilters();
            if (c.accept) {
                dialog->selectFile(picture);
                // The cast reaches the public accept() of QDialog. The function is virtual, so
                // QFileDialog's own version still runs.
                static_cast<QDialog*>(dialog)->accept();  // QFileDialog hides it
            } else {
                dialog->reject();
            }
        });
        // A cancelled dialog gives an empty name, hence the empty chosen in the two cases that
        // reject.
        EXPECT_EQ(dialogs.choosePicture(c.asked), c.chosen);
        // With no captions asked for, the dialog keeps its own labels. Their wording can vary with
        // the translation, so they are just checked not to be empty.
        if (!c.fileNameLabel.isEmpty()) {
            EXPECT_EQ(fileNameLabel, c.fileNameLabel);
            EXPECT_EQ(acceptLabel, c.acceptLabel);
        } else {
            EXPECT_FALSE(fileNameLabel.isEmpty());
            EXPECT_FALSE(acceptLabel.isEmpty());
        }
        ASSERT_FALSE(filters.isEmpty());
        // A filter asked for replaces the standard list, leaving a single entry. Otherwise the
        // first entry is a Pictures group with *.bmp among its patterns.
        if (!c.firstFilter.isEmpty())
            EXPECT_EQ(filters, QStringList{c.firstFilter});
        else
            EXPECT_TRUE(filters[0].startsWith("Pictures (") && filters[0].contains("*.bmp"))
                << filters[0].toStdString();
    }
}

TEST(Services, RealOnesServeUntilATestOverrides)
{
    // The services are reached through interface pointers, so dynamic_cast tells which class
    // stands behind one; null means another implementation is installed.
    platform::Services& in = platform::services();
    EXPECT_NE(dynamic_cast<platform::QtMessages*>(in.messages), nullptr);
    EXPECT_NE(dynamic_cast<platform::QtFileDialogs*>(in.files), nullptr);
    EXPECT_NE(dynamic_cast<platform::QtPrinters*>(in.printers), nullptr);
    EXPECT_NE(dynamic_cast<platform::QtShell*>(in.shell), nullptr);
    EXPECT_NE(dynamic_cast<platform::QtClock*>(in.clock), nullptr);
    EXPECT_NE(dynamic_cast<platform::QtUserInfo*>(in.user), nullptr);
    EXPECT_NE(dynamic_cast<platform::QtHttp*>(in.http), nullptr);
    EXPECT_NE(dynamic_cast<platform::HunspellSpellChecker*>(in.spell), nullptr);
    EXPECT_FALSE(in.user->userName().isEmpty());
}
