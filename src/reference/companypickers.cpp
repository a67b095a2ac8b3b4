/*
 * Gives each side a pair of functions that open its company list and its contact list. The contact
 * function rebuilds TMPCONT for the company in m when it runs, because the picker opens that table
 * as it finds it.
 */
#include "reference/companypickers.h"

#include "common/globals.h"
#include "reference/companies.h"
#include "reference/contacts.h"

CompanyPickers companyPickers(CompanySide side)
{
    if (side == CompanySide::Supplier)
        return {
            [](QWidget* form) { SUPPLIERS(form).exec(); },
            [](QWidget* form) {
                makeTMPCONT(CompanyKind::Supplier, m.SUPPLIER);
                SUPPCONTACTS(form).exec();
            },
        };
    return {
        [](QWidget* form) { CUSTOMERS(form).exec(); },
        [](QWidget* form) {
            makeTMPCONT(CompanyKind::Customer, m.CLIENT);
            CUSTCONTACTS(form).exec();
        },
    };
}
