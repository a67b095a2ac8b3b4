/*
 * Checks what the application-wide entry field filter gives to boxes: a yellow background while
 * they have the focus, a shortcut menu with editing, calendar and spell-check bars, and the
 * start-up date on F8. The fixture puts the filter on the application, so a test only adds widgets
 * to the form and then moves the focus, presses keys or right-clicks. Many menu tests go through
 * choose, which builds the menu with shortcutMenu and triggers a bar by its caption without
 * opening it; rightClick sends a real event instead. Dialog expectations and spell-check answers
 * have to be in place before a bar is triggered, because its work is done within that call.
 */
#include "shell/entryfields.h"

#include "calendar/calendar.h"
#include "common/datebox.h"
#include "fixture.h"
#include "platform/spell.h"

#include "support/keyboard.h"
#include "support/modal_driver.h"
#include "support/widgets.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QIntValidator>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QSpinBox>
#include <QStandardItemModel>
#include <QTableView>
#include <QTest>
#include <QTextEdit>
#include <QTimer>
#include <QVBoxLayout>

#include <functional>
#include <memory>

using calendartest::DaysOffTest;

namespace {

const QColor Yellow(255, 255, 0), White(255, 255, 255);

// The filter is installed once for the whole test program, as start-up does.
class EntryFields : public DaysOffTest {
protected:
    void SetUp() override
    {
        DaysOffTest::SetUp();
        // The initialiser of a local static runs only the first time SetUp gets here, which gives
        // a single installation although SetUp runs before every test.
        static const bool installed = [] {
            installEntryFields(*qApp);
            return true;
        }();
        (void)installed;
        auto* layout = new QVBoxLayout(&form);
        // Somewhere for the focus to go, so that a test can leave the field it is looking at.
        other = new QLineEdit(&form);
        other->setObjectName("Other");
        layout->addWidget(other);
    }
    void TearDown() override
    {
        setStartupDate(QDate());
        DaysOffTest::TearDown();
    }

    // The form becomes the parent and deletes the widget with itself, unless a test deletes it
    // sooner. The name is more than a label: the spell-check caption is built from it.
    template <class W>
    W* add(const QString& name)
    {
        auto* widget = new W(&form);
        widget->setObjectName(name);
        form.layout()->addWidget(widget);
        return widget;
    }
    // Needed by tests that depend on focus or on a real right-click. Tests that only trigger bars
    // through choose can leave the form hidden.
    void showForm()
    {
        form.show();
        QApplication::setActiveWindow(&form);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    }
    // The caption must match with its ampersand, as in "Cu&t". A missing bar is recorded as a
    // failure and gives null, so that choose can skip it instead of crashing.
    static QAction* bar(QMenu& menu, const QString& caption)
    {
        for (QAction* action : menu.actions())
            if (action->text() == caption)
                return action;
        ADD_FAILURE() << "No bar " << caption.toStdString();
        return nullptr;
    }
    static void choose(QWidget* control, const QString& caption)
    {
        const std::unique_ptr<QMenu> menu(shortcutMenu(control));
        // trigger runs the bar's work before it returns, so the menu is still alive meanwhile and
        // the caller can check the result on its next line. On a greyed bar it does nothing.
        if (QAction* chosen = bar(*menu, caption))
            chosen->trigger();
    }

