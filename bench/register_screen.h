#pragma once
// What the document-register benchmarks share: painting a grid as the screen asks it, the bare
// SQLite reads of what a register's screen shows, and the six benchmarks (Open, MoveToLast and
// QuickFind, each beside its bare reads) over a register type, given how to make the data set of a
// size and how to paint the register's line grids.

#include "bench_support.h"
#include "common/globals.h"
#include "common/grid.h"
#include "datasets/worktables.h"
#include "store/registry.h"

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>
#include <QToolButton>

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <functional>
#include <map>
#include <memory>

namespace bench {

// What painting asks of a grid's model: each cell of the rows on screen.
inline void paint(Grid* grid)
{
    GridModel* model = grid->gridModel();
    const int top = std::max(grid->rowAt(0), 0);
    const int bottom = grid->rowAt(grid->viewport()->height() - 1);
    for (int row = top; row <= (bottom < 0 ? model->rowCount() - 1 : bottom); ++row)
        for (int column = 0; column < model->columnCount(); ++column)
            for (int role : {Qt::DisplayRole, Qt::CheckStateRole, Qt::BackgroundRole})
                benchmark::DoNotOptimize(model->data(model->index(row, column), role));
}

// The data set of `count` documents, made once by `Set::make(folder, count)` in a folder of its own,
// then made the program's data set with the register's work tables; its folder.
template <class Set>
QString registerDataSet(int count, const datasets::WorkTables& workTables)
{
    static std::map<int, std::unique_ptr<QTemporaryDir>> folders;
    std::unique_ptr<QTemporaryDir>& dir = folders[count];
    if (!dir) {
        dir = std::make_unique<QTemporaryDir>();
        Set::make(dir->path(), count);
        QDir().mkpath(dir->path() + "/TEMP");
    }
    store::tables().closeAll();
    m.DATALOCATION = QDir::toNativeSeparators(dir->path()) + QDir::separator();
    m.TEMPDIR = QDir::toNativeSeparators(dir->path() + "/TEMP") + QDir::separator();
    datasets::makeWorkTables(workTables);
    return dir->path();
}

inline QString documentNumber(int n) { return QString::number(n).rightJustified(8, u'0'); }

// The bare reads of a register's screen: the screenful of headers ending at a number, and that
// document's lines through the range of its tag.
class BareScreen {
public:
    BareScreen(const QString& folder, const QString& headers, const QString& lines, const QString& documentField,
               int rowsShown = 20)
        : rowsShown_(rowsShown)
    {
        sqlite3_open_v2((folder + "/" + headers + ".DBF").toUtf8().constData(), &db_, SQLITE_OPEN_READONLY, nullptr);
        const QByteArray attach = ("ATTACH '" + folder + "/" + lines + ".DBF' AS " + lines).toUtf8();
        sqlite3_exec(db_, attach.constData(), nullptr, nullptr, nullptr);
        const QByteArray screen = ("SELECT * FROM \"" + headers
                                   + "\" WHERE \"_DELETED\" = 0 AND \"CODE\" <= ?1 ORDER BY \"CODE\" DESC LIMIT ?2")
                                      .toUtf8();
        sqlite3_prepare_v2(db_, screen.constData(), -1, &screen_, nullptr);
        const QString key = "\"" + documentField + "\"||\"ITEMTYPE\"||\"ITEMNO\"";
        const QByteArray range = ("SELECT * FROM " + lines + ".\"" + lines + "\" WHERE " + key + " >= ?1 AND " + key
                                  + " < ?2 AND \"_DELETED\" = 0 ORDER BY " + key)
                                     .toUtf8();
        sqlite3_prepare_v2(db_, range.constData(), -1, &lines_, nullptr);
    }
    ~BareScreen()
    {
        sqlite3_finalize(screen_);
        sqlite3_finalize(lines_);
        sqlite3_close(db_);
    }
    BareScreen(const BareScreen&) = delete;
    BareScreen& operator=(const BareScreen&) = delete;

