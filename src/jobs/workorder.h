#pragma once
// What the work order shows besides the job and its lines: the firm's name, address and logo
// (TVKPJ), the customer's name and contact, the raiser's name, and on each line whether it starts
// the sale or the rental items.

namespace report {
struct Document;
}

namespace jobs {

// Adds them to a work order whose header and lines the print routine has filled, with TVKJOBS
// on the job.
void addWorkOrderDetails(report::Document& document);

}  // namespace jobs
