/*
 * Shows the asset register as a grid of assets, with the current asset's ownership periods in a
 * second grid below it. AssetTables opens the stored tables and the work table TMPASOW, and
 * ASSETREGISTER builds its grids on them. The periods shown are copies in TMPASOW, while adding,
 * editing, deleting or flagging a period goes to the stored records. The buttons, the quick find
 * and the order choice act on one shared asset table, so its current record and order are state
 * that handlers save or set again. Most handlers end in redraw() or showAsset(), which bring the
 * screen back in step with the tables.
 */
#include "assets/assetregister.h"

#include "assets/assetform.h"
#include "assets/assethistory.h"
#include "assets/assetrules.h"
#include "assets/assetsearch.h"
#include "assets/assetwidgets.h"
#include "assets/certification.h"
#include "assets/periodform.h"
#include "assets/registersheet.h"
#include "assets/runhistory.h"
#include "assets/series.h"
#include "attachments/attachments.h"
#include "common/files.h"
#include "common/globals.h"
#include "common/periods.h"
#include "common/text.h"
#include "platform/services.h"
#include "store/registry.h"

#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QRadioButton>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QToolButton>

#include <memory>

namespace assets {

namespace {

// AssetTables hands this list to openedHere_ with m.DATALOCATION. TMPASOW is not in it, because it
// lives in m.TEMPDIR and is opened separately.
const QStringList DataTables{"TVKASOW", "TVKASST", "TVKCUST", "TVKPROD", "TVKDESP", "TVKDDT",
                             "TVKJOBS", "TVKORDR", "TVKODT",  "TVKRETN", "TVKRTDT", "TVKRCPT",
                             "TVKRCDT", "TVKATTS", "TVKCERT", "TVKPM",   "TVKRUNS"};

// The leading comma makes split() give an empty first entry, so index 0 stands for no status and
// the list has five entries.
const QStringList Statuses = QStringLiteral(",Customer,Rented,Sold,Warehouse").split(u',');

// Positions in the list assetColumns() returns, counted from 0: Product No is 0, so Description is
// 4 and Status 6. Inserting or moving a column there means changing these too, or the double click
// and the status list land on another column.
constexpr int DescriptionColumn = 4;
constexpr int StatusColumn = 6;

// Option 2 is serial order; any other value gives product order, the tag the register starts with.
QString tagOf(int option) { return option == 2 ? QStringLiteral("TVKASST2") : QStringLiteral("TVKASST3"); }

// The Status cell's editor: the list of statuses, the empty one first.
class StatusDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    // The box is made as a child of the cell's parent widget, so Qt disposes of it with the
    // editor.
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex&) const override
    {
        auto* box = new QComboBox(parent);
        box->setObjectName(QStringLiteral("StatusList"));
        box->addItems(Statuses);
        return box;
    }
    // A stored text that is not in Statuses makes indexOf() answer -1, which max() turns into 0,
    // so the list opens on its empty entry instead of on no entry at all.
    void setEditorData(QWidget* editor, const QModelIndex& index) const override
    {
        auto* box = static_cast<QComboBox*>(editor);
        box->setCurrentIndex(std::max(0, int(Statuses.indexOf(index.data(Qt::EditRole).toString()))));
    }
    // The chosen text itself is stored, not its place in the list, so reordering Statuses leaves
    // stored rows valid.
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override
    {
        model->setData(index, static_cast<QComboBox*>(editor)->currentText(), Qt::EditRole);
    }
};

