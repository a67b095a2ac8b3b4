#include "reference/products.h"

#include "common/colours.h"
#include "common/globals.h"
#include "common/grid.h"
#include "common/listform.h"
#include "common/text.h"
#include "platform/services.h"
#include "reference/catalogue.h"
#include "store/keepplace.h"
#include "store/registry.h"
#include "store/transaction.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPlainTextEdit>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

store::Table& products() { return store::tables().get(QStringLiteral("TVKPROD")); }

// The boxes break lines with a line feed; the memos store carriage return + line feed.
QString storedText(const QPlainTextEdit* box) { return box->toPlainText().replace(u'\n', m.CRLF); }

store::Decimal amountOf(const QLineEdit* box) { return store::Decimal::parse(box->text()).value_or(store::Decimal()); }

// The catalogue list that opened the form, whose grid shows each save.
void redrawCatalogue(QWidget* parent)
{
    if (auto* list = dynamic_cast<CATALOGUEPRODUCTS*>(parent))
        list->redraw();
}

}  // namespace

ProductForm::ProductForm(bool adding, QWidget* parent)
    : EditForm(adding ? "ADDPRODUCT" : "EDITPRODUCT", adding ? "Add Catalogue Product" : "Edit Catalogue Product",
               adding ? "Add Catalogue Product" : "Edit Catalogue Product",
               adding ? "Save & Stop Adding" : "\\<Save Changes", parent),
      adding_(adding)
{
    code_ = addText("Code", "Product Code", 30, true);
    selectOnEntry(code_, true);
    code_->setEnabled(adding);
    descrip_ = addNotes("Descrip", "Description", "SpellCheckComments", "Checking Spelling in 'Description'");
    buyPrice_ = addAmount("BuyPrice", "Buy Price");
    sellPrice_ = addAmount("SellPrice", "Sell Price");
    rentPrice_ = addAmount("RentPrice", "Rental Price");
    mobCost_ = addAmount("MobCost", "Other Rental Charges");
    mobNotes_ = addNotes("MobNotes", "Details of Other Charges (Rental Only)", "SpellCheckMobCosts",
                         "Checking Spelling in 'Details of Other Charges (Rental Only)'");
    withdrawn_ = new QCheckBox("Withdrawn", this);
    withdrawn_->setObjectName("Withdrawn");
    addRow("", withdrawn_);
    sendable_ = new QCheckBox("'Despatchable'", this);
    sendable_->setObjectName("SENDABLE");
    addRow("", sendable_);

    if (adding) {
        addButton("SaveMore", "\\<Save & Add More Products", [this] {
            if (addProduct())
                code_->setFocus();
        });
        addButton("ClearAll", "Clear All...", [this] { clearAll(); });
    }

    const store::Table& row = products();
    const QString description = row.text("DESCRIP");
    code_->setText(shown(row.text("CODE")));
    descrip_->setPlainText(withLineFeeds(adding ? description : MEMOTRIM(description, true)));
    buyPrice_->setText(row.number("BUYPRICE").toString(2));
    sellPrice_->setText(row.number("SELLPRICE").toString(2));
    rentPrice_->setText(row.number("RENTPRICE").toString(2));
    mobCost_->setText(row.number("MOBCOST").toString(2));
    mobNotes_->setPlainText(withLineFeeds(row.text("MOBNOTES")));
    withdrawn_->setChecked(row.logical("WITHDRAWN"));
    sendable_->setChecked(row.logical("SENDABLE"));
    wasDescrip_ = MEMOTRIM(description, true).toUpper();
    (adding ? static_cast<QWidget*>(code_) : descrip_)->setFocus();
}

QLineEdit* ProductForm::addAmount(const QString& name, const QString& label)
{
    QLineEdit* box = addMasked(name, label, "\\d{0,9}(\\.\\d{0,2})?");
    box->setMaxLength(12);
    box->setAlignment(Qt::AlignRight);
    selectOnEntry(box, true);
    return box;
}

