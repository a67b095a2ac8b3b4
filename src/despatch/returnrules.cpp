/*
 * Sets out what a rental return is: its tables and fields, the job line it serves and the quantity
 * that can still come back. The register, finder and forms build on these values.
 */
#include "despatch/returnrules.h"

#include "common/numbering.h"

namespace despatch {

DocumentKind returnDocument()
{
    return {
        .word = "Rental Return",
        .headers = "TVKRETN",
        .headerTag = "TVKRETN1",
        .numberLabel = "Return No.",
        .lines = "TVKRTDT",
        .lineTag = "TVKRTDT1",
        .documentField = "RETURNNO",
        .items = {{RentalItems, "TMPRTDT"}},
        .results = "TMPRETN",
        .attachmentKind = "RET",
        .layout = "RETURNNOTE",
        .printsRaiser = true,
        .nextNumber = &GETNEXTRENTALRETURN,
        .nextItemNumber = &GETNEXTRENTALRETURNITEMNO,
    };
}

LineLink returnLink()
{
    return {.table = "TVKJSDT",
            .tag = "TVKJSDT1",
            .servedParent = "JOBNO",
            .parentField = "JOBNO",
            .itemField = "JOBITEMNO",
            .fixedType = RentalItems,
            .counter = "RETURNED"};
}

store::Decimal stillOut(const store::Row& jobLine)
{
    // With 10 delivered and 4 returned this is 6; with 4 delivered and 6 returned the -2 becomes
    // zero.
    const store::Decimal out = jobLine.number("DELIVERED") - jobLine.number("RETURNED");
    return out.sign() > 0 ? out : store::Decimal();
}

TakeRemaining returnTakeRemaining()
{
    // stillOut is both the test and the quantity, so a taken line is above zero. A line with
    // nothing out is dropped before sendable is asked.
    return {.link = returnLink(),
            .types = {RentalItems},
            .taken = [](const store::Row& line) { return stillOut(line).sign() > 0 && sendable(line); },
            .quantity = &stillOut};
}

}  // namespace despatch
