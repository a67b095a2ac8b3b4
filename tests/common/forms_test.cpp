// The form blocks on their own: the list form with a grid of lines, the child-changed seam, the
// bound edit form with its keyed save and Save & Continue, the picker, and the Tab order.

#include "common/editform.h"
#include "common/listform.h"
#include "store/registry.h"
#include "support/modal_driver.h"
#include "support/scripted_world.h"
#include "support/widgets.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>
#include <QtTest/qtestspontaneevent.h>

#include <gtest/gtest.h>

namespace {

// Runs list, edit, picker and plain forms against real tables in a temporary directory and checks
// what the user would see and what reaches the tables. The fixture fills OWNERS and LINES and
// opens an empty SHOWN; forms and tests share them by name through the table registry, so the
// tables must be open before a form is built. Moving in OwnerList's master grid reruns
// refillShown, which copies the current owner's lines into SHOWN for the lower grid. OwnerForm
// goes the other way, filling its boxes from the current OWNERS row and writing them back by key.
// PressForm needs no tables and just records which buttons were pressed.
store::Table& table(const char* name) { return store::tables().get(name); }

// The owner's lines copied into SHOWN, as a list form's work table holds them.
void refillShown()
{
    store::Table& shown = table("SHOWN");
    // Emptied before anything else, so the last owner's lines never linger when the new owner has
    // none.
    shown.zap();
    const QString owner = table("OWNERS").text("CODE");
    // With no current owner nothing is copied and SHOWN stays empty, which is how the lines vanish
    // along with the last master row.
    if (!table("OWNERS").eof())
        table("LINES").forEach([&](const store::Row& row) {
            if (row.text("OWNER") == owner)
                shown.append({{"OWNER", row.text("OWNER")}, {"ITEM", row.text("ITEM")}});
            return true;
        });
    // The appends move the table's place, so it is put back on the first copied line.
    shown.top();
}

// Owners and their lines, as a master list and a grid of lines hold them.
class FormBlocksTest : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir_.isValid());
        // The index on CODE gives the list its order and the keyed save something to look a code
        // up in.
        store::createWorkTable(dir_.path(),
                               {"OWNERS",
                                {store::character("CODE", 4), store::character("NAME", 20),
                                 store::numeric("RATE", 6, 2), store::logical("ACTIVE"), store::memo("NOTES")},
                                {{"OWNERS", {"CODE"}}}});
        store::createWorkTable(
            dir_.path(),
            {"LINES", {store::character("OWNER", 4), store::character("ITEM", 10)}, {{"LINES", {"OWNER", "ITEM"}}}});
        // Opened through the registry, so a later get("OWNERS") in a form reaches this same table
        // and shares its current row.
        store::Table& owners = store::tables().open(dir_.path(), "OWNERS", {}, store::Access::Exclusive);
        owners.setOrder("OWNERS");
        for (const char* code : {"A", "B", "C"})
            owners.append(
                {{"CODE", code}, {"NAME", QString("Owner ") + code}, {"RATE", store::Decimal::fromString(u"1.5")}});
        store::Table& lines = store::tables().open(dir_.path(), "LINES", {}, store::Access::Exclusive);
        lines.setOrder("LINES");
        // B is left without lines on purpose: it is the case where a master row exists but the
        // lower grid is empty.
        for (const auto& [owner, item] : {std::pair{"A", "A1"}, {"A", "A2"}, {"C", "C1"}})
            lines.append({{"OWNER", owner}, {"ITEM", item}});
        // Back from the last appended row to A, so a list built next opens on an owner that has
        // lines.
        owners.top();
        // SHOWN has no index and keeps the order of copying. That is the OWNER, ITEM order of
        // LINES, so A1 comes before A2.
        store::createWorkTable(dir_.path(),
                               {"SHOWN", {store::character("OWNER", 4), store::character("ITEM", 10)}, {}});
        store::tables().open(dir_.path(), "SHOWN", {}, store::Access::Exclusive);
    }
    // The registry outlives a single test. Closing here frees the names for the next SetUp and
    // lets go of the files before dir_ deletes them.
    void TearDown() override { store::tables().closeAll(); }

    static QStringList column(Grid* grid, int column = 0)
    {
        QStringList texts;
        for (int row = 0; row < grid->gridModel()->rowCount(); ++row)
            texts << support::cell(grid, row, column);
        return texts;
    }
    // Goes through the view's current index instead of moving the table, so the form's own
    // reaction to a row change is what gets tested.
    static void select(Grid* grid, int row) { grid->setCurrentIndex(grid->gridModel()->index(row, 0)); }

    QStringList messages() const
    {
        QStringList texts;
        for (const platform::Message& message : world.messages.shown())
            texts << message.title + ": " + message.text;
        return texts;
    }

    // Message answers are scripted: one must be queued before the action that brings the message
    // up.
    support::ScriptedWorld world;

