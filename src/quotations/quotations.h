#pragma once
// The quotation register QUOTATIONS, opened by the main menu after it has built the register's
// work tables:
//
//     forms.QUOTATIONS = {[] { quotations::QUOTATIONS().exec(); }, quotations::QUOTATIONS::workTables()};

#include "common/documentheader.h"
#include "common/documentkind.h"
#include "common/documentregister.h"
#include "datasets/worktables.h"

#include <QString>

class QPushButton;

namespace quotations {

// The quotation as a kind of document: its tables, work tables, word and layout.
DocumentKind quotationDocument();
// The register's shape: its grids and what stops a delete.
RegisterKind quotationRegister();

// The quotation statuses, code (4 characters) and name, in the drop-down's order.
const QList<CodeAndName>& quoteStatuses();

class QUOTATIONS : public DocumentRegister {
public:
    explicit QUOTATIONS(QWidget* parent = nullptr);

    static datasets::WorkTables workTables() { return datasets::registers::Quotations; }

    void quotationJobs();
    // Gives or withdraws the current quotation's approval.
    void approveQuote();

private:
    // The captions that follow the current quotation.
    void followQuotation();

    QPushButton* jobs_;
    QPushButton* approve_;
};

}  // namespace quotations
