/*
 * Fills an HTML layout with the data of a Document and paints the result on A4 pages. html() reads
 * the layout file and renders it with mustache; PagedText then lays the text out for a device and
 * paints it page by page. Preview, printer and PDF all take this path, while pageCount stops after
 * the laying out. What goes wrong with a layout, a printer or a PDF file is thrown as
 * tarvik::Failure. The chosen layout folder is shared by the whole process and is looked up
 * whenever a layout is read.
 */
#include "report/report.h"

#include "store/failure.h"

#include <QAbstractTextDocumentLayout>
#include <QCoreApplication>
#include <QFile>
#include <QFontMetricsF>
#include <QImage>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextTable>
#include <QUrl>

#include <kainjow/mustache.hpp>

namespace report {

namespace {

namespace mustache = kainjow::mustache;

// Returned by reference so that setLayoutFolder can write through it; empty means the default
// folder is used.
QString& chosenLayoutFolder()
{
    static QString folder;
    return folder;
}

tarvik::Failure printerFailure(const QString& details)
{
    return tarvik::Failure(tarvik::errors::PrinterFailure, "Error accessing printer", details);
}

// Turns a record into a mustache object, calling itself for lists. A record with a NAME and a list
// of two bands becomes an object with one text and a list of two objects, which a layout can
// repeat over.
mustache::data fromRecord(const QVariantMap& record)
{
    mustache::data fields{mustache::data::type::object};
    for (auto field = record.begin(); field != record.end(); ++field) {
        const QVariant& value = field.value();
        // Logical fields stay logical so a layout can test them with {{#FIELD}}.
        if (value.typeId() == QMetaType::Bool) {
            fields.set(field.key().toStdString(), mustache::data(value.toBool()));
        } else if (value.typeId() == QMetaType::QVariantList) {
            // Rows of their own within the record (an invoice's VAT bands), each a record.
            mustache::data rows{mustache::data::type::list};
            for (const QVariant& row : value.toList())
                rows.push_back(fromRecord(row.toMap()));
            fields.set(field.key().toStdString(), rows);
        } else {
            // Everything else goes in as QVariant's plain text, so a number or date needing a
            // special look must arrive already formatted. An invalid value becomes empty text.
            fields.set(field.key().toStdString(), value.toString().toStdString());
        }
    }
    return fields;
}

// Read anew for each report, so an edited layout takes effect with the next one.
QString readLayout(const QString& name)
{
    const QString path = layoutFolder() + "/" + name + ".html";
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw tarvik::Failure(tarvik::errors::FileNotFound, "File '" + path + "' does not exist", file.errorString());
    return QString::fromUtf8(file.readAll());
}

// The anchor name by which a layout marks the table or block that should not be split.
const QString KeepTogether = QStringLiteral("keep-together");

// The document laid out on the device's pages, below margins of 2 cm, under a line for the
// layout's running heading (its <title>, shown from the second page on) and above a line for the
// page number.
class PagedText {
public:
    PagedText(const QString& html, const QMap<QString, QByteArray>& pictures, QPaintDevice* device)
    {
        // Set before there is any text, so that fonts are measured at the resolution of the device
        // that will be painted on.
        text_.documentLayout()->setPaintDevice(device);
        // A layout shows a picture through its key: the one stored as LOGO is addressed as
        // picture:LOGO. They are registered before the HTML that refers to them.
        for (auto picture = pictures.begin(); picture != pictures.end(); ++picture)
            text_.addResource(QTextDocument::ImageResource, QUrl("picture:" + picture.key()),
                              QImage::fromData(picture.value()));
        text_.setHtml(html);
        heading_ = text_.metaInformation(QTextDocument::DocumentTitle).simplified();
        // Centimetres to inches to device units: 2 cm is about 0.787 inch, or some 945 units at
        // 1200 dots per inch.
        const qreal margin = 2.0 / 2.54 * device->logicalDpiY();
        footer_ = QFontMetricsF(text_.defaultFont(), device).height() * 2;
        // Without a title no strip is set aside and the body gains its height.
        header_ = heading_.isEmpty() ? 0 : footer_;
        page_ = QRectF(margin, margin, device->width() - 2 * margin, device->height() - 2 * margin);
        text_.setDocumentMargin(0);
        // The document is paged by the body alone. With 12000 units between the margins and strips
        // of 400 above and below, a page holds 11200 units of text.
        text_.setPageSize(QSizeF(page_.width(), page_.height() - footer_ - header_));
        // Must come last, as it looks for page breaks and these depend on the page size just set.
        keepTogether();
    }

