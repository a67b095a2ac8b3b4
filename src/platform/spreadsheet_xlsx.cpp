// The .xlsx reader: the workbook's parts through libzip, their XML through QXmlStreamReader.

#include "platform/spreadsheet_readers.h"
#include "platform/zip.h"

#include <QDateTime>
#include <QDir>
#include <QHash>
#include <QXmlStreamReader>

#include <algorithm>

namespace platform::detail {
namespace {

// The text of a shared string or an inline string: plain <t>, or the <t>s of rich-text runs;
// phonetic guides (<rPh>) are not part of the text.
QString readStringItem(QXmlStreamReader& xml)
{
    QString text;
    // readNextStartElement returns false at the end tag of the item, so the loop stops there and
    // leaves the reader where the caller can go on. This needs each branch to consume its child
    // completely.
    while (xml.readNextStartElement()) {
        if (xml.name() == u"t") {
            text += xml.readElementText();
        } else if (xml.name() == u"r") {
            // The texts of the runs are joined in order; a run's formatting is skipped with
            // everything in it.
            while (xml.readNextStartElement()) {
                if (xml.name() == u"t")
                    text += xml.readElementText();
                else
                    xml.skipCurrentElement();
            }
        } else {
            // Skipping takes the whole subtree: a phonetic guide has a <t> of its own, which the
            // loop would otherwise meet and append.
            xml.skipCurrentElement();
        }
    }
    return text;
}

// Cells refer to these strings by position, so an empty item still takes its place in the list.
// When nothing is returned, problem says why.
std::optional<QStringList> readSharedStrings(const QByteArray& data, Problem& problem)
{
    QStringList strings;
    QXmlStreamReader xml(data);
    while (!xml.atEnd()) {
        if (xml.readNext() == QXmlStreamReader::StartElement && xml.name() == u"si") {
            strings << readStringItem(xml);
            if (strings.back().size() > mostCellText) {
                problem = Problem::TextTooLong;
                return std::nullopt;
            }
        }
    }
    // atEnd() is also true once the parser has met an error, so a truncated or malformed part ends
    // the loop like a complete one and is told apart here.
    if (xml.hasError()) {
        problem = Problem::Unreadable;
        return std::nullopt;
    }
    return strings;
}

// A row number as a row of the sheet: one past the sheet's last row stands for every row beyond it,
// so counting on from it can never run over.
int rowOf(qint64 number) { return static_cast<int>(std::min<qint64>(number, mostRows + 1) - 1); }
// The last row counted from 0 is 1048575, so the cap of 1048576 already lies outside the sheet.
// Row number 5000000 becomes 1048576 in rowOf, and nextRow then stays there.
int nextRow(int row) { return std::min(row + 1, mostRows); }

// "C7" -> row 6, column 2.
bool parseReference(QStringView reference, int& row, int& column)
{
    int letters = 0;
    int col = 0;
    while (letters < reference.size() && reference[letters].isLetter()) {
        // Letters are digits from 1 to 26 without a zero: "AB" gives 1 * 26 + 2 = 28, which is
        // column 27 counted from 0.
        col = col * 26 + (reference[letters].toUpper().unicode() - 'A' + 1);
        ++letters;
        // Tested after each letter, so a long run of letters stops before col can overflow. "XFD"
        // gives 16384 and still passes.
        if (col > mostColumns)
            return false;
    }
    bool ok = false;
    const qint64 number = reference.mid(letters).toLongLong(&ok);
    // Refuses a missing reference, letters without a number, a number too long for 64 bits and row
    // 0. The caller's row and column are untouched on failure.
    if (letters == 0 || !ok || number < 1)
        return false;
    row = rowOf(number);
    column = col - 1;
    return true;
}

// For each cell style, by its index (the s of a cell), whether it shows a number as a date.
std::optional<std::vector<bool>> readDateStyles(const QByteArray& data)
{
    // Filled from the numFmt elements and consulted for each xf, which relies on the formats
    // standing before the cell styles, as the schema of the styles part orders them.
    QHash<int, bool> customIsDate;
    std::vector<bool> styles;
    // The xf elements of cellStyleXfs have the same name; counting them too would shift the
    // indexes that cells use.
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

// The two lists run in parallel, one entry for each sheet element in workbook order, and activeTab
// is an index into both. A sheet's relation is the Id under which readRelations files the path of
// its part.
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
                // An attribute without a prefix belongs to no namespace, so a plain id is not
                // mistaken for the relationship.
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
            // Targets are relative to xl/ unless they start with a slash, while zip entries have
            // no leading slash. "worksheets/sheet1.xml" and "/xl/worksheets/sheet1.xml" both
            // become "xl/worksheets/sheet1.xml", and "../customXml/item1.xml" becomes
            // "customXml/item1.xml".
            target =
                target.startsWith(QLatin1Char('/')) ? target.mid(1) : QDir::cleanPath(QStringLiteral("xl/") + target);
            relations.insert(attributes.value(QStringLiteral("Id")).toString(),
                             {attributes.value(QStringLiteral("Type")).toString(), target});
        }
    }
    return relations;
}

