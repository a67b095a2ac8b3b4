/*
 * Lets the user type part of a description, choose how it has to match, and search the DTAFILES
 * list for it. Both buttons run search, which moves the shared list itself: on a match the form
 * closes with the list standing on the row found, so the caller reads the result from the list and
 * not from the form. After a failure the list is put back and the form stays open for another try.
 */
#include "datasets/finddata.h"

#include "common/text.h"
#include "datasets/boxes.h"
#include "platform/services.h"
#include "store/registry.h"
#include "store/table.h"

#include <QButtonGroup>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <optional>

namespace datasets {

FINDDATA::FINDDATA(QWidget* parent) : Form("FINDDATA", "Find Project", parent)
{
    message_ = new QLineEdit("Enter Details to search for project", this);
    message_->setObjectName("Message");
    message_->setReadOnly(true);
    desc_ = new QLineEdit(this);
    desc_->setObjectName("DESC");
    desc_->setMaxLength(30);
    forceCapitals(desc_);

    option_ = new QButtonGroup(this);
    auto* options = new QHBoxLayout;
    // The ids 1, 2 and 3 follow the order of the captions and go to WORKS_OUT as the kind of
    // match, so the captions cannot be reordered on their own.
    int way = 1;
    for (const char* caption : {"Starts", "Ends", "Contains"}) {
        auto* button = new QRadioButton(caption, this);
        button->setObjectName(caption);
        option_->addButton(button, way++);
        options->addWidget(button);
    }
    option_->button(3)->setChecked(true);

    QPushButton* first = formButton(this, "SrchFirst", "Search From F\\<irst Project", [this] { search(true); });
    QPushButton* current = formButton(this, "SrchCurrent", "Search From \\<Current Project", [this] { search(false); });
    auto* quit = new QuitButton(this);
    quit->setObjectName("Quit2");

    auto* fields = new QFormLayout;
    fields->addRow("Description", desc_);
    fields->addRow(options);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(first);
    buttons->addWidget(current);
    buttons->addStretch();
    buttons->addWidget(quit);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(message_);
    layout->addLayout(fields);
    layout->addLayout(buttons);
}

void FINDDATA::search(bool fromFirst)
{
    store::Table& list = store::tables().get("DTAFILES");
    const QString sought = desc_->text().trimmed();
    const int way = option_->checkedId();
    const std::int64_t before = list.recno();
    const bool wasOnRow = !list.eof();
    if (fromFirst) {
        list.top();
    } else if (wasOnRow && WORKS_OUT(way, sought, list.text("DESC"))) {
        // The current row matches already, as it does after an earlier hit; starting on it would
        // find the same row again.
        list.skip(1);
    }
    int examined = 0;
    bool found = false;
    // Past the end there is no current row, so a search from there examines nothing and reports a
    // failure.
    if (fromFirst || wasOnRow) {
        list.scan([&](const store::Row& row) {
            message_->setText("Searching..." + QString::number(++examined).rightJustified(8));
            found = WORKS_OUT(way, sought, row.text("DESC"));
            return !found;
        });
    }
    if (found) {
        accept();
        return;
    }
    platform::tell(QStringLiteral("Error"), QStringLiteral("Cannot Locate Any Projects "));
    if (wasOnRow) {
        list.go(before);
    } else {
        // Last row plus one: stands the list past its end again.
        list.bottom();
        list.skip(1);
    }
}

}  // namespace datasets
