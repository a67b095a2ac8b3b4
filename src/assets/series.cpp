/*
 * Lets the user create a run of assets that share a product, description and comment and differ in
 * serial number. The prefix and the number of items decide the first and last serial shown, which
 * are worked out again whenever either changes. Creating passes the prefix and the count to
 * createSeries, reports how far it got, sets the register's order and closes the form. The lookups
 * and the creation use the open tables TVKPROD and TVKASST.
 */
#include "assets/series.h"

#include "assets/assetregister.h"
#include "assets/assetwidgets.h"
#include "assets/seriesrules.h"
#include "common/opentables.h"
#include "common/text.h"
#include "reference/products.h"
#include "store/keepplace.h"

#include <QEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QToolButton>
#include <QVBoxLayout>

namespace assets {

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
    // Lets eventFilter see the box lose focus, which is when the description is looked up.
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
    // Accepts up to four digits, or none; the limit of 100 items is tested only when the assets
    // are created.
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
    // Checking a button from code does not emit clicked, so neither handler runs here and prefix_
    // keeps the value it was initialised with. That value has to agree with the button checked
    // here.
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
    // Both serial boxes are for display: the user steers them through the prefix and the count.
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
    // Needs the count and both serial boxes in place, and fills in the serials for the default 10
    // items.
    workOutSerials();
}

QString ADDSERIES::startSerial() const { return start_->text(); }
QString ADDSERIES::endSerial() const { return end_->text(); }

bool ADDSERIES::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == product_ && event->type() == QEvent::FocusOut && !product_->text().trimmed().isEmpty()) {
        // The first catalogue code that begins with the box's text gives the description.
        store::Table& catalogue = opened("TVKPROD");
        // The catalogue table is shared, so its position is kept while the order is changed and
        // the code sought.
        store::KeepPlace place(catalogue);
        catalogue.setOrder("TVKPROD1");
        // A product that is not found empties the description, and one that is found replaces it,
        // so text typed there earlier does not survive leaving a filled product box. An empty
        // product box leaves it alone.
        description_->setPlainText(catalogue.seek(product_->text().trimmed())
                                       ? withLineFeeds(withoutTrailingBlanks(catalogue.text("DESCRIP")))
                                       : QString());
    }
    // The event is only observed: it still goes to the base class, so the box loses focus as
    // usual.
    return Form::eventFilter(watched, event);
}

void ADDSERIES::workOutSerials()
{
    store::Table& assets = opened("TVKASST");
    const int count = count_->text().toInt();
    // The first serial is the next one for the prefix, the last is the one `count` places on; with
    // 10 items the two are nine apart. When there is no such serial the box stays blank, and an
    // empty or zero count blanks the end.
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
    // 100 itself is allowed. The count box accepts up to 9999, so this is where larger series are
    // stopped.
    if (count > 100) {
        problem("Sorry, you can only add a series of up to 100 items");
        count_->setFocus();
        return;
    }
    // Takes the prefix and the count, not the serials on display, so the boxes are no promise of
    // what is made. Line breaks from the edit boxes are stored as carriage return and line feed.
    const SeriesResult result = createSeries(opened("TVKASST"), prefix_, count,
                                             {{"PRODUCTNO", product_->text().trimmed()},
                                              {"DESCRIP", description_->toPlainText().replace("\n", "\r\n")},
                                              {"COMMENTS", comments_->toPlainText().replace("\n", "\r\n")}});
    // Serves each message for a series that stopped early, for example "3 of 10 assets were made".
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
    // The form can be opened without a register, and then there is no list to reorder.
    if (register_)
        register_->setOrderBy(2);
    // Reached after a partial series as well: the form closes once the message has been shown, and
    // the user does not return to the entries.
    accept();
}

}  // namespace assets
