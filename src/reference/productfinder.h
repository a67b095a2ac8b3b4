#pragma once
// The product quick find shared by the catalogue and the product picker.

#include "store/table.h"

#include <QString>
#include <QWidget>

class Grid;
class QLineEdit;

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
