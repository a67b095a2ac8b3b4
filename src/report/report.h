#pragma once
// The report engine: a named layout, filled with one header record and its line records, shown in
// the preview window, printed on a printer or written as a PDF file. A layout is a Mustache
// template, <layout folder>/<NAME>.html, that sees {{header.FIELD}} and {{#lines}}{{FIELD}}{{/lines}};
// the caller formats numbers and dates as text; a header field holding a list of records is a
// section of rows ({{#header.BANDS}}{{BAND}}{{/header.BANDS}}). Paper is A4.
//
//     report::toPdf({"INVOICE", header, lines}, folder + "/INV0042.pdf");
//
// Pages: a table's <thead> rows are repeated at the top of every page it runs onto; each page is
// numbered "Page 2 of 3" at its foot; the layout's <title> (filled in like the rest) heads every
// page after the first, so a loose page still says whose document it is; the block holding the anchor <a
// name="keep-together"></a> (a table or a paragraph, to the end of the document) is moved whole onto the next page when
// a page break would cut it. Pictures handed in `pictures` are shown by <img src="picture:NAME">.
//
// A missing or broken layout raises tarvik::Failure; a printer (or PDF file) that cannot be reached
// raises one whose nature begins "Error accessing printer", which the general policy reports and
// survives.

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QString>
#include <QVariantMap>

class QWidget;

namespace report {

struct Document {
    QString layout;
    QVariantMap header;
    QList<QVariantMap> lines;
    QMap<QString, QByteArray> pictures;  // by name: the picture file's bytes (BMP, PNG, JPEG)
};

// How many pages the document takes on A4.
int pageCount(const Document& document);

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
