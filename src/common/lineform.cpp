#include "common/lineform.h"

#include "common/datebox.h"
#include "common/documentheader.h"
#include "common/documentrules.h"
#include "common/globals.h"
#include "common/text.h"
#include "platform/services.h"
#include "store/keepplace.h"
#include "store/registry.h"
#include "store/transaction.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

#include <tuple>

namespace {

const QString Problem = QStringLiteral("Problem");
const QString MoneyPattern = QStringLiteral("\\d{0,9}(\\.\\d{0,2})?");
constexpr int productCodeWidth = 30;

void refuse(const QString& text) { platform::tell(Problem, text, platform::Icon::Exclamation); }

QToolButton* pictureButton(QWidget* parent, const QString& name, const QString& tip, QStyle::StandardPixmap picture)
{
    auto* button = new QToolButton(parent);
    button->setObjectName(name);
    button->setToolTip(tip);
    button->setIcon(parent->style()->standardIcon(picture));
    return button;
}

QWidget* besideEachOther(QWidget* parent, const QList<QWidget*>& widgets)
{
    auto* row = new QWidget(parent);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    for (QWidget* widget : widgets)
        layout->addWidget(widget);
    layout->addStretch();
    return row;
}

}  // namespace

void spellCheckBox(QPlainTextEdit* box, const QString& label)
{
    if (box->isReadOnly() || !box->isEnabled())
        return;
    m.CCAPTION = "Checking Spelling in '" + label + "'";
    const QString text = box->toPlainText();
    const platform::SpellResult checked = platform::services().spell->check(text, m.CCAPTION);
    if (checked.endedNormally && checked.text != text)
        box->setPlainText(checked.text);
    box->setFocus(Qt::OtherFocusReason);
}