    int pages() const { return text_.pageCount(); }

    void paint(QPagedPaintDevice* device)
    {
        QPainter painter(device);
        const int count = pages();
        const qreal body = text_.pageSize().height();
        for (int page = 0; page < count; ++page) {
            // The device starts out on its first page, so a new one is asked for only from the
            // second on.
            if (page > 0)
                device->newPage();
            painter.save();
            // The text is one long column, shifted up by the pages already painted. With a body of
            // 11200 the third page moves it up by 22400, and the rectangle below limits the
            // drawing to that page's piece.
            painter.translate(page_.left(), page_.top() + header_ - page * body);
            text_.drawContents(&painter, QRectF(0, page * body, page_.width(), body));
            // Heading and page number are placed in page coordinates, so the shift has to be
            // undone first.
            painter.restore();
            painter.setFont(text_.defaultFont());
            // A page after the first says whose document it is: the first shows it in full.
            if (page > 0 && !heading_.isEmpty())
                painter.drawText(QRectF(page_.left(), page_.top(), page_.width(), header_ / 2),
                                 Qt::AlignLeft | Qt::AlignTop, heading_);
            painter.drawText(QRectF(page_.left(), page_.bottom() - footer_ / 2, page_.width(), footer_ / 2),
                             Qt::AlignRight | Qt::AlignBottom,
                             QStringLiteral("Page %1 of %2").arg(page + 1).arg(count));
        }
    }

private:
    // A block cut by a page break goes whole onto the next page, when it fits on one.
    void keepTogether()
    {
        const QTextCursor anchor = anchorNamed(KeepTogether);
        if (anchor.isNull())
            return;
        // An anchor inside a table stands for the whole table, otherwise for its own block.
        QTextFrame* frame = anchor.currentTable() ? anchor.currentTable() : nullptr;
        QAbstractTextDocumentLayout* layout = text_.documentLayout();
        const qreal top =
            frame ? layout->frameBoundingRect(frame).top() : layout->blockBoundingRect(anchor.block()).top();
        // Measured to the end of the document, so whatever follows the anchor is kept together
        // with it.
        const qreal bottom = layout->documentSize().height();
        const qreal body = text_.pageSize().height();
        // Compares the pages on which the piece starts and ends. With a body of 1000, a piece from
        // 700 to 1000 ends on its own page thanks to the 1 taken off, while one from 700 to 1300
        // is cut and, being 600 high, moves.
        const bool cut = int(top / body) != int((bottom - 1) / body);
        // A piece taller than a page would be split anyway, so moving it would only waste space.
        if (!cut || bottom - top > body)
            return;
        if (frame) {
            QTextFrameFormat format = frame->frameFormat();
            format.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
            frame->setFrameFormat(format);
        } else {
            QTextBlockFormat format = anchor.blockFormat();
            format.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
            QTextCursor(anchor).setBlockFormat(format);
        }
    }

    // Gives a cursor at the first text carrying the anchor, or a null cursor when the layout has
    // none.
    QTextCursor anchorNamed(const QString& name) const
    {
        for (QTextBlock block = text_.begin(); block.isValid(); block = block.next())
            for (auto fragment = block.begin(); !fragment.atEnd(); ++fragment)
                if (fragment.fragment().charFormat().anchorNames().contains(name)) {
                    // QTextCursor accepts only a non-const document; nothing is altered here, but
                    // keepTogether changes formats through the cursor.
                    QTextCursor cursor(const_cast<QTextDocument*>(&text_));
                    cursor.setPosition(fragment.fragment().position());
                    return cursor;
                }
        return {};
    }

