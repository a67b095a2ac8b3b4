/*
 * Shows the product catalogue as a list with adding, editing and deleting, and imports product
 * descriptions from a spreadsheet. The import refuses a catalogue whose codes would clash in
 * capitals, then puts the codes in capitals in every table of ProductCodeTables that exists and in
 * the catalogue. It stages the sheet's rows in the work table TMPPROD, and last updates or appends
 * products from there. The window runs it with a callback that shows the code being read, then
 * tells the counts or the problem and redraws. The import takes TVKPROD from the open tables, so
 * it must be open beforehand.
 */
#include "reference/catalogue.h"

#include "common/colours.h"
#include "common/editform.h"
#include "common/files.h"
#include "common/globals.h"
#include "common/text.h"
#include "datasets/worktables.h"
#include "platform/services.h"
#include "platform/spreadsheet.h"
#include "reference/products.h"
#include "store/keepplace.h"
#include "store/registry.h"
#include "store/transaction.h"

#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMap>
#include <QPlainTextEdit>
#include <QStyle>
#include <QTimer>
#include <QToolButton>

#include <cmath>
#include <memory>

namespace {

const QString Products = QStringLiteral("TVKPROD");
// Rows of the sheet after this many are not read.
constexpr int MostRowsRead = 10000;

QString multiLine(const QString& text) { return withLineFeeds(withoutTrailingBlanks(text)); }

// Runs `rewrite` on every row of the table in record order, in one transaction: a walk in the
// order of the field being rewritten could meet a row twice.
void upperCaseField(store::Table& table, const QString& field)
{
    store::KeepPlace place(table);
    table.setOrder({});
    store::Transaction transaction(table);
    table.forEach([&](const store::Row& row) {
        const QString code = row.text(field);
        // Rows already in capitals are not written.
        if (code != code.toUpper())
            table.put(field, code.toUpper());
        return true;
    });
    transaction.commit();
}

// The catalogue codes that upper-casing would make equal, "abc = ABC" one group a line.
QStringList collidingCodes(store::Table& products)
{
    QMap<QString, QStringList> byCapitals;
    store::KeepPlace place(products);
    products.setOrder(QStringLiteral("TVKPROD1"));
    products.forEach([&](const store::Row& row) {
        const QString code = withoutTrailingBlanks(row.text(QStringLiteral("CODE")));
        QStringList& same = byCapitals[code.toUpper()];
        // A code is held once however many rows have it, so two rows of ABC are no collision,
        // while rows of abc, ABC and ABC make one group of two.
        if (!same.contains(code))
            same << code;
        return true;
    });
    QStringList groups;
    for (const QStringList& same : std::as_const(byCapitals))
        if (same.size() > 1)
            groups << same.join(QStringLiteral(" = "));
    return groups;
}

// Column A as a staged code: text in capitals, a whole number right-aligned in 10, anything else
// (a date, a logical) blank. Nothing (an empty cell, blanks, the number 0) ends the reading.
std::optional<QString> stagedCode(const platform::Cell& cell)
{
    if (const auto* text = std::get_if<QString>(&cell)) {
        if (text->trimmed().isEmpty())
            return std::nullopt;
        return text->toUpper();
    }
    if (const auto* number = std::get_if<double>(&cell)) {
        if (*number == 0)
            return std::nullopt;
        // The number 1234 becomes six blanks and 1234, and 12.6 is rounded to 13. More than 10
        // digits are kept whole, as rightJustified() does not cut here.
        return QString::number(std::llround(*number)).rightJustified(10, u' ');
    }
    if (std::holds_alternative<std::monostate>(cell))
        return std::nullopt;
    // A blank code differs from no code: the row is passed over later, but the reading goes on to
    // the next one.
    return QString();
}

// Columns B to D that hold text, in capitals, a line each; no break after the last column.
QString stagedDescription(const platform::Sheet& sheet, int row)
{
    QString description;
    // Columns count from 0, so 1 to 3 are B to D. A cell without text adds no line either: Pump in
    // B, a number in C and 2 inch in D give PUMP and 2 INCH on two lines.
    for (int column = 1; column <= 3; ++column)
        if (const auto* text = std::get_if<QString>(&sheet.at(row, column)))
            description += text->toUpper() + (column < 3 ? m.CRLF : QString());
    return MEMOTRIM(description);
}

store::Table makeTMPPROD()
{
    datasets::makeWorkTable(m.TEMPDIR, Products, QStringLiteral("TMPPROD"), {});
    return store::Table::open(m.TEMPDIR, QStringLiteral("TMPPROD"), store::Access::Exclusive);
}

}  // namespace

