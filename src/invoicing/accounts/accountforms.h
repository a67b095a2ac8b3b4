#pragma once
// The forms of the link with the accounting package, opened from the "Sage Accounts Features"
// page of Other Utilities: the accounts folder SAGELOC and the export folder EXPTLOC (workstation
// settings), the two account readers' buttons, the export build ("Export Invoices to Sage") and
// its review REVWEXPT, which writes the export file.
//
//     accounts::SAGELOC(parent).exec();
//     accounts::SendSage(parent);                 // reads the package, builds, opens REVWEXPT

#include "common/forms.h"
#include "common/listform.h"
#include "common/opentables.h"

#include <QDate>
#include <QString>

class QLineEdit;

namespace accounts {

// A folder setting of the workstation: a disabled box changed only by the folder button and
// Clear; Save stores it and rewrites the settings file, Quit leaves it.
class FolderSetting : public Form {
public:
    struct Kind {
        QString form;
        QString caption;  // also the heading and the box's label
        QString* setting;
        QString start;  // where the folder dialog starts
        QString prompt;
    };
    FolderSetting(const Kind& kind, QWidget* parent);

    QLineEdit* folder() const { return folder_; }

private:
    void chooseFolder();
    void save();

    Kind kind_;
    QLineEdit* folder_;
};

class SAGELOC : public FolderSetting {
public:
    explicit SAGELOC(QWidget* parent = nullptr);
};

class EXPTLOC : public FolderSetting {
public:
    explicit EXPTLOC(QWidget* parent = nullptr);
};

// "Read Sage Customers" and "Read Sage Suppliers": the reader, then "Read Accounts" when it read.
void ReadSageCustomers();
void ReadSageSuppliers();

// The earliest export date as the project form shows it: the stored one, or 90 days before today
// when none is stored.
QDate earliestExportDate(const QDate& today);

// "Export Invoices to Sage": reads the package's three files, builds TVKEXPT and opens REVWEXPT,
// holding TVKEXPT and TVKHEAD for exclusive use throughout. A read that did not end well, or
// either table in use at another workstation, stops it before anything is built.
void SendSage(QWidget* parent);

// The tables of the review: TVKEXPT and TVKHEAD for exclusive use and TVKINV, TVKCUST, TVKPM,
// TVKSALES, TVKPJ shared, each opened only when the caller has not.
class ReviewTables {
protected:
    ReviewTables();
    ~ReviewTables();
    store::Table& rows() const;

private:
    TablesOpenedHere shared_;
    QStringList exclusive_;
};

class REVWEXPT : private ReviewTables, public ListForm {
public:
    explicit REVWEXPT(QWidget* parent = nullptr);

    void reprocess();
    void exportToSage();
    void previewProblems();
    void blackList();
    void customers();

private:
    // Reads the package again and reprocesses the rows; false when a read did not end well.
    bool readAndReprocess();
    void showRow();

    QLineEdit* account_;
    QLineEdit* notes_;
    QLineEdit* net_;
    QLineEdit* tax_;
};

}  // namespace accounts