    void screen(const QString& code)
    {
        const QByteArray last = code.toUtf8();
        sqlite3_bind_text(screen_, 1, last.constData(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_int(screen_, 2, rowsShown_);
        read(screen_);
        const QByteArray high = (code + "~").toUtf8();
        sqlite3_bind_text(lines_, 1, last.constData(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(lines_, 2, high.constData(), -1, SQLITE_TRANSIENT);
        read(lines_);
    }

private:
    static void read(sqlite3_stmt* statement)
    {
        while (sqlite3_step(statement) == SQLITE_ROW)
            for (int c = 0; c < sqlite3_column_count(statement); ++c)
                benchmark::DoNotOptimize(sqlite3_column_text(statement, c));
        sqlite3_reset(statement);
    }
    int rowsShown_;
    sqlite3* db_ = nullptr;
    sqlite3_stmt* screen_ = nullptr;
    sqlite3_stmt* lines_ = nullptr;
};

// A register type's benchmarks: `use(count)` makes (once) and opens the data set of that many
// documents and answers its folder; `paintLines` paints the line grids the register shows.
template <class Register>
struct RegisterScreen {
    std::function<QString(int count)> use;
    std::function<void(Register&)> paintLines;
    QString headers, lines, documentField, first, last;
};

template <class Register>
class RegisterScreenBenchmarks {
public:
    static void registerAt(const std::vector<int>& sizes, RegisterScreen<Register> set)
    {
        set_ = std::move(set);
        bench::registerAt(sizes, {{"Open_Register", &openRegister},
                                  {"Open_Bare", &bareLast},
                                  {"MoveToLast_Register", &moveToLast},
                                  {"MoveToLast_Bare", &bareLast},
                                  {"QuickFind_Register", &quickFind},
                                  {"QuickFind_Bare", &bareQuickFind}});
    }

private:
    static void paintAll(Register& list)
    {
        paint(list.grid());
        set_.paintLines(list);
    }
    static void shown(Register& list)
    {
        list.resize(1300, 700);
        list.show();
        QApplication::processEvents();
    }
    static BareScreen bare(int count)
    {
        return BareScreen(set_.use(count), set_.headers, set_.lines, set_.documentField);
    }
    static void openRegister(benchmark::State& state)
    {
        set_.use(int(state.range(0)));
        for (auto _ : state) {
            Register list;
            list.resize(1300, 700);
            paintAll(list);
            benchmark::DoNotOptimize(list.currentNumber());
        }
    }
    // Opening and Last both show the screenful ending at the last document.
    static void bareLast(benchmark::State& state)
    {
        BareScreen screen = bare(int(state.range(0)));
        for (auto _ : state)
            screen.screen(documentNumber(int(state.range(0))));
    }
    static void moveToLast(benchmark::State& state)
    {
        set_.use(int(state.range(0)));
        Register list;
        shown(list);
        auto* first = list.template findChild<QToolButton*>(set_.first);
        auto* last = list.template findChild<QToolButton*>(set_.last);
        for (auto _ : state) {
            state.PauseTiming();
            first->click();
            state.ResumeTiming();
            last->click();
            paintAll(list);
        }
    }
    static void quickFind(benchmark::State& state)
    {
        const int count = int(state.range(0));
        set_.use(count);
        Register list;
        shown(list);
        int n = 0;
        for (auto _ : state) {
            // Somewhere else each time, so each keystroke moves the register.
            n = n % (count - 1) + 1;
            list.quickFind(QString::number(n * 7919 % count + 1));
            paintAll(list);
        }
    }
    static void bareQuickFind(benchmark::State& state)
    {
        const int count = int(state.range(0));
        BareScreen screen = bare(count);
        int n = 0;
        for (auto _ : state) {
            n = n % (count - 1) + 1;
            screen.screen(documentNumber(n * 7919 % count + 1));
        }
    }

    static inline RegisterScreen<Register> set_;
};

}  // namespace bench
