#include "support/keyboard.h"

#include "support/widgets.h"

#include <QMap>
#include <QWidget>

#include <gtest/gtest.h>

namespace support {

namespace {

const QMap<QString, Keyboard>& keyboards()
{
    static const QMap<QString, Keyboard> table = {
        {"ABOUTTARVIK", {"Quit", "Quit"}},
        {"ADDUSER",
         {"Title,Forename,Surname,NameRef,Position,TelNo,FaxNo,Mobile,EMail,Web,Comments,Save,Quit", "Title"}},
        {"APPROVALSIGNATORY", {"Password,Ok,Quit", "Password"}},
        {"ATTACHMENTS", {"Grid,Comments,ViewAttachment,DeleteAttachment,AddAttachment,Quit", "Grid"}},
        {"ATTACHMENTSADD", {"Path,FilePicker,LookIn,FileName,FileType,Save,SaveContinue,Quit", "FilePicker"}},
        {"CHANPROJ", {"NewNumber,Change,Quit", "NewNumber"}},
        {"DATAMAKE", {"Ok,No", "Ok"}},
        {"EDITPROJ", {"ProjTitle,Save,qt_tabwidget_tabbar", "ProjTitle"}},
        {"EDITUSER", {"Title,Forename,Surname,Position,TelNo,FaxNo,Mobile,EMail,Web,Comments,Save,Quit", "Title"}},
        {"EXPTLOC", {"GetFolder,Clear,Save,Quit", "GetFolder"}},
        {"FINDDATA", {"DESC,Starts,Ends,Contains,SrchFirst,SrchCurrent,Quit2", "DESC"}},
        {"MAKETABL", {"DoIt,Quit", "DoIt"}},
        {"MENUMAIN", {"Quit", "Quit"}},
        {"MENUPROJ", {"ProjectNo,ProjTitle,Add,Quit", "ProjectNo"}},
        {"NEWPROJ", {"Way1,Way2,Way3,SubDir,Desc,Select,Quit", "SubDir"}},
        {"OTHUTILS",
         {"qt_tabwidget_tabbar,SelectDefaultPrinter,PackAndReindex,ChangePassword,SelectPdfPrinter,CatalogueProducts,"
          "Quit",
          "qt_tabwidget_tabbar"}},
        {"PASSWORD", {"OldPassword,NewPassword,ConfirmPassword,ChangePassword,Quit", "OldPassword"}},
        {"PICKDATA", {"List,Select,Add,Edit,Delete,Find,SystemUpdates,Quit", "List"}},
        {"REVWEXPT", {"Grid,Reprocess,KORVEXCustomers,ExportToSage,Preview,BlackList,Quit", "Grid"}},
        {"SAGELOC", {"GetFolder,Clear,Save,Quit", "GetFolder"}},
        {"SECURITY", {"UserId,Password,EnterSystem,Quit", "UserId"}},
        {"STRUCTURE", {"Edit1,DOIT,DONTDOIT,Quit|Edit1,Done,Quit", "Edit1"}},
        {"SYSTEMUPDATES", {"ModHistory,LoggedInUsers,Quit", "ModHistory"}},
        {"USERS", {"Grid,ChangeSignature,ClearSignature,AddUser,EditUser,ResetPassword,DeleteUser,Quit", "Grid"}},
        {"WARNBACK", {"DontShowAgain,Ok", "Ok"}},
    };
    return table;
}

}  // namespace

Keyboard expectedKeyboard(const QString& form)
{
    if (!keyboards().contains(form))
        ADD_FAILURE() << "No keyboard order for " << form.toStdString();
    return keyboards().value(form);
}

void expectKeyboard(QWidget* form)
{
    form->show();
    const Keyboard expected = expectedKeyboard(form->objectName());
    const QString chain = tabChain(form).join(',');
    const QString focus = focusName(form);
    // A form whose buttons come and go with its state lists each chain, "|" between them.
    EXPECT_TRUE(expected.chain.split('|').contains(chain))
        << form->objectName().toStdString() << ": " << chain.toStdString();
    EXPECT_EQ(focus, expected.focus) << form->objectName().toStdString();
    if (!expected.chain.split('|').contains(chain) || focus != expected.focus)
        std::cout << "KEYBOARD {\"" << form->objectName().toStdString() << "\", {\"" << chain.toStdString() << "\", \""
                  << focus.toStdString() << "\"}},\n";
}

}  // namespace support
