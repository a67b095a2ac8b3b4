/*
 * One form serves both adding and editing an ownership period. Its fields are filled from the
 * current row of TMPASOW; adding then resets the start date and the ready box, while editing
 * remembers the row as it was opened. Saving hands the entered values to the period rules, which
 * decide, and turns a refusal into a message.
 */
#include "assets/periodform.h"

#include "assets/assetrules.h"
#include "assets/assetwidgets.h"
#include "common/datebox.h"
#include "common/globals.h"
#include "common/handover.h"
#include "common/opentables.h"
#include "common/text.h"
#include "reference/companies.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QStyle>
#include <QToolButton>

namespace assets {

PeriodForm::PeriodForm(FormMode mode, const QString& assetCode, QWidget* parent)
    : EditForm(mode, mode == FormMode::Adding ? "ADDASOWNER" : "EDITASOWNER",
               mode == FormMode::Adding ? "Add Asset Owner/Location" : "Edit Asset Owner/Location",
               mode == FormMode::Adding ? "Add Asset Owner/Location" : "Edit Asset Owner/Location",
               mode == FormMode::Adding ? "\\<Save" : "\\<Save Changes", parent),
      code_(assetCode)
{
    auto* ownerRow = new QWidget(this);
    auto* row = new QHBoxLayout(ownerRow);
    row->setContentsMargins(0, 0, 0, 0);
    owner_ = new QLineEdit(ownerRow);
    owner_->setObjectName("Customer");
    owner_->setMaxLength(8);
    forceCapitals(owner_);
    // Blanks around the code are dropped on leaving the field. setText does not emit
    // editingFinished, so the handler does not set itself off again.
    connect(owner_, &QLineEdit::editingFinished, this, [this] { owner_->setText(owner_->text().trimmed()); });
    auto* customers = new QToolButton(ownerRow);
    customers->setObjectName("Customers");
    customers->setToolTip("Customers");
    customers->setIcon(style()->standardIcon(QStyle::SP_FileDialogContentsView));
    connect(customers, &QToolButton::clicked, this, [this] { chooseOwner(); });
    row->addWidget(owner_);
    row->addWidget(customers);
    row->addStretch();
    addRow("Owner", ownerRow);
    start_ = addDate("StartDt", "Start");
    QLineEdit* well = addText("WELL", "Well No.", 30);
    QLineEdit* field = addText("CFIELD", "Field/Region", 30);
    QLineEdit* location = addText("Location", "Location", 30);
    auto* comments = new QPlainTextEdit(this);
    comments->setObjectName("Comments");
    // Tab moves on to the next field instead of being typed into the comments.
    comments->setTabChangesFocus(true);
    addRow("Comments", comments);
    auto* ready = new QCheckBox("Ready to Go!", this);
    ready->setObjectName("RTG");
    addRow("", ready);
    auto* reserved = new QCheckBox("Reserved", this);
    reserved->setObjectName("Reserved");
    addRow("", reserved);

    // The names bound here are the field names of TMPASOW, and the binding has to stand before the
    // fill below.
    bind("OWNER", owner_, {.upperCase = true});
    bind("STARTDT", start_);
    bind("WELL", well);
    bind("CFIELD", field);
    bind("LOCATION", location);
    bind("COMMENTS", comments, LineBreaks::CarriageReturns);
    bind("RTG", ready);
    bind("RESERVED", reserved);

    // Adding is filled too: a new period begins as a copy of the current one, so only what differs
    // need be typed. Without a current row the fields are left as built.
    const store::Table& work = opened("TMPASOW");
    if (!work.eof())
        fill(work);
    if (adding()) {
        // A new period starts today and is not ready to go until someone says so.
        start_->setDate(today());
        ready->setChecked(false);
    } else {
        // Kept apart from the date box, because the user may change the date and the old one is
        // still needed to find the period.
        wasStart_ = work.date("STARTDT");
        // Taken from the table rather than the widgets, and covering the same eight fields that
        // are bound above. On saving they go to rewritePeriod beside the new values, which is how
        // a change made at another workstation can be told from the user's own.
        for (const char* name : {"OWNER", "STARTDT", "LOCATION", "WELL", "CFIELD", "COMMENTS", "RTG", "RESERVED"})
            opened_.insert(name, work.value(name));
    }
}

// The choice travels through m.CLIENT: it goes in as the present owner, or as the marker when
// there is none, and is read back once the list closes. If nothing was chosen, the owner stays as
// it was.
void PeriodForm::chooseOwner()
{
    m.CLIENT = nothingChosen(owner_->text()) ? NothingChosenMarker : owner_->text();
    m.CONTACT.clear();
    CUSTOMERS(this).exec();
    if (!nothingChosen(m.CLIENT)) {
        owner_->setText(withoutTrailingBlanks(m.CLIENT));
        owner_->setFocus();
    }
}

// True is returned only when the rules accepted the period; each refusal is told to the user
// first.
bool PeriodForm::save()
{
    const PeriodRefusal refusal =
        adding() ? addPeriod(code_, values()) : rewritePeriod(code_, wasStart_, opened_, values());
    switch (refusal) {
    case PeriodRefusal::None:
        return true;
    case PeriodRefusal::StartTaken:
        problem(adding() ? "Already an Owner starting on that day" : "Already an owner starting on that day");
        return false;
    case PeriodRefusal::Vanished:
        problem("That owner seems to have disappeared");
        return false;
    case PeriodRefusal::ChangedElsewhere:
        problem("That owner has been changed at another workstation - nothing saved");
        return false;
    }
    // Each refusal listed above returns by itself; this covers a value outside those cases.
    return false;
}

}  // namespace assets
