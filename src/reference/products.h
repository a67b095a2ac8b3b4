#pragma once
// The product forms ADDPRODUCT and EDITPRODUCT on the current row of the open TVKPROD, and the
// product picker SELPRODUCT through which a form with a product code box chooses a product.
//
//     QString PRODUCTNO = nothingChosen(box->text()) ? NothingChosenMarker : box->text();
//     SELPRODUCT(PRODUCTNO, this).exec();   // PRODUCTNO: the chosen code, or "" for none
//
// or, doing the caller's whole part: chooseProductInto(box, this);

#include "common/editform.h"
#include "common/forms.h"
#include "common/handover.h"
#include "common/listform.h"
#include "store/value.h"

#include <QString>

class Grid;
class ProductFinder;
class QCheckBox;
class QPlainTextEdit;

class ProductForm : public EditForm {
public:
    ProductForm(bool adding, QWidget* parent = nullptr);

    void clearAll();
    // What the spell-check buttons do, for the description and for the notes.
    void checkSpelling(QPlainTextEdit* box, const QString& caption);

protected:
    bool save() override;

private:
    void cascadeToAssets(const QString& code, const QString& description);
    QLineEdit* addAmount(const QString& name, const QString& field, const QString& label);
    QPlainTextEdit* addNotes(const QString& name, const QString& label, const QString& spellButton,
                             const QString& caption);

    QString wasDescrip_;  // the description as opened, tidied, in capitals: what assets are matched on
    QLineEdit* code_;
    QPlainTextEdit* descrip_;
    QLineEdit* buyPrice_;
    QLineEdit* sellPrice_;
    QLineEdit* rentPrice_;
    QLineEdit* mobCost_;
    QPlainTextEdit* mobNotes_;
    QCheckBox* withdrawn_;
    QCheckBox* sendable_;
};

class ADDPRODUCT : public ProductForm {
public:
    explicit ADDPRODUCT(QWidget* parent = nullptr) : ProductForm(true, parent) {}
};

class EDITPRODUCT : public ProductForm {
public:
    explicit EDITPRODUCT(QWidget* parent = nullptr) : ProductForm(false, parent) {}
};

// The picker on the caller's open TVKPROD. `PRODUCTNO` comes in as the caller's code (or
// NothingChosenMarker of common/handover.h) and goes out as the chosen code, 30 characters, or "" when nothing was
// chosen.
class SELPRODUCT : public ListForm {
public:
    SELPRODUCT(QString& PRODUCTNO, QWidget* parent = nullptr);

    bool select();
    void addProduct();

private:
    QString& PRODUCTNO_;
    ProductFinder* finder_;
};

// The caller's side of the picker for a product-code box: opens SELPRODUCT on the box's code and
// puts a chosen code into the box, which then takes the focus.
void chooseProductInto(QLineEdit* box, QWidget* parent);
