// The .xls reader: libgsf opens the compound file, the BIFF8 records of its workbook stream are read
// here. Only the workbook's globals and the active sheet's cells are read, each cell kept as it comes,
// so neither the sheets' declared dimensions nor the shared-string count decide what is allocated.

#include "platform/spreadsheet_readers.h"

#include <QFile>
#include <QHash>

#include <gsf/gsf-infile-msole.h>
#include <gsf/gsf-infile.h>
#include <gsf/gsf-input-stdio.h>

#include <cstring>
#include <memory>

namespace platform::detail {
namespace {

enum Record : quint16 {
    BeginningOfFile = 0x0809,
    EndOfFile = 0x000A,
    FilePass = 0x002F,
    DateMode = 0x0022,
    Window1 = 0x003D,
    Format = 0x041E,
    ExtendedFormat = 0x00E0,
    BoundSheet = 0x0085,
    SharedStrings = 0x00FC,
    Continue = 0x003C,
    LabelSst = 0x00FD,
    Label = 0x0204,
    RichLabel = 0x00D6,
    Number = 0x0203,
    Rk = 0x027E,
    MulRk = 0x00BD,
    BoolErr = 0x0205,
    Formula = 0x0006,
    FormulaString = 0x0207,
};

constexpr quint16 Biff8 = 0x0600;
constexpr quint16 WorksheetKind = 0x0010;

struct Unref {
    void operator()(void* object) const
    {
        if (object)
            g_object_unref(object);
    }
};
template <typename T>
using GsfOwned = std::unique_ptr<T, Unref>;

quint16 le16(const char* p) { return static_cast<quint16>(quint8(p[0]) | quint8(p[1]) << 8); }
quint32 le32(const char* p) { return le16(p) | quint32(le16(p + 2)) << 16; }
double le64Double(const char* p)
{
    const quint64 bits = le32(p) | quint64(le32(p + 4)) << 32;
    double value = 0;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

// An RK number: a 30-bit integer or the top 30 bits of a double, perhaps a hundredfold.
double rkNumber(quint32 rk)
{
    double value = 0;
    if (rk & 2) {
        value = static_cast<double>(static_cast<qint32>(rk) >> 2);
    } else {
        const quint64 bits = quint64(rk & 0xFFFFFFFCu) << 32;
        std::memcpy(&value, &bits, sizeof value);
    }
    return (rk & 1) ? value / 100 : value;
}

QString errorText(quint8 code)
{
    switch (code) {
    case 0x00:
        return QStringLiteral("#NULL!");
    case 0x07:
        return QStringLiteral("#DIV/0!");
    case 0x0F:
        return QStringLiteral("#VALUE!");
    case 0x17:
        return QStringLiteral("#REF!");
    case 0x1D:
        return QStringLiteral("#NAME?");
    case 0x24:
        return QStringLiteral("#NUM!");
    default:
        return QStringLiteral("#N/A");
    }
}

// A record's data followed by that of its CONTINUE records. A string whose characters go on in the
// next record starts there again with a byte telling whether they are one byte or two each.
class Pieces {
public:
    void add(QByteArrayView data) { parts_.push_back(data); }

    bool atEnd()
    {
        settle();
        return part_ >= parts_.size();
    }

    bool bytes(char* out, qsizetype count)
    {
        while (count > 0) {
            if (atEnd())
                return false;
            const qsizetype taken = std::min(count, left());
            if (out) {
                std::memcpy(out, parts_[part_].data() + at_, static_cast<size_t>(taken));
                out += taken;
            }
            at_ += taken;
            count -= taken;
        }
        return true;
    }
    bool skip(qint64 count)
    {
        while (count > 0) {
            if (atEnd())
                return false;
            const qsizetype taken = static_cast<qsizetype>(std::min<qint64>(count, left()));
            at_ += taken;
            count -= taken;
        }
        return true;
    }
    bool byte(quint8& value)
    {
        char raw = 0;
        const bool ok = bytes(&raw, 1);
        value = static_cast<quint8>(raw);
        return ok;
    }
    bool word(quint16& value)
    {
        char raw[2];
        const bool ok = bytes(raw, 2);
        value = ok ? le16(raw) : 0;
        return ok;
    }
    bool dword(quint32& value)
    {
        char raw[4];
        const bool ok = bytes(raw, 4);
        value = ok ? le32(raw) : 0;
        return ok;
    }

    // A string of BIFF8: its character count (one byte for sheet names, else two), a flag byte,
    // then maybe rich-text runs and phonetic data, which are skipped.
    Problem string(QString& text, bool shortCount = false)
    {
        quint16 count = 0;
        quint8 countByte = 0;
        quint8 flags = 0;
        if (!(shortCount ? byte(countByte) : word(count)) || !byte(flags))
            return Problem::Damaged;
        if (shortCount)
            count = countByte;
        if (count > mostCellText)
            return Problem::TextTooLong;
        quint16 runs = 0;
        quint32 phonetic = 0;
        if (((flags & 0x08) && !word(runs)) || ((flags & 0x04) && !dword(phonetic)))
            return Problem::Damaged;
        if (!characters(count, flags & 0x01, text) || !skip(4 * qint64(runs)) || !skip(phonetic))
            return Problem::Damaged;
        return Problem::None;
    }

private:
    qsizetype left() const { return parts_[part_].size() - at_; }
    // Past the end of a part means at the start of the next.
    void settle()
    {
        while (part_ < parts_.size() && at_ >= parts_[part_].size()) {
            ++part_;
            at_ = 0;
        }
    }

    bool characters(int count, bool wide, QString& text)
    {
        text.clear();
        text.reserve(count);
        while (count > 0) {
            if (part_ < parts_.size() && at_ >= parts_[part_].size()) {
                settle();
                quint8 flags = 0;
                if (!byte(flags))
                    return false;
                wide = flags & 0x01;
                continue;
            }
            if (part_ >= parts_.size())
                return false;
            const qsizetype size = wide ? 2 : 1;
            const int fitting = static_cast<int>(std::min<qsizetype>(count, left() / size));
            const char* data = parts_[part_].data() + at_;
            for (int i = 0; i < fitting; ++i)
                text += wide ? QChar(le16(data + 2 * i)) : QChar(static_cast<uchar>(data[i]));
            at_ += fitting * size;
            count -= fitting;
            if (count > 0 && fitting == 0 && left() > 0)  // half a character left in the part
                return false;
        }
        return true;
    }

    std::vector<QByteArrayView> parts_;
    size_t part_ = 0;
    qsizetype at_ = 0;
};

// The records of the workbook stream from a given offset on.
class Records {
public:
    Records(const QByteArray& stream, qint64 offset) : stream_(stream), at_(offset) {}

    // Moves to the next record; false at the end of the stream or at a record running past it.
    bool next()
    {
        if (at_ < 0 || at_ + 4 > stream_.size())
            return false;
        const char* header = stream_.constData() + at_;
        const qint64 size = le16(header + 2);
        if (at_ + 4 + size > stream_.size())
            return false;
        type = le16(header);
        data = QByteArrayView(header + 4, static_cast<qsizetype>(size));
        at_ += 4 + size;
        return true;
    }
    // This record's data with that of the CONTINUE records right after it (which are passed over).
    Pieces continued()
    {
        Pieces pieces;
        pieces.add(data);
        while (at_ + 4 <= stream_.size() && le16(stream_.constData() + at_) == Continue) {
            const qint64 size = le16(stream_.constData() + at_ + 2);
            if (at_ + 4 + size > stream_.size())
                break;
            pieces.add(QByteArrayView(stream_.constData() + at_ + 4, static_cast<qsizetype>(size)));
            at_ += 4 + size;
        }
        return pieces;
    }

    quint16 type = 0;
    QByteArrayView data;

private:
    const QByteArray& stream_;
    qint64 at_;
};

struct SheetEntry {
    quint32 offset = 0;
    QString name;
};

struct Globals {
    bool from1904 = false;
    int activeTab = 0;
    bool windowRead = false;
    QHash<int, bool> customIsDate;
    std::vector<int> cellFormats;  // the number format of each cell style
    std::vector<SheetEntry> sheets;
    QStringList shared;

    bool isDate(quint16 style) const
    {
        if (style >= cellFormats.size())
            return false;
        const int format = cellFormats[style];
        return customIsDate.value(format, isBuiltInDateFormat(format));
    }
    Cell number(double value, quint16 style) const
    {
        // Serial numbers of the 1904 date system count from 1/1/1904.
        return isDate(style) ? Cell(Date{value + (from1904 ? 1462 : 0)}) : Cell(value);
    }
};

Problem readSharedStrings(Records& records, Globals& globals)
{
    Pieces pieces = records.continued();
    quint32 total = 0;
    quint32 unique = 0;
    if (!pieces.dword(total) || !pieces.dword(unique))
        return Problem::Damaged;
    // The count is not trusted for an allocation: the strings are taken as they come.
    for (quint32 i = 0; i < unique; ++i) {
        QString text;
        if (const Problem problem = pieces.string(text); problem != Problem::None)
            return problem;
        globals.shared << text;
    }
    return Problem::None;
}

Problem readGlobals(const QByteArray& stream, Globals& globals)
{
    Records records(stream, 0);
    if (!records.next() || records.type != BeginningOfFile || records.data.size() < 4)
        return Problem::Unreadable;
    if (le16(records.data.data()) != Biff8)
        return Problem::TooOld;
    while (records.next()) {
        const QByteArrayView data = records.data;
        switch (records.type) {
        case EndOfFile:
            return Problem::None;
        case FilePass:
            return Problem::Protected;
        case DateMode:
            if (data.size() >= 2)
                globals.from1904 = le16(data.data()) == 1;
            break;
        case Window1:
            // The first window is the one the workbook opens in.
            if (data.size() >= 12 && !globals.windowRead) {
                globals.activeTab = le16(data.data() + 10);
                globals.windowRead = true;
            }
            break;
        case Format:
            if (data.size() >= 2) {
                Pieces pieces = records.continued();
                quint16 id = 0;
                QString code;
                pieces.word(id);
                if (const Problem problem = pieces.string(code); problem != Problem::None)
                    return problem;
                globals.customIsDate.insert(id, isDateFormat(code));
            }
            break;
        case ExtendedFormat:
            if (data.size() >= 4)
                globals.cellFormats.push_back(le16(data.data() + 2));
            break;
        case BoundSheet:
            if (data.size() >= 8) {
                Pieces pieces = records.continued();
                SheetEntry entry;
                pieces.dword(entry.offset);
                pieces.skip(2);  // visibility and kind: the kind is read from the sheet itself
                if (const Problem problem = pieces.string(entry.name, true); problem != Problem::None)
                    return problem;
                globals.sheets.push_back(entry);
            }
            break;
        case SharedStrings:
            if (const Problem problem = readSharedStrings(records, globals); problem != Problem::None)
                return problem;
            break;
        default:
            break;
        }
    }
    return Problem::Damaged;
}

Problem readCells(const QByteArray& stream, const Globals& globals, quint32 offset, Sheet& sheet)
{
    Records records(stream, offset);
    if (!records.next() || records.type != BeginningOfFile || records.data.size() < 4)
        return Problem::Damaged;
    if (le16(records.data.data() + 2) != WorksheetKind)
        return Problem::None;  // a chart or a macro sheet holds no cells to read
    int depth = 1;
    // A formula whose result is a text: the text follows in a record of its own.
    int awaitingRow = -1;
    int awaitingColumn = -1;
    while (depth > 0) {
        if (!records.next())
            return Problem::Damaged;
        const QByteArrayView data = records.data;
        if (records.type == BeginningOfFile)
            ++depth;  // an embedded chart, up to its own end
        else if (records.type == EndOfFile)
            --depth;
        if (depth != 1)
            continue;
        // The text result of a formula: a string alone, as short as one character.
        if (records.type == FormulaString) {
            if (awaitingRow >= 0) {
                Pieces pieces = records.continued();
                QString text;
                if (const Problem problem = pieces.string(text); problem != Problem::None)
                    return problem;
                if (!text.isEmpty())  // an empty result is an empty cell, as in the formula record
                    sheet.put(awaitingRow, awaitingColumn, text);
                awaitingRow = -1;
            }
            continue;
        }
        if (data.size() < 6)
            continue;
        const char* p = data.data();
        const int row = le16(p);
        const int column = le16(p + 2);
        const quint16 style = le16(p + 4);
        switch (records.type) {
        case LabelSst:
            if (data.size() >= 10) {
                const quint32 index = le32(p + 6);
                if (index < static_cast<quint32>(globals.shared.size()))
                    sheet.put(row, column, globals.shared[static_cast<qsizetype>(index)]);
            }
            break;
        case Label:
        case RichLabel: {
            Pieces pieces = records.continued();
            pieces.skip(6);
            QString text;
            if (const Problem problem = pieces.string(text); problem != Problem::None)
                return problem;
            sheet.put(row, column, text);
            break;
        }
        case Number:
            if (data.size() >= 14)
                sheet.put(row, column, globals.number(le64Double(p + 6), style));
            break;
        case Rk:
            if (data.size() >= 10)
                sheet.put(row, column, globals.number(rkNumber(le32(p + 6)), style));
            break;
        case MulRk:
            for (qsizetype at = 4, next = column; at + 6 <= data.size(); at += 6, ++next)
                sheet.put(row, static_cast<int>(next), globals.number(rkNumber(le32(p + at + 2)), le16(p + at)));
            break;
        case BoolErr:
            if (data.size() >= 8) {
                const auto value = static_cast<quint8>(p[6]);
                sheet.put(row, column, p[7] ? Cell(errorText(value)) : Cell(value != 0));
            }
            break;
        case Formula:
            awaitingRow = -1;
            if (data.size() >= 14) {
                if (le16(p + 12) != 0xFFFF) {
                    sheet.put(row, column, globals.number(le64Double(p + 6), style));
                } else {
                    const auto kind = static_cast<quint8>(p[6]);
                    const auto value = static_cast<quint8>(p[8]);
                    if (kind == 0) {
                        awaitingRow = row;
                        awaitingColumn = column;
                    } else if (kind == 1) {
                        sheet.put(row, column, value != 0);
                    } else if (kind == 2) {
                        sheet.put(row, column, errorText(value));
                    }
                }
            }
            break;
        default:
            break;
        }
    }
    return Problem::None;
}

// The workbook stream, "Workbook" in the files of Excel 97 and later ("Book" before them).
Problem readWorkbookStream(const QString& path, QByteArray& stream)
{
    GError* error = nullptr;
    const GsfOwned<GsfInput> file(gsf_input_stdio_new(QFile::encodeName(path).constData(), &error));
    g_clear_error(&error);
    if (!file)
        return Problem::Unreadable;
    const GsfOwned<GsfInfile> container(gsf_infile_msole_new(file.get(), &error));
    g_clear_error(&error);
    if (!container)
        return Problem::Unreadable;
    GsfOwned<GsfInput> workbook;
    bool older = false;
    for (int i = 0; i < gsf_infile_num_children(container.get()); ++i) {
        const char* name = gsf_infile_name_by_index(container.get(), i);
        if (name && g_ascii_strcasecmp(name, "Workbook") == 0 && !workbook)
            workbook.reset(gsf_infile_child_by_index(container.get(), i));
        else if (name && g_ascii_strcasecmp(name, "Book") == 0)
            older = true;
    }
    if (!workbook)
        return older ? Problem::TooOld : Problem::Unreadable;
    const gsf_off_t size = gsf_input_size(workbook.get());
    if (size > mostPartBytes)
        return Problem::TooLarge;
    stream.resize(static_cast<qsizetype>(size));
    if (size > 0
        && !gsf_input_read(workbook.get(), static_cast<size_t>(size), reinterpret_cast<guint8*>(stream.data())))
        return Problem::Damaged;
    return Problem::None;
}

}  // namespace

SheetResult readXls(const QString& path)
{
    QByteArray stream;
    if (const Problem problem = readWorkbookStream(path, stream); problem != Problem::None)
        return failed(problem, path);
    Globals globals;
    if (const Problem problem = readGlobals(stream, globals); problem != Problem::None)
        return failed(problem, path);
    if (globals.sheets.empty())
        return {std::nullopt, QStringLiteral("The workbook %1 holds no sheet that can be read.").arg(path)};
    const size_t active = globals.activeTab >= 0 && static_cast<size_t>(globals.activeTab) < globals.sheets.size()
                              ? static_cast<size_t>(globals.activeTab)
                              : 0;
    Sheet sheet;
    sheet.name = globals.sheets[active].name;
    if (const Problem problem = readCells(stream, globals, globals.sheets[active].offset, sheet);
        problem != Problem::None)
        return failed(problem, path);
    return {std::move(sheet), {}};
}

}  // namespace platform::detail