QPlainTextEdit* ProductForm::addNotes(const QString& name, const QString& label, const QString& spellButton,
                                      const QString& caption)
{
    auto* box = new QPlainTextEdit(this);
    box->setObjectName(name);
    box->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    box->setTabChangesFocus(true);
    box->setMinimumWidth(box->fontMetrics().horizontalAdvance(QString(40, u'x')));
    box->setMaximumHeight(box->fontMetrics().height() * 5 + 12);
    auto* spell = new QToolButton(this);
    spell->setObjectName(spellButton);
    spell->setToolTip("Spell Check");
    spell->setIcon(style()->standardIcon(QStyle::SP_FileDialogContentsView));
    connect(spell, &QToolButton::clicked, this, [this, box, caption] { checkSpelling(box, caption); });
    auto* row = new QWidget(this);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(box);
    layout->addWidget(spell, 0, Qt::AlignTop);
    addRow(label, row);
    return box;
}

void ProductForm::checkSpelling(QPlainTextEdit* box, const QString& caption)
{
    m.CCAPTION = caption;
    const platform::SpellResult result = platform::services().spell->check(box->toPlainText(), m.CCAPTION);
    if (result.endedNormally && result.text != box->toPlainText()) {
        box->setPlainText(result.text);
        box->setFocus();
    }
}

void ProductForm::clearAll()
{
    code_->clear();
    descrip_->clear();
    mobNotes_->clear();
    for (QLineEdit* amount : {buyPrice_, sellPrice_, rentPrice_, mobCost_})
        amount->setText("0.00");
    withdrawn_->setChecked(false);
    sendable_->setChecked(true);
    code_->setFocus();
}

bool ProductForm::save() { return adding_ ? addProduct() : changeProduct(); }

store::Values ProductForm::entered() const
{
    return {{"BUYPRICE", amountOf(buyPrice_)},      {"SELLPRICE", amountOf(sellPrice_)},
            {"RENTPRICE", amountOf(rentPrice_)},    {"MOBCOST", amountOf(mobCost_)},
            {"MOBNOTES", storedText(mobNotes_)},    {"WITHDRAWN", withdrawn_->isChecked()},
            {"SENDABLE", sendable_->isChecked()}};
}

bool ProductForm::addProduct()
{
    if (!required(code_, "You must complete the Product Code"))
        return false;
    store::Table& table = products();
    table.setOrder("TVKPROD1");
    bool exists = false;
    {
        store::Transaction transaction(table);
        exists = table.seek(productKey(code_->text()));
        if (!exists) {
            store::Values values = entered();
            values.insert("CODE", code_->text());
            values.insert("DESCRIP", storedText(descrip_));
            table.append(values);
            transaction.commit();
        }
    }
    if (exists) {
        platform::tell("Problem", "A Product with this code already exists", platform::Icon::Exclamation);
        code_->setFocus();
        return false;
    }
    redrawCatalogue(parentWidget());
    return true;
}

bool ProductForm::changeProduct()
{
    if (!required(code_, "You must complete the Product Code"))
        return false;
    const QString code = productKey(code_->text());
    const QString description = MEMOTRIM(storedText(descrip_), true);
    store::Table& table = products();
    table.setOrder("TVKPROD1");
    bool found = false;
    {
        store::Transaction transaction(table);
        found = table.seek(code);
        if (found) {
            store::Values values = entered();
            values.insert("DESCRIP", description);
            table.gather(values);
            transaction.commit();
        }
    }
    if (!found) {
        platform::tell("Problem", "This Product has been deleted", platform::Icon::Exclamation);
        return false;
    }
    redrawCatalogue(parentWidget());
    if (description.toUpper() != wasDescrip_ &&
        platform::askYesNo("Description Changed", "'Cascade' new description to all existing assets with old description",
                           platform::Icon::Exclamation))
        cascadeToAssets(code, description);
    return true;
}