// Columns without a field name take their text from a function of the row. The quantity pattern
// admits up to four digits and two decimals: "1234.56" fits, "12345" does not.
QList<GridColumn> assetColumns()
{
    // Owner and Location come from one read of the row's period: the Owner cell, worked out first
    // for each row, reads it and leaves it for the Location cell of the same row.
    struct TodaysPeriod {
        QString code;
        store::Values values;
    };
    // Both lambdas hold this pointer, which keeps the period alive after the function returns and
    // lets one of them see what the other has read.
    auto period = std::make_shared<TodaysPeriod>();
    const auto owner = [period](const store::Row& row) {
        period->code = row.text("CODE");
        period->values = assetPeriodOn(period->code, today(), {"OWNER", "LOCATION"});
        return withoutTrailingBlanks(period->values.value("OWNER").text());
    };
    const auto location = [period](const store::Row& row) {
        // If the last Owner cell worked out belonged to another asset, the kept period is not this
        // row's, so the location is looked up on its own.
        if (period->code != row.text("CODE"))
            return withoutTrailingBlanks(GETASSETLOCATION(row.text("CODE"), today()));
        return withoutTrailingBlanks(period->values.value("LOCATION").text());
    };
    return {
        {"PRODUCTNO", "Product No", 150},
        {"SERIALNO", "Serial No", 110},
        {"", "Owner", 70, false, owner},
        {"", "Location", 170, false, location},
        {"DESCRIP", "Description", 260, false,
         [](const store::Row& row) { return withLineFeeds(withoutTrailingBlanks(row.text("DESCRIP"))); }},
        {"QTY", "Qty", 60, true, {}, Qt::AlignRight | Qt::AlignVCenter, "\\d{0,4}(\\.\\d{0,2})?"},
        {"STATUS", "Status", 90, true},
    };
}

// A period flag ticked in the grid: written to its stored period alone, then to the copy shown.
GridColumn flagColumn(const QString& field, const QString& caption, int width)
{
    // The column gets its own write function, because an edit has to reach the stored period as
    // well as the work table.
    GridColumn column{field, caption, width, true};
    column.alignment = Qt::AlignCenter;
    column.write = [field](store::Table& work, const store::Value& value) {
        // The stored period is found by asset and start date. The copy in the grid changes after
        // that write succeeds, so a period deleted elsewhere brings a message and the grid does
        // not show a flag that was never stored.
        if (writePeriodFlag(work.text("ASSETNO"), work.date("STARTDT"), field, value.logical()))
            work.put(field, value);
        else
            problem(QStringLiteral("That owner seems to have disappeared"));
    };
    return column;
}

}  // namespace

AssetTables::AssetTables() : openedHere_(DataTables, m.DATALOCATION)
{
    // A TMPASOW that is already open is left as it is. Otherwise the work tables are made if its
    // file is missing from m.TEMPDIR, and then it is opened for this workstation alone.
    if (!store::tables().find("TMPASOW")) {
        if (!store::tableExists(localPath(m.TEMPDIR), "TMPASOW"))
            datasets::makeWorkTables(ASSETREGISTER::workTables());
        store::tables().open(m.TEMPDIR, "TMPASOW", {}, store::Access::Exclusive).setOrder("TMPASOW");
    }
    opened("TVKASOW").setOrder("TVKASOW1");
    assets_ = &opened("TVKASST");
    // Matches the Product No. button, which the form ticks at the start; the two must agree, since
    // orderBy() reads the button and not the table.
    assets_->setOrder(tagOf(1));
    assets_->top();
}

// The work table is closed first; openedHere_, being a member, is destroyed after this body has
// run.
AssetTables::~AssetTables() { store::tables().close("TMPASOW"); }

