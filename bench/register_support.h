#pragma once
// What the register benchmarks share: their data sets made once for each size, the program
// pointed at one, and the cells painting asks of a grid.

#include "common/globals.h"
#include "common/grid.h"
#include "datasets/worktables.h"
#include "store/registry.h"

#include <QDir>
#include <QString>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <map>
#include <memory>

namespace bench {

// The data set of `count` documents (a Set with make(count) and use()), made at its first use.
template <class Set>
Set& madeOnce(int count)
{
    static std::map<int, std::unique_ptr<Set>> sets;
    auto& set = sets[count];
    if (!set) {
        set = std::make_unique<Set>();
        set->make(count);
    }
    set->use();
    return *set;
}

// m on the data set in `folder`, its TEMP beside it holding the register's work tables.
inline void useDataSet(const QString& folder, const datasets::WorkTables& work)
{
    store::tables().closeAll();
    m.DATALOCATION = QDir::toNativeSeparators(folder) + QDir::separator();
    m.TEMPDIR = QDir::toNativeSeparators(folder + "/TEMP") + QDir::separator();
    datasets::makeWorkTables(work);
}

// What painting asks of a grid's model: each cell of the rows on screen.
inline void paint(Grid* grid)
{
    // No rows are on a screen of no height (a form not laid out yet).
    if (grid->viewport()->height() <= 0)
        return;
    GridModel* model = grid->gridModel();
    const int top = std::max(grid->rowAt(0), 0);
    const int bottom = grid->rowAt(grid->viewport()->height() - 1);
    for (int row = top; row <= (bottom < 0 ? model->rowCount() - 1 : bottom); ++row)
        for (int column = 0; column < model->columnCount(); ++column)
            for (int role : {Qt::DisplayRole, Qt::CheckStateRole, Qt::BackgroundRole})
                benchmark::DoNotOptimize(model->data(model->index(row, column), role));
}

}  // namespace bench