DescriptionImport importProductDescriptions(const QString& path, const std::function<void(const QString&)>& showCode)
{
    DescriptionImport result;
    const platform::SheetResult read = platform::readActiveSheet(path);
    if (!read.sheet) {
        result.problem = read.error;
        return result;
    }
    store::Table& products = store::tables().get(Products);
    // This must come before the first rewrite: once abc and ABC are both ABC, the two products can
    // no longer be told apart. Returning here leaves every table as it was.
    if (const QStringList groups = collidingCodes(products); !groups.isEmpty()) {
        result.problem = QStringLiteral("Nothing has been imported: these product codes would become the same in "
                                        "capitals.")
                         + m.CRLF + groups.join(m.CRLF);
        return result;
    }

    // The codes held in other tables change along with the catalogue's, or an item with PRODUCTNO
    // abc would no longer match its product ABC. A table already open is used as it is, a closed
    // one is opened for its turn in the loop, and one that does not exist is passed over.
    for (const QString& name : ProductCodeTables) {
        if (store::Table* open = store::tables().find(name)) {
            upperCaseField(*open, QStringLiteral("PRODUCTNO"));
        } else if (store::tableExists(m.DATALOCATION, name)) {
            store::Table table = store::Table::open(m.DATALOCATION, name);
            upperCaseField(table, QStringLiteral("PRODUCTNO"));
        }
    }
    upperCaseField(products, QStringLiteral("CODE"));

    // The whole sheet is staged before any description is changed, and the block ends the staging
    // transaction before the rows are read back.
    store::Table staging = makeTMPPROD();
    {
        store::Transaction transaction(staging);
        const platform::Sheet& sheet = *read.sheet;
        for (int row = 0; row < MostRowsRead; ++row) {
            // The first row with nothing in column A ends the import, even when filled rows
            // follow.
            const std::optional<QString> code = stagedCode(sheet.at(row, 0));
            if (!code)
                break;
            if (showCode)
                showCode(*code);
            const QString description = stagedDescription(sheet, row);
            // A row without a description is staged with a blank code, which the next pass skips,
            // so an empty cell does not wipe out a description the product already has.
            staging.append({{"CODE", description.isEmpty() ? QString() : *code}, {"DESCRIP", description}});
        }
        transaction.commit();
    }

    store::KeepPlace place(products);
    // The seek below looks products up by code, so it needs this order. KeepPlace is there because
    // the caller's list stands on the same table.
    products.setOrder(QStringLiteral("TVKPROD1"));
    store::Transaction transaction(products);
    staging.forEach([&](const store::Row& row) {
        const QString code = row.text(QStringLiteral("CODE"));
        if (code.trimmed().isEmpty())
            return true;
        const QString description = row.text(QStringLiteral("DESCRIP"));
        // A known product has only its description replaced; its prices and flags stay. A new one
        // starts as despatchable. The counts are of rows, not products, so a code on two rows is
        // counted twice.
        if (products.seek(productKey(code))) {
            products.put(QStringLiteral("DESCRIP"), description);
            ++result.updated;
        } else {
            products.append({{"CODE", code}, {"DESCRIP", description}, {"SENDABLE", true}});
            ++result.added;
        }
        return true;
    });
    transaction.commit();
    return result;
}

// The tables open in the initialiser, so products() can find TVKPROD in the body. The tables
// holding product codes are opened along with it, and the import then finds them already open.
CatalogueTables::CatalogueTables() : openedHere_(QStringList{Products} + ProductCodeTables, m.DATALOCATION)
{
    products().setOrder(QStringLiteral("TVKPROD1"));
    products().top();
}

store::Table& CatalogueTables::products() const { return store::tables().get(Products); }

CATALOGUEPRODUCTS::CATALOGUEPRODUCTS(QWidget* parent)
    : ListForm(QStringLiteral("CATALOGUEPRODUCTS"), QStringLiteral("Catalogue Products"),
               QStringLiteral("Catalogue Products"), products(),
               {
                   {"CODE", "Item Code", 150},
                   {"DESCRIP", "Item Description", 280, false,
                    [](const store::Row& row) { return multiLine(row.text("DESCRIP")); }},
                   {"WITHDRAWN", "W/D", 40, true, {}, Qt::AlignCenter},
                   {"SENDABLE", "Despatchable", 100, true, {}, Qt::AlignCenter},
                   {"BUYPRICE", "Buy Price", 80, false, {}, Qt::AlignRight | Qt::AlignVCenter},
                   {"SELLPRICE", "Sell Price", 80, false, {}, Qt::AlignRight | Qt::AlignVCenter},
                   {"RENTPRICE", "Rental Price", 95, false, {}, Qt::AlignRight | Qt::AlignVCenter},
                   {"MOBCOST", "Other Rental Charges", 155, false, {}, Qt::AlignRight | Qt::AlignVCenter},
               },
               parent),
      mobNotes_(new QPlainTextEdit(this)), mobCost_(new QLineEdit(this)),
      sendable_(new QCheckBox("'Despatchable'", this))
{
    grid()->gridModel()->setRowColour([](const store::Row& row) { return PRODUCTCOLOUR(row.logical("WITHDRAWN")); });
    // Room for three lines of text and a margin of 6, as descriptions may run over several lines:
    // a font height of 16 gives rows of 54.
    grid()->setRowHeight(grid()->fontMetrics().height() * 3 + 6);
    grid()->setWordWrap(true);
    grid()->refresh();

    mobNotes_->setObjectName("MobNotes");
    mobNotes_->setReadOnly(true);
    mobNotes_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    mobNotes_->setMaximumHeight(mobNotes_->fontMetrics().height() * 4 + 12);
    mobCost_->setObjectName("MobCost");
    // The boxes below the grid only show the current product; changes go through the Edit Product
    // button.
    mobCost_->setEnabled(false);
    mobCost_->setAlignment(Qt::AlignRight);
    mobCost_->setStyleSheet("color: blue");
    mobCost_->setMaximumWidth(mobCost_->fontMetrics().horizontalAdvance("0000000000000") + 16);
    sendable_->setObjectName("SENDABLE");
    sendable_->setEnabled(false);

    auto* below = new QWidget(this);
    auto* layout = new QGridLayout(below);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new QLabel("Details of Other Charges (Rental Only)", below), 0, 0);
    // The notes span three rows, beside the caption's row, the charge and the check box.
    layout->addWidget(mobNotes_, 1, 0, 3, 1);
    layout->addWidget(new QLabel("Other Rental Charges", below), 0, 1);
    layout->addWidget(mobCost_, 1, 1);
    layout->addWidget(sendable_, 2, 1);
    layout->addWidget(new ProductFinder(grid(), below), 1, 2, Qt::AlignRight | Qt::AlignTop);
    layout->setColumnStretch(0, 1);
    addBelowGrid(below);

    addButton("AddProduct", "Add Product", [this] { addProduct(); });
    addButton("EditProduct", "Edit Product", [this] { editProduct(); });
    addButton("DeleteProduct", "Delete Product", [this] { deleteProduct(); });
    addButton("ImportDescriptions", "Import Product Descriptions", [this] { importDescriptions(); });

    onRowChanged([this] { showCurrent(); });
    // The row already current has announced no change to the handler just set, so the boxes are
    // filled once by hand.
    showCurrent();
}

