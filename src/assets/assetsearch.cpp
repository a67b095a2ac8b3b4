/*
 * Searches the assets for two terms and hands the chosen one back by moving the caller's asset
 * table to it. search() stores the terms in the globals and lets searchAssets() fill TMPASST,
 * while a progress callback lets clicks through. During that walk, stopping, double-clicking a hit
 * or closing the form only sets flags. windUp() acts on them once the walk has returned: it frees
 * the buttons, then closes the form, selects the hit or just shows the results.
 */
#include "assets/assetsearch.h"

#include "assets/assetwidgets.h"
#include "assets/searchrules.h"
#include "assets/workbooks.h"
#include "common/files.h"
#include "common/globals.h"
#include "common/text.h"
#include "datasets/worktables.h"
#include "store/keepplace.h"
#include "store/registry.h"

#include <QApplication>
#include <QDir>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace assets {

namespace {

// The place of DESCRIP in the column list of the constructor; it has to change along with that
// list.
constexpr int DescriptionColumn = 4;

}  // namespace

// This base is built before ListForm, so the table is open and in order when ListForm is given it.
SearchResults::SearchResults()
{
    // The main menu leaves it open for the register; a register opened otherwise gets it here.
    results_ = store::tables().find("TMPASST");
    if (!results_)
        results_ = &datasets::openAssetFinderTable();
    results_->setOrder("TMPASST2");
}

FINDASSETS::FINDASSETS(store::Table& assets, QWidget* parent)
    : ListForm("FINDASSETS", "Find Assets", "Find Assets", results(),
               {{"PRODUCTNO", "Product No", 150},
                {"SERIALNO", "Serial No", 110},
                {"OWNER", "Owner", 70},
                {"LOCATION", "Location", 160},
                {"DESCRIP", "Description", 260, false,
                 [](const store::Row& row) { return withLineFeeds(withoutTrailingBlanks(row.text("DESCRIP"))); }}},
               parent),
      assets_(assets), wasCurrent_(assets.recno())
{
    auto* terms = new QWidget(this);
    auto* layout = new QVBoxLayout(terms);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* fields = new QFormLayout;
    layout->addLayout(fields);
    // The terms come from the globals, so the last search's words stand beside the results it left
    // in TMPASST.
    searchFor_ = new QLineEdit(m.SEARCHFOR, terms);
    searchFor_->setObjectName("SearchFor");
    andSearchFor_ = new QLineEdit(m.ANDSEARCHFOR, terms);
    andSearchFor_->setObjectName("AndSearchFor");
    for (QLineEdit* box : {searchFor_, andSearchFor_}) {
        box->setMaxLength(120);
        forceCapitals(box);
    }
    fields->addRow(accessKeys("Search For"), searchFor_);
    fields->addRow(accessKeys("And:"), andSearchFor_);
    QHBoxLayout* row = bar(layout);
    back_ = formButton(terms, "SrchBack", "Search From \\<Last Asset Backwards", [this] { search(true); });
    forward_ = formButton(terms, "SRCHFWD", "Search From \\<First Asset Forwards", [this] { search(false); });
    QPushButton* due = formButton(terms, "CertsDueSoon", "Certs. Due < 30 Days", [this] {
        searchFor_->setText("CERTSDUESOON");
        search(true);
    });
    QPushButton* owner = formButton(terms, "CurrentOwner", "Current Owner", [this] {
        // An earlier prefix is taken out first, so a second press on "CURRENT OWNER:SMITH" does
        // not double it.
        searchFor_->setText("CURRENT OWNER:" + searchFor_->text().replace("CURRENT OWNER:", "").trimmed());
        search(true);
    });
    // Only raises the flag; the walk sees it after the progress callback has let events through.
    stop_ = formButton(terms, "StopBtn", "Stop Searching", [this] { stopped_ = true; });
    stop_->hide();
    for (QPushButton* button : {back_, forward_, due, owner, stop_})
        row->addWidget(button);
    row->addStretch();
    message_ = new StatusBox("Message", "", terms);
    message_->setText("Enter Details to search for ");
    layout->addWidget(message_);
    addBelowGrid(terms);

    grid()->setRowHeight(34);
    connect(grid(), &QAbstractItemView::doubleClicked, this, [this](const QModelIndex& index) {
        // A double-click on the description switches the row height between 34 and 100 and chooses
        // nothing.
        if (index.column() == DescriptionColumn) {
            grid()->setRowHeight(grid()->verticalHeader()->defaultSectionSize() == 100 ? 34 : 100);
            return;
        }
        grid()->setCurrentIndex(index);
        if (searching_) {
            // While the walk runs only the record number is kept; windUp() goes back to it and
            // selects.
            chosen_ = table().recno();
            stopped_ = true;
        } else {
            selectAsset();
        }
    });
    // Enabled by hand: the grid's rows change during a search, which keeps it disabled.
    select_ = addButton("Select", "Select Asset", [this] { selectAsset(); });
    QToolButton* excel = pictureButton(this, "ExportToExcel", "Spreadsheet", QStyle::SP_FileDialogDetailedView);
    connect(excel, &QToolButton::clicked, this, [this] { exportToExcel(); });
    addToBar(excel);
    table().top();
    redraw();
    select_->setEnabled(hasRow());
}

