#include "report/report.h"

#include "store/failure.h"

#include <QCoreApplication>
#include <QFile>
#include <QPageSize>
#include <QPdfWriter>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QTextDocument>

#include <kainjow/mustache.hpp>

namespace report {

namespace {

namespace mustache = kainjow::mustache;

QString& chosenLayoutFolder()
{
    static QString folder;
    return folder;
}

tarvik::Failure printerFailure(const QString& details)
{
    return tarvik::Failure(tarvik::errors::PrinterFailure, "Error accessing printer", details);
}

mustache::data fromRecord(const QVariantMap& record)
{
    mustache::data fields{mustache::data::type::object};
    for (auto field = record.begin(); field != record.end(); ++field) {
        const QVariant& value = field.value();
        // Logical fields stay logical so a layout can test them with {{#FIELD}}.
        if (value.typeId() == QMetaType::Bool)
            fields.set(field.key().toStdString(), mustache::data(value.toBool()));
        else
            fields.set(field.key().toStdString(), value.toString().toStdString());
    }
    return fields;
}

QString readLayout(const QString& name)
{
    const QString path = layoutFolder() + "/" + name + ".html";
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw tarvik::Failure(tarvik::errors::FileNotFound, "File '" + path + "' does not exist", file.errorString());
    return QString::fromUtf8(file.readAll());
}

// The one paint routine: the preview, the printer and the PDF differ only in the device.
void paint(const QString& html, QPagedPaintDevice* device)
{
    QTextDocument text;
    text.setHtml(html);
    text.print(device);
}

}  // namespace

QString layoutFolder()
{
    const QString& chosen = chosenLayoutFolder();
    return chosen.isEmpty() ? QCoreApplication::applicationDirPath() + "/layouts" : chosen;
}

void setLayoutFolder(const QString& folder)
{
    chosenLayoutFolder() = folder;
}

QString html(const Document& document)
{
    mustache::mustache layout{readLayout(document.layout).toStdString()};
    if (!layout.is_valid())
        throw tarvik::Failure(tarvik::errors::FileNotFound, "Layout '" + document.layout + "' cannot be read",
                              QString::fromStdString(layout.error_message()));
    mustache::data lines{mustache::data::type::list};
    for (const QVariantMap& line : document.lines)
        lines.push_back(fromRecord(line));
    mustache::data data{mustache::data::type::object};
    data.set("header", fromRecord(document.header));
    data.set("lines", lines);
    return QString::fromStdString(layout.render(data));
}

void preview(const Document& document, QWidget* parent)
{
    const QString filled = html(document);
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageSize(QPageSize(QPageSize::A4));
    QPrintPreviewDialog window(&printer, parent);
    window.setObjectName("ReportPreview");
    QObject::connect(&window, &QPrintPreviewDialog::paintRequested, &window,
                     [&filled](QPrinter* device) { paint(filled, device); });
    window.setWindowState(Qt::WindowMaximized);
    window.exec();
}

void toPrinter(const Document& document, const QString& printerName)
{
    const QString filled = html(document);
    const QPrinterInfo info =
        printerName.isEmpty() ? QPrinterInfo::defaultPrinter() : QPrinterInfo::printerInfo(printerName);
    if (info.isNull())
        throw printerFailure(printerName.isEmpty() ? "No default printer" : "No printer named " + printerName);
    QPrinter printer(info, QPrinter::HighResolution);
    printer.setPageSize(QPageSize(QPageSize::A4));
    if (!printer.isValid())
        throw printerFailure("Printer " + info.printerName() + " cannot be used");
    paint(filled, &printer);
    if (printer.printerState() == QPrinter::Error)
        throw printerFailure("Printer " + info.printerName() + " did not take the report");
}

void toPdf(const Document& document, const QString& pdfFile)
{
    const QString filled = html(document);
    // The PDF writer would fail without a word; find out first whether the file can be written.
    QFile probe(pdfFile);
    if (!probe.open(QIODevice::WriteOnly))
        throw printerFailure("Cannot write " + pdfFile + ": " + probe.errorString());
    probe.close();
    QPdfWriter pdf(pdfFile);
    pdf.setPageSize(QPageSize(QPageSize::A4));
    pdf.setTitle(document.layout);
    paint(filled, &pdf);
}

}  // namespace report
