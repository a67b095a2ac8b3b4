#include "platform/spreadsheet.h"

#include "platform/zip.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <QXmlStreamReader>

#include <freexl.h>
#include <xlsxwriter.h>

#include <cmath>
#include <memory>

namespace platform {

const Cell& Sheet::at(int row, int column) const
{
    static const Cell empty;
    if (row < 0 || column < 0 || row >= static_cast<int>(rows.size()))
        return empty;
    const std::vector<Cell>& cells = rows[static_cast<size_t>(row)];
    return column < static_cast<int>(cells.size()) ? cells[static_cast<size_t>(column)] : empty;
}

QString Sheet::text(int row, int column) const
{
    const Cell& cell = at(row, column);
    if (const auto* text = std::get_if<QString>(&cell))
        return *text;
    if (const auto* number = std::get_if<double>(&cell))
        return QString::number(*number, 'g', 15);
    if (const auto* flag = std::get_if<bool>(&cell))
        return *flag ? QStringLiteral("TRUE") : QStringLiteral("FALSE");
    if (const auto* date = std::get_if<Date>(&cell)) {
        const QDateTime moment = QDateTime(QDate(1899, 12, 30), QTime(0, 0), Qt::UTC)
                                     .addMSecs(std::llround(date->serial * 86400000.0));
        return moment.toString(moment.time() == QTime(0, 0) ? QStringLiteral("yyyy-MM-dd")
                                                             : QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    }
    return {};
}

namespace {

Date dateOf(const QDate& day, const QTime& time)
{
    return {static_cast<double>(QDate(1899, 12, 30).daysTo(day)) + time.msecsSinceStartOfDay() / 86400000.0};
}

constexpr int maxRows = 1048576;  // the largest sheet a workbook can hold
constexpr int maxColumns = 16384;

void put(Sheet& sheet, int row, int column, Cell value)
{
    if (row < 0 || column < 0 || row >= maxRows || column >= maxColumns)
        return;
    if (sheet.rows.size() <= static_cast<size_t>(row))
        sheet.rows.resize(static_cast<size_t>(row) + 1);
    std::vector<Cell>& cells = sheet.rows[static_cast<size_t>(row)];
    if (cells.size() <= static_cast<size_t>(column))
        cells.resize(static_cast<size_t>(column) + 1);
    cells[static_cast<size_t>(column)] = std::move(value);
}

SheetResult failed(const QString& error) { return {std::nullopt, error}; }

// --- .xls through FreeXL ---------------------------------------------------------------------

// FreeXL hands dates and times over as ISO texts.
Date dateFromIso(const char* text, int type)
{
    const QString iso = QString::fromLatin1(text);
    if (type == FREEXL_CELL_TIME)
        return {QTime::fromString(iso, Qt::ISODate).msecsSinceStartOfDay() / 86400000.0};
    if (type == FREEXL_CELL_DATE)
        return dateOf(QDate::fromString(iso, Qt::ISODate), QTime(0, 0));
    const QDateTime moment = QDateTime::fromString(iso, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    return dateOf(moment.date(), moment.time());
}

SheetResult readXls(const QString& path)
{
    const void* handle = nullptr;
    const int opened = freexl_open(QFile::encodeName(path).constData(), &handle);
    if (opened != FREEXL_OK)
        return failed(QStringLiteral("The file %1 is not a workbook that can be read (FreeXL error %2).")
                          .arg(path)
                          .arg(opened));
    const std::unique_ptr<const void, int (*)(const void*)> closer(handle, freexl_close);

    unsigned int password = 0;
    if (freexl_get_info(handle, FREEXL_BIFF_PASSWORD, &password) == FREEXL_OK && password == FREEXL_BIFF_OBFUSCATED)
        return failed(QStringLiteral("The workbook %1 is protected by a password.").arg(path));

    // FreeXL does not read which tab the workbook opens on (its own "active" sheet is merely the last
    // one it parsed), so the first sheet stands for it.
    const unsigned short active = 0;
    if (freexl_select_active_worksheet(handle, active) != FREEXL_OK)
        return failed(QStringLiteral("The workbook %1 holds no sheet that can be read.").arg(path));

    Sheet sheet;
    const char* name = nullptr;
    if (freexl_get_worksheet_name(handle, active, &name) == FREEXL_OK && name)
        sheet.name = QString::fromUtf8(name);

    unsigned int rowCount = 0;
    unsigned short columnCount = 0;
    if (freexl_worksheet_dimensions(handle, &rowCount, &columnCount) != FREEXL_OK)
        return failed(QStringLiteral("The workbook %1 holds no sheet that can be read.").arg(path));

    for (unsigned int row = 0; row < rowCount; ++row) {
        for (unsigned short column = 0; column < columnCount; ++column) {
            FreeXL_CellValue value;
            if (freexl_get_cell_value(handle, row, column, &value) != FREEXL_OK)
                return failed(QStringLiteral("The workbook %1 is damaged.").arg(path));
            const int r = static_cast<int>(row);
            switch (value.type) {
            case FREEXL_CELL_INT:
                put(sheet, r, column, static_cast<double>(value.value.int_value));
                break;
            case FREEXL_CELL_DOUBLE:
                put(sheet, r, column, value.value.double_value);
                break;
            case FREEXL_CELL_TEXT:
            case FREEXL_CELL_SST_TEXT:
                put(sheet, r, column, QString::fromUtf8(value.value.text_value));
                break;
            case FREEXL_CELL_DATE:
            case FREEXL_CELL_DATETIME:
            case FREEXL_CELL_TIME:
                put(sheet, r, column, dateFromIso(value.value.text_value, value.type));
                break;
            default:
                break;
            }
        }
    }
    return {std::move(sheet), {}};
}

// --- .xlsx through libzip and QXmlStreamReader -----------------------------------------------

// The text of a shared string or an inline string: plain <t>, or the <t>s of rich-text runs;
// phonetic guides (<rPh>) are not part of the text.
QString readStringItem(QXmlStreamReader& xml)
{
    QString text;
    while (xml.readNextStartElement()) {
        if (xml.name() == u"t") {
            text += xml.readElementText();
        } else if (xml.name() == u"r") {
            while (xml.readNextStartElement()) {
                if (xml.name() == u"t")
                    text += xml.readElementText();
                else
                    xml.skipCurrentElement();
            }
        } else {
            xml.skipCurrentElement();
        }
    }
    return text;
}

std::optional<QStringList> readSharedStrings(const QByteArray& data)
{
    QStringList strings;
    QXmlStreamReader xml(data);
    while (!xml.atEnd()) {
        if (xml.readNext() == QXmlStreamReader::StartElement && xml.name() == u"si")
            strings << readStringItem(xml);
    }
    if (xml.hasError())
        return std::nullopt;
    return strings;
}

// "C7" -> row 6, column 2.
bool parseReference(QStringView reference, int& row, int& column)
{
    int letters = 0;
    int col = 0;
    while (letters < reference.size() && reference[letters].isLetter()) {
        col = col * 26 + (reference[letters].toUpper().unicode() - 'A' + 1);
        ++letters;
        if (col > maxColumns)
            return false;
    }
    bool ok = false;
    const int number = reference.mid(letters).toInt(&ok);
    if (letters == 0 || !ok || number < 1)
        return false;
    row = number - 1;
    column = col - 1;
    return true;
}

// Whether a number format shows a date or a time: it has a date or time letter outside quoted
// texts, escaped characters and bracketed colours, conditions and locales ([h] counts: elapsed hours).
bool isDateFormat(QStringView code)
{
    for (qsizetype i = 0; i < code.size(); ++i) {
        const QChar c = code[i];
        if (c == u'"') {
            i = code.indexOf(u'"', i + 1);
            if (i < 0)
                return false;
        } else if (c == u'\\' || c == u'_' || c == u'*') {
            ++i;
        } else if (c == u'[') {
            const qsizetype end = code.indexOf(u']', i);
            if (end < 0)
                return false;
            static const QRegularExpression elapsed(QStringLiteral("^(h+|m+|s+)$"),
                                                    QRegularExpression::CaseInsensitiveOption);
            if (elapsed.match(code.mid(i + 1, end - i - 1)).hasMatch())
                return true;
            i = end;
        } else if (QStringLiteral("dmyhsDMYHS").contains(c)) {
            return true;
        }
    }
    return false;
}

// The built-in number formats that show dates and times (those of East Asian locales among them).
bool isBuiltInDateFormat(int id)
{
    return (id >= 14 && id <= 22) || (id >= 27 && id <= 36) || (id >= 45 && id <= 47) || (id >= 50 && id <= 58);
}

// For each cell style, by its index (the s of a cell), whether it shows a number as a date.
std::optional<std::vector<bool>> readDateStyles(const QByteArray& data)
{
    QHash<int, bool> customIsDate;
    std::vector<bool> styles;
    bool inCellStyles = false;
    QXmlStreamReader xml(data);
    while (!xml.atEnd()) {
        const QXmlStreamReader::TokenType token = xml.readNext();
        if (token == QXmlStreamReader::EndElement && xml.name() == u"cellXfs")
            inCellStyles = false;
        if (token != QXmlStreamReader::StartElement)
            continue;
        const QXmlStreamAttributes attributes = xml.attributes();
        const int format = attributes.value(QStringLiteral("numFmtId")).toInt();
        if (xml.name() == u"numFmt")
            customIsDate.insert(format, isDateFormat(attributes.value(QStringLiteral("formatCode"))));
        else if (xml.name() == u"cellXfs")
            inCellStyles = true;
        else if (xml.name() == u"xf" && inCellStyles)
            styles.push_back(customIsDate.value(format, isBuiltInDateFormat(format)));
    }
    if (xml.hasError())
        return std::nullopt;
    return styles;
}

struct WorkbookParts {
    QList<QString> sheetNames;
    QList<QString> sheetRelations;
    int activeTab = 0;
};

std::optional<WorkbookParts> readWorkbook(const QByteArray& data)
{
    WorkbookParts parts;
    QXmlStreamReader xml(data);
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        const QXmlStreamAttributes attributes = xml.attributes();
        if (xml.name() == u"workbookView" && attributes.hasAttribute(QStringLiteral("activeTab"))) {
            parts.activeTab = attributes.value(QStringLiteral("activeTab")).toInt();
        } else if (xml.name() == u"sheet") {
            QString relation;
            // r:id, whatever prefix the relationships namespace was given
            for (const QXmlStreamAttribute& attribute : attributes) {
                if (attribute.name() == u"id" && !attribute.namespaceUri().isEmpty())
                    relation = attribute.value().toString();
            }
            parts.sheetNames << attributes.value(QStringLiteral("name")).toString();
            parts.sheetRelations << relation;
        }
    }
    if (xml.hasError())
        return std::nullopt;
    return parts;
}

struct Relation {
    QString type;
    QString target;  // path inside the archive
};

QHash<QString, Relation> readRelations(const QByteArray& data)
{
    QHash<QString, Relation> relations;
    QXmlStreamReader xml(data);
    while (!xml.atEnd()) {
        if (xml.readNext() == QXmlStreamReader::StartElement && xml.name() == u"Relationship") {
            const QXmlStreamAttributes attributes = xml.attributes();
            QString target = attributes.value(QStringLiteral("Target")).toString();
            target = target.startsWith(QLatin1Char('/')) ? target.mid(1) : QDir::cleanPath(QStringLiteral("xl/") + target);
            relations.insert(attributes.value(QStringLiteral("Id")).toString(),
                             {attributes.value(QStringLiteral("Type")).toString(), target});
        }
    }
    return relations;
}

Cell cellValue(const QString& type, const QString& value, const QString& inlineText, const QStringList& shared,
               bool dateStyle)
{
    if (type == u"inlineStr")
        return inlineText;
    if (value.isEmpty())
        return {};
    if (type == u"s") {
        const int index = value.toInt();
        return index >= 0 && index < shared.size() ? shared[index] : QString();
    }
    if (type == u"b")
        return value.trimmed() == u"1";
    if (type == u"d") {
        const QDateTime moment = QDateTime::fromString(value, Qt::ISODate);
        return moment.isValid() ? Cell(dateOf(moment.date(), moment.time())) : Cell(value);
    }
    if (type == u"str" || type == u"e")
        return value;
    bool ok = false;
    const double number = value.toDouble(&ok);
    if (!ok)
        return value;
    return dateStyle ? Cell(Date{number}) : Cell(number);
}

bool readWorksheet(const QByteArray& data, const QStringList& shared, const std::vector<bool>& dateStyles, Sheet& sheet)
{
    QXmlStreamReader xml(data);
    int row = -1;
    int column = -1;
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        if (xml.name() == u"row") {
            // Rows and cells without a reference follow the one before them.
            const int number = xml.attributes().value(QStringLiteral("r")).toInt();
            row = number > 0 ? number - 1 : row + 1;
            column = -1;
        } else if (xml.name() == u"c") {
            const QXmlStreamAttributes attributes = xml.attributes();
            int refRow = 0;
            int refColumn = 0;
            if (parseReference(attributes.value(QStringLiteral("r")), refRow, refColumn)) {
                row = refRow;
                column = refColumn;
            } else {
                row = std::max(row, 0);
                ++column;
            }
            const QString type = attributes.value(QStringLiteral("t")).toString();
            const auto style = static_cast<size_t>(attributes.value(QStringLiteral("s")).toInt());
            const bool dateStyle = style < dateStyles.size() && dateStyles[style];
            QString value;
            QString inlineText;
            while (xml.readNextStartElement()) {
                if (xml.name() == u"v")
                    value = xml.readElementText();
                else if (xml.name() == u"is")
                    inlineText = readStringItem(xml);
                else
                    xml.skipCurrentElement();
            }
            Cell cell = cellValue(type, value, inlineText, shared, dateStyle);
            if (!std::holds_alternative<std::monostate>(cell))
                put(sheet, row, column, std::move(cell));
        }
    }
    return !xml.hasError();
}

SheetResult readXlsx(const QString& path)
{
    const QString damaged = QStringLiteral("The file %1 is not a workbook that can be read.").arg(path);
    ZipReader archive(path);
    if (!archive.isOpen())
        return failed(damaged);
    const std::optional<QByteArray> workbookXml = archive.read(QStringLiteral("xl/workbook.xml"));
    const std::optional<QByteArray> relationsXml = archive.read(QStringLiteral("xl/_rels/workbook.xml.rels"));
    if (!workbookXml || !relationsXml)
        return failed(damaged);
    const std::optional<WorkbookParts> parts = readWorkbook(*workbookXml);
    if (!parts || parts->sheetNames.isEmpty())
        return failed(damaged);
    const QHash<QString, Relation> relations = readRelations(*relationsXml);

    QStringList shared;
    std::vector<bool> dateStyles;
    for (const Relation& relation : relations) {
        if (relation.type.endsWith(QStringLiteral("/sharedStrings"))) {
            const std::optional<QByteArray> stringsXml = archive.read(relation.target);
            std::optional<QStringList> strings = stringsXml ? readSharedStrings(*stringsXml) : std::nullopt;
            if (!strings)
                return failed(damaged);
            shared = std::move(*strings);
        } else if (relation.type.endsWith(QStringLiteral("/styles"))) {
            const std::optional<QByteArray> stylesXml = archive.read(relation.target);
            std::optional<std::vector<bool>> styles = stylesXml ? readDateStyles(*stylesXml) : std::nullopt;
            if (!styles)
                return failed(damaged);
            dateStyles = std::move(*styles);
        }
    }

    const int active = parts->activeTab >= 0 && parts->activeTab < parts->sheetNames.size() ? parts->activeTab : 0;
    Sheet sheet;
    sheet.name = parts->sheetNames[active];
    const auto relation = relations.constFind(parts->sheetRelations[active]);
    if (relation == relations.constEnd())
        return failed(damaged);
    const std::optional<QByteArray> sheetXml = archive.read(relation->target);
    if (!sheetXml || !readWorksheet(*sheetXml, shared, dateStyles, sheet))
        return failed(damaged);
    return {std::move(sheet), {}};
}

}  // namespace

SheetResult readActiveSheet(const QString& path)
{
    const QFileInfo file(path);
    if (!file.isFile())
        return failed(QStringLiteral("The file %1 does not exist.").arg(path));
    const QString suffix = file.suffix().toLower();
    if (suffix == u"xls")
        return readXls(path);
    if (suffix == u"xlsx")
        return readXlsx(path);
    return failed(QStringLiteral("The file %1 cannot be read here: only .xls and .xlsx workbooks can be read.")
                      .arg(path));
}

// --- writing -------------------------------------------------------------------------------------

SpreadsheetWriter::SpreadsheetWriter(const QString& path) : path_(path)
{
    workbook_ = workbook_new(QFile::encodeName(path).constData());
    if (!workbook_) {
        error_ = QStringLiteral("The workbook %1 cannot be made.").arg(path);
        return;
    }
    bold_ = workbook_add_format(workbook_);
    format_set_bold(bold_);
    date_ = workbook_add_format(workbook_);
    format_set_num_format(date_, "dd/mm/yyyy");
}

SpreadsheetWriter::~SpreadsheetWriter()
{
    if (workbook_)
        close();
}

bool SpreadsheetWriter::check(int result, const char* step)
{
    if (result == LXW_NO_ERROR)
        return true;
    if (error_.isEmpty())
        error_ = QStringLiteral("%1 failed in %2: %3")
                     .arg(QString::fromLatin1(step), path_,
                          QString::fromUtf8(lxw_strerror(static_cast<lxw_error>(result))));
    return false;
}

bool SpreadsheetWriter::addSheet(const QString& name)
{
    if (!workbook_)
        return false;
    const QByteArray utf8 = name.toUtf8();
    if (!name.isEmpty() && !check(workbook_validate_sheet_name(workbook_, utf8.constData()), "Adding a sheet"))
        return false;
    lxw_worksheet* added = workbook_add_worksheet(workbook_, name.isEmpty() ? nullptr : utf8.constData());
    if (!added)
        return check(LXW_ERROR_MEMORY_MALLOC_FAILED, "Adding a sheet");
    sheet_ = added;
    return true;
}

lxw_worksheet* SpreadsheetWriter::currentSheet()
{
    if (!sheet_ && workbook_)
        addSheet();
    return sheet_;
}

void SpreadsheetWriter::makeActive()
{
    if (lxw_worksheet* sheet = currentSheet())
        worksheet_activate(sheet);
}

bool SpreadsheetWriter::writeText(int row, int column, const QString& text)
{
    lxw_worksheet* sheet = currentSheet();
    return sheet && check(worksheet_write_string(sheet, static_cast<lxw_row_t>(row), static_cast<lxw_col_t>(column),
                                                 text.toUtf8().constData(), nullptr),
                          "Writing a cell");
}

bool SpreadsheetWriter::writeNumber(int row, int column, double number)
{
    lxw_worksheet* sheet = currentSheet();
    return sheet && check(worksheet_write_number(sheet, static_cast<lxw_row_t>(row), static_cast<lxw_col_t>(column),
                                                 number, nullptr),
                          "Writing a cell");
}

bool SpreadsheetWriter::writeDate(int row, int column, const QDate& date)
{
    lxw_worksheet* sheet = currentSheet();
    if (!sheet)
        return false;
    lxw_datetime moment{date.year(), date.month(), date.day(), 0, 0, 0.0};
    return check(worksheet_write_datetime(sheet, static_cast<lxw_row_t>(row), static_cast<lxw_col_t>(column),
                                          &moment, date_),
                 "Writing a cell");
}

bool SpreadsheetWriter::writeHeader(int row, const QStringList& headings)
{
    lxw_worksheet* sheet = currentSheet();
    if (!sheet)
        return false;
    for (int column = 0; column < headings.size(); ++column) {
        if (!check(worksheet_write_string(sheet, static_cast<lxw_row_t>(row), static_cast<lxw_col_t>(column),
                                          headings[column].toUtf8().constData(), bold_),
                   "Writing a heading"))
            return false;
    }
    return true;
}

bool SpreadsheetWriter::setColumnWidth(int column, double width)
{
    lxw_worksheet* sheet = currentSheet();
    return sheet && check(worksheet_set_column(sheet, static_cast<lxw_col_t>(column), static_cast<lxw_col_t>(column),
                                               width, nullptr),
                          "Setting a column width");
}

bool SpreadsheetWriter::close()
{
    if (!workbook_)
        return error_.isEmpty();
    currentSheet();  // a workbook needs at least one sheet
    const lxw_error saved = workbook_close(workbook_);
    workbook_ = nullptr;
    sheet_ = nullptr;
    check(saved, "Saving the workbook");
    return error_.isEmpty();
}

}  // namespace platform