ASSETREGISTER::ASSETREGISTER(QWidget* parent)
    : ListForm("ASSETREGISTER", "Asset Register", "Asset Register", assets(), assetColumns(), parent)
{
    // The grid does not take ownership of a delegate set for a column, so the grid is also made
    // its parent to have it deleted.
    grid()->setItemDelegateForColumn(StatusColumn, new StatusDelegate(grid()));
    connect(grid(), &QAbstractItemView::doubleClicked, this, [this](const QModelIndex& index) {
        if (index.column() != DescriptionColumn)
            return;
        // Tall rows let a long description be read; the current asset stays.
        tall_ = !tall_;
        // A row is one text line plus 6 pixels, and a tall one three times that: a font height of
        // 16 gives 22 and 66.
        const int normal = grid()->fontMetrics().height() + 6;
        grid()->setRowHeight(tall_ ? normal * 3 : normal);
        grid()->setCurrentIndex(index);
    });

    periods_ = addLines("Periods", "Owners / Locations", opened("TMPASOW"),
                        {{"OWNER", "Owner", 70},
                         {"STARTDT", "Start Date", 85},
                         {"ENDDT", "End Date", 85},
                         {"LOCATION", "Location", 170},
                         {"WELL", "Well", 110},
                         {"CFIELD", "Field/Region", 110},
                         flagColumn("RTG", "Rtg", 40),
                         flagColumn("RESERVED", "Reserved", 64)},
                        [this] {
                            // Runs to fill the lower grid for the current asset. Without an asset
                            // the work table is emptied, so the periods of the one shown before do
                            // not stay on view.
                            if (hasRow())
                                showAssetPeriods(table().text("CODE"));
                            else
                                opened("TMPASOW").zap();
                        });
    QPushButton* addOwner =
        formButton(this, "AddOwner", "Add Owner", [this] { periodAction([this] { this->addOwner(); }); });
    QPushButton* editOwner =
        formButton(this, "EditOwner", "Edit Owner", [this] { periodAction([this] { this->editOwner(); }); });
    QPushButton* deleteOwner =
        formButton(this, "DeleteOwner", "Delete Owner", [this] { periodAction([this] { this->deleteOwner(); }); });
    for (QPushButton* button : {addOwner, editOwner, deleteOwner})
        periods_->addToRow(button);
    periods_->addToRow(new QWidget(this), true);
    // Adding a period needs an asset, while editing and deleting need a period in the lower grid.
    needsRow(addOwner);
    periods_->needsRow(editOwner);
    periods_->needsRow(deleteOwner);

    // Quick find and order.
    auto* find = new QWidget(this);
    auto* row = new QHBoxLayout(find);
    row->setContentsMargins(0, 0, 0, 0);
    // Builds one find box with its First and Last buttons. All three carry the same option, so
    // using any of them also switches the register to that order.
    const auto quickBox = [&](const QString& name, const QString& label, int width, int option, const QString& first,
                              const QString& last) {
        auto* box = new QLineEdit(find);
        box->setObjectName(name);
        box->setMaxLength(width);
        forceCapitals(box);
        auto* caption = new QLabel(label, find);
        caption->setBuddy(box);
        // textEdited is sent for the user's typing and not for setText(), so a text set by the
        // program starts no search.
        connect(box, &QLineEdit::textEdited, this, [this, option](const QString& text) { quickFind(option, text); });
        QToolButton* top = pictureButton(find, first, "First", QStyle::SP_MediaSkipBackward);
        QToolButton* bottom = pictureButton(find, last, "Last", QStyle::SP_MediaSkipForward);
        connect(top, &QToolButton::clicked, this, [this, option] { firstOrLast(option, false); });
        connect(bottom, &QToolButton::clicked, this, [this, option] { firstOrLast(option, true); });
        row->addWidget(caption);
        row->addWidget(box);
        row->addWidget(top);
        row->addWidget(bottom);
        row->addSpacing(12);
        return box;
    };
    quickAsset_ = quickBox("QuickAsset", "Find Serial No.", 15, 2, "FirstAsset", "LastAsset");
    quickProduct_ = quickBox("QuickProduct", "Find Product No.", 30, 1, "FirstProduct", "LastProduct");
    auto* order = new QGroupBox("Order By", find);
    order->setObjectName("OrderBy");
    auto* options = new QHBoxLayout(order);
    byProduct_ = new QRadioButton("Product No.", order);
    byProduct_->setObjectName("ByProduct");
    bySerial_ = new QRadioButton("Serial No", order);
    bySerial_->setObjectName("BySerial");
    options->addWidget(byProduct_);
    options->addWidget(bySerial_);
    byProduct_->setChecked(true);
    // clicked comes from the user and not from setChecked(), so the handlers that tick these
    // buttons themselves do not call setOrderBy() a second time.
    connect(byProduct_, &QRadioButton::clicked, this, [this] { setOrderBy(1); });
    connect(bySerial_, &QRadioButton::clicked, this, [this] { setOrderBy(2); });
    row->addStretch();
    row->addWidget(order);
    addBelowGrid(find);

    addButton("AddAsset", "Add Asset", [this] { addAsset(); });
    needsRow(addButton("EditAsset", "Edit Asset", [this] { editAsset(); }));
    needsRow(addButton("DeleteAsset", "Delete Asset", [this] { deleteAsset(); }));
    needsRow(addButton("History", "History", [this] { history(); }));
    attachments_ = addButton("Attachments", "\\<Attachments", [this] { attachments(); });
    needsRow(attachments_);
    addButton("Reports", "Reports", [this] { PRNASSETREGISTER(orderBy() == 2, this).exec(); });
    addButton("AddSeries", "Add Series of Assets", [this] {
        ADDSERIES(this).exec();
        redraw();
    });
    addButton("Find", "\\<Find Assets", [this] {
        FINDASSETS(table(), this).exec();
        redraw();
    });
    certification_ = addButton("Certification", "Certification", [this] { dependentList(true); });
    runHistory_ = addButton("RunHistory", "Run History", [this] { dependentList(false); });
    needsRow(certification_);
    needsRow(runHistory_);

    // Connected after the buttons exist, because showAsset() writes to three of them.
    onRowChanged([this] { showAsset(); });
    redraw();
}

