#include "assets/assetforms.h"

#include "assets/assetrecords.h"
#include "assets/assetregister.h"
#include "common/files.h"
#include "common/globals.h"
#include "common/handover.h"
#include "common/text.h"
#include "datasets/worktables.h"
#include "platform/services.h"
#include "reference/companies.h"
#include "reference/products.h"
#include "store/keepplace.h"
#include "store/registry.h"

#include <QApplication>
#include <QDir>
#include <QEvent>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

namespace assets {

namespace {

store::Table& opened(const char* name) { return store::tables().get(QString::fromLatin1(name)); }

void problem(const QString& text, const QString& title = QStringLiteral("Problem")) { platform::tell(title, text); }

QDate today() { return platform::services().clock->today(); }

QToolButton* pictureButton(QWidget* parent, const QString& name, const QString& tip, QStyle::StandardPixmap picture)
{
    auto* button = new QToolButton(parent);
    button->setObjectName(name);
    button->setToolTip(tip);
    button->setIcon(parent->style()->standardIcon(picture));
    return button;
}

QHBoxLayout* bar(QVBoxLayout* layout)
{
    auto* row = new QHBoxLayout;
    layout->addLayout(row);
    return row;
}

constexpr int DescriptionColumn = 4;

}  // namespace

// Series of assets ------------------------------------------------------------------------------

ADDSERIES::ADDSERIES(ASSETREGISTER* anchor) : Form("ADDSERIES", "Add Series of Assets", anchor), register_(anchor)
{
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(formHeading("Add Series of Assets", this));
    auto* fields = new QFormLayout;
    layout->addLayout(fields);
    auto* productRow = new QHBoxLayout;
    product_ = new QLineEdit(this);
    product_->setObjectName("PRODUCTNO");
    product_->setMaxLength(30);
    forceCapitals(product_);
    product_->installEventFilter(this);
    QToolButton* products = pictureButton(this, "Products", "Products", QStyle::SP_FileDialogContentsView);
    connect(products, &QToolButton::clicked, this, [this] { chooseProductInto(product_, this); });
    productRow->addWidget(product_, 1);
    productRow->addWidget(products);
    fields->addRow(accessKeys("Product No."), productRow);
    description_ = new QPlainTextEdit(this);
    description_->setObjectName("Descrip");
    description_->setTabChangesFocus(true);
    fields->addRow("Description", description_);
    comments_ = new QPlainTextEdit(this);
    comments_->setObjectName("Comments");
    comments_->setTabChangesFocus(true);
    fields->addRow("Comment", comments_);
    count_ = new QLineEdit("10", this);
    count_->setObjectName("NoItems");
    count_->setValidator(new QRegularExpressionValidator(QRegularExpression("\\d{0,4}"), count_));
    count_->setMaximumWidth(count_->fontMetrics().horizontalAdvance("99999") + 16);
    selectOnEntry(count_);
    connect(count_, &QLineEdit::editingFinished, this, [this] { workOutSerials(); });
    fields->addRow("No. Items", count_);
    auto* prefixes = new QHBoxLayout;
    wemba_ = new QRadioButton("WEMBA...", this);
    wemba_->setObjectName("StartWEMBA");
    auto* sn = new QRadioButton("SN...", this);
    sn->setObjectName("StartSN");
    wemba_->setChecked(true);
    connect(wemba_, &QRadioButton::clicked, this, [this] {
        prefix_ = "WEMBA-";
        workOutSerials();
    });
    connect(sn, &QRadioButton::clicked, this, [this] {
        prefix_ = "SN-";
        workOutSerials();
    });
    prefixes->addWidget(wemba_);
    prefixes->addWidget(sn);
    prefixes->addStretch();
    fields->addRow("", prefixes);
    start_ = new QLineEdit(this);
    start_->setObjectName("SerialNo");
    start_->setEnabled(false);
    end_ = new QLineEdit(this);
    end_->setObjectName("EndSerialNo");
    end_->setEnabled(false);
    fields->addRow("Start Serial No.", start_);
    fields->addRow("End Serial No.", end_);
    QHBoxLayout* buttons = bar(layout);
    buttons->addWidget(formButton(this, "AddSeries", "Create Assets Now...", [this] { createAssets(); }));
    buttons->addStretch();
    buttons->addWidget(new QuitButton(this));
    workOutSerials();
}

QString ADDSERIES::startSerial() const { return start_->text(); }
QString ADDSERIES::endSerial() const { return end_->text(); }

bool ADDSERIES::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == product_ && event->type() == QEvent::FocusOut && !product_->text().trimmed().isEmpty()) {
        // The first catalogue code that begins with the box's text gives the description.
        store::Table& catalogue = opened("TVKPROD");
        store::KeepPlace place(catalogue);
        catalogue.setOrder("TVKPROD1");
        description_->setPlainText(catalogue.seek(product_->text().trimmed())
                                       ? withLineFeeds(withoutTrailingBlanks(catalogue.text("DESCRIP")))
                                       : QString());
    }
    return Form::eventFilter(watched, event);
}

void ADDSERIES::workOutSerials()
{
    store::Table& assets = opened("TVKASST");
    const int count = count_->text().toInt();
    start_->setText(nextSeriesSerial(assets, prefix_, 1).value_or(QString()));
    end_->setText(count > 0 ? nextSeriesSerial(assets, prefix_, count).value_or(QString()) : QString());
}

