#pragma once
// The workstation's printers and the print-output convention of the document list forms.
//
// The current printer is where printed output goes, as process-wide state: the default printer,
// an installed printer by name, or the built-in "PDF File" printer, which writes the PDF into the
// data set's AcrobatFiles folder. m.PRINTERNAME is the workstation's printer ("DEFAULT" for the
// default), m.ACROBAT its PDF printer (empty when none). A printer that cannot be selected or
// reached is a printer failure: USUAL shows its printer box and the routine carries on.
//
//     printDocument(printSetup(quotationDocument()), "ACROBAT");

#include "common/documentkind.h"
#include "store/value.h"

#include <QString>

#include <functional>

class QWidget;
namespace report {
struct Document;
}

inline const QString PdfFilePrinter = QStringLiteral("PDF File");

// The current printer's name; empty for the default printer.
QString currentPrinter();
// Makes a printer current: "" and "DEFAULT" the default printer, "PDF File" the built-in one, any
// other name an installed printer. A name that is none of these raises a printer failure and the
// current printer stays as it was.
void makePrinterCurrent(const QString& name);

// What rewrites the workstation settings file after a setting changes (printer choices, the
// workstation settings of Other Utilities); start-up installs UPDATE_INIFILE here, since the
// settings file lies with the shell above. Nothing is rewritten until it is installed.
void setSettingsRewrite(std::function<void()> rewrite);
void rewriteSettings();

// The printer dialog on the current printer. A printer chosen becomes current and
// m.PRINTERNAME, and the settings file is rewritten; a cancel changes nothing. Always true.
bool SETPRINTER();

// The printer dialog for the PDF printer, opened on m.ACROBAT when one is set. A printer chosen
// becomes m.ACROBAT and the settings file is rewritten; a cancel leaves m.ACROBAT as it was.
// Afterwards the workstation's printer (m.PRINTERNAME, or the default for "DEFAULT") is current.
// Always true.
bool SETACROBATPRINTER();

// What one printing list form prints.
struct PrintSetup {
    QString headerTable;  // the open table whose current record is the document
    QString layout;
    QString lineTable;  // the open line table
    QString lineTag;  // on document number + item type + item no.
    QString lineField;  // its document-number field
    CompanySide side = CompanySide::Customer;
    QString lineTick = {};  // when set, only the lines with this logical field ticked
    bool raisedBy = false;  // copies the raiser's user record to TMPRAISEDBY
    bool approved = false;  // copies the approver's user record to TMPAPPROVED
};

// The print set-up of a document kind: its header and lines through its layout.
PrintSetup printSetup(const DocumentKind& kind);

// The print routine of a list form, for mode "PREVIEW", "ACROBAT" or "PRINTER": prints the
// header table's current document with its lines (in item order) through the layout, which sees
// the header's fields and, for the forms that copy them, the user records as
// {{header.TMPRAISEDBY_FIELD}} and {{header.TMPAPPROVED_FIELD}}. "PREVIEW" opens the preview
// window; "PRINTER" prints on the current printer; "ACROBAT" prints on the PDF printer (asking
// for one first when none is set, printing nothing when still none) and then makes the
// workstation's printer current again. Afterwards the data folder is current and the header is
// back on its record when that still lies within the table; the line table is left in its tag.
// Every layout also sees the firm's block: its identity record as {{header.TVKPJ_FIELD}} with its
// logos as the pictures TVKPJ_LOGO and TVKPJ_BOTLOGO, and its VAT and company registration numbers
// as TVKPJ_VATNO and TVKPJ_COMPANYNO ({{#header.TVKPJ_HASVATNO}} ...); and the document's parties: the customer's (or
// supplier's) name as CUSTNAME (SUPPNAME) and COMPANYNAME, the contact's as CONTACTNAME (HASCONTACT), the raiser's as
// RAISEDBYNAME. Each user copy's signature is the picture TMPRAISEDBY_SIGNATURE or TMPAPPROVED_SIGNATURE
// ({{#header.TVKPJ_HASLOGO}}, {{#header.TMPAPPROVED_HASSIGNATURE}} say whether there is one). `complete` adds what the
// document's own layout needs. A print to PDF with no PDF printer chosen says so; a PDF the built-in printer writes
// says where it went.
void printDocument(const PrintSetup& setup, const QString& mode, QWidget* parent = nullptr,
                   const std::function<void(report::Document&)>& complete = {});

// Where the "PDF File" printer writes a document: <data set>/AcrobatFiles/<layout>-<number>.pdf.
QString acrobatFile(const QString& layout, const QString& documentNo);

// A currency's name by its code (TVKCURR open), as the printed documents show it; "" when the table
// is not open, the code is blank or none has it.
QString currencyName(const QString& code);

// Makes `workTable` in m.TEMPDIR (layout of the open TVKUSER) hold the one TVKUSER record of
// `userCode` with PASSWORD left blank, or no record when the user is not found. Gives the record
// copied (empty when none).
store::Values copyUserRecord(const QString& userCode, const QString& workTable);
