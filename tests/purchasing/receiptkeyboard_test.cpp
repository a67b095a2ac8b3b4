// The keyboard order of the receipt forms: the controls Tab reaches, in the order laid out, Quit
// last, and the control that has the focus when each opens.

#include "receiptfixture.h"

#include "purchasing/receiptfinder.h"
#include "purchasing/receiptforms.h"
#include "purchasing/receiptitems.h"
#include "purchasing/receipts.h"

#include <functional>
#include <memory>

using namespace receipttest;

namespace {

class ReceiptKeyboard : public ReceiptsTest {};

TEST_F(ReceiptKeyboard, TabFollowsTheLayoutAndEndsOnQuit)
{
    addOrder(5);
    addOrderItem(5, "001", 2);
    addReceipt(1, 5);
    addReceiptItem(1, "001", 5, "001", 1);
    purchasing::RECEIPTS list;  // the forms work on the register's tables
    const struct {
        const char* name;
        std::function<std::unique_ptr<QWidget>()> open;
        const char* chain;
        const char* focus;
    } cases[] = {
        {"RECEIPTS", [] { return std::make_unique<purchasing::RECEIPTS>(); },
         "Grid1,Grid2,AddReceiptItem,EditReceiptItem,DeleteReceiptItem,FirstReceipt,QuickReceipt,LastReceipt,"
         "AddReceipt,EditReceipt,DeleteReceipt,FindReceipt,renumber,Attachments,PreviewReceipt,PrintReceipt,Quit",
         "Grid1"},
        {"ADDRECEIPT", [&list] { return std::make_unique<purchasing::ADDRECEIPT>(&list); },
         "OrderNo,Supplier,Contact,TelNo,MobNo,EMail,Address,DateRaised,RAISEDBY,SuppRef,Suppliers,Contacts,"
         "SCalendar,Save,Quit",
         "OrderNo"},
        {"EDITRECEIPT", [&list] { return std::make_unique<purchasing::EDITRECEIPT>(&list); },
         "TelNo,MobNo,EMail,Address,DateRaised,RAISEDBY,SuppRef,SCalendar,Save,Quit", "TelNo"},
        {"ADDRECEIPTITEM", [&list] { return std::make_unique<purchasing::ADDRECEIPTITEM>(&list); },
         "ITEMNO,OrdItemNo,PRODUCTNO,Qty,Descrip,SerialNos,Comments,OrderItems,Products,InvoiceReceived,"
         "InvoicedInFull,Continue,Save,Quit",
         "OrdItemNo"},
        {"EDITRECEIPTITEM", [&list] { return std::make_unique<purchasing::EDITRECEIPTITEM>(&list); },
         "PRODUCTNO,Qty,Descrip,SerialNos,Comments,Products,InvoiceReceived,InvoicedInFull,Save,Quit", "PRODUCTNO"},
        {"SELORDERITEM", [] { return std::make_unique<purchasing::SELORDERITEM>(number(5)); }, "Grid1,Select,Quit",
         "Grid1"},
        {"FINDRECEIPT", [&list] { return std::make_unique<purchasing::FINDRECEIPT>(&list); },
         "Code,Supplier,DateRaised,DateRaisedTo,Suppliers,SCalendar,ECalendar,SrchBack,SRCHFWD,Grid1,Quit", "Code"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<QWidget> form = c.open();
        form->show();
        EXPECT_EQ(form->objectName(), c.name);
        EXPECT_EQ(support::tabChain(form.get()).join(","), c.chain);
        EXPECT_EQ(support::focusName(form.get()), c.focus);
        support::grabPng(form.get(), Pictures, QString(c.name) + "-keys");
    }
}

}  // namespace
