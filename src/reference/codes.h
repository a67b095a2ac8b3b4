#pragma once
// The code lists kept in TVKPM: VAT bands (designator "V") and accounts nominal codes ("N"), with
// their add forms and the nominal code edit form.
//
//     VCODES list("VAT Rates");
//     list.exec();

#include "common/editform.h"
#include "common/listform.h"
#include "common/opentables.h"

#include <QString>

// Opens TVKPM (unless the caller has it open) in code order, showing one designator's rows.
class CodeTable {
protected:
    explicit CodeTable(const QString& designator);
    ~CodeTable();
    store::Table& codes() const { return *codes_; }
    QString designator_;

private:
    TablesOpenedHere openedHere_;
    store::Table* codes_;
};

class CodeList : private CodeTable, public ListForm {
public:
    enum class Kind { Vat, Nominal };
    CodeList(Kind kind, const QString& heading, QWidget* parent);

    const QString& designator() const { return designator_; }
    void deleteCode();
    void addCode();
    void editCode();
    void print();

private:
    Kind kind_;
};

class VCODES : public CodeList {
public:
    explicit VCODES(const QString& heading, QWidget* parent = nullptr) : CodeList(Kind::Vat, heading, parent) {}
};

class NCODES : public CodeList {
public:
    explicit NCODES(const QString& heading, QWidget* parent = nullptr) : CodeList(Kind::Nominal, heading, parent) {}
};

// ADDVCODE, ADDNCODE and EDITNCODE: one form on the list's TVKPM, filled from its current row.
class CodeForm : public EditForm {
public:
    enum class Kind { AddVat, AddNominal, EditNominal };
    CodeForm(Kind kind, store::Table& codes, const QString& designator, const QString& heading,
             QWidget* parent = nullptr);

protected:
    bool save() override;

private:
    Kind kind_;
    store::Table& codes_;
    QString designator_;
    QLineEdit* code_;
    QLineEdit* description_;
    QLineEdit* value_;  // the rate of a VAT band, the account of a nominal code
};

class ADDVCODE : public CodeForm {
public:
    ADDVCODE(store::Table& codes, const QString& designator, const QString& heading, QWidget* parent = nullptr)
        : CodeForm(Kind::AddVat, codes, designator, heading, parent)
    {
    }
};

class ADDNCODE : public CodeForm {
public:
    ADDNCODE(store::Table& codes, const QString& designator, const QString& heading, QWidget* parent = nullptr)
        : CodeForm(Kind::AddNominal, codes, designator, heading, parent)
    {
    }
};

class EDITNCODE : public CodeForm {
public:
    EDITNCODE(store::Table& codes, const QString& designator, const QString& heading, QWidget* parent = nullptr)
        : CodeForm(Kind::EditNominal, codes, designator, heading, parent)
    {
    }
};
