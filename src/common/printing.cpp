/*
 * Gathers one document for a layout and sends it to a preview, a printer or a PDF file.
 * printDocument collects the header record, user copies, lines, firm and parties into one
 * report::Document, and the mode then decides where it goes. The printer in use is a single
 * process-wide name that makePrinterCurrent changes and printOnCurrentPrinter reads. Printer work
 * runs as separate printerStep calls, so a printer failure is shown and the steps after it still
 * run. The caller must have the header and line tables open, with the header on the document to
 * print.
 */
#include "common/printing.h"

#include "common/errors.h"
#include "common/files.h"
#include "common/globals.h"
#include "common/params.h"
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

// Handed out by reference to one static, so an assignment through it changes the printer for the
// whole process.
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

// Recognises the failure by how its text begins, whatever the case, so makePrinterCurrent's "Error
// loading printer driver" counts. Rewording that text there would make printerStep throw it on
// instead of showing the box.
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
        // A field missing from the values is shown as its blank. An empty record, such as that of
        // a user not found, therefore still gives the layout all its names.
        const store::Value value = values.value(field.name, store::Value::blank(field));
        QVariant shown;
        switch (field.type) {
        case store::FieldType::Character:
        case store::FieldType::Memo:
            // Line breaks as the layout's pre-wrapped blocks show them.
            shown = withoutTrailingBlanks(value.text()).replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
            break;
        case store::FieldType::Numeric:
            // Turned into text here, so the field's own number of decimals reaches the layout,
            // trailing zeros included.
            shown = value.number().toString(field.decimals);
            break;
        case store::FieldType::Date:
            shown = value.date().isNull() ? QString() : value.date().toString("dd/MM/yyyy");
            break;
        case store::FieldType::Logical:
            shown = value.logical();
            break;
        case store::FieldType::Picture:
            // Goes on with the next field of the loop; a break would insert an empty value under
            // the picture's name.
            continue;
        }
        record.insert(prefix + field.name, shown);
    }
}

