/*
 * Checks forms against a table of expected Tab chains and opening focus, and against layout and
 * access-key rules that hold for forms in general. A test hands a built form to expectKeyboard,
 * which shows it, looks up its entry by objectName and compares what the form really does with
 * that entry. The general rules sit in expectEveryFormKeeps, which measures the laid-out form and
 * then sets the system menu's access keys against those collected from the form's controls. A
 * static initializer installs the menu's pads before any test runs, so those clashes can be seen.
 * Failures are reported without stopping the test, so one run can show several.
 */
#include "support/keyboard.h"

#include "common/forms.h"
#include "support/widgets.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QGroupBox>
#include <QKeySequence>
#include <QLabel>
#include <QLayout>
#include <QMap>
#include <QMenu>
#include <QMenuBar>
#include <QTabWidget>
#include <QWidget>

#include <gtest/gtest.h>

namespace support {

namespace {

// The system menu's pads as the shell fills them, on every form the tests show.
const bool systemMenuPads = [] {
    // Runs during static initialization, before main, when no widget may be built yet. So the call
    // only hands over a function, and the pads are made later, when that function is given a menu
    // bar.
    setFormMenu([](QMenuBar* bar) {
        // The ampersand makes Alt+E this pad's access key, which expectEveryFormKeeps later looks
        // for among the controls. The object name goes to the menu that addMenu returns, not to
        // the action the bar shows for it.
        bar->addMenu(QStringLiteral("&Edit"))->setObjectName(QStringLiteral("Edit"));
        // A plain action with no menu under it. It still appears in the bar's actions() beside
        // Edit, so its Alt+A is checked in the same way.
        bar->addAction(QStringLiteral("&About"))->setObjectName(QStringLiteral("About"));
    });
    // The value carries nothing: a namespace-scope constant needs an initializer, and that is what
    // gets the call above made.
    return true;
}();

// A screen of 1366x768, less a title bar and the borders round a form.
const QSize Screen(1366 - 2 * 4, 768 - 30 - 4);

// The access keys (as Alt+key) of the form's own controls, each with the control's name.
QMap<QString, QString> controlKeys(const QWidget* form)
{
    // Holds one control per key. When two controls share a key, the one visited later replaces the
    // earlier, so this map cannot reveal clashes between the controls themselves, only between a
    // control and the menu.
    QMap<QString, QString> keys;
    // Records a caption's access key under the control's objectName, or under the caption itself
    // when the control has no name, so that a failure message still has something to point at.
    auto note = [&](const QString& caption, const QObject* control) {
        // "&Save" gives "Alt+S". A caption without a marked letter gives an empty sequence and so
        // an empty string, and a doubled "&&" stands for a literal ampersand and marks nothing.
        const QString key = QKeySequence::mnemonic(caption).toString();
        // Without this test, captions with no access key would all land in the map under the empty
        // string.
        if (!key.isEmpty())
            keys.insert(key, control->objectName().isEmpty() ? caption : control->objectName());
    };
    // The search goes down through every level and does not ask whether a control is visible. A
    // button hidden in the form's present state, or one on a tab page that is not in front,
    // therefore still claims its key.
    for (const QWidget* control : form->findChildren<QWidget*>()) {
        // Leaves out widgets that belong to another window, such as a dialog or popup menu
        // parented to the form, and the menu bar's own child widgets. Counting the menu's parts as
        // controls could make a pad appear to clash with itself.
        if (control->window() != form || qobject_cast<const QMenuBar*>(control->parentWidget()))
            continue;
        // Each kind of control keeps its caption in a different place. A label counts only when it
        // has a buddy, since its key works by passing the focus to that buddy, and it is noted
        // under the label's own name. A tab widget gives one caption per page, all noted under the
        // tab widget's name. Other kinds of widget add nothing.
        if (auto* button = qobject_cast<const QAbstractButton*>(control))
            note(button->text(), button);
        else if (auto* label = qobject_cast<const QLabel*>(control); label && label->buddy())
            note(label->text(), label);
        else if (auto* tabs = qobject_cast<const QTabWidget*>(control))
            for (int page = 0; page < tabs->count(); ++page)
                note(tabs->tabText(page), tabs);
        else if (auto* group = qobject_cast<const QGroupBox*>(control))
            note(group->title(), group);
    }
    return keys;
}

// Expected keyboards by the form's objectName. "|" separates alternatives in both the chain and
// the focus, and the two are matched independently: for CREATEDESPATCH, either chain is accepted
// with either "Code" or "Customer" as the focus.
const QMap<QString, Keyboard>& keyboards()
{
    // Built once, on the first call. Neighbouring string literals join with nothing between them,
    // so a chain broken over two lines needs its comma, or its "|", on one side of the break.
    // Chains are compared as exact text: letter case counts ("SrchBack" but "SRCHFWD") and a space
    // after a comma would never match. The order of the entries is free, but a form name entered
    // twice keeps only the later entry.
    static const QMap<QString, Keyboard> table = {
        {"ABOUTTARVIK", {"Quit", "Quit"}},
        {"ADDDESPATCHRENTITEM",
         {"JobItemNo,ITEMNO,PRODUCTNO,Qty,Descrip,Comments,SerialNos,JobRentItems,Products,SelectCustomerAssets,"
          "SelectOwnAssets,Continue,Save,Quit",
          "JobItemNo"}},
        {"ADDDESPATCHSALEITEM",
         {"JobItemNo,ITEMNO,PRODUCTNO,Qty,Descrip,Comments,SerialNos,JobRentItems,Products,SelectCustomerAssets,"
          "SelectOwnAssets,Continue,Save,Quit",
          "JobItemNo"}},
        {"ADDORDER",
         {"Code,Supplier,Contact,TelNo,MobNo,EMail,Address,SuppRef,Currency,JobNo,CUSTOMER,DelAddress,Transport,"
          "DateRaised,RAISEDBY,Datereqd,Comments,QACERT,COCONFORM,MATLCERT,PQPREQD,NoDocuments,Suppliers,Contacts,Jobs,"
          "SCalendar,RCalendar,Save,Quit|Supplier,Contact,TelNo,MobNo,EMail,Address,SuppRef,Currency,CUSTOMER,"
          "DelAddress,Transport,DateRaised,RAISEDBY,Datereqd,Comments,QACERT,COCONFORM,MATLCERT,PQPREQD,NoDocuments,"
          "Suppliers,Contacts,SCalendar,RCalendar,Save,Quit",
          "Supplier"}},
        {"ADDPURCHASE",
         {"ITEMNO,SalesItems,RentalItems,Clear,PRODUCTNO,Qty,Descrip,UnitCost,FixedPrice,Datereqd,Comments,SerialNos,"
          "Products,RCalendar,SelectCustomerAssets,SelectOwnAssets,Continue,Save,Quit",
          "JobItemNo"}},
        {"ADDRENTALRETURNITEM",
         {"JobItemNo,ITEMNO,PRODUCTNO,Qty,Descrip,Comments,SerialNos,JobRentItems,Products,SelectCustomerAssets,"
          "SelectOwnAssets,Continue,Save,Quit",
          "JobItemNo"}},
        {"ADDUSER",
         {"Title,Forename,Surname,NameRef,Position,TelNo,FaxNo,Mobile,EMail,Web,Comments,Save,Quit", "Title"}},
        {"APPROVALSIGNATORY", {"Password,Ok,Quit", "Password"}},
        {"ATTACHMENTS", {"Grid,Comments,ViewAttachment,DeleteAttachment,AddAttachment,Quit", "Grid"}},
        {"ATTACHMENTSADD", {"Path,FilePicker,LookIn,FileName,FileType,Save,SaveContinue,Quit", "FilePicker"}},
        {"CHANPROJ", {"NewNumber,Change,Quit", "NewNumber"}},
        {"COPYORDERTOORDER",
         {"Code,Supplier,Contact,TelNo,MobNo,EMail,Address,SuppRef,Currency,JobNo,CUSTOMER,DelAddress,Transport,"
          "DateRaised,RAISEDBY,Datereqd,Comments,QACERT,COCONFORM,MATLCERT,PQPREQD,NoDocuments,Orders,Suppliers,"
          "Contacts,Jobs,SCalendar,RCalendar,Save,Quit",
          "Supplier"}},
        {"CREATEDESPATCH",
         {"Code,Customer,Contact,TelNo,MobNo,EMail,Address,WELL,CFIELD,DateRaised,RAISEDBY,CustRef,Comments,FreeCirc,"
          "Jobs,Customers,Contacts,SCalendar,Save,Quit"
          "|Customer,Contact,TelNo,MobNo,EMail,Address,WELL,CFIELD,DateRaised,RAISEDBY,CustRef,Comments,FreeCirc,"
          "Customers,Contacts,SCalendar,Save,Quit",
          "Code|Customer"}},
        {"CREATERENTALRETURN",
         {"Code,Customer,Contact,TelNo,MobNo,EMail,Address,DateRaised,RAISEDBY,Comments,CustRef,Jobs,Customers,"
          "Contacts,SCalendar,Save,Quit"
          "|Customer,Contact,TelNo,MobNo,EMail,Address,DateRaised,RAISEDBY,Comments,CustRef,Customers,Contacts,"
          "SCalendar,Save,Quit",
          "Code|Customer"}},
        {"DATAMAKE", {"Ok,No", "Ok"}},
        {"DEFAULTORDERNARRATIVES", {"QANotes,CONotes,MANotes,PQNotes,Save,Quit", "QANotes"}},
        {"DESPATCHES",
         {"Grid1,Grid2,AddSale,EditSale,DeleteSale,Grid3,AddRental,EditRental,DeleteRental,FirstDespatch,"
          "QuickDespatch,LastDespatch,AddDespatch,EditDespatch,DeleteDespatch,FindDespatch,renumber,Proforma,"
          "Attachments,PreviewDespatch,PrintDespatch,Quit",
          "Grid1"}},
        {"EDITDESPATCH",
         {"Contact,TelNo,MobNo,EMail,Address,WELL,CFIELD,DateRaised,RAISEDBY,CustRef,Comments,FreeCirc,Contacts,"
          "SCalendar,Save,Quit",
          "Contact"}},
        {"EDITDESPATCHRENTITEM",
         {"PRODUCTNO,Qty,Descrip,Comments,SerialNos,Products,SelectCustomerAssets,SelectOwnAssets,Continue,Quit",
          "Qty"}},
        {"EDITDESPATCHSALEITEM",
         {"PRODUCTNO,Qty,Descrip,Comments,SerialNos,Products,SelectCustomerAssets,SelectOwnAssets,Continue,Quit",
          "Qty"}},
        {"EDITORDER",
         {"Supplier,Contact,TelNo,MobNo,EMail,Address,SuppRef,Currency,JobNo,CUSTOMER,DelAddress,Transport,DateRaised,"
          "RAISEDBY,Datereqd,Comments,QACERT,COCONFORM,MATLCERT,PQPREQD,NoDocuments,Suppliers,Contacts,Jobs,SCalendar,"
          "RCalendar,Save,Quit",
          "Supplier"}},
        {"EDITPROFORMA", {"Include,UnitCost,FixedPrice,Save,Quit", "UnitCost"}},
        {"EDITPROJ",
         {"ProjTitle,Save,changeLogo,ClearLogo,ChangeFooter,ClearFooter,Sun,Mon,Tue,Wed,Thu,Fri,Sat,Address,VATNo,"
          "CompanyNo,qt_tabwidget_tabbar,Quit",
          "ProjTitle"}},
        {"EDITPURCHASE",
         {"SalesItems,RentalItems,Clear,PRODUCTNO,Qty,Descrip,UnitCost,FixedPrice,Datereqd,Comments,SerialNos,Products,"
          "RCalendar,SelectCustomerAssets,SelectOwnAssets,Save,Quit",
          "SerialNos"}},
        {"EDITRENTALRETURN",
         {"Contact,TelNo,MobNo,EMail,Address,DateRaised,RAISEDBY,Comments,CustRef,Contacts,SCalendar,Save,Quit",
          "Comments"}},
        {"EDITRENTALRETURNITEM",
         {"PRODUCTNO,Qty,Descrip,Comments,SerialNos,Products,SelectCustomerAssets,SelectOwnAssets,Save,Quit", "Qty"}},
        {"ADDINVOICE",
         {"Code,Customer,Contact,Address,DateRaised,RAISEDBY,Comments,CustRef,InvType,VatBand,Jobs,Customers,Contacts,"
          "SCalendar,Part,Save,Quit",
          "Customer"}},
        {"ADDINVOICERENTITEM",
         {"JobItemNo,ITEMNO,PRODUCTNO,Qty,Descrip,VatBand,UnitCost,FixedPrice,MobCost,JobRentItems,Products,PerDay,"
          "FirstDay,MobNotes,RentNotes,StartDate,EndDate,Comments,SCalendar,ECalendar,Save,Quit",
          "Qty"}},
        {"ADDINVOICESALEITEM",
         {"JobItemNo,ITEMNO,PRODUCTNO,Qty,Descrip,VatBand,UnitCost,FixedPrice,Comments,JobRentItems,Products,Save,Quit",
          "Qty"}},
        {"EDITINVOICE", {"Address,DateRaised,RAISEDBY,Comments,CustRef,VatBand,SCalendar,Part,Save,Quit", "Address"}},
        {"EDITINVOICERENTITEM",
         {"PRODUCTNO,Qty,Descrip,VatBand,UnitCost,FixedPrice,MobCost,Products,PerDay,FirstDay,MobNotes,RentNotes,"
          "StartDate,EndDate,Comments,SCalendar,ECalendar,Save,Quit",
          "Qty"}},
        {"EDITINVOICESALEITEM",
         {"PRODUCTNO,Qty,Descrip,VatBand,UnitCost,FixedPrice,Comments,Products,Save,Quit", "Qty"}},
        {"EDITUSER", {"Title,Forename,Surname,Position,TelNo,FaxNo,Mobile,EMail,Web,Comments,Save,Quit", "Title"}},
        {"EXPTLOC", {"GetFolder,Clear,Save,Quit", "GetFolder"}},
        {"FINDDATA", {"DESC,Starts,Ends,Contains,SrchFirst,SrchCurrent,Quit2", "DESC"}},
        {"FINDDESPATCH",
         {"Code,Customer,DateRaised,DateRaisedTo,Customers,SCalendar,ECalendar,SrchBack,SRCHFWD,Grid1,Quit", "Code"}},
        {"FINDORDER",
         {"Code,Supplier,JobNo,Customer,DateRaised,DateRaisedTo,Suppliers,JobNoSearch,CustomerSearch,SCalendar,"
          "ECalendar,SrchBack,SRCHFWD,Grid1,Quit",
          "Code"}},
        {"FINDRENTALRETURN",
         {"Code,Customer,DateRaised,DateRaisedTo,Customers,SCalendar,ECalendar,SrchBack,SRCHFWD,Grid1,Quit", "Code"}},
        {"JOBDESPATCHES",
         {"Grid1,Grid2,AddSale,EditSale,DeleteSale,Grid3,AddRental,EditRental,DeleteRental,AddDespatch,EditDespatch,"
          "DeleteDespatch,renumber,PreviewDespatch,PrintDespatch,Quit",
          "Grid1"}},
        {"JOBPURCHASEORDERS",
         {"Grid1,Grid2,AddPurchase,EditPurchase,DeletePurchase,AddOrder,EditOrder,DeleteOrder,Renumber,PreviewOrder,"
          "PrintOrder,Quit",
          "Grid1"}},
        {"JOBRENTALRETURNS",
         {"Grid1,Grid2,AddRental,EditRental,DeleteRental,AddReturn,EditReturn,DeleteReturn,PreviewReturn,PrintReturn,"
          "renumber,Quit",
          "Grid1"}},
        {"INVOICELIST",
         {"Grid1,Grid2,AddSale,EditSale,DeleteSale,FirstInvoice,QuickInvoice,LastInvoice,AddInvoice,EditInvoice,"
          "DeleteInvoice,Renumber,PreviewInvoice,PrintInvoice,Attachments,ExportSales,ExportRentals,Quit|"
          "Grid1,Grid3,AddRental,EditRental,DeleteRental,FirstInvoice,QuickInvoice,LastInvoice,AddInvoice,"
          "EditInvoice,DeleteInvoice,Renumber,PreviewInvoice,PrintInvoice,Attachments,ExportSales,ExportRentals,Quit",
          "Grid1"}},
        {"JOBINVOICES",
         {"Grid1,Grid2,AddSale,EditSale,DeleteSale,FirstInvoice,QuickInvoice,LastInvoice,AddInvoice,EditInvoice,"
          "DeleteInvoice,Renumber,PreviewInvoice,PrintInvoice,Quit|"
          "Grid1,Grid3,AddRental,EditRental,DeleteRental,FirstInvoice,QuickInvoice,LastInvoice,AddInvoice,"
          "EditInvoice,DeleteInvoice,Renumber,PreviewInvoice,PrintInvoice,Quit",
          "Grid1"}},
        {"MAKETABL", {"DoIt,Quit", "DoIt"}},
        {"MENUMAIN", {"Quit", "Quit"}},
        {"MENUPROJ", {"ProjectNo,ProjTitle,Add,Quit", "ProjectNo"}},
        {"NEWPROJ", {"Way1,Way2,Way3,SubDir,Desc,Select,Quit", "SubDir"}},
        {"ORDERS",
         {"Grid1,Grid2,AddPurchase,EditPurchase,DeletePurchase,FirstOrder,QuickOrder,LastOrder,AddOrder,EditOrder,"
          "DeleteOrder,Renumber,FindOrder,Attachments,PreviewOrder,PrintOrder,Quit",
          "Grid1"}},
        {"OTHUTILS",
         {"SelectDefaultPrinter,PackAndReindex,ChangePassword,SelectPdfPrinter,CatalogueProducts,qt_tabwidget_tabbar,"
          "Quit",
          "SelectDefaultPrinter"}},
        {"PASSWORD", {"OldPassword,NewPassword,ConfirmPassword,ChangePassword,Quit", "OldPassword"}},
        {"PICKDATA", {"List,Select,Add,Edit,Delete,Find,SystemUpdates,Quit", "List"}},
        {"PROFORMA", {"Grid1,EditDetails,PreviewProForma,PrintProForma,Quit", "Grid1"}},
        {"ADDRECEIPT",
         {"OrderNo,Supplier,Contact,TelNo,MobNo,EMail,Address,DateRaised,RAISEDBY,SuppRef,Orders,Suppliers,"
          "Contacts,SCalendar,Save,Quit",
          "OrderNo"}},
        {"ADDRECEIPTITEM",
         {"ITEMNO,OrdItemNo,PRODUCTNO,Qty,Descrip,SerialNos,Comments,OrderItems,Products,InvoiceReceived,"
          "InvoicedInFull,Continue,Save,Quit",
          "OrdItemNo"}},
        {"EDITRECEIPT", {"TelNo,MobNo,EMail,Address,DateRaised,RAISEDBY,SuppRef,SCalendar,Save,Quit", "TelNo"}},
        {"EDITRECEIPTITEM",
         {"PRODUCTNO,Qty,Descrip,SerialNos,Comments,Products,InvoiceReceived,InvoicedInFull,Save,Quit", "PRODUCTNO"}},
        {"FINDRECEIPT",
         {"Code,Supplier,DateRaised,DateRaisedTo,Suppliers,SCalendar,ECalendar,SrchBack,SRCHFWD,Grid1,Quit", "Code"}},
        {"ORDERRECEIPTS",
         {"Grid1,Grid2,AddSale,EditSale,DeleteSale,AddReceipt,EditReceipt,DeleteReceipt,renumber,PreviewReceipt,"
          "PrintReceipt,Quit",
          "Grid1"}},
        {"RECEIPTS",
         {"Grid1,Grid2,AddReceiptItem,EditReceiptItem,DeleteReceiptItem,FirstReceipt,QuickReceipt,LastReceipt,"
          "AddReceipt,EditReceipt,DeleteReceipt,FindReceipt,renumber,Attachments,PreviewReceipt,PrintReceipt,Quit",
          "Grid1"}},
        {"SELORDERITEM", {"Grid1,Select,Quit", "Grid1"}},
        {"RENTALRETURNS",
         {"Grid1,Grid2,AddRental,EditRental,DeleteRental,FirstReturn,QuickReturn,LastReturn,AddReturn,EditReturn,"
          "DeleteReturn,FindReturn,renumber,Attachments,PreviewReturn,PrintReturn,Quit",
          "Grid1"}},
        {"REVWEXPT", {"Grid,Reprocess,KORVEXCustomers,ExportToSage,Preview,BlackList,Quit", "Grid"}},
        {"SAGELOC", {"GetFolder,Clear,Save,Quit", "GetFolder"}},
        {"SECURITY", {"UserId,Password,EnterSystem,Quit", "UserId"}},
        {"SELORDER", {"Grid1,Select,Quit", "Grid1"}},
        {"STRUCTURE", {"Edit1,DOIT,DONTDOIT,Quit|Edit1,Done,Quit", "Edit1"}},
        {"SYSTEMUPDATES", {"ModHistory,LoggedInUsers,Quit", "ModHistory"}},
        {"USERS", {"Grid,ChangeSignature,ClearSignature,AddUser,EditUser,ResetPassword,DeleteUser,Quit", "Grid"}},
        {"WARNBACK", {"DontShowAgain,Ok", "Ok"}},
    };
    // The reference stays good until the program ends, as the table is static, and callers cannot
    // change it.
    return table;
}

}  // namespace

// Returns a copy, so the caller may keep it without regard to the table. For an unlisted form both
// strings in it are empty.
Keyboard expectedKeyboard(const QString& form)
{
    // ADD_FAILURE marks the test as failed but does not leave the function, so the lookup below
    // still runs for a missing form.
    if (!keyboards().contains(form))
        ADD_FAILURE() << "No keyboard order for " << form.toStdString();
    // For a missing name, value() gives a default Keyboard. Its empty chain splits into one empty
    // string, which no real chain equals, so expectKeyboard goes on to print the entry that the
    // table lacks.
    return keyboards().value(form);
}

// Passes without checking anything when the pointer is null, the widget is not a Form, or the form
// is not visible, so a caller must show the form first for the rules to count. The size checks
// come before the menu check because a form without a system menu returns early.
void expectEveryFormKeeps(QWidget* form)
{
    // A report preview opens maximised, to the screen's own size; a form not shown has not laid
    // itself out yet.
    if (!dynamic_cast<Form*>(form) || !form->isVisible())
        return;
    const std::string name = form->objectName().toStdString();
    // As the form is laid out once what a test did meanwhile (a text typed) has been seen to.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    // What the form needs: it opens no larger than the screen allows, unless it cannot be smaller.
    const QSize size = form->minimumSize().expandedTo(form->minimumSizeHint());
    // The size tested is the larger, in each direction, of the minimum set on the form and the
    // minimum its contents ask for. The limit is 1366 - 8 = 1358 pixels: a form with a set minimum
    // of 1200 whose contents need 1400 is taken as 1400 and fails.
    EXPECT_LE(size.width(), Screen.width()) << name << " is wider than a 1366-pixel screen";
    // The limit here is 768 - 30 - 4 = 734 pixels, so a form that needs 734 passes and one that
    // needs 735 fails.
    EXPECT_LE(size.height(), Screen.height()) << name << " is taller than a 768-pixel screen";
    // Sized to its texts: a wrapped text has the height it needs at the form's width.
    if (QLayout* layout = form->layout(); layout && layout->hasHeightForWidth())
        EXPECT_GE(form->height(), layout->totalHeightForWidth(form->width())) << name << " cuts its texts short";
    // This looks at the form's real height, not at what it could shrink to, and also covers
    // layouts whose height does not depend on their width, which the check above passes over. A
    // size set explicitly on a form can be smaller than its contents need.
    EXPECT_GE(form->height(), form->minimumSizeHint().height()) << name << " cuts its controls short";

    // Only a bar directly under the form is taken; a menu bar nested inside one of its controls is
    // not mistaken for the system menu.
    const auto* menu = form->findChild<QMenuBar*>(QStringLiteral("SystemMenu"), Qt::FindDirectChildrenOnly);
    // With no bar there are no pads to clash with, so the remaining check does not apply.
    if (!menu)
        return;
    const QMap<QString, QString> keys = controlKeys(form);
    // Goes through the pads on the bar itself. Entries inside a pad's menu are not compared, since
    // their keys act only once that menu is open.
    for (const QAction* pad : menu->actions()) {
        // Converted in the same way as the captions in controlKeys, so equal keys give equal text:
        // a pad "&Edit" and a button "&Edit" both become "Alt+E" and clash, while a button "E&xit"
        // becomes "Alt+X" and does not.
        const QString key = QKeySequence::mnemonic(pad->text()).toString();
        // A pad without an access key passes. On a clash, the message names the control that
        // controlKeys recorded last for that key.
        EXPECT_FALSE(!key.isEmpty() && keys.contains(key))
            << name << ": the menu's " << pad->text().toStdString() << " takes " << key.toStdString() << " from "
            << keys.value(key).toStdString();
    }
}

// Leaves the form shown, and checks it only in the state in which the caller built it. To cover
// each alternative of a form with several chains, a test has to call this once for each state.
void expectKeyboard(QWidget* form)
{
    // Comes first because focus settles only on a visible form, and expectEveryFormKeeps skips a
    // hidden one. show() returns at once, unlike a dialog's exec(), so the checks can follow
    // directly.
    form->show();
    // The objectName must equal the table's key exactly, including its capitals.
    const Keyboard expected = expectedKeyboard(form->objectName());
    // Joined into one string so that a single comparison catches a missing, extra or misplaced
    // control. For MAKETABL the result must be exactly "DoIt,Quit"; "Quit,DoIt" fails.
    const QString chain = tabChain(form).join(',');
    // Kept in a local, like the chain, so that the check, its message and the printed entry below
    // all use the same reading.
    const QString focus = focusName(form);
    // A form whose buttons come and go with its state lists each chain, "|" between them.
    EXPECT_TRUE(expected.chain.split('|').contains(chain))
        << form->objectName().toStdString() << ": " << chain.toStdString();
    // And each opening focus.
    const bool focusKept = expected.focus.split('|').contains(focus);
    // Tested apart from the chain and without stopping there, so a form that is wrong in both gets
    // both messages.
    EXPECT_TRUE(focusKept) << form->objectName().toStdString() << ": " << focus.toStdString();
    // On a mismatch, prints what was found in the shape of a table entry, ready to copy. It shows
    // only the present state: for a form with alternatives, the new chain or focus has to be
    // joined to the others with "|", not put in place of the whole entry.
    if (!expected.chain.split('|').contains(chain) || !focusKept)
        std::cout << "KEYBOARD {\"" << form->objectName().toStdString() << "\", {\"" << chain.toStdString() << "\", \""
                  << focus.toStdString() << "\"}},\n";
}

}  // namespace support