Cell cellValue(const QString& type, const QString& value, const QString& inlineText, const QStringList& shared,
               bool dateStyle)
{
    // Comes before the test for an empty value, because an inline text is held in <is> and such a
    // cell normally has no <v>.
    if (type == u"inlineStr")
        return inlineText;
    // A cell that has a style but no value ends here as an empty Cell, which readWorksheet does
    // not store.
    if (value.isEmpty())
        return {};
    if (type == u"s") {
        const int index = value.toInt();
        // An index outside the shared strings gives an empty text instead of failing the whole
        // sheet.
        return index >= 0 && index < shared.size() ? shared[index] : QString();
    }
    if (type == u"b")
        return value.trimmed() == u"1";
    if (type == u"d") {
        const QDateTime moment = QDateTime::fromString(value, Qt::ISODate);
        // An ISO date such as 2024-03-31T12:00:00 becomes serial 45382.5; a value that does not
        // parse is kept as its text.
        return moment.isValid() ? Cell(dateOf(moment.date(), moment.time())) : Cell(value);
    }
    // The text result of a formula and an error such as #DIV/0! are stored as they are written, so
    // a result like "007" is not turned into a number.
    if (type == u"str" || type == u"e")
        return value;
    bool ok = false;
    const double number = value.toDouble(&ok);
    if (!ok)
        return value;
    return dateStyle ? Cell(Date{number}) : Cell(number);
}

Problem readWorksheet(const QByteArray& data, const QStringList& shared, const std::vector<bool>& dateStyles,
                      Sheet& sheet)
{
    QXmlStreamReader xml(data);
    // Both start one before the first position, so a first row without a number becomes row 0 and
    // its first unreferenced cell column 0.
    int row = -1;
    int column = -1;
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        if (xml.name() == u"row") {
            // Rows and cells without a reference follow the one before them.
            const qint64 number = xml.attributes().value(QStringLiteral("r")).toLongLong();
            // A missing or unreadable r converts to 0, which is no valid row number, and so
            // selects counting on from the previous row.
            row = number > 0 ? rowOf(number) : nextRow(row);
            column = -1;
        } else if (xml.name() == u"c") {
            const QXmlStreamAttributes attributes = xml.attributes();
            int refRow = 0;
            int refColumn = 0;
            if (parseReference(attributes.value(QStringLiteral("r")), refRow, refColumn)) {
                // The cell's own reference overrides the row element, and later cells count on
                // from it: after C7, a cell without a reference lands in D7.
                row = refRow;
                column = refColumn;
            } else {
                // A cell met before any row element would still have row -1.
                row = std::max(row, 0);
                ++column;
            }
            const QString type = attributes.value(QStringLiteral("t")).toString();
            // A missing s reads as 0, the first style. A negative one turns into a huge unsigned
            // number, which the bounds test on the next line rejects.
            const auto style = static_cast<size_t>(attributes.value(QStringLiteral("s")).toInt());
            const bool dateStyle = style < dateStyles.size() && dateStyles[style];
            QString value;
            QString inlineText;
            // Reads up to the cell's end tag. A formula's <f> is skipped, leaving the result
            // stored beside it in <v>.
            while (xml.readNextStartElement()) {
                if (xml.name() == u"v")
                    value = xml.readElementText();
                else if (xml.name() == u"is")
                    inlineText = readStringItem(xml);
                else
                    xml.skipCurrentElement();
            }
            if (value.size() > mostCellText || inlineText.size() > mostCellText)
                return Problem::TextTooLong;
            Cell cell = cellValue(type, value, inlineText, shared, dateStyle);
            if (!std::holds_alternative<std::monostate>(cell))
                sheet.put(row, column, std::move(cell));
        }
    }
    // Cells put before an XML error remain in the sheet, but readXlsx drops it when a problem is
    // returned.
    return xml.hasError() ? Problem::Unreadable : Problem::None;
}