QList<QVariantMap> documentLines(const PrintSetup& setup, const QString& documentNo)
{
    store::Table& lines = store::tables().get(setup.lineTable);
    lines.setOrder(setup.lineTag);
    QList<QVariantMap> records;
    // The seek lands on the document's first line in tag order; a document without lines gives an
    // empty list.
    if (!lines.seek(documentNo))
        return records;
    lines.scan([&](const store::Row& row) {
        // The tag keeps a document's lines together, so the first row of another number ends the
        // scan. The comparison is exact, so the number must come at the line field's width.
        if (row.text(setup.lineField) != documentNo)
            return false;
        // An unticked line is passed over while the scan goes on; with no tick field set, each
        // line of the document is taken.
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

// A picture for the layout, with the logical that says whether there is one.
void addPicture(report::Document& document, const QString& name, const QByteArray& bytes, const QString& flag)
{
    // The flag is set in both cases, so a layout can test it even when the picture itself was not
    // added.
    document.header.insert(flag, !bytes.isEmpty());
    if (!bytes.isEmpty())
        document.pictures.insert(name, bytes);
}

// The record is empty when copyUserRecord found no user, hence the test before the bytes are read.
QByteArray signature(const store::Values& user)
{
    return user.contains("SIGNATURE") ? user.value("SIGNATURE").bytes() : QByteArray();
}

// The firm's identity record, when the caller has it open.
void addFirm(report::Document& document)
{
    store::Table* firm = store::tables().find("TVKPJ");
    // With the table closed, neither the firm's fields nor the flags and registration numbers
    // below are added.
    if (!firm)
        return;
    store::KeepPlace keep(*firm);
    // Clearing the order before going to the top makes the choice of record independent of the tag
    // the caller had set.
    firm->setOrder({});
    firm->top();
    addFields(document.header, firm->layout(), firm->scatter(), "TVKPJ_");
    // An empty table stands at its end after top, so no logo is read and both flags become false.
    addPicture(document, "TVKPJ_LOGO", firm->eof() ? QByteArray() : firm->bytes("LOGO"), "TVKPJ_HASLOGO");
    addPicture(document, "TVKPJ_BOTLOGO", firm->eof() ? QByteArray() : firm->bytes("BOTLOGO"), "TVKPJ_HASBOTLOGO");
    // The registration numbers the data set's settings keep for the printed documents.
    const bool settings = store::tables().find("TVKPM");
    const QString vatNo = settings ? withoutTrailingBlanks(GETDESCBYREF("0", "VT")) : QString();
    const QString companyNo = settings ? withoutTrailingBlanks(GETDESCBYREF("0", "CO")) : QString();
    document.header.insert("TVKPJ_VATNO", vatNo);
    document.header.insert("TVKPJ_HASVATNO", !vatNo.isEmpty());
    document.header.insert("TVKPJ_COMPANYNO", companyNo);
    document.header.insert("TVKPJ_HASCOMPANYNO", !companyNo.isEmpty());
}

// A field of the row `tag` finds by `key` in an open table, without its padding; "" when none.
QString lookedUp(const QString& table, const QString& tag, const QString& key, const QString& field)
{
    store::Table* rows = store::tables().find(table);
    // A blank key counts as not found before the table is touched, so an empty code cannot land on
    // a row whose code is blank.
    if (!rows || key.trimmed().isEmpty())
        return {};
    store::KeepPlace keep(*rows);
    rows->setOrder(tag);
    return rows->seek(key) ? withoutTrailingBlanks(rows->text(field)) : QString();
}

// Who the document is for and who raised it, as every layout shows them.
void addParties(report::Document& document, const PrintSetup& setup, const store::Row& header)
{
    const CompanyFields& company = companyFields(setup.side);
    const QString code = header.text(company.field);
    // The name goes in twice: under the side's own field name and under COMPANYNAME, which a
    // layout can use for either side.
    const QString name = lookedUp(company.table, company.tag, code, company.nameField);
    document.header.insert(company.nameField, name);
    document.header.insert("COMPANYNAME", name);
    const QString contact =
        lookedUp("TVKCONT", "TVKCONT1", company.contactType + code + header.text("CONTACT"), "CONTACT");
    document.header.insert("CONTACTNAME", contact);
    document.header.insert("HASCONTACT", !contact.isEmpty());
    const QString raiser = header.text("RAISEDBY");
    // Trimming the joined text removes the stray blank when one half is missing. When both are,
    // nothing remains and the raiser's code is shown instead.
    const QString raiserName =
        (lookedUp("TVKUSER", "TVKUSER1", raiser, "FORENAME") + " " + lookedUp("TVKUSER", "TVKUSER1", raiser, "SURNAME"))
            .trimmed();
    document.header.insert("RAISEDBYNAME", raiserName.isEmpty() ? withoutTrailingBlanks(raiser) : raiserName);
}

void printOnCurrentPrinter(const report::Document& document, const QString& documentNo)
{
    // The default printer is resolved to its name before the test below, so a default that is
    // itself the PDF printer also takes the file route.
    const QString name = current().isEmpty() ? platform::services().printers->defaultPrinter() : current();
    if (name != PdfFilePrinter) {
        report::toPrinter(document, name);
        return;
    }
    const QString file = acrobatFile(document.layout, documentNo);
    // The folder has to exist before the PDF is written into it; mkpath also makes missing parents
    // and accepts a folder already there.
    QDir().mkpath(QFileInfo(file).path());
    report::toPdf(document, file);
    platform::tell("PDF Written", "The PDF has been written to " + QDir::toNativeSeparators(file),
                   platform::Icon::Information);
}

}  // namespace

// The code is brought to the three characters of the table's key before the seek.
QString currencyName(const QString& code) { return lookedUp("TVKCURR", "TVKCURR1", fieldKey(code, 3), "DESCRIP"); }

QString currentPrinter() { return current(); }

void makePrinterCurrent(const QString& name)
{
    if (name.isEmpty() || name == "DEFAULT") {
        current().clear();
        return;
    }
    // Checked before the assignment, so a refused name leaves the current printer alone. The
    // built-in PDF printer passes without being in the installed list.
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
    // A printer failure here is shown and does not stop the routine, so the choice is stored and
    // the settings are rewritten all the same.
    printerStep([&] { makePrinterCurrent(chosen); });
    m.PRINTERNAME = chosen;
    rewriteSettings();
    return true;
}

bool SETACROBATPRINTER()
{
    // Kept from before the dialog, because the PDF printer is current for a while and this name
    // has to be made current again at the end.
    const QString workstationPrinter = m.PRINTERNAME;
    // The dialog opens on the current printer, so the PDF printer is made current first. If that
    // fails, the dialog opens on whichever printer was current.
    if (!m.ACROBAT.isEmpty())
        printerStep([] { makePrinterCurrent(m.ACROBAT); });
    const QString chosen = platform::services().printers->choose(current());
    if (!chosen.isEmpty()) {
        m.ACROBAT = chosen;
        rewriteSettings();
    }
    // Runs after a cancel too, as the PDF printer may have been made current above.
    printerStep([&] { makePrinterCurrent(workstationPrinter); });
    return true;
}

PrintSetup printSetup(const DocumentKind& kind)
{
    // The tick field is not named and stays empty, so the document's lines are all printed. Named
    // members must keep the order in which PrintSetup declares them.
    return {
        .headerTable = kind.headers,
        .layout = kind.layout,
        .lineTable = kind.lines,
        .lineTag = kind.lineTag,
        .lineField = kind.documentField,
        .side = kind.side,
        .raisedBy = kind.printsRaiser,
        .approved = kind.printsApprover,
    };
}

store::Values copyUserRecord(const QString& userCode, const QString& workTable)
{
    store::Table& users = store::tables().get("TVKUSER");
    store::Layout layout = users.layout();
    layout.table = workTable;
    const QString folder = localPath(m.TEMPDIR);
    // Made before the user is sought, so an unknown code still leaves a work table, one without a
    // record.
    store::createWorkTable(folder, layout);

    store::Values record;
    {
        // The block ends the hold on TVKUSER's place before the copy is written; the early return
        // releases it as well.
        store::KeepPlace keep(users);
        users.setOrder("TVKUSER1");
        if (!users.seek(userCode))
            return record;
        record = users.scatter();
    }
    // A layout has no use for the password, and the temporary folder is no place for one.
    record.insert("PASSWORD", store::Value::blank(*layout.field("PASSWORD")));
    // The record has its password blanked by now, so neither the work table nor the fields the
    // caller puts into the document carry it.
    store::Table::open(folder, workTable).append(record);
    return record;
}

void printDocument(const PrintSetup& setup, const QString& mode, QWidget* parent,
                   const std::function<void(report::Document&)>& complete)
{
    store::Table& header = store::tables().get(setup.headerTable);
    // Noted before anything is gathered or printed, since the callback or the output may move the
    // header table.
    const std::int64_t place = header.recno();
    const QString documentNo = header.text("CODE");

    report::Document document{setup.layout, {}, {}};
    addFields(document.header, header.layout(), header.scatter());
    if (setup.raisedBy) {
        const store::Values raiser = copyUserRecord(header.text("RAISEDBY"), "TMPRAISEDBY");
        addFields(document.header, store::tables().get("TVKUSER").layout(), raiser, "TMPRAISEDBY_");
        addPicture(document, "TMPRAISEDBY_SIGNATURE", signature(raiser), "TMPRAISEDBY_HASSIGNATURE");
    }
    if (setup.approved) {
        const store::Values approver = copyUserRecord(header.text("APPROVED"), "TMPAPPROVED");
        addFields(document.header, store::tables().get("TVKUSER").layout(), approver, "TMPAPPROVED_");
        addPicture(document, "TMPAPPROVED_SIGNATURE", signature(approver), "TMPAPPROVED_HASSIGNATURE");
    }
    // From here on the order matters: a later insert replaces an earlier one of the same name. A
    // party's name wins over a header field called the same, and the callback, coming last, can
    // replace either.
    document.lines = documentLines(setup, documentNo);
    addFirm(document);
    addParties(document, setup, header);
    if (complete)
        complete(document);

    if (mode == "PREVIEW") {
        report::preview(document, parent);
        makeDataFolderCurrent();
    } else if (mode == "ACROBAT") {
        if (m.ACROBAT.isEmpty())
            SETACROBATPRINTER();
        // Tested again because the dialog may have been cancelled, which leaves the name empty.
        if (m.ACROBAT.isEmpty()) {
            platform::tell("Problem", "No PDF printer chosen - nothing printed", platform::Icon::Exclamation);
        } else {
            printerStep([] { makePrinterCurrent(m.ACROBAT); });
            // Selecting, printing and going back are separate steps, so after a printer failure
            // while printing, the workstation's printer is still made current again.
            printerStep([&] { printOnCurrentPrinter(document, documentNo); });
            makeDataFolderCurrent();
            printerStep([] { makePrinterCurrent(m.PRINTERNAME); });
        }
    } else if (mode == "PRINTER") {
        printerStep([&] { printOnCurrentPrinter(document, documentNo); });
        makeDataFolderCurrent();
    }

    // A place outside the table is not gone to: with 5 records, a header that stood past the end
    // at 6 stays where it is, and an empty table has no place to return to.
    if (place >= 1 && place <= header.recordCount())
        header.go(place);
}

QString acrobatFile(const QString& layout, const QString& documentNo)
{
    // The number is trimmed because it comes at its field's width: layout QUOTE and number "000123
    // " give QUOTE-000123.pdf. Printing the same document again gives the same path.
    return QDir(QDir(localPath(m.DATALOCATION)).filePath("AcrobatFiles"))
        .filePath(layout + "-" + documentNo.trimmed() + ".pdf");
}
