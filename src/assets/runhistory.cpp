/*
 * Shows one asset's run records in a grid with their totals, and gives the form that adds or edits
 * one of them. The grid stands on the work table TMPRUNS, which must be open before RUNHISTORY is
 * built. Changes go through addRun, rewriteRun and deleteRun of the rules, which write TVKRUNS and
 * then bring TMPRUNS into line; afterwards showTotals works the figures out again and redraws. The
 * list and RunForm share TMPRUNS and its current row: the form fills itself from that row, and an
 * edit or a deletion applies to it.
 */
#include "assets/runhistory.h"

#include "assets/assetwidgets.h"
#include "assets/runrules.h"
#include "assets/workbooks.h"
#include "attachments/attachments.h"
#include "common/colours.h"
#include "common/datebox.h"
#include "common/files.h"
#include "common/globals.h"
#include "common/opentables.h"
#include "common/text.h"
#include "platform/services.h"
#include "store/registry.h"

#include <QDir>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLocale>
#include <QPlainTextEdit>
#include <QStyle>
#include <QToolButton>

namespace assets {

namespace {

// "999,999"
QString thousands(std::int64_t number) { return QLocale(QLocale::English).toString(qlonglong(number)); }

// A box that only code fills: it refuses typing, and without focus the Tab key passes it by.
QLineEdit* readOnlyBox(QWidget* parent, const QString& name)
{
    auto* box = new QLineEdit(parent);
    box->setObjectName(name);
    box->setReadOnly(true);
    box->setFocusPolicy(Qt::NoFocus);
    return box;
}

// Tells the user why a change was turned down and answers true; None answers false without a
// message. DateTaken comes only from adding, Vanished only from rewriting and AttachmentsExist
// only from deleting, so one switch serves all three actions.
bool refused(RunRefusal refusal, const QString& asset)
{
    switch (refusal) {
    case RunRefusal::None:
        return false;
    case RunRefusal::DateTaken:
        problem("Sorry - a run record already exists for that date");
        break;
    case RunRefusal::TooManyRuns:
        problem("Sorry - the Runs of one day cannot be more than " + thousands(mostRuns));
        break;
    case RunRefusal::TotalTooLarge:
        problem("Sorry - the Total Runs of this asset would pass " + thousands(mostTotalRuns));
        break;
    case RunRefusal::Vanished:
        problem("Sorry - that run record already been deleted", "Problem [" + asset + "]");
        break;
    case RunRefusal::AttachmentsExist:
        problem("Unable to delete - Attachments Exist");
        break;
    }
    return true;
}

}  // namespace

RUNHISTORY::RUNHISTORY(const QString& asset, const QString& serial, QWidget* parent)
    : ListForm("RUNHISTORY", "Run History", "Run History", opened("TMPRUNS"),
               {{"WELL", "Well", 110},
                {"CFIELD", "Field/Region", 110},
                {"LOCATION", "Location", 110},
                {"TECHNICIAN", "Technician", 120},
                {"DATE", "Date", 85},
                {"RUNS", "Runs", 50, false, {}, Qt::AlignRight | Qt::AlignVCenter},
                {"COMMENTS", "Comments", 220, false,
                 [](const store::Row& row) { return withLineFeeds(withoutTrailingBlanks(row.text("COMMENTS"))); }}},
               parent),
      asset_(asset), serial_(withoutTrailingBlanks(serial))
{
    // A row's colour hangs on its TECHNICIAN text alone, the same field that marks a full redress.
    grid()->gridModel()->setRowColour([](const store::Row& row) { return RUNCOLOR(row.text("TECHNICIAN")); });
    auto* figures = new QWidget(this);
    auto* row = new QHBoxLayout(figures);
    row->setContentsMargins(0, 0, 0, 0);
    QLineEdit* serialBox = readOnlyBox(figures, "SerialNo");
    serialBox->setText(serial_);
    total_ = readOnlyBox(figures, "TotalRuns");
    recent_ = readOnlyBox(figures, "RecentRuns");
    for (QLineEdit* box : {total_, recent_})
        box->setAlignment(Qt::AlignRight);
    row->addWidget(new QLabel("Serial No.", figures));
    row->addWidget(serialBox);
    row->addStretch();
    row->addWidget(new QLabel("Total Runs", figures));
    row->addWidget(total_);
    row->addWidget(new QLabel("Recent Runs", figures));
    row->addWidget(recent_);
    addBelowGrid(figures);

    addButton("AddRunRecord", "Add New Run Record", [this] { addRun(); });
    // With no run record, Edit opens the add form.
    addButton("EditRunRecord", "Edit Run Record", [this] { editRun(); });
    needsRow(addButton("DeleteRunRecord", "Delete Run Record", [this] { deleteRun(); }));
    auto* excel = new QToolButton(this);
    excel->setObjectName("ExportToExcel");
    excel->setToolTip("Spreadsheet");
    excel->setIcon(style()->standardIcon(QStyle::SP_FileDialogDetailedView));
    connect(excel, &QToolButton::clicked, this, [this] { spreadsheet(); });
    addToBar(excel);
    attachments_ = addButton("Attachments", "\\<Attachments", [this] { attachments(); });
    // A key of no asset and no day is nothing to attach to.
    needsRow(attachments_);
    onRowChanged([this] { followRow(); });
    // Comes last because it writes into total_ and recent_, which have to exist by then, and makes
    // the last record current from the start.
    showTotals();
}

QString RUNHISTORY::totalRuns() const { return total_->text(); }
QString RUNHISTORY::recentRuns() const { return recent_->text(); }

void RUNHISTORY::showTotals()
{
    // Summed from the saved TVKRUNS records, not from the grid's rows. A total of 12345 shows as
    // 12,345.
    const RunTotals totals = runTotals(asset_);
    total_->setText(thousands(totals.total));
    recent_->setText(thousands(totals.recent));
    // A new record is prefilled from the current row, so standing on the last one lets the next
    // entry carry on from the latest day.
    table().bottom();
    redraw();
}

void RUNHISTORY::followRow()
{
    // An empty table has no date to build an attachment key from, so it gets the plain caption.
    // The star means that the current run has attachments.
    const bool any = !table().eof();
    attachments_->setText(accessKeys(any && attachments::hasAttachments("RUN", runKey(asset_, table().date("DATE")))
                                         ? "\\<Attachments *"
                                         : "\\<Attachments"));
}

void RUNHISTORY::addRun()
{
    ADDRUNRECORD form(asset_, this);
    openChild(form);
    // Done however the form was left, since Save & Continue may have added several records before
    // the user quit.
    showTotals();
}

void RUNHISTORY::editRun()
{
    // The date is half of the key by which a record is found again, so a row without a valid one
    // cannot be edited and leads to the add form.
    if (!hasRow() || !table().date("DATE").isValid()) {
        addRun();
        return;
    }
    EDITRUNRECORD form(asset_, this);
    openChild(form);
    showTotals();
}

void RUNHISTORY::deleteRun()
{
    if (!hasRow())
        return;
    // The qualifier is needed: inside the class the plain name means this method, which takes no
    // arguments. The totals are shown again after a refusal too.
    refused(assets::deleteRun(asset_, table().date("DATE")), asset_);
    showTotals();
}

void RUNHISTORY::attachments()
{
    if (!hasRow())
        return;
    attachments::showAttachments("RUN", runKey(asset_, table().date("DATE")));
    redraw();
}

void RUNHISTORY::spreadsheet()
{
    const QString path = workbookPath("Run History for Asset Serial No. ", serial_);
    // The old workbook must be out of the way before writing. A failure here is reported as the
    // spreadsheet still being open, and nothing is written.
    if (!clearWorkbook(path)) {
        problem("You already have a spreadsheet open", "File Open [" + QDir::toNativeSeparators(path) + "]");
        return;
    }
    // The headings and the field names are two parallel lists of nine, paired by position: a
    // column added to one needs its partner at the same place in the other, and a field that
    // runRows fills.
    const QString error = writeRows(
        path,
        {"DATE", "WELL", "Field/Region", "LOCATION", "TECHNICIAN", "RUNS", "Total Runs", "Recent Runs", "Comments"},
        runRows(asset_), {"DATE", "WELL", "CFIELD", "LOCATION", "TECHNICIAN", "RUNS", "TOTAL", "RECENT", "COMMENTS"});
    // An empty text means the workbook was written, and only then is it opened.
    if (!error.isEmpty())
        problem("Unable to write " + QDir::toNativeSeparators(path) + " - " + error);
    else
        BROWSER(path);
}

RunForm::RunForm(FormMode mode, const QString& asset, RUNHISTORY* history)
    : EditForm(mode, mode == FormMode::Adding ? "ADDRUNRECORD" : "EDITRUNRECORD",
               mode == FormMode::Adding ? "Add Run Record" : "Edit Run Record",
               mode == FormMode::Adding ? "Add Run Record" : "Edit Run Record", "Save", history),
      asset_(asset), history_(history)
{
    date_ = addDate("DATE", "Date Raised");
    // Five digits at most and no sign, so the box itself cannot go past 99999, the limit that
    // runsFit tests.
    runs_ = addMasked("RUNS", "Runs", "\\d{0,5}");
    selectOnEntry(runs_, true);
    QLineEdit* well = addText("WELL", "Well", 30, true);
    QLineEdit* field = addText("CFIELD", "Field/Region", 30, true);
    QLineEdit* location = addText("LOCATION", "Location", 30, true);
    technician_ = addText("TECHNICIAN", "Technician", 30, true);
    auto* comments = new QPlainTextEdit(this);
    comments->setObjectName("Comments");
    comments->setTabChangesFocus(true);
    addRow("Comment", comments);
    // Enters a full redress in one press: the technician text that isFullRedress recognises, no
    // runs, and the focus on Save. Once saved, such a record starts Recent Runs again from 0.
    addButton("FullRedress", "FullRedress", [this] {
        technician_->setText("FULL REDRESS");
        runs_->setText("0");
        saveButton()->setFocus();
    });

    // These are the record's field names. The rules pick DATE and RUNS out of the saved values by
    // them, so a renamed binding would no longer reach the checks.
    bind("DATE", date_);
    bind("RUNS", runs_, {.decimals = 0});
    bind("WELL", well, {.upperCase = true});
    bind("CFIELD", field, {.upperCase = true});
    bind("LOCATION", location, {.upperCase = true});
    bind("TECHNICIAN", technician_, {.upperCase = true});
    bind("COMMENTS", comments, LineBreaks::CarriageReturns);

    // Both modes start from the current row. When adding, it serves as a template, so the well,
    // field, location and technician of the previous run need not be typed again.
    const store::Table& work = opened("TMPRUNS");
    if (!work.eof())
        fill(work);
    if (adding()) {
        if (work.eof()) {
            // The asset's first run has nothing to follow on from, so it starts with today and 0
            // runs.
            date_->setDate(platform::services().clock->today());
            runs_->setText("0");
        } else {
            // The day after the copied record: from a run on 31 March the form offers 1 April. A
            // copied full redress loses its technician, as the new run would otherwise count as a
            // redress too and set Recent Runs back to 0.
            date_->setDate(work.date("DATE").addDays(1));
            if (isFullRedress(work.text("TECHNICIAN")))
                technician_->clear();
        }
        // Readies the form for the following day while the other boxes keep their text, so a
        // string of daily runs needs few changes. The technician is cleared after a redress for
        // the same reason as above.
        addSaveAndContinue("Save & Continue", "SaveContinue", [this] {
            history_->showTotals();
            if (isFullRedress(technician_->text()))
                technician_->clear();
            date_->setDate(date_->date().addDays(1));
        });
        // F7 in Runs and Technician opens the date's calendar, as it does in the date box.
        for (QLineEdit* box : {runs_, technician_})
            box->installEventFilter(this);
    } else {
        // A record's day is its key: neither the box nor its calendar button can change it.
        openedDate_ = work.date("DATE");
        date_->parentWidget()->setEnabled(false);
        comments->setFocus();
    }
}

bool RunForm::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress && (watched == runs_ || watched == technician_)) {
        // Only F7 by itself opens the calendar; with Shift, Ctrl or Alt it goes on to the base
        // class like other keys.
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_F7 && key->modifiers() == Qt::NoModifier)
            return pressFirstCalendar(static_cast<QWidget*>(watched));
    }
    return EditForm::eventFilter(watched, event);
}

bool RunForm::save()
{
    // Asked only when adding, since an edited record is found by openedDate_ whatever the box
    // holds.
    if (adding() && !date_->date().isValid()) {
        problem("Sorry - a Date must be completed to add a run record");
        date_->setFocus();
        return false;
    }
    // A technician made up of blanks counts as missing.
    if (technician_->text().trimmed().isEmpty()) {
        problem(adding() ? "Sorry - a Technician must be completed to add a run record"
                         : "Sorry - a Technician must be completed to save a run record");
        (adding() ? static_cast<QWidget*>(date_) : technician_)->setFocus();
        return false;
    }
    const store::Values row = values();
    // The date travels inside the values for a new record but separately for an edited one, where
    // rewriteRun drops the DATE among the values.
    const RunRefusal refusal = adding() ? addRun(asset_, row) : rewriteRun(asset_, openedDate_, row);
    // The reason has been shown by now. False reports that nothing was saved, and when adding the
    // focus goes to the date, the usual thing to change after DateTaken.
    if (refused(refusal, asset_)) {
        if (adding())
            date_->setFocus();
        return false;
    }
    return true;
}

}  // namespace assets