    QTextDocument text_;
    QString heading_;
    QRectF page_;
    qreal footer_ = 0;
    qreal header_ = 0;
};

// The one paint routine: the preview, the printer and the PDF differ only in the device.
void paint(const Document& document, const QString& html, QPagedPaintDevice* device)
{
    PagedText(html, document.pictures, device).paint(device);
}

}  // namespace

QString layoutFolder()
{
    const QString& chosen = chosenLayoutFolder();
    return chosen.isEmpty() ? QCoreApplication::applicationDirPath() + "/layouts" : chosen;
}

// Holds for all later reports until set again; an empty folder brings back the default.
void setLayoutFolder(const QString& folder) { chosenLayoutFolder() = folder; }

QString html(const Document& document)
{
    mustache::mustache layout{readLayout(document.layout).toStdString()};
    if (!layout.is_valid())
        throw tarvik::Failure(tarvik::errors::FileNotFound, "Layout '" + document.layout + "' cannot be read",
                              QString::fromStdString(layout.error_message()));
    mustache::data lines{mustache::data::type::list};
    for (const QVariantMap& line : document.lines)
        lines.push_back(fromRecord(line));
    // A layout sees two names at the top level: header, a single record, and lines, a list to
    // repeat over.
    mustache::data data{mustache::data::type::object};
    data.set("header", fromRecord(document.header));
    data.set("lines", lines);
    return QString::fromStdString(layout.render(data));
}

int pageCount(const Document& document)
{
    // The writer serves only as a device to measure against. Nothing is painted, so no file is
    // wanted.
    QPdfWriter pdf(QStringLiteral("/dev/null"));
    pdf.setPageSize(QPageSize(QPageSize::A4));
    return PagedText(html(document), document.pictures, &pdf).pages();
}

void preview(const Document& document, QWidget* parent)
{
    // Filled once, before the window opens, because the preview may ask for painting repeatedly.
    // The handler can refer to it safely, as exec() returns only after the window is closed.
    const QString filled = html(document);
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageSize(QPageSize(QPageSize::A4));
    QPrintPreviewDialog window(&printer, parent);
    window.setObjectName("ReportPreview");
    QObject::connect(&window, &QPrintPreviewDialog::paintRequested, &window,
                     [&](QPrinter* device) { paint(document, filled, device); });
    window.setWindowState(Qt::WindowMaximized);
    window.exec();
}

void toPrinter(const Document& document, const QString& printerName)
{
    const QString filled = html(document);
    // An empty name asks for the system's default printer.
    const QPrinterInfo info =
        printerName.isEmpty() ? QPrinterInfo::defaultPrinter() : QPrinterInfo::printerInfo(printerName);
    if (info.isNull())
        throw printerFailure(printerName.isEmpty() ? "No default printer" : "No printer named " + printerName);
    QPrinter printer(info, QPrinter::HighResolution);
    printer.setPageSize(QPageSize(QPageSize::A4));
    if (!printer.isValid())
        throw printerFailure("Printer " + info.printerName() + " cannot be used");
    paint(document, filled, &printer);
    // By now the painter inside paint() is gone and the job has ended, so the state tells how it
    // went.
    if (printer.printerState() == QPrinter::Error)
        throw printerFailure("Printer " + info.printerName() + " did not take the report");
}

void toPdf(const Document& document, const QString& pdfFile)
{
    // Done before the file is touched: opening it for writing empties it, so a broken layout
    // leaves an existing PDF as it was.
    const QString filled = html(document);
    // The PDF writer would fail without a word; find out first whether the file can be written.
    QFile probe(pdfFile);
    if (!probe.open(QIODevice::WriteOnly))
        throw printerFailure("Cannot write " + pdfFile + ": " + probe.errorString());
    probe.close();
    QPdfWriter pdf(pdfFile);
    pdf.setPageSize(QPageSize(QPageSize::A4));
    pdf.setTitle(document.layout);
    paint(document, filled, &pdf);
}

}  // namespace report