    QWidget form;
    QLineEdit* other = nullptr;
};

// --- focus colours --------------------------------------------------------------------------------

struct ColourCase {
    const char* name;
    std::function<QWidget*(QWidget* form)> make;  // the field, which gets the focus
    std::function<QWidget*(QWidget* field)> paint;  // where its background colour is seen
    QPalette::ColorRole role = QPalette::Base;
    QColor after = QColor(255, 255, 255);
};

TEST_F(EntryFields, YellowWhileFocusedWhiteAfter)
{
    auto itself = [](QWidget* field) { return field; };
    // The colour has to be looked for where the widget draws its text: in the viewport of a
    // multi-line edit, and in the inner line edit of a spin box or an editable combo box. Reading
    // the outer widget's palette would not show what the user sees there.
    const std::vector<ColourCase> cases = {
        {"line edit", [](QWidget* f) { return new QLineEdit(f); }, itself},
        {"date box", [](QWidget* f) { return new DateBox(f); }, itself},
        {"text edit", [](QWidget* f) { return new QTextEdit(f); },
         [](QWidget* w) { return static_cast<QTextEdit*>(w)->viewport(); }},
        {"plain text edit", [](QWidget* f) { return new QPlainTextEdit(f); },
         [](QWidget* w) { return static_cast<QPlainTextEdit*>(w)->viewport(); }},
        {"spin box", [](QWidget* f) { return new QSpinBox(f); },
         [](QWidget* w) { return static_cast<QWidget*>(w->findChild<QLineEdit*>()); }},
        {"editable combo box",
         [](QWidget* f) {
             auto* combo = new QComboBox(f);
             // Without this the combo box has no line edit, and lineEdit() would give null to the
             // palette check.
             combo->setEditable(true);
             return combo;
         },
         [](QWidget* w) { return static_cast<QWidget*>(static_cast<QComboBox*>(w)->lineEdit()); }},
        {"tick box with a colour of its own",
         [](QWidget* f) {
             auto* box = new QCheckBox("Start Text Entry in 'Insert Mode' (on this PC)", f);
             // With this property set, leaving the box gives it 216, 208, 200 instead of white.
             // The row reads the Window role, since a tick box has no text area drawn in Base.
             box->setProperty("leaveColour", QColor(216, 208, 200));
             return box;
         },
         itself, QPalette::Window, QColor(216, 208, 200)},
    };
    showForm();
    for (const ColourCase& c : cases) {
        SCOPED_TRACE(c.name);
        QWidget* field = c.make(&form);
        form.layout()->addWidget(field);
        // A child added to a form that is already visible stays hidden until it is shown, and a
        // hidden widget does not take the focus.
        field->show();
        field->setFocus(Qt::TabFocusReason);
        EXPECT_EQ(c.paint(field)->palette().color(c.role), Yellow);
        other->setFocus(Qt::TabFocusReason);
        EXPECT_EQ(c.paint(field)->palette().color(c.role), c.after);
    }
}

// A box that cannot be typed in never takes the entry colour, one-line or multi-line.
TEST_F(EntryFields, ReadOnlyBoxesKeepTheirColour)
{
    showForm();
    auto* line = new QLineEdit(&form);
    line->setReadOnly(true);
    auto* memo = new QPlainTextEdit(&form);
    memo->setReadOnly(true);
    for (QWidget* box : {static_cast<QWidget*>(line), static_cast<QWidget*>(memo)}) {
        form.layout()->addWidget(box);
        box->show();
        QWidget* painted = box == line ? box : memo->viewport();
        const QColor before = painted->palette().color(QPalette::Base);
        box->setFocus(Qt::MouseFocusReason);
        EXPECT_NE(painted->palette().color(QPalette::Base), Yellow);
        // Both checks count: had the box been yellow from the start, comparing with the earlier
        // colour alone would pass.
        EXPECT_EQ(painted->palette().color(QPalette::Base), before);
        other->setFocus(Qt::TabFocusReason);
    }
}

// --- the menu -------------------------------------------------------------------------------------

TEST_F(EntryFields, MenuBarsInOrder)
{
    auto* box = add<QLineEdit>("Comments");
    const std::unique_ptr<QMenu> menu(shortcutMenu(box));
    EXPECT_EQ(menu->objectName(), "SHORTCUT");
    QStringList captions;
    for (QAction* action : menu->actions())
        captions << action->text();
    // The list is compared whole, so an added bar, a changed order or a separator, which would
    // show up as an extra entry, fails the test.
    EXPECT_EQ(captions, (QStringList{"&Select All", "Cu&t", "&Copy", "&Paste", "Cle&ar", "Ca&lendar", "Spell&check"}));
}

struct EditCase {
    const char* name;
    bool memo;  // a plain text edit instead of a line edit
    const char* bar;
    const char* expectedText;
    const char* expectedClipboard;
};

TEST_F(EntryFields, EditBarsActOnTheControl)
{
    // In each row "World" is selected in "Hello World" and the clipboard holds "Big". Cut and
    // Clear leave the same text, "Hello ", and differ only in the clipboard: Cut puts "World"
    // there, Clear leaves "Big".
    const std::vector<EditCase> cases = {
        {"cut", false, "Cu&t", "Hello ", "World"},
        {"copy", false, "&Copy", "Hello World", "World"},
        {"paste over the selection", false, "&Paste", "Hello Big", "Big"},
        {"clear leaves the clipboard", false, "Cle&ar", "Hello ", "Big"},
        {"cut from a memo", true, "Cu&t", "Hello ", "World"},
        {"clear in a memo", true, "Cle&ar", "Hello ", "Big"},
    };
    auto* line = add<QLineEdit>("Name");
    auto* memo = add<QPlainTextEdit>("Notes");
    for (const EditCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Set again for each row, because Cut and Copy replace it and the next row counts on
        // finding "Big".
        QApplication::clipboard()->setText("Big");
        QWidget* control = c.memo ? static_cast<QWidget*>(memo) : line;
        if (c.memo) {
            memo->setPlainText("Hello World");
            QTextCursor cursor = memo->textCursor();
            cursor.setPosition(6);
            // The anchor stays at 6 and the cursor goes to 11, which selects the five letters of
            // "World". For the line edit the same selection is given as start 6 and length 5.
            cursor.setPosition(11, QTextCursor::KeepAnchor);
            memo->setTextCursor(cursor);
        } else {
            line->setText("Hello World");
            line->setSelection(6, 5);
        }
        choose(control, c.bar);
        EXPECT_EQ(c.memo ? memo->toPlainText() : line->text(), c.expectedText);
        EXPECT_EQ(QApplication::clipboard()->text(), c.expectedClipboard);
    }

    line->setText("Hello World");
    choose(line, "&Select All");
    EXPECT_EQ(line->selectedText(), "Hello World");
}

struct GreyCase {
    const char* name;
    bool readOnly;
    bool selection;
    const char* clipboard;
    std::vector<bool> enabled;  // Select All, Cut, Copy, Paste, Clear, Calendar, Spellcheck
};

TEST_F(EntryFields, EditBarsGreyedAsThePlatformDoes)
{
    // Read together, the rows give the rules: Copy needs a selection; Cut and Clear need a
    // selection and an editable box; Paste needs an editable box and text on the clipboard. Select
    // All, Calendar and Spellcheck stay enabled throughout, even in the read-only box.
    const std::vector<GreyCase> cases = {
        {"selection in an editable box", false, true, "x", {true, true, true, true, true, true, true}},
        {"no selection", false, false, "x", {true, false, false, true, false, true, true}},
        {"empty clipboard", false, false, "", {true, false, false, false, false, true, true}},
        {"read-only box", true, true, "x", {true, false, true, false, false, true, true}},
    };
    auto* box = add<QLineEdit>("Code");
    for (const GreyCase& c : cases) {
        SCOPED_TRACE(c.name);
        box->setText("ABC");
        box->setReadOnly(c.readOnly);
        if (c.selection)
            box->selectAll();
        else
            box->deselect();
        QApplication::clipboard()->setText(c.clipboard);
        // Built only after the box and the clipboard are ready, since the test reads the state the
        // bars are given when the menu is made.
        const std::unique_ptr<QMenu> menu(shortcutMenu(box));
        std::vector<bool> enabled;
        for (QAction* action : menu->actions())
            enabled.push_back(action->isEnabled());
        EXPECT_EQ(enabled, c.enabled);
    }
}

// --- calendar bar ---------------------------------------------------------------------------------

enum class CalendarLeave { NotOpened, Quit, OkOn18th };

struct CalendarCase {
    const char* name;
    const char* dataLocation;  // null: the fixture's data set
    bool dateBox;
    bool enabled;
    bool readOnly;
    QDate date;
    CalendarLeave leave;
    // The day the calendar must have chosen when it opens; left empty in rows where it stays
    // closed.
    QDate opensOn;
    QDate expected;
};

TEST_F(EntryFields, CalendarBarOnAnEditableDateBox)
{
    // Today is set apart from the given 12 March, so the row with the empty date can show that the
    // calendar falls back to today, 27 March.
    world.clock.date = QDate(2024, 3, 27);
    const QDate given(2024, 3, 12);
    // Each of the first five rows has one thing that keeps the calendar shut: the data location, a
    // read-only box, a disabled box or a plain text box. The rest is as in the rows where it
    // opens, so a failure points to that one condition.
    const std::vector<CalendarCase> cases = {
        {"no data set open", "MULTIPLE", true, true, false, given, CalendarLeave::NotOpened, {}, given},
        {"no data folder", "", true, true, false, given, CalendarLeave::NotOpened, {}, given},
        {"read-only date box", nullptr, true, true, true, given, CalendarLeave::NotOpened, {}, given},
        {"disabled date box", nullptr, true, false, false, given, CalendarLeave::NotOpened, {}, given},
        {"text box", nullptr, false, true, false, {}, CalendarLeave::NotOpened, {}, {}},
        {"empty date: today shown, Quit leaves it empty",
         nullptr,
         true,
         true,
         false,
         {},
         CalendarLeave::Quit,
         {2024, 3, 27},
         {}},
        {"a date: Quit gives it back", nullptr, true, true, false, given, CalendarLeave::Quit, given, given},
        {"a date: another day with OK",
         nullptr,
         true,
         true,
         false,
         given,
         CalendarLeave::OkOn18th,
         given,
         {2024, 3, 18}},
    };
    // Kept because the rows overwrite the location. Rows with a null location put it back, and as
    // the last row is one of them, the test ends with the fixture's data set in place.
    const QString dataSet = m.DATALOCATION;
    auto* box = add<DateBox>("DateRaised");
    auto* text = add<QLineEdit>("Comments");
    showForm();
    for (const CalendarCase& c : cases) {
        SCOPED_TRACE(c.name);
        m.DATALOCATION = c.dataLocation ? QString(c.dataLocation) : dataSet;
        box->setDate(c.date);
        box->setEnabled(c.enabled);
        box->setReadOnly(c.readOnly);
        // The text box holds something that reads as a date, to show that the kind of box decides
        // and not its content.
        text->setText("12/03/2024");
        other->setFocus();
        world.clock.advance(10'000);
        support::ModalDriver driver;
        if (c.leave != CalendarLeave::NotOpened) {
            // Set up only where a calendar is due, and before choose, which does not return until
            // the calendar has closed.
            driver.expect<CALENDAR>("CALENDAR", [&](CALENDAR* calendar) {
                EXPECT_EQ(calendar->choice(), c.opensOn);
                if (c.leave == CalendarLeave::OkOn18th) {
                    QTest::mouseClick(calendar->findChild<DayCell*>("D23"), Qt::LeftButton);
                    EXPECT_TRUE(support::clickButton(calendar, "OK"));
                } else {
                    EXPECT_TRUE(support::clickButton(calendar, "Quit"));
                }
            });
        }
        choose(c.dateBox ? static_cast<QWidget*>(box) : text, "Ca&lendar");
        if (c.dateBox)
            EXPECT_EQ(box->date(), c.expected);
        else
            EXPECT_EQ(text->text(), "12/03/2024");
        if (c.leave != CalendarLeave::NotOpened) {
            // The focus was moved to the other box before the bar was chosen, so this shows it
            // coming back. The form is asked for its own focus widget, which does not depend on
            // the window being active again.
            EXPECT_EQ(form.focusWidget(), box) << "the box has the focus again";
        }
    }
}

// --- spell check bar ------------------------------------------------------------------------------

enum class Field { Line, Memo, SpinBox, NumberLine, DateBoxField, ReadOnlyLine, DisabledLine };

struct SpellCase {
    const char* name;
    Field field;
    const char* text;
    std::optional<platform::SpellResult> answer;  // none: the checker is not to be asked
    const char* expected;
};

TEST_F(EntryFields, SpellcheckBarPutsAChangedTextBack)
{
    const std::vector<SpellCase> cases = {
        {"text box, corrected", Field::Line, "I recieve it", platform::SpellResult{true, "I receive it"},
         "I receive it"},
        {"memo, corrected", Field::Memo, "Line one\nLine twoo", platform::SpellResult{true, "Line one\nLine two"},
         "Line one\nLine two"},
        {"a last word completed", Field::Line, "Please recei", platform::SpellResult{true, "Please receive"},
         "Please receive"},
        {"check not ended normally", Field::Line, "I recieve it", platform::SpellResult{false, "I receive it"},
         "I recieve it"},
        {"nothing changed", Field::Line, "All fine", platform::SpellResult{true, "All fine"}, "All fine"},
        {"spin box", Field::SpinBox, "5", std::nullopt, "5"},
        {"number box", Field::NumberLine, "12", std::nullopt, "12"},
        {"date box", Field::DateBoxField, "12/03/2024", std::nullopt, "12/03/2024"},
        {"read-only box", Field::ReadOnlyLine, "I recieve it", std::nullopt, "I recieve it"},
        {"disabled box", Field::DisabledLine, "I recieve it", std::nullopt, "I recieve it"},
    };
    for (const SpellCase& c : cases) {
        SCOPED_TRACE(c.name);
        QWidget* control = nullptr;
        // The widget to delete at the end of the row. It differs from control for the spin box,
        // where the menu belongs to the inner line edit but the whole spin box has to go.
        QWidget* created = nullptr;
        std::function<QString()> textOf;
        switch (c.field) {
        case Field::Memo: {
            auto* memo = add<QTextEdit>("Memo");
            memo->setPlainText(c.text);
            control = created = memo;
            textOf = [memo] { return memo->toPlainText(); };
            break;
        }
        case Field::SpinBox: {
            auto* spin = add<QSpinBox>("Quantity");
            spin->setValue(QString(c.text).toInt());
            control = spin->findChild<QLineEdit*>();
            created = spin;
            textOf = [spin] { return spin->text(); };
            break;
        }
        default: {
            // DateBox is a kind of QLineEdit, so the five one-line fields share this branch and
            // differ only in the settings below.
            QLineEdit* line = c.field == Field::DateBoxField ? add<DateBox>("DateRaised") : add<QLineEdit>("Comments");
            // The integer validator is all that sets the number box apart from the ordinary text
            // box, which is spell-checked.
            if (c.field == Field::NumberLine)
                line->setValidator(new QIntValidator(line));
            line->setReadOnly(c.field == Field::ReadOnlyLine);
            line->setEnabled(c.field != Field::DisabledLine);
            line->setText(c.text);
            control = created = line;
            textOf = [line] { return line->text(); };
            break;
        }
        }
        // Requests pile up over the rows, so each row compares with the count before its own bar
        // was chosen: one more if an answer was given, otherwise the same.
        const std::size_t asked = world.spell.requests().size();
        if (c.answer)
            world.spell.answer(*c.answer);
        choose(control, "Spell&check");
        EXPECT_EQ(textOf(), c.expected);
        // An ASSERT, because the lines below take the last request, which must not be tried on an
        // empty list.
        ASSERT_EQ(world.spell.requests().size(), asked + (c.answer ? 1 : 0));
        if (c.answer) {
            EXPECT_EQ(world.spell.requests().back().text, c.text);
            const QString caption = "Checking Spelling '" + control->objectName() + "'";
            EXPECT_EQ(world.spell.requests().back().caption, caption);
            EXPECT_EQ(m.CCAPTION, caption);
        }
        // Takes the field off the form before the next row adds another, often under the same
        // name. textOf points into it and must not be called after this.
        delete created;
    }
}

TEST_F(EntryFields, SpellcheckOffersHunspellsSuggestionAndWritesTheChosenWordBack)
{
    platform::HunspellSpellChecker hunspell;
    platform::Services real;
    real.spell = &hunspell;
    // Swaps in the services holding the real checker for as long as it is in scope. It is declared
    // after both objects it relies on, so it is destroyed before them.
    platform::ServicesOverride withHunspell(real);

    auto* box = add<QLineEdit>("Comments");
    box->setText("We recieve the parcel");
    showForm();
    support::ModalDriver driver;
    driver.expect<platform::SPELLCHECK>("", [](platform::SPELLCHECK* dialog) {
        EXPECT_EQ(dialog->windowTitle(), "Checking Spelling 'Comments'");
        EXPECT_EQ(dialog->unknownWord(), "recieve");
        auto* suggestions = support::child<QListWidget>(dialog, "suggestions");
        // Looked up by its exact text, because the number and order of suggestions depend on the
        // dictionary.
        const QList<QListWidgetItem*> offered = suggestions->findItems("receive", Qt::MatchExactly);
        // Leaves the handler when nothing was found, as first() must not be called on an empty
        // list.
        ASSERT_FALSE(offered.isEmpty()) << "Hunspell offers receive";
        suggestions->setCurrentItem(offered.first());
        support::clickButton(dialog, "change");
    });
    choose(box, "Spell&check");
    EXPECT_EQ(box->text(), "We receive the parcel");
}

// --- right clicks -----------------------------------------------------------------------------------

// Right-clicks the widget at its centre, as the platform does, and gives what the menu that opened
// (if any) offered: its object name, or "" when none opened. `act` runs while it is open.
QString rightClick(QWidget* target, QPoint at = {}, std::function<void(QMenu*)> act = {})
{
    // A default QPoint is null and stands for the centre. The point (0, 0) is null as well, so the
    // top left corner cannot be asked for.
    if (at.isNull())
        at = target->rect().center();
    QString opened;
    // Started before the event is sent, because an open menu may hold up sendEvent until it is
    // closed; the timer still fires then and closes it. With no popup open the cast gives null and
    // the result stays empty.
    QTimer::singleShot(50, [&] {
        if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
            opened = menu->objectName();
            if (act)
                act(menu);
            menu->close();
        }
    });
    QContextMenuEvent event(QContextMenuEvent::Mouse, at, target->mapToGlobal(at));
    QApplication::sendEvent(target, &event);
    // Waits past the 50 ms of the timer even when no menu opened. The timer's lambda refers to
    // locals of this function, so it has to have run before the function returns.
    QTest::qWait(100);
    return opened;
}

TEST_F(EntryFields, RightClickOpensTheMenuOnEntryFieldsOnly)
{
    auto* line = add<QLineEdit>("Comments");
    auto* memo = add<QTextEdit>("Memo");
    auto* plain = add<QPlainTextEdit>("Plain");
    auto* spin = add<QSpinBox>("Quantity");
    auto* own = add<QLineEdit>("OwnMenu");
    // A box that announces its own menu through this policy must be left alone, hence the empty
    // name expected for it below.
    own->setContextMenuPolicy(Qt::CustomContextMenu);
    auto* button = add<QPushButton>("Save");
    showForm();
    struct Target {
        const char* name;
        QWidget* widget;
        const char* menu;
    };
    // Multi-line edits are clicked on their viewport and the spin box on its inner line edit,
    // since those are the widgets under the mouse and so the ones that get the event.
    for (const Target& t : {Target{"text box", line, "SHORTCUT"}, Target{"edit box", memo->viewport(), "SHORTCUT"},
                            Target{"plain edit box", plain->viewport(), "SHORTCUT"},
                            Target{"spin box", spin->findChild<QLineEdit*>(), "SHORTCUT"},
                            Target{"box with its own menu", own, ""}, Target{"button", button, ""}})
        EXPECT_EQ(rightClick(t.widget), t.menu) << t.name;
}

TEST_F(EntryFields, TheMenuOverAYellowBoxPicture)
{
    auto* box = add<QLineEdit>("Comments");
    box->setText("We recieve the parcel");
    showForm();
    box->setFocus();
    // With a selection, Cut, Copy and Clear appear enabled in the picture.
    box->selectAll();
    QString picture;
    rightClick(box, {}, [&](QMenu* menu) {
        // Opening a popup takes the focus from the box, which would normally turn it white; the
        // check has to run while the menu is still open.
        EXPECT_EQ(box->palette().color(QPalette::Base), Yellow) << "the box stays yellow under its menu";
        picture = support::grabPng(menu, QDir::tempPath() + "/tarvik-forms", "SHORTCUT");
    });
    EXPECT_TRUE(QFile::exists(picture));
    support::grabPng(&form, QDir::tempPath() + "/tarvik-forms", "SHORTCUT-field");
}

TEST_F(EntryFields, GridCellsEditableOrNot)
{
    QStandardItemModel model(1, 2);
    model.setItem(0, 0, new QStandardItem("I recieve it"));
    auto* fixed = new QStandardItem("Fixed text");
    fixed->setEditable(false);
    model.setItem(0, 1, fixed);
    auto* grid = add<QTableView>("Lines");
    grid->setModel(&model);
    showForm();
    grid->setFocus();

    world.spell.answer({true, "I receive it"});
    // visualRect gives viewport coordinates, so the click goes to the grid's viewport and not to
    // the grid itself.
    const QPoint editable = grid->visualRect(model.index(0, 0)).center();
    EXPECT_EQ(rightClick(grid->viewport(), editable,
                         [](QMenu* menu) {
                             for (QAction* action : menu->actions())
                                 if (action->text() == "Spell&check")
                                     action->trigger();
                         }),
              "SHORTCUT");
    ASSERT_EQ(world.spell.requests().size(), 1u);
    grid->setCurrentIndex(model.index(0, 1));  // leaving the cell keeps what its editor holds
    EXPECT_EQ(model.item(0, 0)->text(), "I receive it");

    // Emptied first, so that "Fixed text" on the clipboard at the end can only have come from the
    // Copy bar.
    QApplication::clipboard()->setText("");
    const QPoint readOnly = grid->visualRect(model.index(0, 1)).center();
    EXPECT_EQ(rightClick(grid->viewport(), readOnly,
                         [](QMenu* menu) {
                             for (QAction* action : menu->actions()) {
                                 if (action->text() == "&Copy")
                                     action->trigger();
                                 if (action->text() == "Cu&t" || action->text() == "&Paste") {
                                     EXPECT_FALSE(action->isEnabled());
                                 }
                             }
                         }),
              "SHORTCUT");
    EXPECT_EQ(QApplication::clipboard()->text(), "Fixed text");
    // Still the one request from the editable cell: opening the menu on the fixed cell and copying
    // from it asks the checker nothing.
    EXPECT_EQ(world.spell.requests().size(), 1u);
}

// --- F8 --------------------------------------------------------------------------------------------

TEST_F(EntryFields, F8TypesTheStartUpDateInTextFields)
{
    setStartupDate(QDate(2024, 3, 31));
    auto* line = add<QLineEdit>("Comments");
    auto* memo = add<QPlainTextEdit>("Notes");
    auto* locked = add<QLineEdit>("Locked");
    locked->setReadOnly(true);
    line->setText("Seen ");
    // F8 types at the cursor, so both boxes need it at the end for the date to follow "Seen ". The
    // memo has to be moved explicitly, as setPlainText leaves its cursor at the start.
    line->end(false);
    memo->setPlainText("Seen ");
    memo->moveCursor(QTextCursor::End);
    QTest::keyClick(line, Qt::Key_F8);
    QTest::keyClick(memo, Qt::Key_F8);
    // The key is sent straight to each widget, so the form need not be shown. A read-only box must
    // ignore it and stay empty.
    QTest::keyClick(locked, Qt::Key_F8);
    EXPECT_EQ(line->text(), "Seen 31/03/2024");
    EXPECT_EQ(memo->toPlainText(), "Seen 31/03/2024");
    EXPECT_EQ(locked->text(), "");
}

}  // namespace
