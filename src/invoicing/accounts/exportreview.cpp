/*
 * Shows the rows of TVKEXPT for review and writes them to the export file. A blank STATUS marks a
 * row that still needs attention, and the warning before an export and the problem report both
 * rest on it. ReviewTables sees that the tables are open before the form is built, and the buttons
 * then work on that one table. Methods that move through it or change it go back to the top and
 * redraw, so that the grid and the boxes match it again.
 */
#include "invoicing/accounts/accountforms.h"
#include "invoicing/accounts/exportrules.h"
#include "invoicing/accounts/readers.h"

#include "common/colours.h"
#include "common/datebox.h"
#include "common/files.h"
#include "common/globals.h"
#include "common/text.h"
#include "datasets/worktables.h"
#include "platform/services.h"
#include "reference/companies.h"
#include "report/report.h"
#include "store/registry.h"
#include "store/transaction.h"

#include <QDir>
#include <QFormLayout>
#include <QLineEdit>
#include <QStyle>
#include <QWidget>

namespace accounts {

namespace {

const QStringList SharedTables = {"TVKINV", "TVKCUST", "TVKPM", "TVKSALES", "TVKPJ"};

QList<GridColumn> reviewColumns()
{
    return {
        {"STATUS", "Ok", 32},       {"TRNTYPE", "Type", 40}, {"ACCTREF", "Account", 80},  {"TRNREF", "Ref. No.", 80},
        {"NOMINAL", "Nominal", 70}, {"TAXCD", "Tax", 36},    {"TRNDETL", "Details", 300}, {"EXCLUDE", "Excl", 40, true},
    };
}

// The box is disabled because it only shows the current row; the grid's table stays the one place
// where the values are held. The parent widget owns it.
QLineEdit* shownBox(QWidget* parent, const QString& name, int width)
{
    auto* box = new QLineEdit(parent);
    box->setObjectName(name);
    box->setEnabled(false);
    box->setMinimumWidth(width);
    return box;
}

bool ask(const QString& title, const QString& question)
{
    return platform::askYesNo(title, question, platform::Icon::Exclamation, platform::Answer::No);
}

}  // namespace

ReviewTables::ReviewTables()
{
    const QString folder = localPath(m.DATALOCATION);
    // A table that is already open, as under SendSage, is used as it stands and not listed in
    // exclusive_, so the destructor leaves it to whoever opened it.
    for (const char* name : {"TVKEXPT", "TVKHEAD"})
        if (!store::tables().find(name)) {
            store::tables().open(folder, name, {}, store::Access::Exclusive);
            exclusive_ << name;
        }
    shared_.openTables(SharedTables, folder);
}

ReviewTables::~ReviewTables()
{
    // Closes only what this object opened. The shared tables follow when shared_ is destroyed,
    // after this body.
    for (const QString& name : exclusive_)
        store::tables().close(name);
}

store::Table& ReviewTables::rows() const
{
    // The order is set before the table is handed over, so the form starts in TVKEXPT order.
    store::Table& rows = store::tables().get("TVKEXPT");
    rows.setOrder("TVKEXPT");
    return rows;
}

// ReviewTables must stay the first base: rows() is called for ListForm's argument and needs the
// table open. Bases are destroyed in reverse, so the form goes before its tables are closed.
REVWEXPT::REVWEXPT(QWidget* parent)
    : ReviewTables(), ListForm("REVWEXPT", "Export Review", "Export Review", rows(), reviewColumns(), parent)
{
    // The colour depends on the two amounts as well as on STATUS, so all three fields have to be
    // there in the row.
    grid()->gridModel()->setRowColour([](const store::Row& row) {
        return EXPTSTATUS_COLOUR(row.text("STATUS"), row.number("NETGDS"), row.number("TAXGDS"));
    });

    auto* boxes = new QWidget(this);
    auto* fields = new QFormLayout(boxes);
    fields->setContentsMargins(0, 0, 0, 0);
    fields->setFieldGrowthPolicy(QFormLayout::FieldsStayAtSizeHint);
    account_ = shownBox(boxes, "ImptAcct", 90);
    notes_ = shownBox(boxes, "Notes", 420);
    net_ = shownBox(boxes, "NetGds", 120);
    tax_ = shownBox(boxes, "TaxGds", 120);
    net_->setAlignment(Qt::AlignRight);
    tax_->setAlignment(Qt::AlignRight);
    fields->addRow("Account Ref", account_);
    fields->addRow("Notes:", notes_);
    fields->addRow("Net Goods Value", net_);
    fields->addRow("Tax Value ", tax_);
    addBelowGrid(boxes);

    addButton("Reprocess", "Reprocess (check export against Sage)", [this] { reprocess(); });
    needsRow(addPictureButton("KORVEXCustomers", "Customers", style()->standardIcon(QStyle::SP_FileDialogContentsView),
                              [this] { customers(); }));
    addButton("ExportToSage", "Export to SAGE...", [this] { exportToSage(); });
    addPictureButton("Preview", "Preview", style()->standardIcon(QStyle::SP_FileDialogDetailedView),
                     [this] { previewProblems(); });
    addButton("BlackList", "'Black-List' excluded items", [this] { blackList(); });
    // From here on a change of row refreshes the four boxes, which are not bound to the table
    // themselves.
    onRowChanged([this] { showRow(); });

    table().top();
    grid()->refresh();
    // The first row is shown by a direct call, so the boxes are filled on opening whether or not a
    // row change was signalled.
    showRow();
}

void REVWEXPT::showRow()
{
    const store::Table& row = table();
    // Past the last row, or in an empty table, the boxes are cleared so that they do not keep the
    // figures of an earlier row.
    const bool on = !row.eof();
    account_->setText(on ? withoutTrailingBlanks(row.text("IMPTACCT")) : QString());
    notes_->setText(on ? withLineFeeds(row.text("NOTES")) : QString());
    net_->setText(on ? row.number("NETGDS").toString(2) : QString());
    tax_->setText(on ? row.number("TAXGDS").toString(2) : QString());
}

bool REVWEXPT::readAndReprocess()
{
    // The sales read comes first, and if it does not end well the transactions are not read.
    // Either failure leaves reprocessExport uncalled, so rows are never checked against half-read
    // accounts.
    if (GET_SAGE_SALES().outcome != ReadOutcome::Read || GET_SAGE_TRANS().outcome != ReadOutcome::Read)
        return false;
    reprocessExport();
    return true;
}

void REVWEXPT::reprocess()
{
    // The answer is not needed here: the order, the position and the grid are put back after a
    // failed read as well.
    readAndReprocess();
    table().setOrder("TVKEXPT");
    table().top();
    redraw();
}

void REVWEXPT::exportToSage()
{
    // The rows are checked against the accounts once more just before writing, so the file does
    // not rest on an older check. The result is held back until the grid has been redrawn, and a
    // failed read then ends the export.
    const bool reprocessed = readAndReprocess();
    store::Table& rows = table();
    rows.setOrder("TVKEXPT");
    rows.top();
    redraw();
    if (!reprocessed)
        return;
    // Only the first row in TVKEXPT order is looked at, so the test relies on that order bringing
    // a blank STATUS to the top. An empty table asks the same question, because there is no row to
    // read.
    if ((rows.eof() || rows.text("STATUS").trimmed().isEmpty())
        && !ask("Problem", "There are some items still needing attention." + m.CRLF
                               + "DO YOU WANT TO CONTINUE AND ONLY EXPORT THE RESOLVED ONES"))
        return;

    const QString name = exportFileName(platform::services().clock->today());
    const QString path = QDir(localPath(m.EXPTPATH)).filePath(name);
    const ExportFile file = writeExportFile(path);
    // The position is reset before the outcome is known, so the form is in order again if it stays
    // open after an error.
    rows.top();
    redraw();
    // The two failures return and leave the review open for another try; only Written goes on to
    // close it. Incomplete means fewer items written than selected, for example "7 of 9".
    switch (file.outcome) {
    case ExportFile::Outcome::NotCreated:
        platform::tell("Error",
                       "Unable to create the Export File:" + m.CRLF + QDir::toNativeSeparators(path) + m.CRLF
                           + file.error,
                       platform::Icon::Exclamation);
        return;
    case ExportFile::Outcome::Incomplete:
        platform::tell("Error",
                       "The Export File did not take every item: " + QString::number(file.written) + " of "
                           + QString::number(file.selected) + " written, so it has been removed:" + m.CRLF
                           + QDir::toNativeSeparators(path),
                       platform::Icon::Exclamation);
        return;
    case ExportFile::Outcome::Written:
        break;
    }
    // Nothing selected is still a completed export: the message differs, but the form closes in
    // both cases.
    if (file.selected > 0)
        platform::tell("Done", "Export Completed to :" + m.CRLF + QDir::toNativeSeparators(path),
                       platform::Icon::Exclamation);
    else
        platform::tell("Done", "Export Completed - but there does not seem to be any data!",
                       platform::Icon::Exclamation);
    accept();
}

void REVWEXPT::previewProblems()
{
    datasets::makeWorkTable(m.TEMPDIR, "TVKEXPT", "TMPEXPT", {});
    QList<QVariantMap> lines;
    {
        store::Table& problems = store::tables().open(m.TEMPDIR, "TMPEXPT", {}, store::Access::Exclusive);
        store::Table& rows = table();
        // The position is noted because the loop below moves through the same table that the grid
        // shows.
        const std::int64_t recno = rows.recno();
        // All the copied rows go into TMPEXPT in one transaction, committed after the loop.
        store::Transaction write(problems);
        rows.forEach([&](const store::Row& row) {
            // Returning true goes on to the next row, so a row with a STATUS is passed over
            // without ending the loop.
            if (!row.text("STATUS").trimmed().isEmpty())
                return true;
            problems.append(rows.scatter());
            // The work table takes the whole record, while the report gets its own twelve values,
            // trimmed or formatted: an amount of 12.5 is given as "12.50".
            lines << QVariantMap{
                {"TRNREF", row.text("TRNREF")},
                {"TRNDATE", dateText(row.date("TRNDATE"))},
                {"TRNTYPE", row.text("TRNTYPE")},
                {"IMPTACCT", withoutTrailingBlanks(row.text("IMPTACCT"))},
                {"ACCTREF", withoutTrailingBlanks(row.text("ACCTREF"))},
                {"NOMINAL", withoutTrailingBlanks(row.text("NOMINAL"))},
                {"TAXCD", withoutTrailingBlanks(row.text("TAXCD"))},
                {"TRNDETL", withoutTrailingBlanks(row.text("TRNDETL"))},
                {"NETGDS", row.number("NETGDS").toString(2)},
                {"TAXGDS", row.number("TAXGDS").toString(2)},
                {"NOTES", withoutTrailingBlanks(row.text("NOTES"))},
                {"EXCLUDE", row.logical("EXCLUDE")},
            };
            return true;
        });
        write.commit();
        // A position beyond the last record is not gone back to: 13 in a table of 12 is skipped,
        // and so is any position when the table is empty.
        if (recno <= rows.recordCount())
            rows.go(recno);
    }
    // The heading comes from the current row of TVKPJ, and COUNT is the number of problem rows,
    // "0" when there are none.
    const store::Table& project = store::tables().get("TVKPJ");
    const QVariantMap header{
        {"PROJECTNO", withoutTrailingBlanks(project.text("PROJECTNO"))},
        {"PROJTITLE", withoutTrailingBlanks(project.text("PROJTITLE"))},
        {"PRINTED", dateText(platform::services().clock->today())},
        {"COUNT", QString::number(lines.size())},
    };
    report::preview({"IMPORTPROBLEMS", header, lines, {}}, this);
    makeDataFolderCurrent();
    // The work table was opened for exclusive use and outlives the block above, so it is closed by
    // name once the preview is over.
    store::tables().close("TMPEXPT");
    table().top();
    redraw();
}

void REVWEXPT::blackList()
{
    const QString question =
        "'Black-Listing' excluded items removes them from the Sage Export, and prevents them from returning" + m.CRLF
        + "EVEN THOUGH " + m.SYSTEMNAME + " can't find them within Sage itself." + m.CRLF
        + "YOU MIGHT USE THIS TO PREVENT DUPLICATION OF INVOICES IN SAGE, WHEN A COMPANY REFERENCE HAS BEEN CHANGED, "
          "OR A MANUAL IMPUT MADE"
        + m.CRLF + m.CRLF + "DO YOU WISH TO DO THIS?";
    // Nothing is changed before this answer; a refusal leaves the rows and the grid as they were.
    if (!ask("Are You Sure", question))
        return;
    // Both figures come from the same run, so the message can read 3 black-listed out of 5
    // excluded.
    const BlackListing counts = blackListExcluded(localPath(m.DATALOCATION));
    platform::tell("Done",
                   "Done: " + QString::number(counts.blackListed) + " Items 'Black-Listed' out of "
                       + QString::number(counts.excluded) + " Items Excluded",
                   platform::Icon::Exclamation);
    table().top();
    redraw();
}

void REVWEXPT::customers()
{
    // The account is stored before the type is tested, so m.CLIENT changes for a purchase row too,
    // although no list opens for it.
    m.CLIENT = table().text("IMPTACCT");
    // Only types beginning with a capital S go on: "SI" would, "PI" would not.
    if (!table().text("TRNTYPE").startsWith(u'S'))
        return;
    // The customer accounts are read again before the list is built.
    GET_SAGE_SALES();
    CUSTOMERS list(this);
    openChild(list);
}

}  // namespace accounts