void ProductForm::cascadeToAssets(const QString& code, const QString& description)
{
    auto update = [&](store::Table& assets) {
        store::KeepPlace place(assets);
        assets.setOrder("TVKASST3");
        if (!assets.seek(code))
            return;
        store::Transaction transaction(assets);
        assets.scan([&](const store::Row& asset) {
            if (asset.text("PRODUCTNO") != code)
                return false;
            // Assets whose description was changed on its own keep it.
            if (MEMOTRIM(asset.text("DESCRIP"), true).toUpper() == wasDescrip_)
                assets.put("DESCRIP", description);
            return true;
        });
        transaction.commit();
    };
    if (store::Table* open = store::tables().find("TVKASST")) {
        update(*open);
    } else {
        store::Table assets = store::Table::open(m.DATALOCATION, "TVKASST");
        update(assets);
    }
}

SELPRODUCT::SELPRODUCT(QString& PRODUCTNO, QWidget* parent)
    : Form("SELPRODUCT", "Select Product", parent), PRODUCTNO_(PRODUCTNO),
      grid_(new Grid(products(),
                     {
                         {"CODE", "Product No.", 150},
                         {"DESCRIP", "Description", 280, false,
                          [](const store::Row& row) {
                              return withLineFeeds(withoutTrailingBlanks(row.text("DESCRIP")));
                          }},
                         {"SELLPRICE", "Sell price", 80, false, {}, Qt::AlignRight | Qt::AlignVCenter},
                         {"BUYPRICE", "Buy price", 80, false, {}, Qt::AlignRight | Qt::AlignVCenter},
                         {"RENTPRICE", "Rent price", 80, false, {}, Qt::AlignRight | Qt::AlignVCenter},
                         {"MOBCOST", "Other Rental Costs", 145, false, {}, Qt::AlignRight | Qt::AlignVCenter},
                     },
                     this)),
      finder_(new ProductFinder(grid_, this))
{
    grid_->gridModel()->setRowColour([](const store::Row& row) { return PRODUCTCOLOUR(row.logical("WITHDRAWN")); });
    grid_->setRowHeight(grid_->fontMetrics().height() * 3 + 6);
    grid_->setWordWrap(true);
    grid_->setMinimumSize(860, 300);
    // The last column has no double-click of its own.
    connect(grid_, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex& index) {
        if (index.column() < grid_->gridModel()->columnCount() - 1) {
            grid_->setCurrentIndex(index);
            select();
        }
    });

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(formButton(this, "Select", "Select", [this] { select(); }));
    buttons->addWidget(formButton(this, "AddProduct", "Add Product", [this] { addProduct(); }));
    buttons->addStretch();
    buttons->addWidget(finder_);
    buttons->addStretch();
    buttons->addWidget(new QuitButton(this));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(formHeading("Select Product", this));
    layout->addWidget(grid_, 1);
    layout->addLayout(buttons);

    store::Table& table = products();
    finder_->box()->clear();
    table.setOrder("TVKPROD1");
    if (nothingChosen(PRODUCTNO_) || !table.seek(PRODUCTNO_))
        table.bottom();
    grid_->refresh();
    grid_->setFocus();
}

void SELPRODUCT::select()
{
    const store::Table& table = products();
    if (table.eof())
        return;
    PRODUCTNO_ = table.text("CODE");
    accept();
}

void SELPRODUCT::addProduct()
{
    ADDPRODUCT(this).exec();
    grid_->refresh();
    grid_->setFocus();
}

void SELPRODUCT::reject()
{
    PRODUCTNO_.clear();
    Form::reject();
}

void chooseProductInto(QLineEdit* box, QWidget* parent)
{
    QString PRODUCTNO = nothingChosen(box->text()) ? NothingChosenMarker : box->text();
    SELPRODUCT(PRODUCTNO, parent).exec();
    if (!nothingChosen(PRODUCTNO)) {
        box->setText(PRODUCTNO);
        box->setFocus();
    }
}