// Adds a star to the captions of the buttons whose kind of record the current asset has. The names
// tested must match those assetDependents() answers.
void ASSETREGISTER::showAsset()
{
    const QStringList dependents = hasRow() ? assetDependents(table().text("CODE")) : QStringList();
    attachments_->setText(accessKeys(dependents.contains("Attachments") ? "\\<Attachments *" : "\\<Attachments"));
    certification_->setText(dependents.contains("Certificates") ? "Certification *" : "Certification");
    runHistory_->setText(dependents.contains("Run Records") ? "Run History *" : "Run History");
}

int ASSETREGISTER::orderBy() const { return bySerial_->isChecked() ? 2 : 1; }

void ASSETREGISTER::setOrderBy(int option)
{
    (option == 2 ? bySerial_ : byProduct_)->setChecked(true);
    table().setOrder(tagOf(option));
    redraw();
}

// Runs at each keystroke: switches to the box's order, looks the typed text up there, and puts the
// cursor back in the box so typing can go on.
void ASSETREGISTER::quickFind(int option, const QString& text)
{
    const QString typed = text.trimmed().toUpper();
    if (typed.isEmpty())
        return;
    store::Table& assets = table();
    // Noted before the order changes and the search moves the table. When nothing matches, the
    // register returns to this record; with no current row there is nothing to return to.
    const std::int64_t was = assets.recno();
    const bool hadRow = !assets.eof();
    (option == 2 ? bySerial_ : byProduct_)->setChecked(true);
    assets.setOrder(tagOf(option));
    if (!assets.seek(typed) && hadRow)
        assets.go(was);
    redraw();
    (option == 2 ? quickAsset_ : quickProduct_)->setFocus();
}

void ASSETREGISTER::firstOrLast(int option, bool last)
{
    (option == 2 ? bySerial_ : byProduct_)->setChecked(true);
    table().setOrder(tagOf(option));
    if (last)
        table().bottom();
    else
        table().top();
    redraw();
}

// Makes the asset with this code current and keeps the chosen order. Codes are found through
// TVKASST1, so the order is switched for the search and then set back; an empty code skips the
// search.
void ASSETREGISTER::makeCurrent(const QString& code)
{
    store::Table& assets = table();
    if (!code.isEmpty()) {
        assets.setOrder("TVKASST1");
        assets.seek(fieldKey(code, codeWidth));
    }
    assets.setOrder(tagOf(orderBy()));
    redraw();
}

void ASSETREGISTER::addAsset()
{
    // Starts as the current asset's code, or empty on an empty register. Whatever it holds once
    // the form has closed is made current.
    QString assetNo = hasRow() ? table().text("CODE") : QString();
    openChild<ADDASSET>(assetNo);
    makeCurrent(assetNo);
}

void ASSETREGISTER::editAsset()
{
    if (!hasRow())
        return;
    QString assetNo = table().text("CODE");
    openChild<EDITASSET>(assetNo);
    makeCurrent(assetNo);
}

