// Two workstations receiving the same serial numbers at once: each serial number becomes one
// asset, under a code of its own, whichever workstation saves first.

#include "receiptfixture.h"

#include "common/lineparts.h"
#include "purchasing/receiptitems.h"
#include "purchasing/receipts.h"
#include "support/child_role.h"

#include <QFile>
#include <QPlainTextEdit>
#include <QSet>
#include <QThread>

using namespace receipttest;

namespace {

// Each workstation enters this many, so the run writes 24 receipt lines but only 12 assets.
constexpr int serialsReceived = 12;

// Padded to three digits, so 1 gives SN001 and 12 gives SN012; both workstations build the same
// texts.
QString serialNo(int i) { return "SN" + QString::number(i).rightJustified(3, u'0'); }

class ReceiptPeers : public ReceiptsTest {};

TEST_F(ReceiptPeers, TwoWorkstationsReceivingAtOnceNeverMakeOneSerialTwice)
{
    addOrder(5);
    addReceipt(1, 5);
    addReceipt(2, 5);
    // The parent lets go of its tables before the two child processes open the same folder.
    store::tables().closeAll();
    support::ChildRole first("ReceiptPeers.DISABLED_Receives",
                             {{"TARVIK_PEER_FOLDER", folder()}, {"TARVIK_PEER", "1"}});
    support::ChildRole second("ReceiptPeers.DISABLED_Receives",
                              {{"TARVIK_PEER_FOLDER", folder()}, {"TARVIK_PEER", "2"}});
    // Waits in 5 ms steps, up to a counted 20 seconds, for both READY files, so that the two start
    // entering together. Running out of time is no failure here: GO is written anyway.
    for (int waited = 0;
         waited < 20000 && !(QFile::exists(folder() + "/READY1") && QFile::exists(folder() + "/READY2")); waited += 5)
        QThread::msleep(5);
    // Only the presence of GO matters to the children; the file stays empty.
    QFile(folder() + "/GO").open(QIODevice::WriteOnly);
    ASSERT_TRUE(first.finished(90000));
    ASSERT_TRUE(second.finished(90000));

    QStringList serialNumbers;
    QSet<QString> codes;
    open("TVKASST").forEach([&](const store::Row& row) {
        serialNumbers << row.text("SERIALNO").trimmed();
        codes.insert(row.text("CODE"));
        return true;
    });
    EXPECT_EQ(serialNumbers.size(), serialsReceived);
    // The list counts rows and the set distinct texts, so 12 in both means no serial number was
    // made twice.
    EXPECT_EQ(QSet<QString>(serialNumbers.begin(), serialNumbers.end()).size(), serialsReceived);
    EXPECT_EQ(codes.size(), serialsReceived);
    EXPECT_EQ(receiptLines(1).size() + receiptLines(2).size(), 2 * serialsReceived) << "every line saved";
}

// One workstation: receipt note 1 or 2, each serial number on a line of its own, answered Yes.
TEST_F(ReceiptPeers, DISABLED_Receives)
{
    const QString shared = qEnvironmentVariable("TARVIK_PEER_FOLDER");
    const QString who = qEnvironmentVariable("TARVIK_PEER");
    // The folder comes from the parent through the environment; the DISABLED_ prefix keeps this
    // body out of an ordinary run.
    ASSERT_FALSE(shared.isEmpty());
    store::tables().closeAll();
    support::useDocumentSet(shared, "TEMP" + who);
    datasets::makeWorkTables(purchasing::RECEIPTS::workTables());
    purchasing::RECEIPTS list;
    ASSERT_TRUE(list.goTo(number(who.toInt())));
    // Written once the register is open on its note, so the slow setup is over before GO.
    QFile(QDir(shared).filePath("READY" + who)).open(QIODevice::WriteOnly);
    for (int waited = 0; !QFile::exists(QDir(shared).filePath("GO")) && waited < 20000; waited += 5)
        QThread::msleep(5);
    purchasing::ADDRECEIPTITEM add(&list);
    support::typeInto(&add, "PRODUCTNO", "GAUGE");
    for (int i = 1; i <= serialsReceived; ++i) {
        support::child<QPlainTextEdit>(&add, "SerialNos")->setPlainText(serialNo(i));
        // Asked unless the other workstation has made it already.
        world.messages.answer(platform::Answer::Yes);
        EXPECT_TRUE(support::clickButton(&add, "Continue"));
    }
}

}  // namespace
