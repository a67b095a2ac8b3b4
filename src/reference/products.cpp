/*
 * Adds and edits catalogue products, and lets other forms pick one. ProductForm fills its boxes
 * from the current TVKPROD row and saves by product code; after an edit that changed the
 * description it can pass the new text on to assets in TVKASST that still carry the old one.
 * SELPRODUCT lists the same table and hands the chosen code back through the caller's string,
 * which chooseProductInto wraps for a text box. TVKPROD must be open beforehand, since products()
 * only fetches it from the registry.
 */
#include "reference/products.h"

#include "common/colours.h"
#include "common/globals.h"
#include "common/grid.h"
#include "common/listform.h"
#include "common/text.h"
#include "platform/services.h"
#include "reference/productfinder.h"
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

}  // namespace

ProductForm::ProductForm(bool adding, QWidget* parent)
    : EditForm(adding ? FormMode::Adding : FormMode::Editing, adding ? "ADDPRODUCT" : "EDITPRODUCT",
               adding ? "Add Catalogue Product" : "Edit Catalogue Product",
               adding ? "Add Catalogue Product" : "Edit Catalogue Product",
               adding ? "Save & Stop Adding" : "\\<Save Changes", parent)
{
    code_ = addText("Code", "Product Code", 30, true);
    selectOnEntry(code_, true);
    // The code is the key by which an edit finds its row, so it can be typed for a new product
    // only.
    code_->setEnabled(adding);
    bind("CODE", code_);
    // Not bound to DESCRIP: the constructor loads this box and save() stores it by hand, because
    // the text is tidied and compared on the way.
    descrip_ = addNotes("Descrip", "Description", "SpellCheckComments", "Checking Spelling in 'Description'");
    buyPrice_ = addAmount("BuyPrice", "BUYPRICE", "Buy Price");
    sellPrice_ = addAmount("SellPrice", "SELLPRICE", "Sell Price");
    rentPrice_ = addAmount("RentPrice", "RENTPRICE", "Rental Price");
    mobCost_ = addAmount("MobCost", "MOBCOST", "Other Rental Charges");
    mobNotes_ = addNotes("MobNotes", "Details of Other Charges (Rental Only)", "SpellCheckMobCosts",
                         "Checking Spelling in 'Details of Other Charges (Rental Only)'");
    withdrawn_ = new QCheckBox("Withdrawn", this);
    withdrawn_->setObjectName("Withdrawn");
    addRow("", withdrawn_);
    sendable_ = new QCheckBox("'Despatchable'", this);
    sendable_->setObjectName("SENDABLE");
    addRow("", sendable_);
    bind("MOBNOTES", mobNotes_, LineBreaks::CarriageReturns);
    bind("WITHDRAWN", withdrawn_);
    bind("SENDABLE", sendable_);

    if (adding) {
        addSaveAndContinue("\\<Save & Add More Products", "SaveMore");
        addButton("ClearAll", "Clear All...", [this] { clearAll(); });
    }

    const store::Table& row = products();
    // Done when adding as well, so a new product starts as a copy of the current one.
    fill(row);
    const QString description = row.text("DESCRIP");
    descrip_->setPlainText(withLineFeeds(adding ? description : MEMOTRIM(description, true)));
    // Tidied and capitalised exactly as save() and cascadeToAssets treat the texts they compare
    // with it; a change to one needs the same change in the others.
    wasDescrip_ = MEMOTRIM(description, true).toUpper();
    (adding ? static_cast<QWidget*>(code_) : descrip_)->setFocus();
}

QLineEdit* ProductForm::addAmount(const QString& name, const QString& field, const QString& label)
{
    // Up to nine digits, then optionally a point and up to two decimals: 1234.5 fits and 1234.567
    // does not. The longest amount, 123456789.12, has the 12 characters allowed below.
    QLineEdit* box = addMasked(name, label, "\\d{0,9}(\\.\\d{0,2})?");
    bind(field, box, {.decimals = 2});
    box->setMaxLength(12);
    box->setAlignment(Qt::AlignRight);
    selectOnEntry(box, true);
    return box;
}

// Builds the box with its spell-check button but binds it to no field; that is left to the caller,
// as the two uses differ.
QPlainTextEdit* ProductForm::addNotes(const QString& name, const QString& label, const QString& spellButton,
                                      const QString& caption)
{
    auto* box = new QPlainTextEdit(this);
    box->setObjectName(name);
    box->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    box->setTabChangesFocus(true);
    box->setMinimumWidth(box->fontMetrics().horizontalAdvance(QString(40, u'x')));
    // Room for five lines of text and a little for the frame; longer texts scroll.
    box->setMaximumHeight(box->fontMetrics().height() * 5 + 12);
    auto* spell = new QToolButton(this);
    spell->setObjectName(spellButton);
    spell->setToolTip("Spell Check");
    spell->setIcon(style()->standardIcon(QStyle::SP_FileDialogContentsView));
    // Box and caption are captured by value, as the click comes long after this method has
    // returned.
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
    // The text is replaced only after a completed check that changed something, so breaking off
    // keeps what was typed.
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
    // Amounts go back to zero rather than to an empty box.
    for (QLineEdit* amount : {buyPrice_, sellPrice_, rentPrice_, mobCost_})
        amount->setText("0.00");
    withdrawn_->setChecked(false);
    sendable_->setChecked(true);
    code_->setFocus();
}

