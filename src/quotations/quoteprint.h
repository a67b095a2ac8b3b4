#pragma once
// The quotation as a whole: its approval by a signatory and what its layout QUOTATION shows, each
// on the quotation current in TVKQUOT.

#include <QString>

class QWidget;

namespace report {
struct Document;
}

namespace quotations {

// Gives or withdraws the current quotation's approval. The quotation is read again and the user's
// right tested again at the click: giving it needs the signatory right, withdrawing it the
// superuser right, each after the signatory password. The write goes only onto the value read:
// a quotation approved, withdrawn, changed or deleted meanwhile elsewhere is reported and left.
// Answers whether APPROVED was written.
bool approveQuotation(QWidget* parent);

// What QUOTATION sees beyond the fields and the block every layout has: the currency's name, each
// item's amounts in the quotation's currency, the sale and rental items told apart, and the totals.
void completeQuotation(report::Document& document);

}  // namespace quotations
