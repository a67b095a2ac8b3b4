// The keyboard of the receipt forms: each form's Tab chain and opening focus as the keyboard table
// has them, what every form keeps (it fits the screen, its access keys are its own), and a
// picture of each.

#include "receiptfixture.h"

#include "purchasing/receiptfinder.h"
#include "purchasing/receiptforms.h"
#include "purchasing/receiptitems.h"
#include "purchasing/receipts.h"
#include "support/keyboard.h"

#include <functional>
#include <memory>

using namespace receipttest;

namespace {

class ReceiptKeyboard : public ReceiptsTest {};

TEST_F(ReceiptKeyboard, EachFormsTabChainAndOpeningFocus)
{
    addOrder(5);
    addOrderItem(5, "001", 2);
    addReceipt(1, 5);
    addReceiptItem(1, "001", 5, "001", 1);
    purchasing::RECEIPTS list;  // the forms work on the register's tables
    const std::function<std::unique_ptr<QWidget>()> forms[] = {
        [] { return std::make_unique<purchasing::RECEIPTS>(); },
        [&list] { return std::make_unique<purchasing::ADDRECEIPT>(&list); },
        [&list] { return std::make_unique<purchasing::EDITRECEIPT>(&list); },
        [&list] { return std::make_unique<purchasing::ADDRECEIPTITEM>(&list); },
        [&list] { return std::make_unique<purchasing::EDITRECEIPTITEM>(&list); },
        [] { return std::make_unique<purchasing::SELORDERITEM>(number(5)); },
        [&list] { return std::make_unique<purchasing::FINDRECEIPT>(&list); },
        [this] {
            // As the order register opens it: on the order, over its notes.
            store::Table* notes = store::tables().find("TMPRCPT");
            if (!notes)
                notes = &store::tables().open(m.TEMPDIR, "TMPRCPT");
            notes->append(open("TVKRCPT").scatter());
            store::Table& orders = store::tables().get("TVKORDR");
            orders.top();
            return std::make_unique<purchasing::ORDERRECEIPTS>();
        },
    };
    for (const auto& open : forms) {
        std::unique_ptr<QWidget> form = open();
        SCOPED_TRACE(form->objectName().toStdString());
        support::expectKeyboard(form.get());
        support::grabPng(form.get(), Pictures, form->objectName() + "-keys");
    }
}

}  // namespace