// Adding and editing part ways here: a new product stores the description as typed, while an edit
// stores it tidied and may go on to the assets. False means nothing was saved.
bool ProductForm::save()
{
    if (!required(code_, "You must complete the Product Code"))
        return false;
    const QString description = storedText(descrip_);
    store::Table& table = products();
    table.setOrder("TVKPROD1");
    const KeyRefusal refusal{"A Product with this code already exists", "This Product has been deleted", "Problem"};
    if (adding()) {
        if (!keyedSave({table, productKey(code_->text()), values(), {{"DESCRIP", description}}}, refusal)) {
            // The refused code is what has to be changed, so the focus goes there.
            code_->setFocus();
            return false;
        }
        return true;
    }
    const QString code = productKey(code_->text());
    const QString tidied = MEMOTRIM(description, true);
    // CODE is left out because an edit cannot change it, and DESCRIP is added by hand because its
    // box is not bound.
    store::Values changes = values({"CODE"});
    changes.insert("DESCRIP", tidied);
    if (!keyedSave({table, code, changes}, refusal))
        return false;
    // The catalogue shows the change before the question.
    changed();
    // Compared in capitals, so changing "Oak desk" to "OAK DESK" is saved without a question.
    // Answering no leaves the product saved and the assets as they were.
    if (tidied.toUpper() != wasDescrip_
        && platform::askYesNo("Description Changed",
                              "'Cascade' new description to all existing assets with old description",
                              platform::Icon::Exclamation))
        cascadeToAssets(code, tidied);
    return true;
}

// Gives the new description to the assets of one product that still have the old one. The code
// must come at full key width, as it serves both for the seek and for the comparison with
// PRODUCTNO.
void ProductForm::cascadeToAssets(const QString& code, const QString& description)
{
    auto update = [&](store::Table& assets) {
        // The table may be in use by another form, so its place is kept around the change of order
        // and the scan.
        store::KeepPlace place(assets);
        assets.setOrder("TVKASST3");
        if (!assets.seek(code))
            return;
        store::Transaction transaction(assets);
        // In TVKASST3 order the assets of a product stand together, so the first row with another
        // product ends the scan.
        assets.scan([&](const store::Row& asset) {
            if (asset.text("PRODUCTNO") != code)
                return false;
            // Assets whose description was changed on its own keep it.
            if (MEMOTRIM(asset.text("DESCRIP"), true).toUpper() == wasDescrip_)
                assets.put("DESCRIP", description);
            // Goes on past an asset that kept its own description, as later ones may still match.
            return true;
        });
        transaction.commit();
    };
    // A table that is already open is used as it is; otherwise one is opened just for this call.
    if (store::Table* open = store::tables().find("TVKASST")) {
        update(*open);
    } else {
        store::Table assets = store::Table::open(m.DATALOCATION, "TVKASST");
        update(assets);
    }
}

// Holds the caller's string by reference, so that string must outlive the picker.
SELPRODUCT::SELPRODUCT(QString& PRODUCTNO, QWidget* parent)
    : ListForm("SELPRODUCT", "Select Product", "Select Product", products(),
               {
                   {"CODE", "Product No.", 150},
                   {"DESCRIP", "Description", 280, false,
                    [](const store::Row& row) { return withLineFeeds(withoutTrailingBlanks(row.text("DESCRIP"))); }},
                   {"SELLPRICE", "Sell price", 80, false, {}, Qt::AlignRight | Qt::AlignVCenter},
                   {"BUYPRICE", "Buy price", 80, false, {}, Qt::AlignRight | Qt::AlignVCenter},
                   {"RENTPRICE", "Rent price", 80, false, {}, Qt::AlignRight | Qt::AlignVCenter},
                   {"MOBCOST", "Other Rental Costs", 145, false, {}, Qt::AlignRight | Qt::AlignVCenter},
               },
               parent),
      PRODUCTNO_(PRODUCTNO)
{
    grid()->gridModel()->setRowColour([](const store::Row& row) { return PRODUCTCOLOUR(row.logical("WITHDRAWN")); });
    // Three lines of text to a row, so that a wrapped description can be read.
    grid()->setRowHeight(grid()->fontMetrics().height() * 3 + 6);
    grid()->setWordWrap(true);
    grid()->setMinimumSize(860, 300);
    addPicker(
        {.select = [this] { return select(); },
         .nothingChosen = [this] { PRODUCTNO_.clear(); },
         // The last column has no double-click of its own.
         .doubleClickSelects =
             [this](const QModelIndex& index) { return index.column() < grid()->gridModel()->columnCount() - 1; }});
    addButton("AddProduct", "Add Product", [this] { addProduct(); });
    finder_ = new ProductFinder(grid(), this);
    addToBar(finder_);

    store::Table& table = products();
    finder_->box()->clear();
    table.setOrder("TVKPROD1");
    // An empty code, or one the seek does not find, starts the picker on the last product.
    if (nothingChosen(PRODUCTNO_) || !table.seek(PRODUCTNO_))
        table.bottom();
    redraw();
}

// At the end of the table there is nothing to take, so the caller's string stays untouched and
// false is returned.
bool SELPRODUCT::select()
{
    const store::Table& table = products();
    if (table.eof())
        return false;
    PRODUCTNO_ = table.text("CODE");
    return true;
}

void SELPRODUCT::addProduct() { openChild<ADDPRODUCT>(); }

void chooseProductInto(QLineEdit* box, QWidget* parent)
{
    // The picker works on a local string, so the box keeps its text when nothing is chosen. This
    // relies on the picker emptying the string in that case: a marker left in it is not blank and
    // would end up in the box.
    QString PRODUCTNO = nothingChosen(box->text()) ? NothingChosenMarker : box->text();
    SELPRODUCT(PRODUCTNO, parent).exec();
    if (!nothingChosen(PRODUCTNO)) {
        box->setText(PRODUCTNO);
        box->setFocus();
    }
}
