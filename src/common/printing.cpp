#include "common/printing.h"

#include "common/errors.h"
#include "common/files.h"
#include "common/globals.h"
#include "common/text.h"
#include "platform/services.h"
#include "report/report.h"
#include "store/failure.h"
#include "store/keepplace.h"
#include "store/registry.h"

#include <QDir>
#include <QFileInfo>

#include <stdexcept>

namespace {

QString& current()
{
    static QString name;  // empty: the default printer
    return name;
}

std::function<void()>& settingsRewrite()
{
    static std::function<void()> rewrite;
    return rewrite;
}

bool isPrinterFailure(const tarvik::Failure& failure)
{
    const QString nature = failure.nature().toUpper();
    return nature.startsWith("ERROR LOADING PRINTER") || nature.startsWith("ERROR ACCESSING PRINTER");
}

// A printer failure gets USUAL's printer box and the routine goes on with its next step; any other
// failure goes on up to the general policy.
void printerStep(const std::function<void()>& step)
{
    try {
        step();
    } catch (const tarvik::Failure& failure) {
        if (!isPrinterFailure(failure))
            throw;
        USUAL(failure);
    }
}

// A record as a layout reads it: texts without their padding, numbers at their decimals, dates
// day/month/year, logicals as logicals; pictures are left out.
void addFields(QVariantMap& record, const store::Layout& layout, const store::Values& values,
               const QString& prefix = {})
{
    for (const store::Field& field : layout.fields) {
        const store::Value value = values.value(field.name, store::Value::blank(field));
        QVariant shown;
        switch (field.type) {
        case store::FieldType::Character:
        case store::FieldType::Memo:
            shown = withoutTrailingBlanks(value.text());
            break;
        case store::FieldType::Numeric:
            shown = value.number().toString(field.decimals);
            break;
        case store::FieldType::Date:
            shown = value.date().isNull() ? QString() : value.date().toString("dd/MM/yyyy");
            break;
        case store::FieldType::Logical:
            shown = value.logical();
            break;
        case store::FieldType::Picture:
            continue;
        }
        record.insert(prefix + field.name, shown);
    }
}

QString raiserOf(const PrintSetup& setup, store::Table& header)
{
    if (setup.raisedByTable.isEmpty())
        return header.text("RAISEDBY");
    store::Table& documents = store::tables().get(setup.raisedByTable);
    store::KeepPlace keep(documents);
    documents.setOrder(setup.raisedByTable + "1");
    documents.seek(header.text("CODE"));
    return documents.text("RAISEDBY");
}

QList<QVariantMap> documentLines(const PrintSetup& setup, const QString& documentNo)
{
    store::Table& lines = store::tables().get(setup.lineTable);
    lines.setOrder(setup.lineTable + "1");
    QList<QVariantMap> records;
    if (!lines.seek(documentNo))
        return records;
    lines.scan([&](const store::Row& row) {
        if (row.text(setup.lineField) != documentNo)
            return false;
        if (setup.lineTick.isEmpty() || row.logical(setup.lineTick)) {
            QVariantMap record;
            store::Values values;
            for (const store::Field& field : lines.layout().fields)
                if (field.type != store::FieldType::Picture)
                    values.insert(field.name, row.value(field.name));
            addFields(record, lines.layout(), values);
            records.append(record);
        }
        return true;
    });
    return records;
}

void printOnCurrentPrinter(const report::Document& document, const QString& documentNo)
{
    const QString name = current().isEmpty() ? platform::services().printers->defaultPrinter() : current();
    if (name != PdfFilePrinter) {
        report::toPrinter(document, name);
        return;
    }
    const QString file = acrobatFile(document.layout, documentNo);
    QDir().mkpath(QFileInfo(file).path());
    report::toPdf(document, file);
}

}  // namespace

QString currentPrinter() { return current(); }

void makePrinterCurrent(const QString& name)
{
    if (name.isEmpty() || name == "DEFAULT") {
        current().clear();
        return;
    }
    if (name != PdfFilePrinter && !platform::services().printers->names().contains(name))
        throw tarvik::Failure(tarvik::errors::PrinterFailure, "Error loading printer driver", name);
    current() = name;
}

void setSettingsRewrite(std::function<void()> rewrite) { settingsRewrite() = std::move(rewrite); }

void rewriteSettings()
{
    if (settingsRewrite())
        settingsRewrite()();
}

bool SETPRINTER()
{
    const QString chosen = platform::services().printers->choose(current());
    if (chosen.isEmpty())
        return true;
    printerStep([&] { makePrinterCurrent(chosen); });
    m.PRINTERNAME = chosen;
    rewriteSettings();
    return true;
}

bool SETACROBATPRINTER()
{
    const QString workstationPrinter = m.PRINTERNAME;
    if (!m.ACROBAT.isEmpty())
        printerStep([] { makePrinterCurrent(m.ACROBAT); });
    const QString chosen = platform::services().printers->choose(current());
    if (!chosen.isEmpty()) {
        m.ACROBAT = chosen;
        rewriteSettings();
    }
    printerStep([&] { makePrinterCurrent(workstationPrinter); });
    return true;
}