private:
    QTemporaryDir dir_;
};

// A list of owners with their lines below.
class OwnerList : public ListForm {
public:
    explicit OwnerList(QWidget* parent = nullptr)
        : ListForm("OWNERLIST", "Owners", "Owners", store::tables().get("OWNERS"),
                   {{"CODE", "Code", 50}, {"NAME", "Name", 200}}, parent)
    {
        // refillShown is handed over as a callback, so the form can rerun it whenever the master
        // row changes or the list is redrawn.
        lines = addLines("Items", "\\<Items", store::tables().get("SHOWN"), {{"ITEM", "Item", 100}}, &refillShown);
        lineButton = lines->addButton("RemoveItem", "Remove Item", [] {});
        // Bound to the lines' row, while rowButton below is bound to the owner's. On owner B this
        // one is disabled and rowButton stays enabled.
        lines->needsRow(lineButton);
        rowButton = addButton("Edit", "\\<Edit", [] {});
        needsRow(rowButton);
        // Comes last, once the lines and both row rules are in place, so the first display already
        // has the right lines and button states.
        redraw();
    }
    LineGrid* lines;
    QPushButton* lineButton;
    QPushButton* rowButton;
};

// An add or edit form over OWNERS, bound field by field.
class OwnerForm : public EditForm {
public:
    // Boxes are created and bound first and filled at the end, since fill can only reach fields
    // that are already bound.
    explicit OwnerForm(FormMode mode, QWidget* parent = nullptr)
        : EditForm(mode, mode == FormMode::Adding ? "ADDOWNER" : "EDITOWNER", "Owner", "Owner", "\\<Save", parent)
    {
        code = addText("Code", "Code", 4, true);
        bind("CODE", code, {.upperCase = true});
        bind("NAME", addText("Name", "Name", 20));
        // The mask takes up to three digits and an optional point with up to two more. The longest
        // entry, 999.99, is exactly the six characters RATE holds. With two decimals a stored 1.5
        // is shown as 1.50.
        bind("RATE", addMasked("Rate", "Rate", "\\d{0,3}(\\.\\d{0,2})?"), {.decimals = 2});
        auto* active = new QCheckBox("Active", this);
        active->setObjectName("Active");
        addRow("", active);
        bind("ACTIVE", active);
        auto* notes = new QPlainTextEdit(this);
        notes->setObjectName("Notes");
        // Without this a Tab typed in the notes would go into the text instead of moving on to the
        // buttons.
        notes->setTabChangesFocus(true);
        addRow("Notes", notes);
        bind("NOTES", notes);
        if (mode == FormMode::Adding)
            addSaveAndContinue();
        // Runs in both modes, so a new owner starts as a copy of the current row: standing on B,
        // the add form opens with the name "Owner B".
        fill(store::tables().get("OWNERS"));
    }
    QLineEdit* code;

protected:
    bool save() override
    {
        store::Table& owners = store::tables().get("OWNERS");
        // The first message answers an add whose code is taken, the second an edit whose row is no
        // longer there. Either one leaves the form open and the table unchanged.
        return keyedSave({owners, fieldKey(code->text()), values({"CODE"}), {{"CODE", code->text().toUpper()}}},
                         {"Owner Already exists", "Owner has vanished"});
    }

private:
    // Brings a typed code to the form CODE is stored in: "d" becomes "D" and three blanks, and
    // anything past four characters is cut off.
    static QString fieldKey(const QString& code) { return code.toUpper().leftJustified(4, u' ', true); }
};

}  // namespace

