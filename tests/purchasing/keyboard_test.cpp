// The keyboard of the purchasing forms: each form's Tab chain and opening focus as the keyboard
// table has them, what every form keeps (it fits the screen, its access keys are its own), and a
// picture of each.

#include "fixture.h"

#include "common/handover.h"
#include "jobs/jobrules.h"
#include "purchasing/narratives.h"
#include "purchasing/orderfinder.h"
#include "purchasing/orderforms.h"
#include "purchasing/orderitems.h"
#include "support/keyboard.h"

#include <memory>

using namespace purchasingtest;

namespace {

class KeyboardTest : public OrdersTest {};

TEST_F(KeyboardTest, EachFormsTabChainAndOpeningFocus)
{
    // A sale line and a rental line bring out all the job-line controls of the item forms, so
    // their Tab chains are checked at their longest. The order and its item give the edit and copy
    // forms something to open on.
    addJob(7);
    addJobLine(7, "ASA", "001");
    addJobLine(7, "BRE", "001");
    addOrder(1, "PUMPS", {{"JOBNO", orderNo(7)}});
    addItem(1, "001");
    {
        purchasing::ORDERS list;  // the forms below work on the register's tables
        // These are makers and not forms, so each form is built when its turn comes and is gone
        // before the next.
        const std::function<std::unique_ptr<QWidget>()> forms[] = {
            [] { return std::make_unique<purchasing::ORDERS>(); },
            [&list] { return std::make_unique<purchasing::ADDORDER>(&list); },
            [&list] { return std::make_unique<purchasing::ADDORDER>(&list, orderNo(7)); },
            [&list] { return std::make_unique<purchasing::EDITORDER>(&list); },
            [&list] { return std::make_unique<purchasing::COPYORDERTOORDER>(&list); },
            [&list] { return std::make_unique<purchasing::ADDPURCHASE>(&list); },
            [&list] { return std::make_unique<purchasing::EDITPURCHASE>(&list); },
            [&list] { return std::make_unique<purchasing::FINDORDER>(&list); },
            [] {
                // SELORDER takes no arguments, so its starting order and supplier are set here,
                // just before it is built.
                m.ORDERNO = NothingChosenMarker;
                m.SUPPLIER.clear();
                return std::make_unique<purchasing::SELORDER>();
            },
            [] { return std::make_unique<purchasing::DEFAULTORDERNARRATIVES>(); },
        };
        for (const auto& open : forms) {
            std::unique_ptr<QWidget> form = open();
            SCOPED_TRACE(form->objectName().toStdString());
            support::expectKeyboard(form.get());
            // ADDORDER comes up twice under one object name. The one made for a job has no Code
            // box, and without its own name its picture would overwrite the other.
            const QString picture = form->objectName() == "ADDORDER" && !form->findChild<QWidget*>("Code")
                                        ? "ADDORDER-job"
                                        : form->objectName();
            support::grabPng(form.get(), Pictures, picture);
        }
    }

    // The register has closed by now, so tables it no longer holds open are opened here; find
    // keeps one from being opened twice.
    for (const char* name : {"TVKORDR", "TVKJOBS"})
        if (!store::tables().find(name))
            store::tables().open(m.DATALOCATION, name);
    store::tables().get("TVKJOBS").top();
    // The job's orders have to be prepared before JOBPURCHASEORDERS is built, since its
    // constructor takes no job number.
    for (const jobs::JobDocumentKind& kind : jobs::jobDocumentKinds())
        if (kind.headers == "TVKORDR")
            jobs::prepareJobDocuments(kind, orderNo(7));
    purchasing::JOBPURCHASEORDERS jobOrders;
    support::expectKeyboard(&jobOrders);
}

}  // namespace
