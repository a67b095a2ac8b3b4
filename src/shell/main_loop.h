#pragma once
// The main loop: data-set list, lock test, creation offer, log-in, settings rewrite, structure
// check, folders, main menu. The forms it opens are built elsewhere and plugged in here by main();
// a hook left empty is a form not built yet.

#include "datasets/worktables.h"

#include <QString>

#include <functional>
#include <utility>

// A main-menu list form: how it opens, and the work tables the menu builds empty first.
struct ListFormHook {
    std::function<void()> open;
    datasets::WorkTables workTables = {};

    ListFormHook() = default;
    template <class Open>
    ListFormHook(Open open, datasets::WorkTables tables = {}) : open(std::move(open)), workTables(std::move(tables))
    {
    }
    explicit operator bool() const { return bool(open); }
    void operator()() const { open(); }
};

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
    // Before the chosen data folder is opened: puts right a restore of it that was stopped half-way
    // and says so; false when the data set must not be opened now. Empty: none is looked for.
    std::function<bool(const QString& folder)> UNFINISHEDRESTORE;
    // The about box, from the system menu.
    std::function<void()> ABOUTTARVIK;

    // The back-up warning, opened by RELOAD_PROJECT with TVKPM open; empty: no warning is shown.
    std::function<void()> WARNBACK;
    // The data-set details, from the project form; empty: its Edit button stays disabled.
    std::function<void()> EDITPROJ;

    // The list forms of the main menu, each opened with the work tables its hook carries built;
    // an empty hook shows its button disabled.
    ListFormHook CUSTOMERS;
    ListFormHook SUPPLIERS;
    ListFormHook QUOTATIONS;
    ListFormHook JOBLIST;
    ListFormHook DESPATCHES;
    ListFormHook ORDERS;
    ListFormHook ASSETREGISTER;
    ListFormHook RECEIPTS;
    ListFormHook RENTALRETURNS;
    ListFormHook INVOICELIST;
    ListFormHook OTHUTILS;
};

ShellForms& shellForms();

// Opens the data-set list; false when the user left it. Otherwise the settings file is rewritten
// with the choice.
bool GET_DATALOCATION();

// Runs passes until the main menu opens or the program ends; it returns only after one of them.
void runMainLoop();
