#pragma once
// The quotation register QUOTATIONS, opened by the main menu after it has built the register's
// work tables:
//
//     forms.QUOTATIONS = {[] { quotations::QUOTATIONS().exec(); }, quotations::QUOTATIONS::workTables()};

#include "common/documentregister.h"
#include "datasets/worktables.h"

#include <QString>

class QPushButton;

namespace quotations {

// The register's shape: tables, grids and what stops a delete.
DocumentKind quotationKind();

// The quotation statuses, code (4 characters) and name, in the drop-down's order.
struct QuoteStatus {
    QString code;
    QString name;
};
const QList<QuoteStatus>& quoteStatuses();

class QUOTATIONS : public DocumentRegister {
public:
    explicit QUOTATIONS(QWidget* parent = nullptr);

    static datasets::WorkTables workTables() { return datasets::registers::Quotations; }

    void addQuote();
    void editQuote();
    void findQuote();
    void quotationJobs();
    void addSaleItem();
    // Gives or withdraws the current quotation's approval.
    void approveQuote();

private:
    // The captions that follow the current quotation.
    void followQuotation();

    QPushButton* jobs_;
    QPushButton* approve_;
};

}  // namespace quotations