const PrintSetup& printSetup(const QString& form)
{
    static const QList<PrintSetup> setups = {
        {"QUOTATIONS", "TVKQUOT", "QUOTATION", "TVKQSDT", "QUOTENO", {}, true, true, {}},
        {"JOBLIST", "TVKJOBS", "WORKORDER", "TVKJSDT", "JOBNO", {}, false, false, {}},
        {"DESPATCHES", "TVKDESP", "DESPATCHNOTE", "TVKDDT", "DESPNO", {}, true, false, {}},
        {"JOBDESPATCHES", "TVKDESP", "DESPATCHNOTE", "TVKDDT", "DESPNO", {}, false, false, {}},
        {"PROFORMA", "TVKDESP", "PROFORMA", "TVKDDT", "DESPNO", "PROFORMA", true, false, {}},
        {"RENTALRETURNS", "TVKRETN", "RETURNNOTE", "TVKRTDT", "RETURNNO", {}, true, false, {}},
        {"JOBRENTALRETURNS", "TMPRETN", "RETURNNOTE", "TVKRTDT", "RETURNNO", {}, true, false, "TVKRETN"},
        {"INVOICELIST", "TVKINV", "INVOICE", "TVKINDT", "INVOICENO", {}, false, false, {}},
        {"JOBINVOICES", "TVKINV", "INVOICE", "TVKINDT", "INVOICENO", {}, false, false, {}},
        {"ORDERS", "TVKORDR", "PURCHASEORDER", "TVKODT", "ORDERNO", {}, true, true, {}},
        {"JOBPURCHASEORDERS", "TVKORDR", "PURCHASEORDER", "TVKODT", "ORDERNO", {}, false, false, {}},
        {"RECEIPTS", "TVKRCPT", "RECEIPTNOTE", "TVKRCDT", "RECEIPTNO", {}, false, false, {}},
        {"ORDERRECEIPTS", "TVKRCPT", "RECEIPTNOTE", "TVKRCDT", "RECEIPTNO", {}, false, false, {}},
    };
    for (const PrintSetup& setup : setups)
        if (setup.form == form)
            return setup;
    throw std::invalid_argument("No print routine for form " + form.toStdString());
}

store::Values copyUserRecord(const QString& userCode, const QString& workTable)
{
    store::Table& users = store::tables().get("TVKUSER");
    store::Layout layout = users.layout();
    layout.table = workTable;
    const QString folder = localPath(m.TEMPDIR);
    store::createWorkTable(folder, layout);

    store::Values record;
    {
        store::KeepPlace keep(users);
        users.setOrder("TVKUSER1");
        if (!users.seek(userCode))
            return record;
        record = users.scatter();
    }
    // A layout has no use for the password, and the temporary folder is no place for one.
    record.insert("PASSWORD", store::Value::blank(*layout.field("PASSWORD")));
    store::Table::open(folder, workTable).append(record);
    return record;
}

void printDocument(const PrintSetup& setup, const QString& mode, QWidget* parent,
                   const std::function<void(report::Document&)>& details)
{
    store::Table& header = store::tables().get(setup.headerTable);
    const std::int64_t place = header.recno();
    const QString documentNo = header.text("CODE");

    report::Document document{setup.layout, {}, {}};
    addFields(document.header, header.layout(), header.scatter());
    if (setup.raisedBy) {
        const store::Values raiser = copyUserRecord(raiserOf(setup, header), "TMPRAISEDBY");
        addFields(document.header, store::tables().get("TVKUSER").layout(), raiser, "TMPRAISEDBY_");
    }
    if (setup.approved) {
        const store::Values approver = copyUserRecord(header.text("APPROVED"), "TMPAPPROVED");
        addFields(document.header, store::tables().get("TVKUSER").layout(), approver, "TMPAPPROVED_");
    }
    document.lines = documentLines(setup, documentNo);
    if (details)
        details(document);

    if (mode == "PREVIEW") {
        report::preview(document, parent);
        makeDataFolderCurrent();
    } else if (mode == "ACROBAT") {
        if (m.ACROBAT.isEmpty())
            SETACROBATPRINTER();
        if (!m.ACROBAT.isEmpty()) {
            printerStep([] { makePrinterCurrent(m.ACROBAT); });
            printerStep([&] { printOnCurrentPrinter(document, documentNo); });
            makeDataFolderCurrent();
            printerStep([] { makePrinterCurrent(m.PRINTERNAME); });
        }
    } else if (mode == "PRINTER") {
        printerStep([&] { printOnCurrentPrinter(document, documentNo); });
        makeDataFolderCurrent();
    }

    if (place >= 1 && place <= header.recordCount())
        header.go(place);
}

QString acrobatFile(const QString& layout, const QString& documentNo)
{
    return QDir(QDir(localPath(m.DATALOCATION)).filePath("AcrobatFiles"))
        .filePath(layout + "-" + documentNo.trimmed() + ".pdf");
}
