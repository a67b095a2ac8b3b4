#pragma once
// The report engine: a named layout, filled with one header record and its line records, shown in
// the preview window, printed on a printer or written as a PDF file. A layout is a Mustache
// template, <layout folder>/<NAME>.html, that sees {{header.FIELD}} and {{#lines}}{{FIELD}}{{/lines}};
// the caller formats numbers and dates as text. Paper is A4.
//
//     report::toPdf({"INVOICE", header, lines}, folder + "/INV0042.pdf");
//
// A missing or broken layout raises tarvik::Failure; a printer (or PDF file) that cannot be reached
// raises one whose nature begins "Error accessing printer", which the general policy reports and
// survives.

#include <QList>
#include <QString>
#include <QVariantMap>

class QWidget;

namespace report {

struct Document {
    QString layout;
    QVariantMap header;
    QList<QVariantMap> lines;
};

// The folder the layouts are read from; <program folder>/layouts until set.
QString layoutFolder();
void setLayoutFolder(const QString& folder);

// The layout filled in, as HTML.
QString html(const Document& document);

// Opens the preview window, maximised, and returns when it is closed. Its objectName is
// "ReportPreview".
void preview(const Document& document, QWidget* parent = nullptr);
// Prints on the named printer; an empty name is the default printer.
void toPrinter(const Document& document, const QString& printerName);
void toPdf(const Document& document, const QString& pdfFile);

}  // namespace report
