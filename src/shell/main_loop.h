#pragma once
// The main loop: data-set list, lock test, creation offer, log-in, settings rewrite, structure
// check, folders, main menu. The forms it opens are built elsewhere and plugged in here by main();
// a hook left empty is a form not built yet.

#include <functional>

struct ShellForms {
    // The data-set list: leaves the chosen folder (ending in a separator) in m.DATALOCATION and its
    // description in m.LASTPROJECT, or m.DATALOCATION empty when the user left the list.
    std::function<void()> PICKDATA;
    // The creation offer for a folder without a container: leaves m.WARNING true when accepted.
    std::function<void()> DATAMAKE;
    // Creates every table and ends the program, or returns having created nothing.
    std::function<void()> MAKETABL;
    // The log-in, with TVKUSER, TVKPJ and TVKPM open: leaves m.USERNAME empty when nobody logged in.
    std::function<void()> SECURITY;
    // The structure check: true when the data set's structure is the program's.
    std::function<bool()> UPDATE_STRU;
    // The main menu: the program ends inside it.
    std::function<void()> MENUMAIN;
    // The about box, from the system menu.
    std::function<void()> ABOUTTARVIK;

    // The back-up warning, opened by RELOAD_PROJECT with TVKPM open; empty: no warning is shown.
    std::function<void()> WARNBACK;
    // The data-set details, from the project form; empty: its Edit button stays disabled.
    std::function<void()> EDITPROJ;

    // The list forms of the main menu, each opened with its work tables built; an empty hook shows
    // its button disabled.
    std::function<void()> CUSTOMERS;
    std::function<void()> SUPPLIERS;
    std::function<void()> QUOTATIONS;
    std::function<void()> JOBLIST;
    std::function<void()> DESPATCHES;
    std::function<void()> ORDERS;
    std::function<void()> ASSETREGISTER;
    std::function<void()> RECEIPTS;
    std::function<void()> RENTALRETURNS;
    std::function<void()> INVOICELIST;
    std::function<void()> OTHUTILS;
};

ShellForms& shellForms();

// Opens the data-set list; false when the user left it. Otherwise the settings file is rewritten
// with the choice.
bool GET_DATALOCATION();

// Runs passes until the main menu opens or the program ends; it returns only after one of them.
void runMainLoop();