// A part larger than a spreadsheet program writes is refused before it is expanded.
std::optional<QByteArray> readPart(ZipReader& archive, const QString& name, Problem& problem)
{
    // problem is written on failure alone, so a successful read leaves the caller's earlier value
    // in place.
    std::optional<QByteArray> data = archive.read(name, mostPartBytes);
    if (!data)
        problem = archive.tooLarge() ? Problem::TooLarge : Problem::Unreadable;
    return data;
}

}  // namespace

SheetResult readXlsx(const QString& path)
{
    ZipReader archive(path);
    if (!archive.isOpen())
        return failed(Problem::Unreadable, path);
    Problem problem = Problem::Unreadable;
    const std::optional<QByteArray> workbookXml = readPart(archive, QStringLiteral("xl/workbook.xml"), problem);
    if (!workbookXml)
        return failed(problem, path);
    const std::optional<QByteArray> relationsXml =
        readPart(archive, QStringLiteral("xl/_rels/workbook.xml.rels"), problem);
    if (!relationsXml)
        return failed(problem, path);
    const std::optional<WorkbookParts> parts = readWorkbook(*workbookXml);
    if (!parts || parts->sheetNames.isEmpty())
        return failed(Problem::Unreadable, path);
    const QHash<QString, Relation> relations = readRelations(*relationsXml);

    // Both stay empty when the workbook has no such part; number cells then count as plain
    // numbers.
    QStringList shared;
    std::vector<bool> dateStyles;
    // The parts are found by the end of their relationship type, not by a fixed file name. The
    // hash has no set order, which does no harm as the two branches do not depend on each other.
    for (const Relation& relation : relations) {
        if (relation.type.endsWith(QStringLiteral("/sharedStrings"))) {
            const std::optional<QByteArray> stringsXml = readPart(archive, relation.target, problem);
            // Whichever step fails, the reading of the part or the parsing of it, has already set
            // problem for the return below.
            std::optional<QStringList> strings = stringsXml ? readSharedStrings(*stringsXml, problem) : std::nullopt;
            if (!strings)
                return failed(problem, path);
            shared = std::move(*strings);
        } else if (relation.type.endsWith(QStringLiteral("/styles"))) {
            const std::optional<QByteArray> stylesXml = readPart(archive, relation.target, problem);
            if (!stylesXml)
                return failed(problem, path);
            std::optional<std::vector<bool>> styles = readDateStyles(*stylesXml);
            if (!styles)
                return failed(Problem::Unreadable, path);
            dateStyles = std::move(*styles);
        }
    }

    // An index outside the list falls back to the first sheet: activeTab 7 in a workbook of three
    // sheets opens sheet 0.
    const int active = parts->activeTab >= 0 && parts->activeTab < parts->sheetNames.size() ? parts->activeTab : 0;
    Sheet sheet;
    sheet.name = parts->sheetNames[active];
    const auto relation = relations.constFind(parts->sheetRelations[active]);
    if (relation == relations.constEnd())
        return failed(Problem::Unreadable, path);
    const std::optional<QByteArray> sheetXml = readPart(archive, relation->target, problem);
    if (!sheetXml)
        return failed(problem, path);
    // Has to follow the loop over the relations, since cells point into the shared strings and the
    // styles by index.
    problem = readWorksheet(*sheetXml, shared, dateStyles, sheet);
    if (problem != Problem::None)
        return failed(problem, path);
    return {std::move(sheet), {}};
}

}  // namespace platform::detail
