#pragma once
// What every document's header form does, as one suite a kind's test program runs over its kinds:
// the checks in order, a number taken meanwhile, an edit over a row changed or deleted elsewhere,
// and two workstations saving at once (the second workstation is this suite's own peer, the test
// program run again on its disabled test). Include it in one file of the program and instantiate:
//
//     INSTANTIATE_TEST_SUITE_P(Quotations, DocumentSuite, testing::Values(quotationSuite()), suiteName);
//
// The boxes are filled as a typist would: digits in a number box, a code in the others, the first
// entry of a drop-down.

#include "common/documentheader.h"
#include "common/documentregister.h"
#include "support/child_role.h"
#include "support/documentset.h"
#include "support/widgets.h"

#include <QComboBox>
#include <QFile>
#include <QSet>
#include <QThread>

#include <functional>
#include <memory>
#include <ostream>

namespace support {

struct DocumentSuiteKind {
    QString name;  // the instance's name: Quotations
    DocumentKind document;
    // Builds the register's work tables in m.TEMPDIR, as the main menu builds them.
    std::function<void()> makeWorkTables;
    std::function<std::unique_ptr<DocumentRegister>()> openRegister;
    std::function<std::unique_ptr<DocumentHeaderForm>(QWidget* parent)> addForm;
    std::function<std::unique_ptr<DocumentHeaderForm>(QWidget* parent)> editForm;
    // The checks' messages in order, when adding.
    QStringList checks;
    // A field another workstation changes meanwhile.
    QString changedField = QStringLiteral("WELL");
    // Rows the kind needs before its forms open (reference data), written through the set's folder.
    std::function<void(const QString& folder)> prepare = {};
    // Questions the add form asks once its checks pass (take-remaining's), each answered No.
    int questionsOnSave = 0;
    // The number is taken at the save whatever the number box shows (a purchase order's).
    bool numberTakenAtSave = false;
};

inline void PrintTo(const DocumentSuiteKind& kind, std::ostream* out) { *out << kind.name.toStdString(); }

inline std::string suiteName(const testing::TestParamInfo<DocumentSuiteKind>& info)
{
    return info.param.name.toStdString();
}

// Fills the empty required boxes (every one when `all`).
inline void fillRequired(DocumentHeaderForm* form, bool all = false)
{
    for (const DocumentHeaderForm::RequiredBox& required : form->requiredBoxes()) {
        if (auto* list = qobject_cast<QComboBox*>(required.box)) {
            if (all || list->currentIndex() < 0)
                list->setCurrentIndex(0);
        } else if (auto* line = qobject_cast<QLineEdit*>(required.box)) {
            if (all || line->text().trimmed().isEmpty())
                line->setText(dynamic_cast<DocumentNumberBox*>(line) ? QStringLiteral("7") : QStringLiteral("ABC"));
        }
    }
}

inline void clearRequired(DocumentHeaderForm* form)
{
    for (const DocumentHeaderForm::RequiredBox& required : form->requiredBoxes()) {
        if (auto* list = qobject_cast<QComboBox*>(required.box))
            list->setCurrentIndex(-1);
        else if (auto* line = qobject_cast<QLineEdit*>(required.box))
            line->clear();
    }
}

// The answers a save that passes the checks may need: the kind's questions, then a renumbering's
// message; unused answers do no harm.
inline void answerSave(ScriptedMessages& messages, const DocumentSuiteKind& kind)
{
    for (int i = 0; i < kind.questionsOnSave; ++i)
        messages.answer(platform::Answer::No);
    messages.answer(platform::Answer::Ok);
}

constexpr int savedByEachWorkstation = 12;

class DocumentSuite : public DocumentSet, public testing::WithParamInterface<DocumentSuiteKind> {
public:
    void SetUp() override
    {
        DocumentSet::SetUp();
        prepare(folder());
        GetParam().makeWorkTables();
    }