// At end of file, as in an empty catalogue, the boxes are emptied and the check box is cleared, so
// nothing of an earlier product stays on show.
void CATALOGUEPRODUCTS::showCurrent()
{
    const store::Table& products = table();
    mobNotes_->setPlainText(products.eof() ? QString() : multiLine(products.text("MOBNOTES")));
    mobCost_->setText(products.eof() ? QString() : products.number("MOBCOST").toString(2));
    sendable_->setChecked(!products.eof() && products.logical("SENDABLE"));
}

void CATALOGUEPRODUCTS::addProduct() { openChild<ADDPRODUCT>(); }

void CATALOGUEPRODUCTS::editProduct() { openChild<EDITPRODUCT>(); }

void CATALOGUEPRODUCTS::deleteProduct()
{
    store::Table& products = table();
    const QString code = products.eof() ? QString() : withoutTrailingBlanks(products.text("CODE"));
    if (!platform::askYesNo("Are You Sure", "Delete " + code, platform::Icon::Exclamation))
        return;
    // At end of file there is no row to remove, whatever the answer.
    if (!products.eof())
        removeKeepingNeighbour(products);
    redraw();
}

void CATALOGUEPRODUCTS::importDescriptions()
{
    const QString path = platform::services().files->openFile("Select a Spreadsheet", QString(),
                                                              "XLS (*.xls);;XLSB (*.xlsb);;XLSX (*.xlsx)");
    // An empty path means that no file was chosen.
    if (path.isEmpty() || !MYFILE(path))
        return;
    // The question and the import use this same full path, so the file the user confirms is the
    // one read.
    const QString fullPath = QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath());
    if (platform::askYesNo("Are You Sure", "Import Product Descriptions from :" + m.CRLF + fullPath,
                           platform::Icon::Exclamation)) {
        // The code being read, in a small window that goes of its own accord.
        auto reading = std::make_unique<QLabel>(this, Qt::Tool | Qt::FramelessWindowHint);
        reading->setObjectName("ReadingCode");
        reading->setMargin(12);
        reading->setFrameStyle(QFrame::Box);
        // Each code starts the two seconds afresh, so the window does not go while codes keep
        // coming. The label is the connection's context, so a timeout cannot reach it once it is
        // deleted.
        QTimer hide;
        hide.setSingleShot(true);
        QObject::connect(&hide, &QTimer::timeout, reading.get(), &QWidget::hide);
        const DescriptionImport result = importProductDescriptions(fullPath, [&](const QString& code) {
            reading->setText(code);
            reading->adjustSize();
            reading->show();
            // Draws at once, as the import's loop does not go back to the event loop between rows.
            reading->repaint();
            hide.start(2000);
        });
        // The small window goes before the result is told, so that it does not stay beside the
        // message.
        reading.reset();
        // A problem means that no description was imported, so the counts are told only without
        // one. They are right-aligned in 8 so that the two lines match: 12 is shown after six
        // blanks.
        if (!result.problem.isEmpty())
            platform::tell("Problem", result.problem, platform::Icon::Exclamation);
        else
            platform::tell("Done",
                           QString::number(result.added).rightJustified(8, u' ') + " Added" + m.CRLF
                               + QString::number(result.updated).rightJustified(8, u' ') + " Updated",
                           platform::Icon::Exclamation);
    }
    // Runs after a refusal or a problem as well as after an import.
    redraw();
}
