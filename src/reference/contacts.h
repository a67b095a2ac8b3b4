#pragma once
// Contacts of customers and suppliers: the work table TMPCONT of one company's contacts, the
// contact forms ADDCUSTCONT, EDITCUSTCONT, ADDSUPPCONT and EDITSUPPCONT, and the contact pickers
// CUSTCONTACTS and SUPPCONTACTS. A document form's contact search button:
//
//     m.CLIENT = customerCode;                // and m.CONTACT = its contact code, empty or not
//     TVKCUST (open, order TVKCUST1) placed on the customer; TVKCONT open
//     makeTMPCONT(CompanyKind::Customer, m.CLIENT);
//     CUSTCONTACTS(this).exec();
//     if (!nothingChosen(m.CONTACT)) ...      // see handover.h

#include "common/editform.h"
#include "common/globals.h"
#include "common/listform.h"
#include "common/opentables.h"

#include <QString>

#include <memory>

class QPlainTextEdit;

namespace store {
class KeepPlace;
}

enum class CompanyKind { Customer, Supplier };

// What customers and suppliers differ in, as far as their tables go.
struct CompanyTables {
    QString table;  // TVKCUST, TVKSUPP
    QString tag;  // TVKCUST1, TVKSUPP1
    QString nameField;  // CUSTNAME, SUPPNAME
    QString nameLabel;  // "Customer Name", "Supplier Name"
    QString contactType;  // "CU", "SU" in TVKCONT
    QString ProgramVariables::*handOver;  // m.CLIENT, m.SUPPLIER
};
const CompanyTables& companyTables(CompanyKind kind);

// The caption of a company or contact form: "Adding Customer Details", "Editting Supplier Contact
// Details" ("Editting" is the captions' own spelling).
QString formCaption(CompanyKind kind, bool adding, const QString& what);

// A company or contact code as it stands in a key: blank-padded and cut to 8.
QString paddedCode(const QString& code);

// TMPCONT in m.TEMPDIR, made anew and closed: the layout of TVKCONT, tag TMPCONT on
// CTYPE+REFNO+CODE, holding the company's contacts (none for an empty code).
void makeTMPCONT(CompanyKind kind = CompanyKind::Customer, const QString& company = {});

// Empties the open `work` (TMPCONT) and copies into it, whole, every contact of the company from
// the open `contacts` (TVKCONT); `work` then stands on the lowest contact code.
void refillContacts(store::Table& work, store::Table& contacts, const QString& type, const QString& company);

// The contact forms, on the current row of the opener's company table (TVKCUST or TVKSUPP) and of
// TMPCONT; TVKCONT open. An add form starts as a copy of the current contact. A save writes
// TVKCONT and copies the row into TMPCONT, where it becomes current, and tells the opener.
class ContactForm : public EditForm {
public:
    ContactForm(CompanyKind kind, bool adding, QWidget* parent = nullptr);

protected:
    bool save() override;

private:
    CompanyKind kind_;
    QLineEdit* code_;
};

class ADDCUSTCONT : public ContactForm {
public:
    explicit ADDCUSTCONT(QWidget* parent = nullptr) : ContactForm(CompanyKind::Customer, true, parent) {}
};

class EDITCUSTCONT : public ContactForm {
public:
    explicit EDITCUSTCONT(QWidget* parent = nullptr) : ContactForm(CompanyKind::Customer, false, parent) {}
};

class ADDSUPPCONT : public ContactForm {
public:
    explicit ADDSUPPCONT(QWidget* parent = nullptr) : ContactForm(CompanyKind::Supplier, true, parent) {}
};

class EDITSUPPCONT : public ContactForm {
public:
    explicit EDITSUPPCONT(QWidget* parent = nullptr) : ContactForm(CompanyKind::Supplier, false, parent) {}
};

// Opens TMPCONT for the picker, and TVKCONT unless the caller has it open.
class PickerTables {
protected:
    PickerTables();
    ~PickerTables();
    store::Table& work() const { return *work_; }

private:
    store::Table* work_;
    TablesOpenedHere contactsOpenedHere_;
    std::unique_ptr<store::KeepPlace> callersContacts_;
};

// The contact picker over the TMPCONT the caller built. Select hands the contact's code back in
// m.CONTACT; Quit leaves it as the caller set it.
class ContactPicker : private PickerTables, public ListForm {
public:
    ContactPicker(CompanyKind kind, QWidget* parent = nullptr);
    ~ContactPicker() override;

    bool select();
    void addContact();
    void editContact();
    void deleteContact();

private:
    // The contact forms need the company the caller placed its table on.
    bool hasCompany() const;

    CompanyKind kind_;
};

class CUSTCONTACTS : public ContactPicker {
public:
    explicit CUSTCONTACTS(QWidget* parent = nullptr) : ContactPicker(CompanyKind::Customer, parent) {}
};

class SUPPCONTACTS : public ContactPicker {
public:
    explicit SUPPCONTACTS(QWidget* parent = nullptr) : ContactPicker(CompanyKind::Supplier, parent) {}
};
