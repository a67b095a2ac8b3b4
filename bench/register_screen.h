#pragma once
// What the document-register benchmarks share: painting a grid as the screen asks it, the bare
// SQLite reads of what a register's screen shows, and the six benchmarks (Open, MoveToLast and
// QuickFind, each beside its bare reads) over a register type, given how to make the data set of a
// size, how to paint the register's line grids and, where the screen reads more, its bare reads.

#include "bench_support.h"
#include "common/globals.h"
#include "common/grid.h"
#include "datasets/worktables.h"
#include "store/registry.h"

#include <QApplication>
#include <QDir>
#include <QSize>
#include <QStringList>
#include <QTemporaryDir>
#include <QToolButton>

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <functional>
#include <map>
#include <memory>
#include <vector>

namespace bench {

// What painting asks of a grid's model: each cell of the rows on screen.
inline void paint(Grid* grid)
{
    GridModel* model = grid->gridModel();
    // No rows are on a screen of no height (a form not laid out yet).
    if (grid->viewport()->height() <= 0)
        return;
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

// The bare reads beside a register's benchmarks: what its screen shows on opening and at Last (the
// screenful ending at the last document), and after a quick find's move to a document.
class ScreenReads {
public:
    virtual ~ScreenReads() = default;
    virtual void shown(const QString& code) = 0;
    virtual void found(const QString& code) { shown(code); }
};

// A read-only connection to a register's header file, other tables' files attached under their own
// names, and the statements prepared on it.
class BareReads : public ScreenReads {
public:
    BareReads(const QString& folder, const QString& headers, const QStringList& attached)
    {
        sqlite3_open_v2((folder + "/" + headers + ".DBF").toUtf8().constData(), &db_, SQLITE_OPEN_READONLY, nullptr);
        for (const QString& other : attached) {
            const QByteArray attach = ("ATTACH '" + folder + "/" + other + ".DBF' AS " + other).toUtf8();
            sqlite3_exec(db_, attach.constData(), nullptr, nullptr, nullptr);
        }
        screen_ = prepare("SELECT * FROM \"" + headers
                          + "\" WHERE \"_DELETED\" = 0 AND \"CODE\" <= ?1 ORDER BY \"CODE\" DESC LIMIT ?2");
    }
    ~BareReads() override
    {
        for (sqlite3_stmt* statement : statements_)
            sqlite3_finalize(statement);
        sqlite3_close(db_);
    }
    BareReads(const BareReads&) = delete;
    BareReads& operator=(const BareReads&) = delete;

protected:
    sqlite3_stmt* prepare(const QString& sql)
    {
        sqlite3_stmt* statement = nullptr;
        sqlite3_prepare_v2(db_, sql.toUtf8().constData(), -1, &statement, nullptr);
        statements_.push_back(statement);
        return statement;
    }
    // The screenful of `rows` headers ending at `code`; with `codes`, their first columns too.
    void screenful(const QString& code, QStringList* codes = nullptr, int rows = 20)
    {
        const QByteArray last = code.toUtf8();
        sqlite3_bind_text(screen_, 1, last.constData(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_int(screen_, 2, rows);
        while (sqlite3_step(screen_) == SQLITE_ROW) {
            if (codes)
                *codes << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(screen_, 0)));
            for (int c = 0; c < sqlite3_column_count(screen_); ++c)
                benchmark::DoNotOptimize(sqlite3_column_text(screen_, c));
        }
        sqlite3_reset(screen_);
    }
    // The rows of a statement over a key range, bound as ?1 (from) and ?2 (up to).
    static int range(sqlite3_stmt* statement, const QString& from, const QString& to)
    {
        const QByteArray low = from.toUtf8();
        const QByteArray high = to.toUtf8();
        sqlite3_bind_text(statement, 1, low.constData(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(statement, 2, high.constData(), -1, SQLITE_TRANSIENT);
        return read(statement);
    }
    // Every column of every row the bound statement answers; the cells read.
    static int read(sqlite3_stmt* statement)
    {
        int cells = 0;
        while (sqlite3_step(statement) == SQLITE_ROW)
            for (int c = 0; c < sqlite3_column_count(statement); ++c, ++cells)
                benchmark::DoNotOptimize(sqlite3_column_text(statement, c));
        sqlite3_reset(statement);
        return cells;
    }
    // The range of the lines keyed by document, type and number, as the lines' tag orders them.
    sqlite3_stmt* prepareLines(const QString& lines, const QString& documentField)
    {
        const QString key = "\"" + documentField + "\"||\"ITEMTYPE\"||\"ITEMNO\"";
        return prepare("SELECT * FROM " + lines + ".\"" + lines + "\" WHERE " + key + " >= ?1 AND " + key
                       + " < ?2 AND \"_DELETED\" = 0 ORDER BY " + key);
    }

private:
    sqlite3* db_ = nullptr;
    std::vector<sqlite3_stmt*> statements_;
    sqlite3_stmt* screen_ = nullptr;
};

// The bare reads of a register's screen: the screenful of headers ending at a number, and that
// document's lines through the range of its tag.
class BareScreen : public BareReads {
public:
    BareScreen(const QString& folder, const QString& headers, const QString& lines, const QString& documentField)
        : BareReads(folder, headers, {lines}), lines_(prepareLines(lines, documentField))
    {
    }
    void shown(const QString& code) override
    {
        screenful(code);
        range(lines_, code, code + "~");
    }

private:
    sqlite3_stmt* lines_;
};

// A register type's benchmarks: `use(count)` makes (once) and opens the data set of that many
// documents and answers its folder; `paintLines` paints the line grids the register shows.
template <class Register>
struct RegisterScreen {
    std::function<QString(int count)> use;
    std::function<void(Register&)> paintLines;
    // The tables and field of the bare reads when no `reads` is given.
    QString headers = {}, lines = {}, documentField = {};
    QString first, last;
    // The bare reads beside the register's, given its data set's folder; without, a BareScreen
    // over the headers and their lines.
    std::function<std::unique_ptr<ScreenReads>(const QString& folder)> reads = {};
    QSize size{1300, 700};
    // Without, the register is only built: neither shown nor painted.
    bool painted = true;
    // One quick find before the timed ones, so what only the first find counts stays out of them.
    bool warmFind = false;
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
        if (!set_.painted)
            return;
        paint(list.grid());
        set_.paintLines(list);
    }
    static void shown(Register& list)
    {
        if (!set_.painted)
            return;
        list.resize(set_.size);
        list.show();
        QApplication::processEvents();
    }
    static std::unique_ptr<ScreenReads> bare(int count)
    {
        const QString folder = set_.use(count);
        if (set_.reads)
            return set_.reads(folder);
        return std::make_unique<BareScreen>(folder, set_.headers, set_.lines, set_.documentField);
    }
    static void openRegister(benchmark::State& state)
    {
        set_.use(int(state.range(0)));
        for (auto _ : state) {
            Register list;
            if (set_.painted)
                list.resize(set_.size);
            paintAll(list);
            benchmark::DoNotOptimize(list.currentNumber());
        }
    }
    // Opening and Last both show the screenful ending at the last document.
    static void bareLast(benchmark::State& state)
    {
        const std::unique_ptr<ScreenReads> reads = bare(int(state.range(0)));
        for (auto _ : state)
            reads->shown(documentNumber(int(state.range(0))));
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
        if (set_.warmFind)
            list.quickFind(QString::number(count / 2));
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
        const std::unique_ptr<ScreenReads> reads = bare(count);
        int n = 0;
        for (auto _ : state) {
            n = n % (count - 1) + 1;
            reads->found(documentNumber(n * 7919 % count + 1));
        }
    }

    static inline RegisterScreen<Register> set_;
};

}  // namespace bench