TEST_F(FormBlocksTest, LinesFollowTheMasterRowAndActionsNeedARow)
{
    OwnerList list;
    EXPECT_EQ(column(list.grid()), (QStringList{"A", "B", "C"}));
    EXPECT_EQ(column(list.lines->grid()), (QStringList{"A1", "A2"}));
    EXPECT_TRUE(list.lineButton->isEnabled());
    support::grabPng(&list, QDir::tempPath() + "/tarvik-common", "OWNERLIST");

    // The moves pass through an owner with no lines and end on A, because the append further down
    // adds a line to A and expects it in the grid.
    const struct {
        int row;
        QStringList lines;
    } moves[] = {{1, {}}, {2, {"C1"}}, {0, {"A1", "A2"}}};
    for (const auto& move : moves) {
        SCOPED_TRACE(move.row);
        select(list.grid(), move.row);
        EXPECT_EQ(column(list.lines->grid()), move.lines);
        EXPECT_EQ(list.lineButton->isEnabled(), !move.lines.isEmpty());  // the lines' own row rule
        EXPECT_TRUE(list.rowButton->isEnabled());
    }

    // A write elsewhere shows at the next redraw; with no master row the row actions go.
    table("LINES").append({{"OWNER", "A"}, {"ITEM", "A3"}});
    // The append goes straight to LINES and the list hears nothing of it; the redraw copies the
    // lines afresh.
    list.redraw();
    EXPECT_EQ(column(list.lines->grid()), (QStringList{"A1", "A2", "A3"}));
    // LINES keeps its rows here. The lower grid empties because OWNERS has no current row left.
    table("OWNERS").zap();
    list.redraw();
    EXPECT_FALSE(list.rowButton->isEnabled());
    EXPECT_FALSE(list.lineButton->isEnabled());
    EXPECT_EQ(list.lines->grid()->gridModel()->rowCount(), 0);
}

