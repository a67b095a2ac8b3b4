#pragma once
// The asset search without its form: every asset tested against the terms, the hits copied with
// their owner and location of the day into the finder's TMPASST.

#include "store/table.h"

#include <QDate>
#include <QString>

#include <functional>

namespace assets {

struct AssetSearch {
    QString first;  // upper-cased, trimmed
    QString second;
    bool backwards = true;
    QDate today;
    // Told before each asset (hits so far, its place from 1); false ends the walk.
    std::function<bool(int found, int position)> progress = {};
};

// The owner code of a "CURRENT OWNER:" term, and the term completed with "WEMBA" when nothing
// follows the colon.
QString currentOwnerTerm(const QString& term);

// Walks the assets in `assets`' order (kept) and appends each hit to `results` (TMPASST, emptied
// first), with the owner and location of `today`. Answers the hits.
int searchAssets(store::Table& assets, store::Table& results, const AssetSearch& search);

}  // namespace assets
