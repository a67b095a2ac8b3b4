#pragma once
// The product catalogue CATALOGUEPRODUCTS over TVKPROD: two flags ticked in the grid, the quick
// find it shares with the product picker, add, edit, delete, and the import of descriptions from
// a spreadsheet.
//
//     attachments::makeTMPATTS();   // the Other Utilities button builds it empty first
//     CATALOGUEPRODUCTS(this).exec();

#include "common/listform.h"
#include "common/opentables.h"

#include <QString>
#include <QStringList>

#include <functional>

class QCheckBox;
class QLineEdit;
class QPlainTextEdit;

// The tables whose PRODUCTNO holds a catalogue code, in the order the import rewrites them.
inline const QStringList ProductCodeTables{"TVKASST", "TVKDDT", "TVKINDT", "TVKJSDT",
                                           "TVKODT",  "TVKQSDT", "TVKRCDT", "TVKRTDT"};

// A product code at its stored width, for seeks on TVKPROD1 and TVKASST3.
QString productKey(const QString& code);

// The product quick find on a TVKPROD in code order: the first product whose code begins with
// the typed text (trailing blanks dropped), else the first whose description contains it in any
// letter case, else the product current before. Answers whether one was found.
bool quickFindProduct(store::Table& products, const QString& typed);

// FirstProd, QuickPROD and LastProd beside each other, moving the products' grid.
class ProductFinder : public QWidget {
public:
    ProductFinder(Grid* grid, QWidget* parent);
    QLineEdit* box() const { return box_; }

private:
    QLineEdit* box_;
};

struct DescriptionImport {
    QString problem;  // set when the import changed nothing: the workbook or the codes are at fault
    int added = 0;
    int updated = 0;
};

// Imports product descriptions from the workbook's active sheet (column A the code, B to D the
// lines) into the open TVKPROD, after upper-casing the codes of the catalogue and of the open
// tables of ProductCodeTables. Nothing is written unless the sheet was read and no two catalogue
// codes become the same in capitals. `showCode` is told each code as it is read.
DescriptionImport importProductDescriptions(const QString& path,
                                            const std::function<void(const QString&)>& showCode = {});

// Opens TVKPROD and the tables whose codes the import rewrites, unless the caller has them open,
// and closes those it opened.
class CatalogueTables {
protected:
    CatalogueTables();
    store::Table& products() const;

private:
    TablesOpenedHere openedHere_;
};

class CATALOGUEPRODUCTS : private CatalogueTables, public ListForm {
public:
    explicit CATALOGUEPRODUCTS(QWidget* parent = nullptr);

    void addProduct();
    void editProduct();
    void deleteProduct();
    void importDescriptions();

private:
    void showCurrent();

    QPlainTextEdit* mobNotes_;
    QLineEdit* mobCost_;
    QCheckBox* sendable_;
};
