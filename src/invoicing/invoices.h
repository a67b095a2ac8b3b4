#pragma once
// The invoice register INVOICELIST, opened by the main menu after it has built the register's work
// tables, and the list of one job's invoices JOBINVOICES, opened by the job register over the copies
// of the job's invoices it made (TMPINV), the job current in TVKJOBS:
//
//     forms.INVOICELIST = {[] { invoicing::INVOICELIST().exec(); }, invoicing::INVOICELIST::workTables()};
//     jobs::jobDocumentLists().JOBINVOICES = [] { invoicing::JOBINVOICES().exec(); };
//
// The header grid shows the invoices, the grid of the current invoice's type its lines. Each
// invoice's stored totals follow its lines in the write of every line change (invoicetake.h), and
// again when its row is entered; a grey row is part-invoiced.

#include "common/documentkind.h"
#include "common/documentregister.h"
#include "datasets/worktables.h"

#include <QString>

namespace invoicing {

// The invoice as a kind of document: its tables, work tables, word and layout.
DocumentKind invoiceDocument();
// The register's shape, all invoices or the job's (`jobList`).
RegisterKind invoiceRegister(bool jobList);

// "Sales" for an "ASA" invoice, "Rental" for any other.
QString invoiceTypeName(const QString& invoiceType);
// The total in the invoice's currency as the header grid shows it: the currency's symbol, a blank,
// TOTALCOST times RATE.
QString costInCurrency(const store::Row& invoice);
// What stops an invoice's delete beyond its lines: the accounts package holds it (TVKHEAD).
QString packageRefusal(const QString& number);

class InvoiceRegister : public DocumentRegister {
public:
    // The job whose invoices a new one is raised for: empty for any.
    InvoiceRegister(RegisterKind kind, QString jobNo, QWidget* parent);

    void addInvoice();
    void editInvoice();

private:
    // Row entry: the stored totals, and the lines of the invoice's own type.
    void enterInvoice();

    QString jobNo_;
};

class INVOICELIST : public InvoiceRegister {
public:
    explicit INVOICELIST(QWidget* parent = nullptr);

    static datasets::WorkTables workTables() { return datasets::registers::Invoices; }

    // Export Sales, Export Rentals: every sale (rental) line of every invoice, with its invoice's
    // customer and date, to a workbook in m.TEMPDIR that the shell then opens.
    void exportLines(const QString& itemType);
};

class JOBINVOICES : public InvoiceRegister {
public:
    explicit JOBINVOICES(QWidget* parent = nullptr);
};

}  // namespace invoicing
