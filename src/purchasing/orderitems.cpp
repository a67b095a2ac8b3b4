/*
 * Assembles the settings and parts of the order item dialog and supplies the part that links an
 * item to a line of the order's job. That part creates its boxes in build(), which also settles
 * from the job's kind what is shown, and start() fills in the job and type from the order. A
 * search or leaving the item box then reads the job line from TVKJSDT and copies its product and
 * description into the form. Job number, type and item number form one key, so the first two must
 * be in their boxes before the lookup runs.
 */
#include "purchasing/orderitems.h"

#include "assets/selasset.h"
#include "common/documentheader.h"
#include "common/documentrules.h"
#include "common/forms.h"
#include "common/lineparts.h"
#include "common/lookups.h"
#include "common/opentables.h"
#include "common/text.h"
#include "jobs/seljob.h"
#include "purchasing/orders.h"
#include "reference/products.h"
#include "store/keepplace.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>

namespace purchasing {

namespace {

constexpr int customerWidth = 8;

QString memoText(const store::Row& row, const QString& field)
{
    return withLineFeeds(withoutTrailingBlanks(row.text(field)));
}

// The picker answers through the string it is given; if it leaves that string alone, the result is
// empty.
QString pickAsset(QWidget* form)
{
    QString serial;
    assets::SELASSET(serial, form).exec();
    return serial;
}

}  // namespace

void OrderJobLinkPart::build(LineForm& form)
{
    jobNo_ = form.addFixed("JobNo", "Job No.");
    jobNo_->setMaximumWidth(jobNo_->fontMetrics().horizontalAdvance(QStringLiteral("MMMMMMMMM")) + 16);
    form.bind("JOBNO", jobNo_);

    auto* row = new QWidget(&form);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    // Read-only: only the searches fill it, and Clear... empties it.
    jobItem_ = new QLineEdit(row);
    jobItem_->setObjectName("JobItemNo");
    jobItem_->setReadOnly(true);
    jobItem_->setMaximumWidth(jobItem_->fontMetrics().horizontalAdvance(QStringLiteral("00000")) + 16);
    sales_ = formButton(row, "SalesItems", "Sales Items", [this, &form] { pickJobLine(form, SaleItems); });
    rentals_ = formButton(row, "RentalItems", "Rental Items", [this, &form] { pickJobLine(form, RentalItems); });
    QPushButton* clearButton = formButton(row, "Clear", "Clear...", [this] { clear(); });
    layout->addWidget(jobItem_);
    layout->addWidget(sales_);
    layout->addWidget(rentals_);
    layout->addWidget(clearButton);
    layout->addStretch();
    form.addRow("Job Item No.", row);
    form.bind("JOBITEMNO", jobItem_);
    whenLeft(jobItem_, [this, &form] { jobItemLeft(form); });

    type_ = form.addFixed("Type", "Type");
    type_->setMaximumWidth(jobNo_->maximumWidth());
    form.bind("JOBITEMTYPE", type_);

    // The kind of the order's job decides which controls show, whatever the item's own type.
    const QString kind = GETJOBTYPE(form.header().text("JOBNO"));
    // ASA shows the sales search, BRE the rental search and MIX both. With any other kind but NON
    // the row stays, with its number box and Clear... but no search.
    sales_->setVisible(kind == "ASA" || kind == "MIX");
    rentals_->setVisible(kind == "BRE" || kind == "MIX");
    shown_ = kind != "NON";
    // Job No. itself stays visible. The hidden boxes were bound above, so they still take part in
    // loading and saving the item.
    if (!shown_) {
        form.setRowShown(row, false);
        form.setRowShown(type_, false);
    }
}

// The type starts as the kind of the whole job, which may be MIX. pickJobLine() replaces it with
// the type of the line chosen.
void OrderJobLinkPart::start(LineForm&, const store::Table& header)
{
    jobNo_->setText(withoutTrailingBlanks(header.text("JOBNO")));
    type_->setText(GETJOBTYPE(header.text("JOBNO")));
}

QStringList OrderJobLinkPart::keptAsStored() const { return {"RECEIVED"}; }

QWidget* OrderJobLinkPart::opening(LineForm& form)
{
    // A hidden box cannot take the focus, so without job controls the form opens at the item
    // number. build() must have run by then, as it settles shown_.
    return shown_ ? static_cast<QWidget*>(jobItem_) : form.itemNumber();
}

void OrderJobLinkPart::next(LineForm& form)
{
    // The next item starts at its number, every other entry kept.
    form.setEntryBox(form.itemNumber());
}

// Cancelling the picker leaves the present link, product and description as they were.
void OrderJobLinkPart::pickJobLine(LineForm& form, const QString& type)
{
    QString chosen;
    {
        jobs::SELJOBITEM picker(fieldKey(jobNo_->text(), documentNumberWidth), type, &form);
        picker.exec();
        chosen = picker.chosen();
    }
    if (chosen.trimmed().isEmpty())
        return;
    // The type goes in before jobItemLeft() runs because it is part of the lookup key; with the
    // old type the search could miss or find a different line.
    type_->setText(type);
    jobItem_->setText(chosen);
    jobItemLeft(form);
    jobItem_->setFocus();
}

// Leaves product and description alone when the number is empty or the job has no such line. When
// a line is found both are overwritten, but quantity and cost are not touched.
void OrderJobLinkPart::jobItemLeft(LineForm& form)
{
    const QString item = jobItem_->text().trimmed();
    if (item.isEmpty())
        return;
    store::Table& lines = opened("TVKJSDT");
    store::KeepPlace place(lines);
    lines.setOrder("TVKJSDT1");
    // Each piece is brought to its full key width before joining; an unpadded piece would shift
    // those after it and the seek would miss.
    if (!lines.seek(fieldKey(jobNo_->text(), documentNumberWidth) + fieldKey(type_->text(), 3)
                    + fieldKey(item, itemNumberWidth)))
        return;
    form.product()->setText(withoutTrailingBlanks(lines.text("PRODUCTNO")));
    form.description()->setPlainText(memoText(lines, "DESCRIP"));
}

// Type, product and description stay. With the number empty, leaving the box looks nothing up.
void OrderJobLinkPart::clear() { jobItem_->clear(); }

LineKind orderItemKind(const QString& itemType, FormMode mode)
{
    const bool adding = mode == FormMode::Adding;
    LineKind kind{
        .document = orderDocument(),
        .itemType = itemType,
        .form = adding ? "ADDPURCHASE" : "EDITPURCHASE",
        .caption = adding ? "Add Purchase Order Item" : "Edit Purchase Order Item",
        .numberBox = "OrderNo",
        .saveCaption = "Save Changes",
        .refill = ProductRefill::Always,
        .editFocus = "SerialNos",
        .pickProduct = &chooseProductInto,
    };
    // These are factories rather than finished parts, so each form that is opened gets its own set
    // with its own boxes.
    kind.parts = {
        [] { return std::make_unique<OrderJobLinkPart>(); },
        pricingPart({.priceField = {}}),
        requiredByPart(),
        serialNumbersPart({.padded = true,
                           .customerCaption =
                               [](const store::Row& order) {
                                   return "Select Assets from ["
                                          + fieldKey(GETCUSTOMERBYJOBNO(order.text("JOBNO")), customerWidth) + "]";
                               },
                           .customer = [](const store::Row& order) { return GETCUSTOMERBYJOBNO(order.text("JOBNO")); },
                           .pickAsset = &pickAsset}),
    };
    // The rule is read when the settings are built, so it has to be registered before the form
    // opens. Without one, serial numbers are stored and no assets are made from them.
    if (orderItemAssets().seeding)
        kind.parts << orderItemAssets().seeding;
    return kind;
}

}  // namespace purchasing