LineForm::LineForm(LineKind kind, FormMode mode, QWidget* parent)
    : EditForm(mode, kind.form, kind.caption, kind.caption,
               mode == FormMode::Adding ? QStringLiteral("Save & \\<Stop Adding Items") : kind.saveCaption, parent),
      kind_(std::move(kind))
{
    store::Table& header = store::tables().get(kind_.headers);
    for (const auto& [name, label, field] :
         {std::tuple{kind_.numberBox, kind_.numberLabel, "CODE"},
          std::tuple{QStringLiteral("Customer"), QStringLiteral("Customer"), "CUSTOMER"},
          std::tuple{QStringLiteral("Contact"), QStringLiteral("Contact"), "CONTACT"}}) {
        QLineEdit* box = addFixed(name, label);
        box->setText(withoutTrailingBlanks(header.text(field)));
        box->setMaximumWidth(box->fontMetrics().horizontalAdvance(QStringLiteral("MMMMMMMMM")) + 16);
    }

    if (adding()) {
        itemNo_ = addText("ITEMNO", "Item No.", itemNumberWidth);
        selectOnEntry(itemNo_, true);
        whenLeft(itemNo_, [this] { itemNumberLeft(); });
    } else {
        itemNo_ = addFixed("ITEMNO", "Item No.");
    }

    product_ = new QLineEdit(this);
    product_->setObjectName("PRODUCTNO");
    product_->setMaxLength(productCodeWidth);
    product_->setMinimumWidth(product_->fontMetrics().horizontalAdvance(QString(productCodeWidth, u'M')) / 2);
    forceCapitals(product_);
    selectOnEntry(product_);
    QToolButton* products = pictureButton(this, "Products", "Select Product", QStyle::SP_FileDialogContentsView);
    connect(products, &QToolButton::clicked, this, [this] { pickProduct(); });
    addRow("Product No.", besideEachOther(this, {product_, products}));
    bind("PRODUCTNO", product_, {.upperCase = true});
    whenLeft(product_, [this] { productLeft(); });

    quantity_ = addMasked("Qty", "Quantity", "\\d{0,4}(\\.\\d{0,2})?");
    selectOnEntry(quantity_, true);
    bind("QTY", quantity_, {.decimals = 2});
    DateBox* requiredBy = nullptr;
    // The Required By date follows the costs.
    const auto addRequiredBy = [this, &requiredBy] {
        if (!kind_.requiredBy)
            return;
        requiredBy = addDate("Datereqd", "Required By");
        if (auto* calendar = requiredBy->parentWidget()->findChild<QToolButton*>(QStringLiteral("SCalendar")))
            calendar->setObjectName("RCalendar");
        bind("DATEREQD", requiredBy);
    };
    if (!kind_.requiredBy) {
        delivery_ = addText("Delivery", "Delivery", 15, true);
        selectOnEntry(delivery_, true);
        bind("DELIVERY", delivery_, {.upperCase = true});
    }
    description_ = memoBox("Descrip", "Description", "DESCRIP", "Description");

    unitCost_ = moneyBox("UnitCost", kind_.unitCaption, MoneyPattern);
    bind("UNITCOST", unitCost_, {.decimals = 2});
    fixedPrice_ = new QCheckBox("'Total Price' Basis", this);
    fixedPrice_->setObjectName("FixedPrice");
    addRow("", fixedPrice_);
    bind("FIXEDPRICE", fixedPrice_);
    connect(fixedPrice_, &QCheckBox::toggled, this, [this] { recalculate(); });
    totalCost_ = addFixed("TotalCost", "Total Cost");
    currency_ = addFixed("Currency", "Currency");
    bind("CURRENCY", currency_);
    rate_ = addFixed("Rate", "Rate");
    bind("RATE", rate_, {.decimals = 3});
    currencyCost_ = addFixed("CurrCost", "Currency Cost");

    for (QLineEdit* box : {totalCost_, currency_, rate_, currencyCost_})
        box->setMaximumWidth(unitCost_->maximumWidth());
    for (QLineEdit* box : {totalCost_, rate_, currencyCost_})
        box->setAlignment(Qt::AlignRight);
    itemNo_->setMaximumWidth(quantity_->maximumWidth());
    if (delivery_)
        delivery_->setMaximumWidth(delivery_->fontMetrics().horizontalAdvance(QString(15, u'M')) + 16);

    if (kind_.rental()) {
        mobCost_ = moneyBox("MobCost", "Other Charges", MoneyPattern);
        bind("MOBCOST", mobCost_, {.decimals = 2});
        currencyMobCost_ = addFixed("CurrMobCost", "Currency Cost");
        currencyMobCost_->setMaximumWidth(mobCost_->maximumWidth());
        currencyMobCost_->setAlignment(Qt::AlignRight);
        addRequiredBy();
        auto* perDay = formButton(this, "PerDay", "'\\<Per Day'", [this] { addNote(PerDayNote); });
        auto* firstDay = formButton(this, "FirstDay", "'\\<First Day'", [this] { addNote(FirstDayNote); });
        mobNotes_ = memoBox("MobNotes", "Details of Other Charges", "MOBNOTES", "Details of Other Charges",
                            besideEachOther(this, {perDay, firstDay}));
        rentNotes_ = memoBox("RentNotes", "Rent Notes", "RENTNOTES", "Rent Notes");
    }
    if (!kind_.rental())
        addRequiredBy();
    memoBox("Comments", "Comment", "COMMENTS", "Comment");

    for (QLineEdit* box : {quantity_, unitCost_, delivery_})
        if (box)
            whenLeft(box, [this] { recalculate(); });
    if (mobCost_)
        whenLeft(mobCost_, [this] { recalculate(); });

    if (adding()) {
        placeBeforeSave(addSaveAndContinue("Save & \\<Continue Adding Items", "Continue", [this] {
            itemNo_->setText(kind_.nextItemNumber(documentNo(), kind_.itemType));
        }));
        itemNo_->setText(header.eof() ? QString() : kind_.nextItemNumber(documentNo(), kind_.itemType));
        quantity_->setText("1.00");
        if (delivery_)
            delivery_->setText(kind_.delivery);
        if (requiredBy)
            requiredBy->setDate(header.eof() ? QDate() : header.date("DATEREQD"));
        unitCost_->setText("0.00");
        if (mobCost_)
            mobCost_->setText("0.00");
        currency_->setText(withoutTrailingBlanks(header.text("CURRENCY")));
        rate_->setText(header.number("RATE").toString(3));
    } else {
        saveButton()->setObjectName(kind_.saveName);
        store::Table& work = store::tables().get(kind_.work);
        if (!work.eof()) {
            fill(work);
            itemNo_->setText(work.text("ITEMNO"));
            storedProduct_ = work.text("PRODUCTNO");
            store::Table& lines = store::tables().get(kind_.lines);
            store::KeepPlace place(lines);
            lines.setOrder(kind_.lineTag);
            if (lines.seek(work.text(kind_.documentField) + kind_.itemType + work.text("ITEMNO"))) {
                record_ = lines.recno();
                opened_ = lines.scatter();
            }
        }
    }
    recalculate();
    setEntryBox(product_);
    product_->setFocus();
}