void ASSETREGISTER::deleteAsset()
{
    if (!hasRow())
        return;
    // Code, serial and record number are taken before the question is asked, so the deletion
    // concerns the asset named in it even if the table moves meanwhile.
    const QString code = table().text("CODE");
    const QString serial = withoutTrailingBlanks(table().text("SERIALNO"));
    const std::int64_t recno = table().recno();
    // A list holding just "Asset" means the asset itself is gone. Other lists are joined:
    // Certificates and Run Records give "Unable to delete - Certificates and Run Records Exist".
    const auto refuse = [](const QStringList& dependents) {
        if (dependents == QStringList{"Asset"})
            problem("That asset seems to have disappeared");
        else
            problem("Unable to delete - " + dependents.join(" and ") + " Exist");
    };
    const QStringList dependents = assetDependents(code);
    if (!dependents.isEmpty()) {
        refuse(dependents);
    } else if (platform::askYesNo("Are You Sure", "Delete Asset Serial No. " + serial, platform::Icon::Exclamation)) {
        // Dependents found before the question stop it from being asked; this call reports those
        // that stop the deletion itself. The qualifier is needed because the member of the same
        // name hides the free function.
        const QStringList stopped = assets::deleteAsset(table(), recno, code);
        if (!stopped.isEmpty())
            refuse(stopped);
    }
    redraw();
}

// The register is redrawn after the action even if the user cancelled, so the periods shown follow
// the stored ones.
void ASSETREGISTER::periodAction(const std::function<void()>& action)
{
    action();
    redraw();
}

void ASSETREGISTER::addOwner()
{
    // Nothing to add a period to on an empty register.
    if (!hasRow())
        return;
    ADDASOWNER form(table().text("CODE"), this);
    form.exec();
}

void ASSETREGISTER::editOwner()
{
    if (!hasRow() || periods_->table().eof())
        return;
    EDITASOWNER form(table().text("CODE"), this);
    form.exec();
}

void ASSETREGISTER::deleteOwner()
{
    if (!hasRow())
        return;
    store::Table& work = periods_->table();
    const QString vanished = "Unable to delete - Ownership Detail Has Vansihed";
    // The grid shows a copy, so the stored period is looked for before asking. It can still go
    // while the question is open, which is why a failed deletePeriod() gives the same message.
    if (work.eof() || !periodExists(table().text("CODE"), work.date("STARTDT"))) {
        problem(vanished);
        return;
    }
    if (!platform::askYesNo("Are You Sure",
                            "Delete Asset Ownership Record " + withoutTrailingBlanks(table().text("SERIALNO")),
                            platform::Icon::Exclamation))
        return;
    if (!deletePeriod(table().text("CODE"), work.date("STARTDT")))
        problem(vanished);
}

void ASSETREGISTER::history()
{
    if (!hasRow())
        return;
    const QString path = historyPath(table().text("SERIALNO"));
    // An empty text means the workbook was written; only then is it opened.
    const QString error = writeAssetHistory(table(), path);
    if (!error.isEmpty())
        problem("Unable to write " + QDir::toNativeSeparators(path) + " - " + error);
    else if (!platform::services().shell->open(path))
        problem("Unable to load Excel");
    grid()->setFocus();
}

// Fills a work table with the asset's certificates or run records, runs the form on it and closes
// it. The table must be open before the form is made and stay open until exec() returns.
void ASSETREGISTER::dependentList(bool certificates)
{
    if (!hasRow())
        return;
    const QString code = table().text("CODE");
    if (certificates) {
        openAssetRows("TMPCERT", "TVKCERT", {"ASSETNO", "CTYPE", "DATE"}, "TVKCERT2", code);
        CERTIFICATION(code, this).exec();
        store::tables().close("TMPCERT");
    } else {
        openAssetRows("TMPRUNS", "TVKRUNS", {"ASSETNO", "DATE"}, "TVKRUNS1", code);
        RUNHISTORY(code, table().text("SERIALNO"), this).exec();
        store::tables().close("TMPRUNS");
    }
    // The form may have added the first record or deleted the last, so the stars are worked out
    // again.
    showAsset();
}

void ASSETREGISTER::attachments()
{
    if (!hasRow())
        return;
    // Attachments are filed under "ASS" and the asset's code; the star on the button is renewed
    // afterwards.
    attachments::showAttachments("ASS", table().text("CODE"));
    showAsset();
}

}  // namespace assets
