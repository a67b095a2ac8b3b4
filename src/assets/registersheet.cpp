/*
 * Asks for an owner and writes that owner's assets to a spreadsheet. The form opens with the
 * firm's own code filled in, which can be typed over or replaced from the customer list. The print
 * button then takes the rows from registerRows, writes the workbook and opens it.
 */
#include "assets/registersheet.h"

#include "assets/assetwidgets.h"
#include "assets/registersheetrules.h"
#include "assets/workbooks.h"
#include "common/files.h"
#include "common/globals.h"
#include "common/handover.h"
#include "common/opentables.h"
#include "common/text.h"
#include "reference/companies.h"
#include "store/keepplace.h"

#include <QDir>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>
#include <QVBoxLayout>

namespace assets {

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
    // TVKCUST is shared with other forms, and the search below changes its order and current row;
    // both are put back when the constructor ends.
    store::KeepPlace place(customers_);
    customers_.setOrder("TVKCUST1");
    customers_.forEach([&](const store::Row& customer) {
        // True goes on to the next customer, false stops at the first one marked. If none is
        // marked the owner stays empty, which build takes as a report on every owner.
        if (!customer.logical("SELF"))
            return true;
        owner_->setText(withoutTrailingBlanks(customer.text("CODE")));
        return false;
    });
    owner_->setFocus();
}

// m.CLIENT carries the present owner to the customer list and brings the choice back. Leaving
// without a choice keeps the owner, and the focus returns to the field either way.
void PRNASSETREGISTER::chooseOwner()
{
    m.CLIENT = nothingChosen(owner_->text()) ? NothingChosenMarker : owner_->text();
    m.CONTACT.clear();
    CUSTOMERS(this).exec();
    if (!nothingChosen(m.CLIENT))
        owner_->setText(withoutTrailingBlanks(m.CLIENT));
    owner_->setFocus();
}

// Each step can end the report with a message: no rows, an old workbook that cannot be cleared, or
// a failed write. The rows come first, so an owner without assets leaves an existing workbook
// untouched.
void PRNASSETREGISTER::build()
{
    // An empty field gives a blank key, which registerRows reads as no restriction on the owner.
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
    // The same list serves as headings and as field names, so the two stay in step. Only the last
    // column differs: DESCRIP appears under the heading "Description".
    const QStringList fields{"SERIALNO", "PRODUCTNO", "OWNER", "LOCATION", "QTY", "STATUS", "ORDERNO", "DATERECD"};
    const QString error = writeRows(path, fields + QStringList{"Description"}, rows, fields + QStringList{"DESCRIP"});
    // An empty text means the workbook was written, and only then is it opened.
    if (!error.isEmpty())
        problem("Unable to write " + QDir::toNativeSeparators(path) + " - " + error);
    else
        BROWSER(path);
}

}  // namespace assets
