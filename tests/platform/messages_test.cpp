#include "platform/qt_services.h"
#include "platform/spell.h"

#include "next_modal.h"

#include <QMessageBox>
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
    const std::vector<Case> cases = {
        {"ok", Icon::Exclamation, Buttons::Ok, Answer::Ok, Qt::Key_Return, QMessageBox::Warning, Answer::Ok},
        {"escape cancels", Icon::Stop, Buttons::OkCancel, Answer::Ok, Qt::Key_Escape, QMessageBox::Critical, Answer::Cancel},
        {"yes by default", Icon::Question, Buttons::YesNo, Answer::Yes, Qt::Key_Return, QMessageBox::Question, Answer::Yes},
        {"default no", Icon::Question, Buttons::YesNo, Answer::No, Qt::Key_Return, QMessageBox::Question, Answer::No},
        {"default not offered", Icon::None, Buttons::YesNo, Answer::Ok, Qt::Key_Return, QMessageBox::NoIcon, Answer::Yes},
        {"escape says no", Icon::Information, Buttons::YesNo, Answer::Yes, Qt::Key_Escape, QMessageBox::Information, Answer::No},
        {"escape cancels three", Icon::Question, Buttons::YesNoCancel, Answer::Yes, Qt::Key_Escape, QMessageBox::Question, Answer::Cancel},
    };
    platform::QtMessages messages;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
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
        const Answer answer = messages.show({QStringLiteral("Problem"), QStringLiteral("Unable to load Excel"), c.icon,
                                             c.buttons, c.defaultAnswer});
        EXPECT_EQ(answer, c.answer);
        EXPECT_EQ(title, QStringLiteral("Problem"));
        EXPECT_EQ(text, QStringLiteral("Unable to load Excel"));
        EXPECT_EQ(icon, c.shownIcon);
    }
}

TEST(Services, RealOnesServeUntilATestOverrides)
{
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
