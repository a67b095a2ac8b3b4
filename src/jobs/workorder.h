#pragma once
// What the work order shows besides the job, its lines and the block every layout has: the
// status by its name, and on each line whether it starts the sale or the rental items.

namespace report {
struct Document;
}

namespace jobs {

// Adds them to a work order whose header and lines the print routine has filled.
void addWorkOrderDetails(report::Document& document);

}  // namespace jobs