QPlainTextEdit* LineForm::memoBox(const QString& name, const QString& label, const QString& field,
                                  const QString& spellCaption, QWidget* above)
{
    auto* box = new QPlainTextEdit(this);
    box->setObjectName(name);
    box->setTabChangesFocus(true);
    box->setMaximumHeight(box->fontMetrics().lineSpacing() * 3 + 12);
    QToolButton* spell = pictureButton(this, "SpellCheck" + name, "Check Spelling", QStyle::SP_DialogApplyButton);
    spell->setFocusPolicy(Qt::NoFocus);
    connect(spell, &QToolButton::clicked, this, [box, spellCaption] { spellCheckBox(box, spellCaption); });
    auto* row = new QWidget(this);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    if (above) {
        auto* column = new QVBoxLayout;
        column->addWidget(above);
        column->addWidget(box);
        layout->addLayout(column, 1);
    } else {
        layout->addWidget(box, 1);
    }
    layout->addWidget(spell, 0, Qt::AlignTop);
    addRow(label, row);
    // Fixed-width notes come padded: the box shows them without the blanks.
    bind(
        field,
        [box, field](const store::Row& row) {
            box->setPlainText(withLineFeeds(withoutTrailingBlanks(row.text(field))));
        },
        [box]() -> store::Value { return box->toPlainText().replace(u'\n', m.CRLF); });
    return box;
}

QLineEdit* LineForm::moneyBox(const QString& name, const QString& label, const QString& pattern)
{
    QLineEdit* box = addMasked(name, label, pattern);
    selectOnEntry(box, true);
    box->setAlignment(Qt::AlignRight);
    return box;
}

store::Decimal LineForm::number(const QLineEdit* box) const
{
    return store::Decimal::parse(box->text()).value_or(store::Decimal());
}

QString LineForm::documentNo() const
{
    const store::Table& header = store::tables().get(kind_.headers);
    return header.eof() ? QString() : header.text("CODE");
}

void LineForm::itemNumberLeft()
{
    if (!adding())
        return;
    itemNo_->setText(itemNumberEntry(itemNo_->text()).value_or(QString()));
}

void LineForm::productLeft()
{
    const QString code = product_->text().trimmed();
    if (code.isEmpty())
        return;
    if (!adding() && fieldKey(code, productCodeWidth) == fieldKey(storedProduct_.trimmed(), productCodeWidth))
        return;
    store::Table& products = store::tables().get("TVKPROD");
    store::KeepPlace place(products);
    products.setOrder("TVKPROD1");
    // Only a whole code finds its product: the text typed is no pattern.
    const bool found = products.seek(fieldKey(code, productCodeWidth));
    unitCost_->setText(found ? products.number(kind_.priceField).toString(2) : "0.00");
    description_->setPlainText(found ? withLineFeeds(withoutTrailingBlanks(products.text("DESCRIP"))) : QString());
    if (kind_.rental()) {
        mobCost_->setText(found ? products.number("MOBCOST").toString(2) : "0.00");
        mobNotes_->setPlainText(found ? withLineFeeds(withoutTrailingBlanks(products.text("MOBNOTES"))) : QString());
    }
    recalculate();
}

std::optional<store::Decimal> LineForm::total() const
{
    return lineTotal(number(unitCost_), number(quantity_), fixedPrice_->isChecked());
}