void ADDSERIES::createAssets()
{
    if (product_->text().trimmed().isEmpty()) {
        problem("To add a series of assets - you must specify a product number");
        product_->setFocus();
        return;
    }
    const int count = count_->text().toInt();
    if (count > 100) {
        problem("Sorry, you can only add a series of up to 100 items");
        count_->setFocus();
        return;
    }
    const SeriesResult result = createSeries(opened("TVKASST"), prefix_, count,
                                             {{"PRODUCTNO", product_->text().trimmed()},
                                              {"DESCRIP", description_->toPlainText().replace("\n", "\r\n")},
                                              {"COMMENTS", comments_->toPlainText().replace("\n", "\r\n")}});
    const QString made = QString::number(result.made) + " of " + QString::number(count) + " assets were made";
    switch (result.outcome) {
    case SeriesResult::Outcome::Done:
        break;
    case SeriesResult::Outcome::SerialTaken:
        problem("Sorry - Serial No. " + result.serial + " already exists: the series stops there (" + made + ")");
        break;
    case SeriesResult::Outcome::PastLastLetter:
        problem("Sorry - there are no more serial numbers after " + prefix_ + "Z9999 (" + made + ")");
        break;
    case SeriesResult::Outcome::NoCodeLeft:
        problem("No more asset numbers (" + made + ")");
        break;
    }
    if (register_)
        register_->setOrderBy(2);
    accept();
}

// Asset search ----------------------------------------------------------------------------------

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
        searchFor_->setText("CURRENT OWNER:" + searchFor_->text().replace("CURRENT OWNER:", "").trimmed());
        search(true);
    });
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
        if (index.column() == DescriptionColumn) {
            grid()->setRowHeight(grid()->verticalHeader()->defaultSectionSize() == 100 ? 34 : 100);
            return;
        }
        grid()->setCurrentIndex(index);
        if (searching_) {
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
    criteria.progress = [this, &listed](int found, int position) {
        // Clicks and keys are let through at the first asset and every 500th after it, with the
        // hits so far listed, so one can be double-clicked.
        if (position % 500 == 1) {
            if (found != listed) {
                grid()->refresh();
                listed = found;
            }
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
    searching_ = false;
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
        quitAfter_ = true;
        return;
    }
    assets_.go(wasCurrent_);
    ListForm::reject();
}

void FINDASSETS::exportToExcel()
{
    const QString path = workbookPath("TMPSRCH", "");
    if (!clearWorkbook(path)) {
        problem("Sorry, Cannot Export as File \r\n[" + QDir::toNativeSeparators(path) + "]\r\nis already open");
        return;
    }
    std::vector<store::Values> rows;
    {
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

// Register spreadsheet --------------------------------------------------------------------------

PRNASSETREGISTER::PRNASSETREGISTER(bool bySerial, QWidget* parent)
    : Form("PRNASSETREGISTER", "Asset Register Report ", parent), bySerial_(bySerial)
{
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(formHeading("Asset Register Report", this));
    auto* row = new QHBoxLayout;
    owner_ = new QLineEdit(this);
    owner_->setObjectName("Customer");
    owner_->setMaxLength(8);
    forceCapitals(owner_);
    connect(owner_, &QLineEdit::editingFinished, this, [this] { owner_->setText(owner_->text().trimmed()); });
    auto* label = new QLabel(accessKeys("\\<Owner"), this);
    label->setBuddy(owner_);
    QToolButton* customers = pictureButton(this, "Customers", "Customers", QStyle::SP_FileDialogContentsView);
    connect(customers, &QToolButton::clicked, this, [this] { chooseOwner(); });
    row->addWidget(label);
    row->addWidget(owner_);
    row->addWidget(customers);
    row->addStretch();
    layout->addLayout(row);
    QHBoxLayout* buttons = bar(layout);
    QToolButton* print = pictureButton(this, "btnPrnt", "Spreadsheet", QStyle::SP_FileDialogDetailedView);
    connect(print, &QToolButton::clicked, this, [this] { build(); });
    buttons->addWidget(print);
    buttons->addStretch();
    buttons->addWidget(new QuitButton(this));

    // The firm itself: the first customer, in code order, marked self.
    store::Table& customers_ = opened("TVKCUST");
    store::KeepPlace place(customers_);
    customers_.setOrder("TVKCUST1");
    customers_.forEach([&](const store::Row& customer) {
        if (!customer.logical("SELF"))
            return true;
        owner_->setText(withoutTrailingBlanks(customer.text("CODE")));
        return false;
    });
    owner_->setFocus();
}

void PRNASSETREGISTER::chooseOwner()
{
    m.CLIENT = nothingChosen(owner_->text()) ? NothingChosenMarker : owner_->text();
    m.CONTACT.clear();
    CUSTOMERS(this).exec();
    if (!nothingChosen(m.CLIENT))
        owner_->setText(withoutTrailingBlanks(m.CLIENT));
    owner_->setFocus();
}

void PRNASSETREGISTER::build()
{
    const QString owner = fieldKey(owner_->text().trimmed(), 8);
    const std::vector<store::Values> rows = registerRows(owner, bySerial_, today());
    if (rows.empty()) {
        problem("No Assets Located for " + owner, "Problem?");
        return;
    }
    const QString path = workbookPath("Asset Register for ", owner);
    if (!clearWorkbook(path)) {
        problem("You already have a spreadsheet open", "File Open [" + QDir::toNativeSeparators(path) + "]");
        return;
    }
    const QStringList fields{"SERIALNO", "PRODUCTNO", "OWNER", "LOCATION", "QTY", "STATUS", "ORDERNO", "DATERECD"};
    const QString error = writeRows(path, fields + QStringList{"Description"}, rows, fields + QStringList{"DESCRIP"});
    if (!error.isEmpty())
        problem("Unable to write " + QDir::toNativeSeparators(path) + " - " + error);
    else
        BROWSER(path);
}

}  // namespace assets