void FINDASSETS::search(bool backwards)
{
    // The events let through during a walk can ask for another search, which must not start inside
    // the first.
    if (searching_)
        return;
    m.ANDSEARCHFOR = andSearchFor_->text().trimmed().toUpper();
    m.SEARCHFOR = searchFor_->text().trimmed().toUpper();
    if (m.SEARCHFOR.startsWith("CURRENT OWNER:"))
        m.SEARCHFOR = currentOwnerTerm(m.SEARCHFOR);
    searchFor_->setText(m.SEARCHFOR);
    searching_ = true;
    stopped_ = false;
    chosen_ = 0;
    for (QPushButton* button : {back_, forward_, select_})
        button->setEnabled(false);
    stop_->show();
    stop_->setEnabled(true);
    message_->setText("Searching...");
    AssetSearch criteria{m.SEARCHFOR, m.ANDSEARCHFOR, backwards, today()};
    int listed = 0;
    // Holds the local `listed` by reference, so the callback must not be used after this call.
    criteria.progress = [this, &listed](int found, int position) {
        // Clicks and keys are let through at the first asset and every 500th after it, with the
        // hits so far listed, so one can be double-clicked.
        if (position % 500 == 1) {
            // Reached at positions 1, 501, 1001 and so on; the grid is refreshed only if hits were
            // added since the last time.
            if (found != listed) {
                grid()->refresh();
                listed = found;
            }
            // A click handled here can set stopped_, chosen_ or quitAfter_, so stopped_ is tested
            // straight afterwards.
            QApplication::processEvents();
            if (stopped_)
                return false;
        }
        message_->setText("Searching... Found " + QString::number(found) + "/" + QString::number(position));
        return true;
    };
    searchAssets(assets_, table(), criteria);
    windUp();
}

void FINDASSETS::windUp()
{
    // Cleared before anything else: while it is set, reject() below would only raise its flags
    // again and the form would stay open.
    searching_ = false;
    // 0 means that no hit was double-clicked; the last row of the results then becomes current.
    if (chosen_)
        table().go(chosen_);
    else
        table().bottom();
    redraw();
    message_->setText("");
    back_->setEnabled(true);
    forward_->setEnabled(true);
    select_->setEnabled(hasRow());
    stop_->setEnabled(false);
    stop_->hide();
    // Closing goes before choosing: a hit double-clicked just before the form was closed is not
    // selected.
    if (quitAfter_) {
        reject();
    } else if (chosen_) {
        selectAsset();
    }
}

void FINDASSETS::selectAsset()
{
    if (!hasRow())
        return;
    store::KeepPlace results(table());
    const QString order = assets_.order();
    assets_.setOrder("TVKASST2");
    // The key is the serial number followed by the code, both in their stored width, so assets
    // sharing a serial number are told apart. wasCurrent_ changes only on a match, so an asset
    // deleted since the search leaves the caller on its earlier one.
    if (assets_.seek(table().text("SERIALNO") + table().text("CODE")))
        wasCurrent_ = assets_.recno();
    assets_.setOrder(order);
    assets_.go(wasCurrent_);
    accept();
}

void FINDASSETS::reject()
{
    if (searching_) {
        // Taken like Stop; the finder closes once the walk has wound up.
        stopped_ = true;
        // Remembered separately from stopped_, because a plain stop keeps the form open.
        quitAfter_ = true;
        return;
    }
    // Puts the asset table back on its earlier record, wherever a search has left it.
    assets_.go(wasCurrent_);
    ListForm::reject();
}

void FINDASSETS::exportToExcel()
{
    const QString path = workbookPath("TMPSRCH", "");
    // Done before any row is collected, so a workbook that cannot be replaced ends the export
    // early.
    if (!clearWorkbook(path)) {
        problem("Sorry, Cannot Export as File \r\n[" + QDir::toNativeSeparators(path) + "]\r\nis already open");
        return;
    }
    std::vector<store::Values> rows;
    {
        // Walking the results moves their current row; the hit the user stands on is current again
        // after this block.
        store::KeepPlace place(table());
        table().forEach([&](const store::Row&) {
            rows.push_back(table().scatter());
            return true;
        });
    }
    const QStringList fields{"CODE", "SERIALNO", "PRODUCTNO", "OWNER", "LOCATION", "DESCRIP", "COMMENTS"};
    const QString error = writeRows(path, fields, rows, fields);
    if (!error.isEmpty())
        problem("Unable to write " + QDir::toNativeSeparators(path) + " - " + error);
    else
        BROWSER(path);
}

}  // namespace assets