TEST_F(FormBlocksTest, KeyedSaveAppendsGathersOrSaysWhyNot)
{
    const struct {
        const char* name;
        FormMode mode;
        const char* code;  // typed into the code box
        bool goneMeanwhile;  // the row removed at another workstation before the save
        const char* message;  // nullptr: saved
        QStringList codes;  // the owners afterwards
    } cases[] = {
        {"new code added", FormMode::Adding, "d", false, nullptr, {"A", "B", "C", "D"}},
        {"code taken", FormMode::Adding, "b", false, "Error: Owner Already exists", {"A", "B", "C"}},
        {"edited", FormMode::Editing, nullptr, false, nullptr, {"A", "B", "C"}},
        {"row gone", FormMode::Editing, nullptr, true, "Error: Owner has vanished", {"A", "C"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        store::Table& owners = table("OWNERS");
        // Each case adds to or removes from OWNERS, so the three owners are rebuilt every time.
        owners.zap();
        for (const char* code : {"A", "B", "C"})
            owners.append({{"CODE", code},
                           {"NAME", QString("Owner ") + code},
                           {"RATE", store::Decimal::fromString(u"1.5")},
                           {"NOTES", "kept"}});
        // B is the row the form is filled from and, when editing, the row it must find again on
        // saving.
        owners.seek("B");
        // The message log runs on through all cases; remembering its length lets the check below
        // look at this case's messages alone.
        const std::size_t before = world.messages.shown().size();
        if (c.message)
            world.messages.answer(platform::Answer::Ok);
        OwnerForm form(c.mode);
        EXPECT_EQ(support::child<QLineEdit>(&form, "Name")->text(), "Owner B");  // filled from the row
        EXPECT_EQ(support::child<QLineEdit>(&form, "Rate")->text(), "1.50");
        EXPECT_EQ(support::child<QPlainTextEdit>(&form, "Notes")->toPlainText(), "kept");
        if (c.code)
            support::typeInto(&form, "Code", c.code);
        support::typeInto(&form, "Name", "Changed");
        support::typeInto(&form, "Rate", "2.25");
        // Removed after the form was filled and before Save, so the form still holds B's values
        // while its key leads nowhere.
        if (c.goneMeanwhile)
            owners.remove();
        form.show();
        support::clickButton(&form, "Save");
        // A refused save keeps the form open with what was typed; a successful one closes it.
        EXPECT_EQ(form.isVisible(), c.message != nullptr);
        QStringList shownMessages;
        for (std::size_t i = before; i < world.messages.shown().size(); ++i)
            shownMessages << world.messages.shown().at(i).title + ": " + world.messages.shown().at(i).text;
        EXPECT_EQ(shownMessages, c.message ? QStringList{c.message} : QStringList{});
        QStringList codes;
        owners.forEach([&](const store::Row& row) {
            codes << row.text("CODE").trimmed();
            return true;
        });
        EXPECT_EQ(codes, c.codes);
        if (!c.message) {
            const QString key = c.mode == FormMode::Adding ? "D" : "B";
            ASSERT_TRUE(owners.seek(key));
            EXPECT_EQ(owners.text("NAME").trimmed(), "Changed");
            EXPECT_EQ(owners.number("RATE").toString(2), "2.25");
            // Notes were never typed into. The edit must leave them alone, and the add must carry
            // them over from B, where the form was filled.
            EXPECT_EQ(owners.text("NOTES"), "kept");
        }
        form.close();
    }
}

TEST_F(FormBlocksTest, SaveAndContinueTellsTheOpenerAndStartsAgainInTheFirstBox)
{
    OwnerList list;
    support::ModalDriver driver;
    QStringList seen;
    // Registered before the form opens, because openChild does not return until the dialog is
    // closed and the steps must run inside that time.
    driver.expect<QDialog>("ADDOWNER", [&](QDialog* form) {
        for (const char* code : {"x", "y"}) {
            support::typeInto(form, "Code", code);
            support::clickButton(form, "CONTINUE");
            seen << column(list.grid()).join(",");  // the list behind shows each save at once
            auto* first = support::child<QLineEdit>(form, "Code");
            // Asks the form for its focus widget, not the application, so the answer does not
            // depend on the window being active.
            EXPECT_EQ(form->focusWidget(), first);
            EXPECT_EQ(first->selectedText(), first->text());  // typing replaces it
            EXPECT_TRUE(form->isVisible());
        }
        // Ends the modal dialog; Save & Continue leaves it open, so without this openChild would
        // not return.
        support::clickButton(form, "Quit");
    });
    list.openChild<OwnerForm>(FormMode::Adding);
    EXPECT_EQ(seen, (QStringList{"A,B,C,X", "A,B,C,X,Y"}));
    // Shows that the dialog did come up, since the checks inside the script would otherwise be
    // skipped silently.
    EXPECT_EQ(driver.pending(), 0u);
}

TEST_F(FormBlocksTest, PickerHandsOverOnSelectAndSaysNothingOnQuit)
{
    const struct {
        const char* name;
        const char* action;  // "Select", "Quit", "double-click" on column 0 or 1
        int row;
        const char* chosen;
        bool closed;
    } cases[] = {
        {"select", "Select", 1, "B", true},
        {"double-click a selecting column", "double-click 0", 2, "C", true},
        {"double-click elsewhere", "double-click 1", 2, "caller's", false},
        {"quit", "Quit", 1, "", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A marker for "untouched": it tells a picker that did nothing apart from one that quit
        // and cleared the choice to an empty string.
        QString chosen = "caller's";
        ListForm picker("PICKER", "Pick", "Pick", table("OWNERS"), {{"CODE", "Code", 50}, {"NAME", "Name", 100}});
        // The comma expression stores the code first and then returns true. The code comes from
        // the table's current row, so the grid must have moved OWNERS to the selected row by then.
        picker.addPicker({.select = [&] { return (chosen = table("OWNERS").text("CODE").trimmed(), true); },
                          .nothingChosen = [&] { chosen.clear(); },
                          .doubleClickSelects = [](const QModelIndex& index) { return index.column() == 0; }});
        picker.redraw();
        picker.show();
        select(picker.grid(), c.row);
        // The last character of a double-click action is the column, so "double-click 1" sends the
        // signal for column 1 of the case's row.
        const QString action = c.action;
        if (action.startsWith("double-click"))
            emit picker.grid()->doubleClicked(picker.grid()->gridModel()->index(c.row, action.back().digitValue()));
        else
            support::clickButton(&picker, action);
        EXPECT_EQ(chosen, c.chosen);
        EXPECT_EQ(!picker.isVisible(), c.closed);
    }
}

TEST_F(FormBlocksTest, TabOrderFollowsTheLayoutWithQuitLast)
{
    OwnerForm form(FormMode::Adding);
    // Shown before the walk, because widgets of a hidden form do not count as visible and would
    // all be skipped.
    form.show();
    QStringList chain;
    QWidget* start = form.findChild<QWidget*>("Code");
    QWidget* at = start;
    // Follows Qt's focus chain, passing over widgets where Tab would not stop, until it is back at
    // Code. The limit of 20 ends the walk if the chain never returns there.
    do {
        chain << at->objectName();
        do
            at = at->nextInFocusChain();
        while (!((at->focusPolicy() & Qt::TabFocus) == Qt::TabFocus && at->isVisible() && at->isEnabled()));
    } while (at != start && chain.size() < 20);
    EXPECT_EQ(chain, (QStringList{"Code", "Name", "Rate", "Active", "Notes", "Save", "CONTINUE", "Quit"}));
    EXPECT_EQ(form.focusWidget()->objectName(), "Code");  // the first box has the focus on opening
}

namespace {

// A form with a box, two bar buttons, a picture button and Quit, each press counted.
class PressForm : public Form {
public:
    explicit PressForm(bool withDefault, bool withQuit = true) : Form("PRESSFORM", "Presses")
    {
        auto* box = new QLineEdit(this);
        box->setObjectName("Box");
        auto* layout = new QVBoxLayout(this);
        layout->addWidget(box);
        for (const char* name : {"First", "Second"}) {
            // The name is captured by value; a reference to the loop variable would dangle by the
            // time the button is pressed.
            QPushButton* button = formButton(this, name, name, [this, name] { pressed << name; });
            layout->addWidget(button);
            if (withDefault && QString(name) == "Second")
                button->setDefault(true);
        }
        auto* picture = new QToolButton(this);
        picture->setObjectName("Picture");
        connect(picture, &QToolButton::clicked, this, [this] { pressed << "Picture"; });
        layout->addWidget(picture);
        if (withQuit) {
            auto* quit = new QuitButton(this);
            // This handler just records the press; closing the form is the Quit button's own
            // doing.
            connect(quit, &QToolButton::clicked, this, [this] { pressed << "Quit"; });
            layout->addWidget(quit);
        }
    }
    QStringList pressed;
};

TEST(FormKeyboard, EnterPressesTheFocusedButtonElseTheDefault)
{
    // The lists are compared whole, so a double press fails too: Second focused and also the
    // default must give one press, not two. Enter in the box with no default presses nothing.
    const struct {
        const char* focus;
        bool withDefault;
        QStringList pressed;
        bool closed;
    } cases[] = {
        {"First", false, {"First"}, false}, {"Second", true, {"Second"}, false},
        {"First", true, {"First"}, false},  {"Picture", false, {"Picture"}, false},
        {"Quit", false, {"Quit"}, true},    {"Box", true, {"Second"}, false},
        {"Box", false, {}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.focus) + (c.withDefault ? " with a default" : ""));
        // A fresh form for each case, so presses start from none and a form closed by Quit does
        // not affect the next.
        PressForm form(c.withDefault);
        form.show();
        QWidget* focus = support::child<QWidget>(&form, c.focus);
        focus->setFocus();
        QTest::keyClick(focus, Qt::Key_Return);
        EXPECT_EQ(form.pressed, c.pressed);
        EXPECT_EQ(!form.isVisible(), c.closed);
    }
}

// The window system's own close (a title-bar button, Alt+F4) presses Quit; a form without one stays.
TEST(FormKeyboard, TheWindowsOwnCloseIsQuit)
{
    for (bool withQuit : {true, false}) {
        SCOPED_TRACE(withQuit ? "with Quit" : "without Quit");
        PressForm form(false, withQuit);
        form.show();
        // As the window system sends it.
        QCloseEvent close;
        // Marks the event as coming from the window system, which is how it differs from a close()
        // called in code. The helper is named for key events but sets the flag on any event.
        QSpontaneKeyEvent::setSpontaneous(&close);
        // Delivered through notify because sendEvent would clear the spontaneous mark again.
        qApp->notify(&form, &close);
        // The event itself is refused in both cases. With Quit, the form goes away through the
        // button's press and not through this event.
        EXPECT_FALSE(close.isAccepted());
        EXPECT_EQ(form.pressed, withQuit ? QStringList{"Quit"} : QStringList{});
        EXPECT_EQ(form.isVisible(), !withQuit);
        EXPECT_FALSE(form.windowFlags() & Qt::WindowCloseButtonHint);
    }
}

}  // namespace
