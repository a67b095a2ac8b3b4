#pragma once
// A table is a cursor over one table file: an order (a tag or record order), a current record,
// end and beginning of file, seeks, skips and field reads and writes. Every write goes to the
// file at once and nothing is cached across moves, so other programs' writes are seen.
// Marked (deleted) rows are invisible to every read, seek, walk and count except recordCount().

#include "store/layout.h"
#include "store/value.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <memory>

namespace store {

namespace detail {
class Connection;
}

enum class Access { Shared, Exclusive };

// The fields of one row, read by name. A Table is the row it stands on; a walk hands out the
// rows it reads.
class Row {
public:
    virtual ~Row() = default;
    virtual Value value(const QString& field) const = 0;
    virtual std::int64_t recno() const = 0;

    QString text(const QString& field) const { return value(field).text(); }
    Decimal number(const QString& field) const { return value(field).number(); }
    QDate date(const QString& field) const { return value(field).date(); }
    bool logical(const QString& field) const { return value(field).logical(); }
    QByteArray bytes(const QString& field) const { return value(field).bytes(); }
};

class Table : public Row {
public:
    // Opens folder/<NAME>.DBF. Shared opening fails while another holder has the table (or its
    // container) for exclusive use; exclusive opening fails while anyone else has it open.
    static Table open(const QString& folder, const QString& name, Access access = Access::Shared);

    Table(Table&&) noexcept;
    Table& operator=(Table&&) noexcept;
    ~Table() override;

    const Layout& layout() const;
    const QString& name() const;
    const QString& folder() const;
    bool isExclusive() const;

    // Ordering: a tag name, or empty for record order. The current record stays current.
    void setOrder(const QString& tag);
    const QString& order() const;

    void top();
    void bottom();
    // Moves n visible rows forward or back. Past the end: end of file. Before the first row: on
    // the first row with bof() set. From end of file, -1 lands on the last row.
    void skip(std::int64_t n = 1);
    // Any record of the file (1 to recordCount), marked or not; the filter does not apply.
    void go(std::int64_t recno);
    // Finds the first row of the order whose key begins with `key`; at end of file when none.
    bool seek(const QString& key);
    // As seek, but when nothing matches it stops on the first row after where the key would be
    // (end of file when there is none) and answers false.
    bool seekNear(const QString& key);

    bool eof() const;
    bool bof() const;
    // The current record number; at end of file recordCount() + 1.
    std::int64_t recno() const override;
    // Every row of the file, marked ones included.
    std::int64_t recordCount() const;
    // The visible rows: not marked and passing the filter. Without a filter the file keeps the
    // count itself, so it is read, not counted.
    std::int64_t count() const;

    // Where the current row stands among the visible rows of the order, exactly (with a filter,
    // by walking them): the rows before it and after it, the count stopping at `atMost` when one
    // is given. At end of file every visible row is before it. Counted over the index from the
    // nearer end, or from the nearest of every 256th row's place, which are counted once and
    // again after the file was written.
    std::int64_t rowsBefore(std::int64_t atMost = -1) const;
    std::int64_t rowsAfter(std::int64_t atMost = -1) const;
    // Moves to the visible row `n` places after the first, or for a negative n `-n - 1` places
    // before the last (-1: the last row); end of file when there is none.
    void goPosition(std::int64_t n);
    // rowsBefore() at once, never counting the order again for it: exact within 256 rows of
    // either end and while nothing has been written since the places were counted; otherwise off
    // by at most `drift` rows, which the places are counted again to keep under one row in 1024.
    struct Place {
        std::int64_t before = 0;
        std::int64_t drift = 0;
    };
    Place place() const;
    // goPosition(n) at the same cost: the row place() would put at n. Answers how far that may
    // be from the row at n: 0 when it is that row.
    std::int64_t goNearPosition(std::int64_t n);
    bool hasFilter() const;
    // Changes whenever the file is written, by this program or another.
    std::uint64_t version() const;

    // A filter hides the rows it answers false for from every move, seek, walk and count.
    // An empty function removes it.
    void setFilter(std::function<bool(const Row&)> filter);
    // A key range shows only the rows whose key in the current order begins with `prefix`, to
    // every move, seek, walk and count, as a filter would; but its rows are counted and placed
    // over the index, never walked. It belongs to that order: in another the table shows every
    // row, and back in it the range again. An empty prefix removes it.
    void setKeyRange(const QString& prefix);

    // Reads at end of file give the field's blank value.
    Value value(const QString& field) const override;
    // Writes at once. Character values are blank-padded or cut to the width, numbers rounded to
    // the decimals (refused, nothing written, when they do not fit the width). At end of file
    // there is no row and nothing is written.
    void put(const QString& field, const Value& value);
    bool isDeleted() const;

    // The whole current row, by field name.
    Values scatter() const;
    // Writes every field of `values` that this table has (others are passed over), in one write.
    void gather(const Values& values);

    // Adds a blank row, which becomes current.
    void append();
    // Adds a row holding `values` (as gather) in one write; it becomes current.
    void append(const Values& values);
    // Marks the current row deleted; it stays current until the next move.
    void remove();

    // Reads from the current row to the end of the order with one statement, which is finished
    // before this returns. `visit` answers false to stop: the table then stands on that row,
    // otherwise at end of file. While it runs the table stands on the row visited, so `visit` may
    // write to it.
    void scan(const std::function<bool(const Row&)>& visit);
    // scan() from the top.
    void forEach(const std::function<bool(const Row&)>& visit);
    // As scan(), towards the top: from the row before the current one (at end of file, from the
    // last row). When `visit` never answers false the table ends on the first row, bof() set.
    void scanBack(const std::function<bool(const Row&)>& visit);

    // These need exclusive use.
    void zap();  // empties the table
    void pack();  // drops marked rows, numbers the rest 1..n, rebuilds the tags

    // Layout changes keeping every row; exclusive use. The data set's container, when it lists
    // the table, changes in the same transaction.
    void addField(const Field& field);  // after the last field
    void resizeField(const QString& field, int width);
    void removeField(const QString& field);
    void addTag(const Tag& tag);  // replaces a tag of that name
    void dropTag(const QString& tag);

private:
    friend class Transaction;
    friend class ReadTogether;
    friend class DataSetTransaction;
    std::shared_ptr<detail::Connection> connection() const;
    struct Impl;
    explicit Table(std::unique_ptr<Impl> impl);
    // The table of a file attached to a data-set transaction's connection, for exclusive use.
    static Table openAttached(const std::shared_ptr<detail::Connection>& connection, const QByteArray& schema,
                              const QString& folder, const QString& container, const QString& name);
    static void takeContainerLock(Impl& impl);
    static void takeTableLock(Impl& impl, const QString& name);
    std::unique_ptr<Impl> d;
};

// Whether folder/<NAME>.DBF exists: that is what makes a table exist.
bool tableExists(const QString& folder, const QString& name);

// A table outside any container (TVKBLOCK): folder/<NAME>.DBF holding the empty table and its tags.
void createTable(const QString& folder, const Layout& layout);

// A work table in a scratch folder: made empty with this layout and its tags, replacing a table
// of that name; opened later with scratch settings (no syncing, journal in memory).
void createWorkTable(const QString& folder, const Layout& layout);

}  // namespace store
