#pragma once
// What the despatch note's layouts show beyond the fields and the block every layout has:
// DESPATCHNOTE the customer's invoice address beside the delivery address, each line's serial
// numbers one to a line, sale and rental lines told apart, and the data set's despatch narrative
// and, for goods in free circulation, its free-circulation notes; PROFORMA its lines' amounts and
// their total in the note's currency, and the pro forma notes.

namespace report {
struct Document;
}

namespace despatch {

void completeDespatchNote(report::Document& document);
void completeProforma(report::Document& document);

}  // namespace despatch