void LineForm::recalculate()
{
    const store::Decimal rate = number(rate_);
    const std::optional<store::Decimal> lineTotal = total();
    totalCost_->setText(lineTotal ? lineTotal->toString(2) : QString());
    currencyCost_->setText(lineTotal ? currencyAmount(*lineTotal, rate).toString(2) : QString());
    if (mobCost_)
        currencyMobCost_->setText(currencyAmount(number(mobCost_), rate).toString(2));
}

void LineForm::pickProduct()
{
    if (kind_.pickProduct)
        kind_.pickProduct(product_, this);
    product_->setText(withoutTrailingBlanks(product_->text()));
}

void LineForm::addNote(const QString& note) { mobNotes_->setPlainText(note + u'\n' + mobNotes_->toPlainText()); }

store::Values LineForm::owned(store::Values row) const
{
    for (const QString& counter : kind_.counters)
        row.remove(counter);
    return row;
}

std::optional<QString> LineForm::counterAbove(const store::Row& stored) const
{
    const store::Decimal quantity = number(quantity_);
    for (const QString& counter : kind_.counters) {
        const store::Decimal done = stored.number(counter);
        if (quantity < done)
            return "The Quantity cannot be less than the " + done.toString(2) + " already " + counter.toLower()
                   + " - nothing was saved";
    }
    return std::nullopt;
}

store::Values LineForm::lineValues() const
{
    store::Values row = values();
    for (const QString& notes : {QStringLiteral("MOBNOTES"), QStringLiteral("RENTNOTES")})
        if (row.contains(notes))
            row.insert(notes, cutToWidth(row.value(notes).text(), notesWidth));
    row.insert("TOTALCOST", total().value_or(store::Decimal()));
    return row;
}

bool LineForm::save()
{
    if (documentNo().isEmpty()) {
        refuse("There is no current " + kind_.word + " - nothing was saved");
        return false;
    }
    itemNumberLeft();
    if (adding() && itemNo_->text().isEmpty() && kind_.nextItemNumber(documentNo(), kind_.itemType).isEmpty()) {
        refuse("No more item numbers for this document");
        return false;
    }
    if (!required(itemNo_, "You must complete the Item No."))
        return false;
    if (!total()) {
        refuse("The Total Cost would be above 999999999.99 - nothing was saved");
        unitCost_->setFocus();
        return false;
    }
    return adding() ? saveNew() : saveEdit();
}

bool LineForm::saveNew()
{
    store::Table& lines = store::tables().get(kind_.lines);
    const std::optional<QString> number = appendNumberedItem(lines, kind_.lineTag, kind_.documentField, documentNo(),
                                                             kind_.itemType, itemNo_->text(), lineValues());
    if (!number) {
        refuse("No more item numbers for this document");
        return false;
    }
    itemNo_->setText(*number);
    const store::Values written = lines.scatter();
    if (store::Table* work = store::tables().find(kind_.work))
        work->append(written);
    return true;
}

bool LineForm::saveEdit()
{
    store::Table& lines = store::tables().get(kind_.lines);
    QString problem;
    store::Values written;
    {
        store::Transaction transaction(lines);
        if (record_ < 1 || record_ > lines.recordCount()) {
            problem = "This item has been deleted at another workstation - nothing was saved";
        } else {
            lines.go(record_);
            if (lines.isDeleted() || lines.text(kind_.documentField) != opened_.value(kind_.documentField).text()
                || lines.text("ITEMTYPE") != kind_.itemType || lines.text("ITEMNO") != itemNo_->text())
                problem = "This item has been deleted at another workstation - nothing was saved";
            else if (owned(lines.scatter()) != owned(opened_))
                problem = "This item has been changed at another workstation - nothing was saved";
            else if (const std::optional<QString> floor = counterAbove(lines))
                problem = *floor;
        }
        if (problem.isEmpty()) {
            lines.gather(lineValues());
            written = lines.scatter();
            transaction.commit();
        }
    }
    if (!problem.isEmpty()) {
        refuse(problem);
        if (problem.startsWith("The Quantity"))
            quantity_->setFocus();
        return false;
    }
    if (store::Table* work = store::tables().find(kind_.work); work && !work->eof())
        work->gather(written);
    return true;
}
