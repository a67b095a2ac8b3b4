#pragma once
// The product catalogue CATALOGUEPRODUCTS over TVKPROD: two flags ticked in the grid, the quick
// find it shares with the product picker, add, edit, delete, and the import of descriptions from
// a spreadsheet.
//
//     attachments::makeTMPATTS();   // the Other Utilities button builds it empty first
//     CATALOGUEPRODUCTS(this).exec();

#include "common/listform.h"
#include "common/opentables.h"
#include "reference/productfinder.h"

#include <QString>
#include <QStringList>

#include <functional>

class QCheckBox;
class QLineEdit;
class QPlainTextEdit;

// The tables whose PRODUCTNO holds a catalogue code, in the order the import rewrites them.
inline const QStringList ProductCodeTables{"TVKASST", "TVKDDT",  "TVKINDT", "TVKJSDT",
                                           "TVKODT",  "TVKQSDT", "TVKRCDT", "TVKRTDT"};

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