    void prepare(const QString& dataSet) const
    {
        store::Table currencies = store::Table::open(dataSet, "TVKCURR");
        if (currencies.recordCount() == 0) {
            currencies.append({{"CODE", "GBP"}, {"DESCRIP", "Pound"}});
            currencies.append({{"CODE", "USD"}, {"DESCRIP", "US Dollar"}});
        }
        if (GetParam().prepare)
            GetParam().prepare(dataSet);
    }
    const DocumentKind& kind() const { return GetParam().document; }
    QStringList stored() const { return codes(kind().headers); }
    // A document saved through the add form; its number.
    QString raise(DocumentRegister* list)
    {
        std::unique_ptr<DocumentHeaderForm> form = GetParam().addForm(list);
        fillRequired(form.get());
        answerSave(world.messages, GetParam());
        EXPECT_TRUE(clickButton(form.get(), "Save"));
        return form->number();
    }
};

TEST_P(DocumentSuite, TheChecksComeInOrder)
{
    std::unique_ptr<DocumentRegister> list = GetParam().openRegister();
    std::unique_ptr<DocumentHeaderForm> form = GetParam().addForm(list.get());
    ASSERT_EQ(form->requiredBoxes().size(), GetParam().checks.size());
    clearRequired(form.get());
    for (int i = 0; i < GetParam().checks.size(); ++i) {
        SCOPED_TRACE(GetParam().checks.at(i).toStdString());
        world.messages.answer(platform::Answer::Ok);
        EXPECT_TRUE(clickButton(form.get(), "Save"));
        EXPECT_EQ(lastMessage(), "Problem: " + GetParam().checks.at(i));
        EXPECT_EQ(form->focusWidget(), form->requiredBoxes().at(i).box) << "the box to fill has the focus";
        EXPECT_TRUE(stored().isEmpty());
        EXPECT_EQ(form->number(), "");
        const DocumentHeaderForm::RequiredBox& required = form->requiredBoxes().at(i);
        if (auto* list = qobject_cast<QComboBox*>(required.box))
            list->setCurrentIndex(0);
        else
            qobject_cast<QLineEdit*>(required.box)
                ->setText(dynamic_cast<DocumentNumberBox*>(required.box) ? "7" : "ABC");
    }
    const std::size_t told = world.messages.shown().size() + GetParam().questionsOnSave;
    answerSave(world.messages, GetParam());
    EXPECT_TRUE(clickButton(form.get(), "Save"));
    EXPECT_EQ(world.messages.shown().size(), told) << lastMessage().toStdString();
    EXPECT_EQ(stored(), QStringList{form->number()});
}

TEST_P(DocumentSuite, ANumberTakenMeanwhileGoesUnderTheNextFree)
{
    append(kind().headers, {{"CODE", documentNumber(3)}});
    std::unique_ptr<DocumentRegister> list = GetParam().openRegister();
    std::unique_ptr<DocumentHeaderForm> form = GetParam().addForm(list.get());
    if (!form->numberBox() || !form->numberBox()->isEnabled() || GetParam().numberTakenAtSave)
        GTEST_SKIP() << "the number is given at the save";
    EXPECT_EQ(form->numberBox()->text(), documentNumber(4));
    append(kind().headers, {{"CODE", documentNumber(4)}});  // another workstation saved first
    fillRequired(form.get());
    answerSave(world.messages, GetParam());
    EXPECT_TRUE(clickButton(form.get(), "Save"));
    EXPECT_EQ(messages(), QStringList{"Problem: Sorry - someone else has already raised " + kind().withArticle()
                                      + " with that number\r\n\r\nThis one will be given the next available number"});
    EXPECT_EQ(form->number(), documentNumber(5));
    EXPECT_EQ(stored(), (QStringList{documentNumber(3), documentNumber(4), documentNumber(5)}));
}

TEST_P(DocumentSuite, AnEditOverARowChangedOrDeletedElsewhereWritesNothing)
{
    const struct {
        const char* name;
        std::function<void(store::Table&)> meanwhile;
        const char* what;
    } cases[] = {
        {"deleted", [](store::Table& row) { row.remove(); }, "deleted"},
        {"changed", [this](store::Table& row) { row.put(GetParam().changedField, "W9"); }, "changed"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<DocumentRegister> list = GetParam().openRegister();
        const QString number = raise(list.get());
        ASSERT_FALSE(number.isEmpty());
        ASSERT_TRUE(list->goTo(number));
        std::unique_ptr<DocumentHeaderForm> form = GetParam().editForm(list.get());
        store::Table other = open(kind().headers);
        other.setOrder(kind().headerTag);
        ASSERT_TRUE(other.seek(number));
        const store::Values before = other.scatter();
        c.meanwhile(other);
        const store::Values meanwhile = other.scatter();
        world.messages.answer(platform::Answer::Ok);
        EXPECT_TRUE(clickButton(form.get(), "Save"));
        EXPECT_EQ(lastMessage(), "Problem: This " + kind().word + " has been " + c.what
                                     + " at another workstation - nothing was saved");
        EXPECT_EQ(form->number(), "");
        EXPECT_EQ(form->result(), QDialog::Rejected) << "not closed by a save";
        if (QString(c.name) == "changed") {
            EXPECT_EQ(other.scatter(), meanwhile) << "the other workstation's change stands";
            EXPECT_NE(before, meanwhile);
        }
    }
}

TEST_P(DocumentSuite, TwoWorkstationsSavingAtOnceNeverStoreOneNumber)
{
    store::tables().closeAll();
    const QString peer = "*DocumentSuite.DISABLED_SaveAtOnce/" + GetParam().name;
    ChildRole first(peer, {{"TARVIK_PEER_FOLDER", folder()}, {"TARVIK_PEER", "A"}});
    ChildRole second(peer, {{"TARVIK_PEER_FOLDER", folder()}, {"TARVIK_PEER", "B"}});
    // Both ready before either saves, so their saves overlap.
    for (int waited = 0;
         waited < 20000 && !(QFile::exists(folder() + "/READYA") && QFile::exists(folder() + "/READYB")); waited += 5)
        QThread::msleep(5);
    QFile(QDir(folder()).filePath("GO")).open(QIODevice::WriteOnly);
    ASSERT_TRUE(first.finished(90000));
    ASSERT_TRUE(second.finished(90000));
    const QStringList numbers = stored();
    EXPECT_EQ(numbers.size(), 2 * savedByEachWorkstation);
    EXPECT_EQ(QSet<QString>(numbers.begin(), numbers.end()).size(), 2 * savedByEachWorkstation);
}

TEST_P(DocumentSuite, DISABLED_SaveAtOnce)
{
    const QString shared = qEnvironmentVariable("TARVIK_PEER_FOLDER");
    const QString who = qEnvironmentVariable("TARVIK_PEER");
    ASSERT_FALSE(shared.isEmpty());
    store::tables().closeAll();
    // Each workstation has its own work tables.
    useDocumentSet(shared, "TEMP" + who);
    GetParam().makeWorkTables();
    std::unique_ptr<DocumentRegister> list = GetParam().openRegister();
    QFile(QDir(shared).filePath("READY" + who)).open(QIODevice::WriteOnly);
    for (int waited = 0; !QFile::exists(QDir(shared).filePath("GO")) && waited < 20000; waited += 5)
        QThread::msleep(5);
    for (int i = 0; i < savedByEachWorkstation; ++i) {
        std::unique_ptr<DocumentHeaderForm> form = GetParam().addForm(list.get());
        fillRequired(form.get());
        QThread::msleep(2);  // the user typing while the other saves
        answerSave(world.messages, GetParam());
        EXPECT_TRUE(clickButton(form.get(), "Save"));
        EXPECT_FALSE(form->number().isEmpty());
    }
}

}  // namespace support
