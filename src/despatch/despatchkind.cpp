/*
 * Holds the table, tag and field names that the despatch finder, header, line and pro forma code
 * take from one place. despatchLink names the job line a despatch line serves, and
 * despatchTakeRemaining builds on that link.
 */
#include "despatch/despatchkind.h"

#include "common/numbering.h"

namespace despatch {

DocumentKind despatchDocument()
{
    return {
        .word = "Despatch Note",
        .headers = "TVKDESP",
        .headerTag = "TVKDESP1",
        .numberLabel = "Despatch No.",
        .lines = "TVKDDT",
        .lineTag = "TVKDDT1",
        .documentField = "DESPNO",
        .items = {{SaleItems, "TMPDSDT"}, {RentalItems, "TMPDRDT"}},
        .results = "TMPDESP",
        .attachmentKind = "DES",
        .layout = "DESPATCHNOTE",
        .printsRaiser = true,
        .nextNumber = &GETNEXTDESPATCH,
        .nextItemNumber = &GETNEXTDESPATCHITEMNO,
    };
}

LineLink despatchLink()
{
    return {.table = "TVKJSDT",
            .tag = "TVKJSDT1",
            .servedParent = "JOBNO",
            .parentField = "JOBNO",
            .itemField = "JOBITEMNO",
            .counter = "DELIVERED"};
}

TakeRemaining despatchTakeRemaining()
{
    // Both functions count by DELIVERED, the counter despatchLink names, so what one note has
    // taken is no longer offered to the next.
    return {.link = despatchLink(),
            .types = {SaleItems, RentalItems},
            .taken = [](const store::Row& line) { return outstanding(line, "DELIVERED") && sendable(line); },
            .quantity = [](const store::Row& line) { return left(line, "DELIVERED"); }};
}

}  // namespace despatch
