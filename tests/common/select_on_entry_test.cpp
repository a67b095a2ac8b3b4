// Entry boxes that select their text when entered, so typing replaces it.

#include "common/forms.h"

#include <QApplication>
#include <QFocusEvent>
#include <QLineEdit>
#include <QMouseEvent>

#include <gtest/gtest.h>

namespace {

struct EntryCase {
    const char* name;
    bool alsoOnClick;
    bool byClick;  // entered by a click rather than by the focus
    bool selected;
};

class SelectOnEntry : public ::testing::TestWithParam<EntryCase> {};

TEST_P(SelectOnEntry, SelectsTheWholeTextWhenEntered)
{
    const EntryCase& c = GetParam();
    QLineEdit edit;
    edit.setText("ABC");
    // A box has children of its own before the filter arrives; a second call only adds the click.
    selectOnEntry(&edit);
    if (c.alsoOnClick)
        selectOnEntry(&edit, true);
    edit.deselect();
    if (c.byClick) {
        QMouseEvent release(QEvent::MouseButtonRelease, QPointF(2, 2), QPointF(2, 2), Qt::LeftButton, Qt::NoButton,
                            Qt::NoModifier);
        QApplication::sendEvent(&edit, &release);
    } else {
        QFocusEvent focus(QEvent::FocusIn, Qt::TabFocusReason);
        QApplication::sendEvent(&edit, &focus);
    }
    QApplication::processEvents();
    EXPECT_EQ(edit.selectedText(), c.selected ? "ABC" : "");
    EXPECT_EQ(edit.text(), "ABC");
}

INSTANTIATE_TEST_SUITE_P(Entries, SelectOnEntry,
                         ::testing::Values(EntryCase{"ByFocus", false, false, true},
                                           EntryCase{"ByFocusWithClicksToo", true, false, true},
                                           EntryCase{"ClickIgnoredUnlessAsked", false, true, false},
                                           EntryCase{"ClickWhenAsked", true, true, true}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
