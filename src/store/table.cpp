#include "store/table.h"

#include "store/database.h"
#include "store/failure.h"
#include "store/filelock.h"
#include "store/schema.h"
#include "store/sqlite.h"

#include <QDir>
#include <QFile>
#include <QHash>

#include <algorithm>
#include <cstdlib>
#include <limits>
#include <map>
#include <optional>
#include <vector>

namespace store {

using detail::Statement;

namespace {

QString inFolder(const QString& folder, const QString& file) { return QDir(folder).filePath(file); }
QString containerPath(const QString& folder, const QString& container)
{
    return inFolder(folder, Database::fileName(container));
}

[[noreturn]] void mismatch(const Field& field)
{
    throw tarvik::Failure(tarvik::errors::DataTypeMismatch, QStringLiteral("Data type mismatch."),
                          QStringLiteral("Field %1").arg(field.name));
}

QDate dateOfKey(const char* text, int size)
{
    if (size != 8 || text[0] == ' ')
        return {};
    auto digits = [text](int from, int count) {
        int n = 0;
        for (int i = from; i < from + count; ++i)
            n = n * 10 + (text[i] - '0');
        return n;
    };
    return QDate(digits(0, 4), digits(4, 2), digits(6, 2));
}

Value columnValue(const Statement& s, int col, const Field& field)
{
    switch (field.type) {
    case FieldType::Character:
    case FieldType::Memo:
        return s.text(col);
    case FieldType::Numeric:
        return Decimal::fromDouble(s.real(col), field.decimals);
    case FieldType::Date: {
        int size = 0;
        const char* text = s.rawText(col, &size);
        return dateOfKey(text, size);
    }
    case FieldType::Logical:
        return s.int64(col) != 0;
    case FieldType::Picture:
        return s.bytes(col);
    }
    return {};
}

// At most `width` characters of `text` and how many they are. A width counts characters, not
// UTF-16 units, and a cut never splits a surrogate pair.
std::pair<QStringView, int> leadingCharacters(QStringView text, int width)
{
    qsizetype end = 0;
    int characters = 0;
    while (end < text.size() && characters < width) {
        end += (text[end].isHighSurrogate() && end + 1 < text.size() && text[end + 1].isLowSurrogate()) ? 2 : 1;
        ++characters;
    }
    return {text.left(end), characters};
}

// Binds a value as the field stores it; fails before anything is written when it does not fit.
void bindValue(Statement& s, int param, const Field& field, const Value& value)
{
    switch (field.type) {
    case FieldType::Character: {
        if (value.kind() != Value::Kind::Text)
            mismatch(field);
        const auto [kept, characters] = leadingCharacters(value.text(), field.width);
        QByteArray utf8 = kept.toUtf8();
        if (characters < field.width)
            utf8.append(field.width - characters, ' ');
        s.bindText(param, utf8);
        return;
    }
    case FieldType::Memo:
        if (value.kind() != Value::Kind::Text)
            mismatch(field);
        s.bindText(param, value.text().toUtf8());
        return;
    case FieldType::Numeric: {
        if (value.kind() != Value::Kind::Number)
            mismatch(field);
        const Decimal stored = value.number().rounded(field.decimals);
        if (!fits(field, stored))
            throw tarvik::Failure(tarvik::errors::NumericOverflow, QStringLiteral("Numeric overflow. Data was lost."),
                                  QStringLiteral("%1 does not fit field %2 (%3,%4)")
                                      .arg(stored.toString(), field.name)
                                      .arg(field.width)
                                      .arg(field.decimals));
        s.bind(param, stored.toDouble());
        return;
    }
    case FieldType::Date:
        if (value.kind() != Value::Kind::Date)
            mismatch(field);
        s.bindText(param, dateKey(value.date()).toLatin1());
        return;
    case FieldType::Logical:
        if (value.kind() != Value::Kind::Logical)
            mismatch(field);
        s.bind(param, std::int64_t(value.logical()));
        return;
    case FieldType::Picture:
        if (value.kind() != Value::Kind::Bytes)
            mismatch(field);
        s.bindBlob(param, value.bytes());
        return;
    }
}

qsizetype tagPosition(const Layout& layout, const QString& name)
{
    for (qsizetype i = 0; i < layout.tags.size(); ++i)
        if (layout.tags[i].name.compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

// The smallest text above every text that begins with `prefix` (empty when there is none).
QByteArray aboveAllWithPrefix(QByteArray prefix)
{
    while (!prefix.isEmpty() && static_cast<unsigned char>(prefix.back()) == 0xff)
        prefix.chop(1);
    if (!prefix.isEmpty())
        prefix.back() = static_cast<char>(static_cast<unsigned char>(prefix.back()) + 1);
    return prefix;
}

}  // namespace

struct Table::Impl {
    // A walk's statement, prepared once; `walking` while a walk runs on it.
    struct WalkStatement {
        Statement statement;
        bool walking = false;
    };
    // The statements of detail::orderSql, prepared once per order and rebound at each use, and
    // the walks' statements, prepared at their first walk.
    struct OrderQueries {
        Statement keyOf, top, bottom, next, previous, seek;
        WalkStatement scanTop, scanFrom, scanBack;
    };

    // The statement of one walk, reset however the walk ends: the order's own, or one of the
    // walk's own while that one is walking already (a walk begun inside another's visit).
    class Walk {
    public:
        template <typename MakeSql>
        Walk(const Impl& impl, WalkStatement& cached, MakeSql makeSql) : cached_(cached)
        {
            if (cached.walking) {
                own_ = Statement(impl.db(), makeSql());
                statement_ = &own_;
                return;
            }
            if (!cached.statement)
                cached.statement = Statement(impl.db(), makeSql());
            cached.walking = true;
            statement_ = &cached.statement;
        }
        ~Walk()
        {
            statement_->reset();
            if (statement_ == &cached_.statement)
                cached_.walking = false;
        }
        Walk(const Walk&) = delete;
        Walk& operator=(const Walk&) = delete;
        Statement& statement() { return *statement_; }

    private:
        WalkStatement& cached_;
        Statement own_;
        Statement* statement_ = nullptr;
    };

    // A place in an order: a key (empty in record order) and a record number.
    using Mark = std::pair<QByteArray, std::int64_t>;
    // Rows between two counted places of an order.
    static constexpr std::int64_t spacing = 256;
    // Every spacing-th row of an order, counted once and used until the rows change: a row's
    // place is then the counted place before it plus the few rows between.
    struct Samples {
        std::vector<Mark> marks;  // the rows 0, spacing, 2 * spacing, ... of the order
        std::int64_t rows = 0;  // the visible rows then
        std::uint64_t version = 0;  // version() then
        std::int64_t changes = -1;  // the file's kept change count then; -1 when it keeps none
        bool counted = false;
        // Counted inside a write transaction that may still be rolled back: good for that moment only.
        bool reusable = false;
    };

    // The rows a filter or a walk looks at: the current row, or the walk's statement.
    struct CurrentRow : Row {
        const Impl* impl;
        explicit CurrentRow(const Impl* i) : impl(i) {}
        Value value(const QString& field) const override { return impl->value(field); }
        std::int64_t recno() const override { return impl->recno(); }
    };
    struct ScanRow : Row {
        const Impl* impl;
        const Statement* statement;
        ScanRow(const Impl* i, const Statement* s) : impl(i), statement(s) {}
        Value value(const QString& field) const override
        {
            const int i = impl->fieldIndex(field);
            return columnValue(*statement, 2 + i, impl->layout.fields[i]);
        }
        std::int64_t recno() const override { return statement->int64(0); }
    };

    QString folder;
    QString container;  // the container whose lock the table takes; empty for a table alone
    Access access = Access::Shared;
    Layout layout;
    // The database of the connection that holds the table: "main", or the table file attached to a
    // data-set transaction, whose main database is then the container (containerSchema).
    QByteArray schema = "main";
    QByteArray containerSchema;
    QHash<QString, int> fieldIndexes;  // upper-case name -> position

    // Released in reverse order: statements, connection, table lock, data-set lock.
    std::unique_ptr<detail::DataSetLock> dataSetLock;
    detail::FileLock tableLock;
    std::shared_ptr<detail::Connection> connection;

    QString order;
    int tagIndex = -1;  // -1: record order
    std::int64_t current = 0;  // 0: end of file
    QByteArray key;  // the current row's key in the current order, once read
    bool keyKnown = false;
    bool atBof = false;
    std::function<bool(const Row&)> filter;
    // The key range (setKeyRange): its order and the keys from rangeLow up to rangeHigh (empty: no end).
    QString rangeOrder;
    QByteArray rangeLow, rangeHigh;

    mutable std::map<QString, OrderQueries> orderQueries;
    OrderQueries* queries = nullptr;
    // The statements of detail::positionSql, prepared on first use per order, and its counted places.
    struct PositionQueries {
        Statement before, after, fromTop, fromBottom, rows, sameKeyCount, sameKeyRow, laterRow, betweenInKey,
            betweenKeys;
        Samples samples;
    };
    std::map<QString, PositionQueries> positionQueries;
    // The file keeps the count of its visible rows (detail::keepsCount).
    bool keptCount = false;
    mutable Statement dataVersion;
    // Prepared on first use; reading through them does not change the cursor.
    mutable std::vector<Statement> readField, writeField;
    mutable Statement countAll, countVisible, keptCounts, appendBlank, appendValues, gatherValues, markDeleted,
        deletedMark, readRow;

    sqlite3* db() const { return connection->db(); }
    QByteArray table() const { return detail::tableRef(schema, layout.table); }
    const Tag* tag() const { return tagIndex < 0 ? nullptr : &layout.tags[tagIndex]; }

    void useLayout(Layout newLayout)
    {
        layout = std::move(newLayout);
        fieldIndexes.clear();
        for (qsizetype i = 0; i < layout.fields.size(); ++i)
            fieldIndexes.insert(layout.fields[i].name.toUpper(), int(i));
        forgetStatements();
        const QString wanted = order;
        order.clear();
        tagIndex = -1;
        if (!wanted.isEmpty() && layout.tag(wanted))
            setOrder(wanted);
        else
            setOrder({});
    }

    void forgetStatements()
    {
        queries = nullptr;
        orderQueries.clear();
        positionQueries.clear();
        readField.clear();
        writeField.clear();
        readField.resize(layout.fields.size());
        writeField.resize(layout.fields.size());
        for (Statement* s : {&countAll, &countVisible, &keptCounts, &appendBlank, &appendValues, &gatherValues,
                             &markDeleted, &deletedMark, &readRow, &dataVersion})
            *s = Statement();
        keyKnown = false;
    }

    // The SQL is only built the first time.
    template <typename MakeSql>
    Statement& prepared(Statement& s, MakeSql makeSql) const
    {
        if (!s)
            s = Statement(db(), makeSql());
        return s;
    }

    int fieldIndex(const QString& name) const
    {
        auto it = fieldIndexes.constFind(name);
        if (it == fieldIndexes.constEnd())
            it = fieldIndexes.constFind(name.toUpper());
        if (it == fieldIndexes.constEnd())
            throw tarvik::Failure(tarvik::errors::FieldNotFound,
                                  QStringLiteral("Variable '%1' is not found.").arg(name), layout.table);
        return *it;
    }

    QByteArray allFields() const
    {
        QByteArray sql;
        for (const Field& f : layout.fields)
            sql += (sql.isEmpty() ? "" : ", ") + detail::quoted(f.name);
        return sql;
    }

    void setOrder(const QString& name)
    {
        const int index = name.isEmpty() ? -1 : int(tagPosition(layout, name));
        if (!name.isEmpty() && index < 0)
            throw tarvik::Failure(tarvik::errors::TagNotFound, QStringLiteral("Index tag is not found."),
                                  layout.table + u'.' + name);
        tagIndex = index;
        order = index < 0 ? QString() : layout.tags[index].name;
        queries = &queriesOf(order, tag(), ranged());
        keyKnown = false;
    }

    // The key range of setKeyRange shows while its order is the table's.
    bool ranged() const { return tagIndex >= 0 && !rangeOrder.isEmpty() && order == rangeOrder; }

    void setKeyRange(const QString& prefix)
    {
        if (prefix.isEmpty()) {
            rangeOrder.clear();
        } else {
            if (!tag())
                throw tarvik::Failure(tarvik::errors::NoOrderSet, QStringLiteral("No index order is set."),
                                      layout.table);
            rangeOrder = order;
            rangeLow = prefix.toUtf8();
            rangeHigh = aboveAllWithPrefix(rangeLow);
        }
        queries = &queriesOf(order, tag(), ranged());
        keyKnown = false;
    }

    // A statement of the range's sets takes its keys at each use; others have no such parameters.
    void bindRange(Statement& s) const
    {
        if (!ranged())
            return;
        s.bindText(4, rangeLow);
        if (rangeHigh.isEmpty())
            s.bindBlob(5, {});  // above every text
        else
            s.bindText(5, rangeHigh);
    }

    static QString setName(const QString& order, bool rangedSet) { return rangedSet ? order + u'\n' : order; }

    OrderQueries& queriesOf(const QString& name, const Tag* t, bool rangedSet = false) const
    {
        auto [it, added] = orderQueries.try_emplace(setName(name, rangedSet));
        if (added)
            prepareOrder(it->second, t, rangedSet);
        return it->second;
    }

    void prepareOrder(OrderQueries& q, const Tag* t, bool rangedSet) const
    {
        const detail::OrderSql sql = detail::orderSql(layout, t, schema, rangedSet);
        for (auto [statement, text] : {std::pair{&q.keyOf, &sql.keyOf},
                                       {&q.top, &sql.top},
                                       {&q.bottom, &sql.bottom},
                                       {&q.next, &sql.next},
                                       {&q.previous, &sql.previous},
                                       {&q.seek, &sql.seek}})
            if (!text->isEmpty())
                *statement = Statement(db(), *text);
    }

    // Runs a row query; on a row, it becomes current.
    bool fetch(Statement& s, const QByteArray& k = {}, std::int64_t recno = 0)
    {
        const detail::ResetOnExit resetting(s);
        bindRange(s);
        s.bindText(1, k).bind(2, recno);
        const bool found = s.step();
        if (found) {
            current = s.int64(0);
            key = s.bytes(1);
            keyKnown = true;
        }
        return found;
    }

    void setEof()
    {
        current = 0;
        key.clear();
        keyKnown = true;
    }

    void ensureKey()
    {
        if (keyKnown || current == 0)
            return;
        key.clear();
        if (tag()) {
            Statement& s = queries->keyOf;
            const detail::ResetOnExit resetting(s);
            s.bind(2, current);
            if (s.step())
                key = s.bytes(0);
        }
        keyKnown = true;
    }

    bool passes() const { return !filter || filter(CurrentRow(this)); }

    bool rawStep(bool forward)
    {
        ensureKey();
        return fetch(forward ? queries->next : queries->previous, key, current);
    }

    // A failed step leaves the cursor where it was: a hidden row is never current.
    bool stepVisible(bool forward)
    {
        ensureKey();
        const std::int64_t fromRecno = current;
        const QByteArray fromKey = key;
        while (rawStep(forward))
            if (passes())
                return true;
        current = fromRecno;
        key = fromKey;
        keyKnown = true;
        return false;
    }

    void top()
    {
        atBof = false;
        if (!fetch(queries->top) || (!passes() && !stepVisible(true))) {
            setEof();
            atBof = true;  // an empty view is at both ends
        }
    }

    void bottom()
    {
        atBof = false;
        if (!fetch(queries->bottom) || (!passes() && !stepVisible(false))) {
            setEof();
            atBof = true;
        }
    }

    void skip(std::int64_t n)
    {
        atBof = false;
        for (; n > 0; --n) {
            if (current == 0)
                return;
            if (!stepVisible(true)) {
                setEof();
                return;
            }
        }
        for (; n < 0; ++n) {
            if (current == 0) {
                bottom();
                if (current == 0)
                    return;
                continue;
            }
            if (!stepVisible(false)) {
                atBof = true;
                return;
            }
        }
    }

    bool seek(const QString& value, bool near)
    {
        const Tag* t = tag();
        if (!t)
            throw tarvik::Failure(tarvik::errors::NoOrderSet, QStringLiteral("No index order is set."), layout.table);
        atBof = false;
        const QByteArray prefix = value.toUtf8();
        bool candidate;
        if (t->descending) {
            const QByteArray above = aboveAllWithPrefix(prefix);
            candidate = above.isEmpty() ? fetch(queries->top) : fetch(queries->seek, above);
        } else {
            candidate = fetch(queries->seek, prefix);
        }
        while (candidate && !passes()) {
            if (!near && !key.startsWith(prefix)) {
                candidate = false;
                break;
            }
            candidate = rawStep(true);
        }
        const bool found = candidate && key.startsWith(prefix);
        if (!candidate || (!found && !near))
            setEof();
        return found;
    }

    std::int64_t recordCount() const
    {
        // Rows leave the file only through pack (which numbers them 1..n again) and zap, so the
        // highest record number is the count, read from one index search.
        return prepared(countAll, [&] { return "SELECT max(" + QByteArray(detail::recnoColumn) + ") FROM " + table(); })
            .single();
    }

    std::int64_t recno() const { return current ? current : recordCount() + 1; }

    Value value(const QString& name) const
    {
        const int i = fieldIndex(name);
        const Field& field = layout.fields[i];
        if (current == 0)
            return Value::blank(field);
        Statement& s = prepared(readField[i], [&] {
            return "SELECT " + detail::quoted(field.name) + " FROM " + table() + " WHERE " + detail::recnoColumn
                   + " = ?1";
        });
        const detail::ResetOnExit resetting(s);
        s.bind(1, current);
        return s.step() ? columnValue(s, 0, field) : Value::blank(field);
    }

    void put(const QString& name, const Value& v)
    {
        const int i = fieldIndex(name);
        if (current == 0)
            return;
        const Field& field = layout.fields[i];
        Statement& s = prepared(writeField[i], [&] {
            return "UPDATE " + table() + " SET " + detail::quoted(field.name) + " = ?1 WHERE " + detail::recnoColumn
                   + " = ?2";
        });
        bindValue(s, 1, field, v);
        s.bind(2, current).run();
        keyKnown = false;
    }

    // Binds a whole row from `values`. A field that `values` lacks gets its blank value, or null,
    // which the gather statement reads as "keep what is there".
    void bindRow(Statement& s, const Values& values, bool blankWhenMissing)
    {
        std::vector<bool> given(layout.fields.size());
        for (auto it = values.begin(); it != values.end(); ++it) {
            auto found = fieldIndexes.constFind(it.key());
            if (found == fieldIndexes.constEnd())
                found = fieldIndexes.constFind(it.key().toUpper());
            if (found == fieldIndexes.constEnd())
                continue;
            bindValue(s, *found + 1, layout.fields[*found], it.value());
            given[*found] = true;
        }
        for (qsizetype i = 0; i < layout.fields.size(); ++i) {
            if (given[i])
                continue;
            if (blankWhenMissing)
                bindValue(s, int(i) + 1, layout.fields[i], Value::blank(layout.fields[i]));
            else
                s.bindNull(int(i) + 1);
        }
    }

    void gather(const Values& values)
    {
        if (current == 0)
            return;
        Statement& s = prepared(gatherValues, [&] {
            QByteArray sets;
            for (qsizetype i = 0; i < layout.fields.size(); ++i) {
                const QByteArray name = detail::quoted(layout.fields[i].name);
                sets += (i ? ", " : "") + name + " = coalesce(?" + QByteArray::number(i + 1) + ", " + name + ")";
            }
            return "UPDATE " + table() + " SET " + sets + " WHERE " + detail::recnoColumn + " = ?"
                   + QByteArray::number(layout.fields.size() + 1);
        });
        bindRow(s, values, false);
        s.bind(int(layout.fields.size()) + 1, current).run();
        keyKnown = false;
    }

    void append(const Values* values)
    {
        if (!values) {
            prepared(appendBlank, [&] { return "INSERT INTO " + table() + " DEFAULT VALUES"; }).run();
        } else {
            Statement& s = prepared(appendValues, [&] {
                QByteArray params;
                for (qsizetype i = 0; i < layout.fields.size(); ++i)
                    params += (i ? ", ?" : "?") + QByteArray::number(i + 1);
                return "INSERT INTO " + table() + " (" + allFields() + ") VALUES (" + params + ")";
            });
            bindRow(s, *values, true);
            s.run();
        }
        current = sqlite3_last_insert_rowid(db());
        keyKnown = false;
        atBof = false;
    }

    Values scatter() const
    {
        Values values;
        if (current == 0) {
            for (const Field& f : layout.fields)
                values.insert(f.name, Value::blank(f));
            return values;
        }
        Statement& s = prepared(readRow, [&] {
            return "SELECT " + allFields() + " FROM " + table() + " WHERE " + detail::recnoColumn + " = ?1";
        });
        const detail::ResetOnExit resetting(s);
        s.bind(1, current);
        const bool found = s.step();
        for (qsizetype i = 0; i < layout.fields.size(); ++i) {
            const Field& f = layout.fields[i];
            values.insert(f.name, found ? columnValue(s, int(i), f) : Value::blank(f));
        }
        return values;
    }

    // One statement from the current row (or the top) to the end of the order.
    void scan(const std::function<bool(const Row&)>& visit, bool fromTop)
    {
        if (!fromTop && current == 0)
            return;
        ensureKey();
        const Tag* t = tag();
        const QByteArray startKey = fromTop ? QByteArray() : key;
        const std::int64_t startRecno = fromTop ? 0 : current;
        // Finished, and its read lock gone, on return.
        Walk walk(*this, fromTop ? queries->scanTop : queries->scanFrom,
                  [&] { return detail::scanSql(layout, t, fromTop, schema, ranged()); });
        Statement& s = walk.statement();
        bindRange(s);
        if (!fromTop)
            s.bindText(1, startKey).bind(2, startRecno);
        const ScanRow row(this, &s);
        atBof = false;
        while (s.step()) {
            const std::int64_t recno = s.int64(0);
            if (t && recno < startRecno) {
                // Rows of the starting key that come before the starting row.
                int size = 0;
                const char* k = s.rawText(1, &size);
                if (QByteArrayView(k, size) == QByteArrayView(startKey))
                    continue;
            }
            if (filter && !filter(row))
                continue;
            current = recno;
            keyKnown = false;
            if (!visit(row))
                return;
        }
        setEof();
    }

    // One statement from the row before the current one (at end of file, from the last row) to
    // the top of the order.
    void scanBack(const std::function<bool(const Row&)>& visit)
    {
        if (current == 0) {
            bottom();
            if (current == 0 || !visit(CurrentRow(this)))
                return;
        }
        ensureKey();
        const Tag* t = tag();
        Walk walk(*this, queries->scanBack, [&] { return detail::scanBackSql(layout, t, schema, ranged()); });
        Statement& s = walk.statement();
        bindRange(s);
        s.bindText(1, key).bind(2, current);
        const ScanRow row(this, &s);
        atBof = false;
        while (s.step()) {
            if (filter && !filter(row))
                continue;
            current = s.int64(0);
            keyKnown = false;
            if (!visit(row))
                return;
        }
        atBof = true;
    }

    // (visible rows, changes) as the file keeps them; nothing when it keeps none.
    std::optional<std::pair<std::int64_t, std::int64_t>> kept() const
    {
        if (!keptCount)
            return std::nullopt;
        Statement& s = prepared(keptCounts, [&] { return detail::keptCountSql(schema); });
        const detail::ResetOnExit resetting(s);
        if (!s.step())
            return std::nullopt;
        return std::pair(s.int64(0), s.int64(1));
    }

    // The rows not marked, the filter aside.
    std::int64_t visibleRows() const
    {
        if (const auto counts = kept())
            return counts->first;
        return prepared(countVisible,
                        [&] { return "SELECT count(*) FROM " + table() + " WHERE " + detail::deletedColumn + " = 0"; })
            .single();
    }

    std::int64_t count() const
    {
        if (!filter)
            return ranged() ? const_cast<Impl*>(this)->rangeRows(true).before : visibleRows();
        // Walked: the range's rows in its order, else every row in record order.
        const Tag* t = ranged() ? tag() : nullptr;
        Walk walk(*this, ranged() ? queries->scanTop : queriesOf({}, nullptr).scanTop,
                  [&] { return detail::scanSql(layout, t, true, schema, ranged()); });
        Statement& s = walk.statement();
        bindRange(s);
        const ScanRow row(this, &s);
        std::int64_t n = 0;
        while (s.step())
            n += filter(row) ? 1 : 0;
        return n;
    }

    // The current order's position statements, of the range when it shows, or of every row
    // (whose are the counted places).
    PositionQueries& positions() { return positionsOf(ranged()); }
    PositionQueries& positionsOf(bool rangedSet)
    {
        auto [it, added] = positionQueries.try_emplace(setName(order, rangedSet));
        if (added) {
            const detail::PositionSql sql = detail::positionSql(layout, tag(), schema, rangedSet);
            PositionQueries& q = it->second;
            for (auto [statement, text] : {std::pair{&q.before, &sql.before},
                                           {&q.after, &sql.after},
                                           {&q.rows, &sql.rows},
                                           {&q.fromTop, &sql.fromTop},
                                           {&q.fromBottom, &sql.fromBottom},
                                           {&q.sameKeyCount, &sql.sameKeyCount},
                                           {&q.sameKeyRow, &sql.sameKeyRow},
                                           {&q.laterRow, &sql.laterRow},
                                           {&q.betweenInKey, &sql.betweenInKey},
                                           {&q.betweenKeys, &sql.betweenKeys}})
                if (!text->isEmpty())
                    *statement = Statement(db(), *text);
        }
        return it->second;
    }

    // The visible rows from the top up to the current row, walked through the filter.
    std::int64_t filteredBefore() const
    {
        Walk walk(*this, queries->scanTop, [&] { return detail::scanSql(layout, tag(), true, schema, ranged()); });
        Statement& s = walk.statement();
        bindRange(s);
        const ScanRow row(this, &s);
        std::int64_t n = 0;
        while (s.step() && s.int64(0) != current)
            n += filter(row) ? 1 : 0;
        return n;
    }

    // The visible rows before or after a place of the order, counted over the index up to
    // atMost: of the range, with the range's statements.
    std::int64_t countedAt(PositionQueries& q, const Mark& at, bool before, std::int64_t atMost)
    {
        Statement& s = before ? q.before : q.after;
        bindRange(s);
        return s.bindText(1, at.first).bind(2, at.second).bind(3, atMost).single();
    }

    std::int64_t counted(bool before, std::int64_t atMost)
    {
        ensureKey();
        return countedAt(positions(), {key, current}, before, atMost);
    }

    bool precedes(const Mark& a, const Mark& b) const
    {
        const Tag* t = tag();
        if (t && a.first != b.first)
            return t->descending ? b.first < a.first : a.first < b.first;
        return a.second < b.second;
    }

    bool inRange(const QByteArray& k) const
    {
        return !ranged() || (k >= rangeLow && (rangeHigh.isEmpty() || k < rangeHigh));
    }

    // The place just before the range's first row, and just after its last.
    Mark rangeFirst() const
    {
        if (!tag()->descending)
            return {rangeLow, 0};
        return {rangeHigh, std::numeric_limits<std::int64_t>::max()};
    }
    std::optional<Mark> rangeEnd() const
    {
        if (tag()->descending)
            return Mark{rangeLow, std::numeric_limits<std::int64_t>::max()};
        if (rangeHigh.isEmpty())
            return std::nullopt;
        return Mark{rangeHigh, 0};
    }

    // The visible rows from `from` up to `to`, `to` left out.
    std::int64_t countBetween(PositionQueries& q, const Mark& from, const Mark& to)
    {
        if (!tag() || from.first == to.first)
            return q.betweenInKey.bindText(1, from.first).bind(2, from.second).bind(4, to.second).single();
        return q.betweenKeys.bindText(1, from.first)
            .bind(2, from.second)
            .bindText(3, to.first)
            .bind(4, to.second)
            .single();
    }

    // Makes the visible row `offset` places after `from` (`from` itself at 0) current.
    bool stepOn(PositionQueries& q, const Mark& from, std::int64_t offset)
    {
        if (!tag()) {
            q.laterRow.bind(3, offset);
            return fetch(q.laterRow, {}, from.second);
        }
        const std::int64_t ofKey =
            q.sameKeyCount.bindText(1, from.first).bind(2, from.second).bind(3, offset + 1).single();
        if (ofKey > offset) {
            q.sameKeyRow.bind(3, offset);
            return fetch(q.sameKeyRow, from.first, from.second);
        }
        q.laterRow.bind(3, offset - ofKey);
        return fetch(q.laterRow, from.first, 0);
    }

    // Counts the order's places again (over every row, the range aside), reading one state of
    // the file throughout.
    void countSamples(PositionQueries& all)
    {
        const bool begun = !connection->inTransaction();
        if (begun)
            connection->exec("BEGIN DEFERRED");
        struct Ending {
            detail::Connection& connection;
            bool begun;
            ~Ending()
            {
                if (begun && sqlite3_exec(connection.db(), "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK)
                    connection.rollback();
            }
        } ending{*connection, begun};
        const std::int64_t fromRecno = current;
        const QByteArray fromKey = key;
        const bool fromKeyKnown = keyKnown;
        Samples samples;
        samples.reusable = sqlite3_txn_state(db(), schema.constData()) != SQLITE_TXN_WRITE;
        samples.version = version();
        const auto counts = kept();
        samples.changes = counts ? counts->second : -1;
        samples.rows = counts ? counts->first : visibleRows();
        if (fetch(queriesOf(order, tag()).top)) {
            samples.marks.push_back({key, current});
            while (stepOn(all, samples.marks.back(), spacing))
                samples.marks.push_back({key, current});
        }
        samples.counted = true;
        all.samples = std::move(samples);
        current = fromRecno;
        key = fromKey;
        keyKnown = fromKeyKnown;
    }

    // How many rows the counted places may be out by now; 0 when nothing was written since.
    std::int64_t drift(const Samples& samples) const
    {
        constexpr std::int64_t unknown = std::numeric_limits<std::int64_t>::max();
        if (!samples.counted || !samples.reusable)
            return unknown;
        if (samples.version == version())
            return 0;
        // Each row written moves a place by one at most.
        const auto counts = kept();
        return counts && samples.changes >= 0 ? std::abs(counts->second - samples.changes) : unknown;
    }

    // Every visible row of the order now: kept by the file, or as counted with the places when
    // nothing changed since.
    std::int64_t allRows(const PositionQueries& all) const
    {
        if (keptCount || drift(all.samples) != 0)
            return visibleRows();
        return all.samples.rows;
    }

    // Counts the places again when they may be out by more than one row in 1024 (any row, for
    // an exact answer).
    void samplesWithin(PositionQueries& all, bool exact)
    {
        const std::int64_t allowed = exact ? 0 : allRows(all) / 1024;
        if (drift(all.samples) > allowed)
            countSamples(all);
    }

    bool currentVisible()
    {
        if (current == 0)
            return false;
        Statement& s = prepared(deletedMark, [&] {
            return "SELECT " + QByteArray(detail::deletedColumn) + " FROM " + table() + " WHERE " + detail::recnoColumn
                   + " = ?1";
        });
        return s.bind(1, current).single() == 0 && inRange(key);
    }

    // The visible rows of the whole order before a place (a row, visible or not, when `isRow`),
    // and how far out that may be. Near either end it is counted from that end; elsewhere from
    // the counted place before it.
    Place placeIn(PositionQueries& all, const Mark& at, bool exact, const std::function<bool()>& visible)
    {
        if (!all.samples.counted || (exact && drift(all.samples) > 0)) {
            // Near either end a short count needs no places.
            const std::int64_t before = countedAt(all, at, true, spacing);
            if (before < spacing)
                return {before, 0};
            const std::int64_t after = countedAt(all, at, false, spacing);
            if (after < spacing)
                return {allRows(all) - after - (visible() ? 1 : 0), 0};
        }
        samplesWithin(all, exact);
        const std::vector<Mark>& marks = all.samples.marks;
        const auto above = std::upper_bound(marks.begin(), marks.end(), at,
                                            [&](const Mark& a, const Mark& b) { return precedes(a, b); });
        const auto j = std::int64_t(above - marks.begin()) - 1;
        if (j <= 0)
            return {countedAt(all, at, true, -1), 0};
        if (j == std::int64_t(marks.size()) - 1)
            return {allRows(all) - countedAt(all, at, false, -1) - (visible() ? 1 : 0), 0};
        return {j * spacing + countBetween(all, marks[j], at), drift(all.samples)};
    }

    // The rows of the key range: counted over the index when few, else the places of its ends.
    Place rangeRows(bool exact)
    {
        Statement& rows = positions().rows;
        bindRange(rows);
        if (const std::int64_t n = rows.bind(3, 2 * spacing).single(); n < 2 * spacing)
            return {n, 0};
        PositionQueries& all = positionsOf(false);
        const auto none = [] { return false; };
        const Place from = placeIn(all, rangeFirst(), exact, none);
        const std::optional<Mark> end = rangeEnd();
        const Place to = end ? placeIn(all, *end, exact, none) : Place{allRows(all), 0};
        return {to.before - from.before, from.drift + to.drift};
    }

    // The rows the view shows, the filter aside.
    Place viewRows(bool exact) { return ranged() ? rangeRows(exact) : Place{allRows(positionsOf(false)), 0}; }

    // The visible rows before the current row of the file (visible or not), and how far out
    // that may be.
    Place placeOfCurrent(bool exact)
    {
        if (current == 0)
            return viewRows(exact);
        ensureKey();
        const auto visible = [this] { return currentVisible(); };
        PositionQueries& all = positionsOf(false);
        if (!ranged())
            return placeIn(all, {key, current}, exact, visible);
        // Within the range: counted from its nearer end when that is near.
        if (const std::int64_t before = counted(true, spacing); before < spacing)
            return {before, 0};
        if (const std::int64_t after = counted(false, spacing); after < spacing)
            return {rangeRows(true).before - after - (visible() ? 1 : 0), 0};
        const Place here = placeIn(all, {key, current}, exact, visible);
        const Place from = placeIn(all, rangeFirst(), exact, [] { return false; });
        return {here.before - from.before, here.drift + from.drift};
    }

    // Moves to the visible row n places after the first: from the nearer end when that is near,
    // else from the counted place before it. Answers how far from the row at n it may be.
    std::int64_t goPlace(std::int64_t n, bool exact)
    {
        PositionQueries& q = positions();
        const Place rows = viewRows(exact);
        if (n >= rows.before) {
            setEof();
            return 0;
        }
        Statement* fromEnd = nullptr;
        std::int64_t offset = 0;
        if (n < spacing) {
            fromEnd = &q.fromTop;
            offset = n;
        } else if (rows.before - 1 - n < spacing) {
            fromEnd = &q.fromBottom;
            offset = rows.before - 1 - n;
        }
        if (fromEnd) {
            fromEnd->bind(3, offset);
            if (!fetch(*fromEnd))
                setEof();
            return fromEnd == &q.fromTop ? 0 : rows.drift;
        }
        PositionQueries& all = positionsOf(false);
        Place target{n, 0};
        if (ranged()) {
            const Place from = placeIn(all, rangeFirst(), exact, [] { return false; });
            target = {from.before + n, from.drift};
        }
        samplesWithin(all, exact);
        const std::vector<Mark>& marks = all.samples.marks;
        const std::int64_t j = std::min<std::int64_t>(target.before / spacing, std::int64_t(marks.size()) - 1);
        if (j < 0 || !stepOn(all, marks[j], target.before - j * spacing))
            bottom();  // rows taken away since the places were counted
        else if (!inRange(key))
            // Counted places out by a few rows may lead just past the range: its nearer end.
            (precedes({key, current}, rangeFirst()) ? top() : bottom());
        return target.drift + drift(all.samples);
    }

    std::int64_t rowsBeside(bool before, std::int64_t atMost)
    {
        if (current == 0)
            return before ? std::min(count(), atMost < 0 ? count() : atMost) : 0;
        std::int64_t n;
        if (filter) {
            n = filteredBefore();
            if (!before)
                n = count() - n - (passes() ? 1 : 0);
        } else if (atMost >= 0 && atMost <= spacing) {
            n = counted(before, atMost);
        } else {
            n = placeOfCurrent(true).before;
            if (!before)
                n = viewRows(true).before - n - (currentVisible() ? 1 : 0);
        }
        return atMost < 0 ? n : std::min(n, atMost);
    }

    std::int64_t goPosition(std::int64_t n, bool exact)
    {
        atBof = false;
        if (filter) {
            if (n >= 0) {
                top();
                skip(n);
            } else {
                bottom();
                skip(n + 1);
                if (atBof)  // there are fewer rows than that
                    setEof();
            }
            atBof = false;
            return 0;
        }
        if (n >= 0)
            return goPlace(n, exact);
        const std::int64_t fromBottom = -n - 1;
        if (fromBottom < spacing) {
            Statement& s = positions().fromBottom;
            s.bind(3, fromBottom);
            if (!fetch(s))
                setEof();
            return 0;
        }
        const Place rows = viewRows(exact);
        if (fromBottom >= rows.before) {
            setEof();
            return 0;
        }
        return goPlace(rows.before - 1 - fromBottom, exact) + rows.drift;
    }

    std::uint64_t version() const
    {
        Statement& s = prepared(dataVersion, [&] { return "PRAGMA " + schema + ".data_version"; });
        // Another connection's commit moves the first, this program's own writes the second.
        return (std::uint64_t(s.single()) << 40) ^ std::uint64_t(sqlite3_total_changes64(db()));
    }

    // A file made by an older version, or rebuilt by one (which drops the triggers with the
    // table), has its rows counted once and kept counted from then on. A file that cannot be
    // written, or a moment inside another read, leaves them counted at each asking.
    void keepCountWherePossible()
    {
        keptCount = detail::keepsCount(*connection, schema, layout.table);
        if (keptCount || sqlite3_db_readonly(db(), schema.constData()) != 0
            || sqlite3_txn_state(db(), schema.constData()) == SQLITE_TXN_READ)
            return;
        try {
            detail::WriteScope scope(*connection);
            if (!detail::keepsCount(*connection, schema, layout.table))
                detail::keepCount(*connection, schema, layout.table);
            scope.commit();
            keptCount = true;
        } catch (const tarvik::Failure&) {
            // Busy past the wait, or the disk refuses: counted at each asking until a later opening.
        }
    }

    void requireExclusive(const char* what) const
    {
        if (access != Access::Exclusive)
            throw tarvik::Failure(tarvik::errors::ExclusiveRequired, QStringLiteral("File must be opened exclusively."),
                                  QStringLiteral("%1 of %2").arg(QLatin1StringView(what), layout.table));
    }

    // Changes the layout to `to`: the rows rebuilt, or only `tagChange` run on the indexes; the
    // file's and the container's copies of the layout change in the same transaction.
    void changeLayout(const Layout& to, bool rebuildRows, const std::function<void()>& tagChange = {})
    {
        requireExclusive("Changing the layout");
        detail::checkLayout(to);
        forgetStatements();
        std::unique_ptr<detail::AttachedContainer> attached;
        QByteArray listedIn;  // the container's database on this connection, when it lists the table
        if (!containerSchema.isEmpty()) {
            if (detail::isListed(*connection, containerSchema, layout.table))
                listedIn = containerSchema;
        } else if (!container.isEmpty() && QFile::exists(containerPath(folder, container))) {
            attached = std::make_unique<detail::AttachedContainer>(*connection, containerPath(folder, container));
            if (detail::isListed(*connection, "container", layout.table))
                listedIn = "container";
        }
        try {
            if (rebuildRows) {
                detail::rebuildTable(*connection, schema, layout, to, false, listedIn);
                keptCount = true;
            } else {
                detail::WriteScope scope(*connection);
                tagChange();
                detail::writeLayout(*connection, schema, to);
                if (!listedIn.isEmpty())
                    detail::writeLayout(*connection, listedIn, to);
                scope.commit();
            }
        } catch (...) {
            useLayout(layout);
            throw;
        }
        useLayout(to);
    }
};

Table::Table(std::unique_ptr<Impl> impl) : d(std::move(impl)) {}
Table::Table(Table&&) noexcept = default;
Table& Table::operator=(Table&&) noexcept = default;
Table::~Table() = default;

Table Table::open(const QString& folder, const QString& name, Access access)
{
    detail::checkName(name, "table");
    const QString path = inFolder(folder, detail::tableFileName(name));
    if (!QFile::exists(path))
        throw tarvik::Failure(tarvik::errors::FileNotFound, QStringLiteral("File '%1' does not exist.").arg(path));
    auto impl = std::make_unique<Impl>();
    impl->folder = folder;
    impl->access = access;
    // The table's own lock comes before the file is read: a holder that replaces the file under its
    // exclusive lock must not leave this program reading the file it took away.
    takeTableLock(*impl, name);
    impl->connection = detail::Connection::open(path);
    impl->container = detail::recordedContainer(*impl->connection, "main");
    // Files made before they recorded their container, and TVKBLOCK beside them, belong to the data set.
    if (impl->container.isEmpty() && QFile::exists(containerPath(folder, Database::dataSetName())))
        impl->container = Database::dataSetName();
    takeContainerLock(*impl);
    if (detail::isScratch(*impl->connection))
        impl->connection->useScratchSettings();
    impl->useLayout(detail::readLayout(*impl->connection, "main", name));
    impl->keepCountWherePossible();
    impl->top();
    return Table(std::move(impl));
}

Table Table::openAttached(const std::shared_ptr<detail::Connection>& connection, const QByteArray& schema,
                          const QString& folder, const QString& container, const QString& name)
{
    auto impl = std::make_unique<Impl>();
    impl->folder = folder;
    impl->container = container;
    impl->access = Access::Exclusive;
    impl->schema = schema;
    impl->containerSchema = "main";
    takeContainerLock(*impl);
    takeTableLock(*impl, name);
    impl->connection = connection;
    impl->useLayout(detail::readLayout(*connection, schema, name));
    impl->keepCountWherePossible();
    impl->top();
    return Table(std::move(impl));
}

void Table::takeContainerLock(Impl& impl)
{
    if (!impl.container.isEmpty())
        impl.dataSetLock = std::make_unique<detail::DataSetLock>(impl.folder, detail::LockMode::Shared, impl.container);
}

void Table::takeTableLock(Impl& impl, const QString& name)
{
    const QString path = inFolder(impl.folder, detail::tableFileName(name));
    const QString lockPath = inFolder(impl.folder, detail::tableLockName(name));
    if (!impl.tableLock.open(lockPath, true))
        throw tarvik::Failure(tarvik::errors::FileInUse, QStringLiteral("Cannot create the table's lock file."),
                              lockPath);
    if (!impl.tableLock.lock(impl.access == Access::Exclusive ? detail::LockMode::Exclusive
                                                              : detail::LockMode::Shared)) {
        if (impl.access == Access::Exclusive)
            throw tarvik::Failure(tarvik::errors::CannotOpenExclusively,
                                  QStringLiteral("Cannot open the table exclusively: it is in use."), path);
        throw tarvik::Failure(tarvik::errors::FileInUse, QStringLiteral("File is in use."), path);
    }
}

std::shared_ptr<detail::Connection> Table::connection() const { return d->connection; }

const Layout& Table::layout() const { return d->layout; }
const QString& Table::name() const { return d->layout.table; }
const QString& Table::folder() const { return d->folder; }
bool Table::isExclusive() const { return d->access == Access::Exclusive; }

void Table::setOrder(const QString& tag) { d->setOrder(tag); }
const QString& Table::order() const { return d->order; }

void Table::top() { d->top(); }
void Table::bottom() { d->bottom(); }
void Table::skip(std::int64_t n) { d->skip(n); }

void Table::go(std::int64_t recno)
{
    if (recno < 1 || recno > recordCount())
        throw tarvik::Failure(tarvik::errors::RecordOutOfRange, QStringLiteral("Record is out of range."),
                              QStringLiteral("%1 record %2").arg(d->layout.table).arg(recno));
    d->current = recno;
    d->keyKnown = false;
    d->atBof = false;
}

bool Table::seek(const QString& key) { return d->seek(key, false); }
bool Table::seekNear(const QString& key) { return d->seek(key, true); }

bool Table::eof() const { return d->current == 0; }
bool Table::bof() const { return d->atBof; }
std::int64_t Table::recno() const { return d->recno(); }
std::int64_t Table::recordCount() const { return d->recordCount(); }
std::int64_t Table::count() const { return d->count(); }

std::int64_t Table::rowsBefore(std::int64_t atMost) const { return d->rowsBeside(true, atMost); }
std::int64_t Table::rowsAfter(std::int64_t atMost) const { return d->rowsBeside(false, atMost); }
void Table::goPosition(std::int64_t n) { d->goPosition(n, true); }
Table::Place Table::place() const { return d->filter ? Place{rowsBefore(), 0} : d->placeOfCurrent(false); }
std::int64_t Table::goNearPosition(std::int64_t n) { return d->goPosition(n, false); }
void Table::setKeyRange(const QString& prefix) { d->setKeyRange(prefix); }
bool Table::hasFilter() const { return bool(d->filter); }
std::uint64_t Table::version() const { return d->version(); }

void Table::setFilter(std::function<bool(const Row&)> filter) { d->filter = std::move(filter); }

Value Table::value(const QString& field) const { return d->value(field); }
void Table::put(const QString& field, const Value& value) { d->put(field, value); }

bool Table::isDeleted() const
{
    if (d->current == 0)
        return false;
    Statement& s = d->prepared(d->deletedMark, [&] {
        return "SELECT " + QByteArray(detail::deletedColumn) + " FROM " + d->table() + " WHERE " + detail::recnoColumn
               + " = ?1";
    });
    return s.bind(1, d->current).single() != 0;
}

Values Table::scatter() const { return d->scatter(); }
void Table::gather(const Values& values) { d->gather(values); }
void Table::append() { d->append(nullptr); }
void Table::append(const Values& values) { d->append(&values); }

void Table::remove()
{
    if (d->current == 0)
        return;
    Statement& s = d->prepared(d->markDeleted, [&] {
        return "UPDATE " + d->table() + " SET " + detail::deletedColumn + " = 1 WHERE " + detail::recnoColumn + " = ?1";
    });
    s.bind(1, d->current).run();
}

void Table::scan(const std::function<bool(const Row&)>& visit) { d->scan(visit, false); }
void Table::forEach(const std::function<bool(const Row&)>& visit) { d->scan(visit, true); }
void Table::scanBack(const std::function<bool(const Row&)>& visit) { d->scanBack(visit); }

void Table::zap()
{
    d->requireExclusive("Zap");
    d->connection->exec("DELETE FROM " + d->table());
    d->setEof();
    d->atBof = true;
}

void Table::pack()
{
    d->requireExclusive("Pack");
    d->forgetStatements();
    detail::rebuildTable(*d->connection, d->schema, d->layout, d->layout, true);
    d->keptCount = true;
    // VACUUM cannot run inside a transaction; the rebuild has already dropped the rows.
    if (!d->connection->inTransaction())
        d->connection->exec(d->schema == "main" ? QByteArray("VACUUM") : "VACUUM " + d->schema);
    d->useLayout(d->layout);
    d->top();
}

void Table::addField(const Field& field)
{
    if (d->layout.field(field.name))
        throw tarvik::Failure(tarvik::errors::StoreFailure, QStringLiteral("Field name is a duplicate."), field.name);
    Layout to = d->layout;
    to.fields.append(field);
    d->changeLayout(to, true);
    d->top();
}

void Table::resizeField(const QString& field, int width)
{
    Layout to = d->layout;
    Field& changed = to.fields[d->fieldIndex(field)];
    if (changed.type != FieldType::Character && changed.type != FieldType::Numeric)
        throw tarvik::Failure(tarvik::errors::StoreFailure,
                              QStringLiteral("Only character and numeric fields have a width."), field);
    changed.width = width;
    d->changeLayout(to, true);
    d->top();
}

void Table::removeField(const QString& field)
{
    Layout to = d->layout;
    const int index = d->fieldIndex(field);
    for (const Tag& tag : to.tags)
        for (const QString& keyField : tag.fields)
            if (keyField.compare(field, Qt::CaseInsensitive) == 0)
                throw tarvik::Failure(tarvik::errors::StoreFailure, QStringLiteral("The field is part of a tag."),
                                      tag.name + u'.' + field);
    to.fields.removeAt(index);
    d->changeLayout(to, true);
    d->top();
}

void Table::addTag(const Tag& tag)
{
    Layout to = d->layout;
    const qsizetype old = tagPosition(d->layout, tag.name);
    if (old >= 0)
        to.tags[old] = tag;
    else
        to.tags.append(tag);
    const QByteArray drop =
        old >= 0 ? "DROP INDEX " + detail::indexRef(d->schema, d->layout, d->layout.tags[old]) : QByteArray();
    const QByteArray create = detail::createIndexSql(to, tag, d->schema);
    d->changeLayout(to, false, [&] {
        if (!drop.isEmpty())
            d->connection->exec(drop);
        d->connection->exec(create);
    });
}

void Table::dropTag(const QString& tag)
{
    const qsizetype old = tagPosition(d->layout, tag);
    if (old < 0)
        throw tarvik::Failure(tarvik::errors::TagNotFound, QStringLiteral("Index tag is not found."),
                              d->layout.table + u'.' + tag);
    Layout to = d->layout;
    to.tags.removeAt(old);
    const QByteArray drop = "DROP INDEX " + detail::indexRef(d->schema, d->layout, d->layout.tags[old]);
    d->changeLayout(to, false, [&] { d->connection->exec(drop); });
}

bool tableExists(const QString& folder, const QString& name)
{
    return QFile::exists(inFolder(folder, detail::tableFileName(name)));
}

void createTable(const QString& folder, const Layout& layout)
{
    detail::checkLayout(layout);
    detail::createTableFile(inFolder(folder, detail::tableFileName(layout.table)), layout, false);
}

void createWorkTable(const QString& folder, const Layout& layout)
{
    detail::checkLayout(layout);
    QDir().mkpath(folder);
    // Held while the old table is replaced: a work table still open elsewhere is refused.
    detail::FileLock lock;
    const QString lockPath = inFolder(folder, detail::tableLockName(layout.table));
    if (!lock.open(lockPath, true) || !lock.lock(detail::LockMode::Exclusive))
        throw tarvik::Failure(tarvik::errors::FileInUse, QStringLiteral("File is in use."), lockPath);
    const QString path = inFolder(folder, detail::tableFileName(layout.table));
    if (QFile::exists(path) && !QFile::remove(path))
        throw tarvik::Failure(tarvik::errors::FileInUse, QStringLiteral("File is in use."), path);
    QFile::remove(path + QStringLiteral("-journal"));
    detail::createTableFile(path, layout, true);
}

}  // namespace store
