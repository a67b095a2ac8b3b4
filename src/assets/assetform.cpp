/*
 * Builds the form for adding or editing an asset and saves it through the asset rules. Fields are
 * bound to table columns by name, and values() hands their contents to appendAsset or
 * rewriteAsset. When editing, the constructor also keeps the record number and the values as
 * opened, which the rewrite receives beside the new ones. A refused save shows its reason and
 * returns false; a successful add passes the new asset number back to the caller.
 */
#include "assets/assetform.h"

#include "assets/assetrules.h"
#include "assets/assetwidgets.h"
#include "common/opentables.h"
#include "common/text.h"
#include "reference/products.h"
#include "store/keepplace.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QStyle>
#include <QToolButton>

namespace assets {

// The caller's assetNo is written when an add succeeds, so it must outlive the form; an edit
// leaves it untouched.
AssetForm::AssetForm(FormMode mode, QString& assetNo, QWidget* parent)
    : EditForm(mode, mode == FormMode::Adding ? "ADDASSET" : "EDITASSET",
               mode == FormMode::Adding ? "Add Asset" : "Edit Asset",
               mode == FormMode::Adding ? "Add Asset" : "Edit Asset",
               mode == FormMode::Adding ? "Save & \\<Stop Adding Items" : "Save Changes", parent),
      assetNo_(assetNo)
{
    serial_ = addText("SerialNo", "Serial No.", serialWidth, true);
    connect(serial_, &QLineEdit::editingFinished, this, [this] { serial_->setText(serial_->text().trimmed()); });
    auto* productRow = new QWidget(this);
    auto* row = new QHBoxLayout(productRow);
    row->setContentsMargins(0, 0, 0, 0);
    product_ = new QLineEdit(productRow);
    product_->setObjectName("PRODUCTNO");
    product_->setMaxLength(30);
    // Half the width of thirty capital Ms plus 20 pixels: at 12 pixels an M, 360 / 2 + 20 = 200.
    product_->setMinimumWidth(product_->fontMetrics().horizontalAdvance(QString(30, u'M')) / 2 + 20);
    forceCapitals(product_);
    product_->installEventFilter(this);
    auto* products = new QToolButton(productRow);
    products->setObjectName("Products");
    products->setToolTip("Products");
    products->setIcon(style()->standardIcon(QStyle::SP_FileDialogContentsView));
    connect(products, &QToolButton::clicked, this, [this] { chooseProductInto(product_, this); });
    row->addWidget(product_, 1);
    row->addWidget(products);
    addRow("Product No.", productRow);
    description_ = new QPlainTextEdit(this);
    description_->setObjectName("Descrip");
    // Tab moves to the next field instead of entering a tab character in the text.
    description_->setTabChangesFocus(true);
    addRow("Description", description_);
    comments_ = new QPlainTextEdit(this);
    comments_->setObjectName("Comments");
    comments_->setTabChangesFocus(true);
    addRow("Comment", comments_);

    bind("SERIALNO", serial_, {.upperCase = true});
    bind("PRODUCTNO", product_, {.upperCase = true});
    bind("DESCRIP", description_, LineBreaks::CarriageReturns);
    bind("COMMENTS", comments_, LineBreaks::CarriageReturns);

    if (adding()) {
        addSaveAndContinue("Save & \\<Continue Adding Items", "Continue");
    } else {
        // There is no seek here: the asset table must already stand on the record to edit.
        const store::Table& assets = opened("TVKASST");
        fill(assets);
        recno_ = assets.recno();
        // These come from the table and not from the widgets, so they are the stored values before
        // the form's own conversions.
        for (const char* field : {"SERIALNO", "PRODUCTNO", "DESCRIP", "COMMENTS"})
            opened_.insert(field, assets.value(field));
    }
}

bool AssetForm::eventFilter(QObject* watched, QEvent* event)
{
    // The event is still passed on below, because the line edit needs its own focus handling as
    // well.
    if (watched == product_ && event->type() == QEvent::FocusOut)
        productLeft();
    return EditForm::eventFilter(watched, event);
}

void AssetForm::productLeft()
{
    // An empty code leaves the description as it is, whereas an unknown code clears it.
    const QString code = product_->text().trimmed();
    if (code.isEmpty())
        return;
    store::Table& products = opened("TVKPROD");
    // The place is held before setOrder and seek move the open product table.
    store::KeepPlace place(products);
    products.setOrder("TVKPROD1");
    description_->setPlainText(products.seek(fieldKey(code, 30)) ? withLineFeeds(products.text("DESCRIP")) : QString());
}

bool AssetForm::save()
{
    if (!required(serial_, "You must complete the Serial No."))
        return false;
    store::Table& assets = opened("TVKASST");
    const AssetWrite written =
        adding() ? appendAsset(assets, values()) : rewriteAsset(assets, recno_, opened_, values());
    // There is no default case, so a compiler can warn when a new refusal is not handled.
    switch (written.refusal) {
    case AssetRefusal::None:
        if (adding())
            assetNo_ = written.code;
        return true;
    case AssetRefusal::SerialTaken:
        problem(adding() ? "That Serial No. Already exists." : "That Serial No. Already Exists");
        // The serial number is what the user can correct, so focus returns there.
        serial_->setFocus();
        return false;
    case AssetRefusal::NoCodeLeft:
        problem("No more asset numbers");
        return false;
    case AssetRefusal::Vanished:
        problem("That asset seems to have disappeared");
        return false;
    case AssetRefusal::ChangedElsewhere:
        problem("That asset has been changed at another workstation - nothing saved");
        return false;
    }
    // Reached only if the refusal holds a value outside the cases above; nothing is reported as
    // saved.
    return false;
}

}  // namespace assets
