#pragma once
// The customer and supplier lists CUSTOMERS and SUPPLIERS, which are also the company pickers of
// the document forms, and the company forms ADDCUSTOMER, EDITCUSTOMER, ADDSUPPLIER and
// EDITSUPPLIER. A list opens as a picker when its hand-over variable (m.CLIENT, m.SUPPLIER) holds
// something on entry, and as a plain list when it holds nothing; it builds its own TMPCONT.
//
//     m.CLIENT = "";                          // the main menu's Customers button
//     CUSTOMERS().exec();
//
//     m.CLIENT = customer.isEmpty() ? NothingChosenMarker : customer;   // a document form
//     m.CONTACT = contact;
//     CUSTOMERS(this).exec();
//     if (!nothingChosen(m.CLIENT)) ...       // m.CONTACT too, see handover.h

#include "common/opentables.h"
#include "datasets/worktables.h"
#include "reference/contacts.h"

#include <QString>

#include <memory>
#include <vector>

class CodeBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

// Opens the tables the list and its child forms use, except those the caller has open, whose
// place is put back when the list closes; makes TMPCONT anew.
class CompanyListTables {
protected:
    explicit CompanyListTables(CompanyKind kind);
    ~CompanyListTables();
    store::Table& companies() const { return *companies_; }

private:
    TablesOpenedHere openedHere_;
    std::vector<std::unique_ptr<store::KeepPlace>> callers_;
    store::Table* companies_;
};

class CompanyList : private CompanyListTables, public ListForm {
public:
    CompanyList(CompanyKind kind, QWidget* parent = nullptr);
    ~CompanyList() override;

    // What the main menu builds before the list opens.
    static datasets::WorkTables workTables() { return {{"TMPCONT", "TVKCONT", {"CTYPE", "REFNO", "CODE"}}}; }

    bool pickerMode() const { return picker_; }
    Grid* contacts() const { return contacts_; }

    bool selectCompany();
    void selectContact();
    void find();
    void addCompany();
    void editCompany();
    void deleteCompany();
    void addContact();
    void editContact();
    void deleteContact();
    void showAttachments();
    // What leaving the reference box does: the box's reference is stored, and an empty company
    // name is filled from the account it names.
    void referenceLeft();
    // The current company's addresses, reference, attachment mark and contacts.
    void refreshCompany();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool hasCompany() const { return !table().eof(); }
    void contactRowChanged();
    void refillWork();

    CompanyKind kind_;
    bool picker_;
    QPlainTextEdit* invoiceAddress_;
    QPlainTextEdit* deliveryAddress_;
    CodeBox* reference_;
    LineGrid* contactLines_;
    Grid* contacts_;
    QLineEdit* find_;
    QPushButton* attachments_;
    QPushButton* selectContact_;
};

class CUSTOMERS : public CompanyList {
public:
    explicit CUSTOMERS(QWidget* parent = nullptr) : CompanyList(CompanyKind::Customer, parent) {}
};

class SUPPLIERS : public CompanyList {
public:
    explicit SUPPLIERS(QWidget* parent = nullptr) : CompanyList(CompanyKind::Supplier, parent) {}
};

// The company forms, on the list's company table; an edit form on its current row. A save sets
// m.NAMEREF to the code saved.
class CompanyForm : public EditForm {
public:
    CompanyForm(CompanyKind kind, bool adding, QWidget* parent = nullptr);

protected:
    bool save() override;

private:
    CompanyKind kind_;
    QLineEdit* code_;
    QLineEdit* name_;
    QPlainTextEdit* invoiceAddress_;
    QPlainTextEdit* siteAddress_;
};

class ADDCUSTOMER : public CompanyForm {
public:
    explicit ADDCUSTOMER(QWidget* parent = nullptr) : CompanyForm(CompanyKind::Customer, true, parent) {}
};

class EDITCUSTOMER : public CompanyForm {
public:
    explicit EDITCUSTOMER(QWidget* parent = nullptr) : CompanyForm(CompanyKind::Customer, false, parent) {}
};

class ADDSUPPLIER : public CompanyForm {
public:
    explicit ADDSUPPLIER(QWidget* parent = nullptr) : CompanyForm(CompanyKind::Supplier, true, parent) {}
};

class EDITSUPPLIER : public CompanyForm {
public:
    explicit EDITSUPPLIER(QWidget* parent = nullptr) : CompanyForm(CompanyKind::Supplier, false, parent) {}
};
