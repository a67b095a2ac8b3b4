/*
 * Checks the choice of a current printer and the printing of a document to the preview, a printer
 * or a PDF, with a scripted world giving the dialog and message answers. A base fixture saves the
 * program-wide variables and counts settings rewrites; a second one adds temporary folders,
 * layouts and opened tables, with the header table standing on the quotation to print. Answers
 * have to be queued before the call that shows the box, because the call does not come back until
 * it has one. After the call the tests look at the current printer, the messages, the record
 * pointer and the PDF.
 */
#include "common/printing.h"

#include "common/globals.h"
#include "report/report.h"
#include "store/failure.h"
#include "support/modal_driver.h"
#include "support/pdf.h"
#include "support/program_end.h"
#include "support/scripted_world.h"

#include "tables.h"

#include "printing.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPrintPreviewDialog>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <vector>

namespace {

using lookuptest::OpenTables;
using lookuptest::padded;
using store::Decimal;

// Puts the program-wide variables and the current printer back after each test.
class PrinterTest : public testing::Test {
protected:
    // The copy is taken in the initialiser list, before the body changes m; taken later it would
    // hold the test's values and the destructor would put those back.
    PrinterTest() : saved_(m)
    {
        m.PRINTERNAME = "DEFAULT";
        // An empty ACROBAT stands for no PDF printer chosen yet, so a test that wants to print a
        // PDF without a dialog sets it first.
        m.ACROBAT.clear();
        makePrinterCurrent({});
        setSettingsRewrite([this] { ++rewrites; });
    }
    ~PrinterTest() override
    {
        // The hook holds this fixture's address to count in rewrites, so it has to be taken out
        // before the fixture is gone.
        setSettingsRewrite({});
        makePrinterCurrent({});
        m = saved_;
    }

    support::ScriptedWorld world;
    int rewrites = 0;

private:
    ProgramVariables saved_;
};

TEST(CurrencyName, ByTheCodeThePrintedDocumentsHold)
{
    // Asked before the table is opened, as a missing table has to give an empty name and not a
    // failure.
    EXPECT_EQ(currencyName("USD"), "") << "no currencies open";
    OpenTables tables;
    tables.open("TVKCURR", {{{"CODE", "USD"}, {"DESCRIP", "US Dollar"}}, {{"CODE", "EU"}, {"DESCRIP", "Euro"}}});
    // A code matches with trailing blanks ("EU " finds Euro) but not by its beginning: "US" starts
    // "USD" and still gives nothing. Blank codes match no record.
    const struct {
        const char* code;
        const char* name;
    } cases[] = {
        {"USD", "US Dollar"}, {"EU", "Euro"}, {"EU ", "Euro"}, {"US", ""}, {"GBP", ""}, {"", ""}, {"   ", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(currencyName(c.code), c.name) << "\"" << c.code << "\"";
}

TEST_F(PrinterTest, MakingAPrinterCurrent)
{
    makePrinterCurrent("Office Laser");
    EXPECT_EQ(currentPrinter(), "Office Laser");
    makePrinterCurrent(PdfFilePrinter);
    EXPECT_EQ(currentPrinter(), "PDF File");
    // "DEFAULT" is the word m.PRINTERNAME holds for the default printer; as the current printer it
    // reads back as an empty name.
    makePrinterCurrent("DEFAULT");
    EXPECT_EQ(currentPrinter(), "");

    // A known printer is made current first, so the last check can tell "left alone" from "reset
    // to the default".
    makePrinterCurrent("Office Laser");
    try {
        makePrinterCurrent("Gone Printer");
        ADD_FAILURE() << "a printer that is not installed was made current";
    } catch (const tarvik::Failure& failure) {
        EXPECT_TRUE(failure.nature().startsWith("Error loading printer"));
    }
    EXPECT_EQ(currentPrinter(), "Office Laser") << "unchanged by the failure";
}

TEST_F(PrinterTest, SetprinterChoosesTheWorkstationsPrinter)
{
    world.printers.installed = {"Office Laser", "Label Printer"};
    // An empty answer is the user cancelling. SETPRINTER still returns true then, so the result
    // does not tell a caller whether a printer was chosen; m.PRINTERNAME does.
    world.printers.answer("");
    EXPECT_TRUE(SETPRINTER());
    EXPECT_EQ(m.PRINTERNAME, "DEFAULT") << "cancelled";
    EXPECT_EQ(rewrites, 0);

    world.printers.answer("Label Printer");
    EXPECT_TRUE(SETPRINTER());
    EXPECT_EQ(m.PRINTERNAME, "Label Printer");
    EXPECT_EQ(currentPrinter(), "Label Printer");
    EXPECT_EQ(rewrites, 1);
    // One entry for each dialog, naming the printer it opened on. Both are empty because the
    // default printer was current both times, the cancelled choice having changed nothing.
    EXPECT_EQ(world.printers.dialogs(), (std::vector<QString>{"", ""}));
}

// One row of the test below: the two variables before the call, the scripted answer, and what has
// to hold afterwards.
struct AcrobatChoiceCase {
    const char* name;
    QString acrobat;
    QString printerName;
    QString answer;  // empty: cancelled
    QString expectedAcrobat;
    // The printer the dialog opens on, which is the PDF printer from ACROBAT when it can be made
    // current, else the one current before.
    QString expectedDialogOn;
    QString expectedCurrent;
    // Whether the "Problem" box comes up because the printer in ACROBAT cannot be loaded.
    bool printerBox;
};

TEST_F(PrinterTest, SetacrobatprinterPutsTheWorkstationsPrinterBack)
{
    const std::vector<AcrobatChoiceCase> cases = {
        {"cancelled: the PDF printer stays, the default printer current", "PDF File", "DEFAULT", "", "PDF File",
         "PDF File", "", false},
        {"chosen: the workstation's printer current again", "", "Office Laser", "PDF File", "PDF File", "Office Laser",
         "Office Laser", false},
        {"a printer driver chosen", "PDF File", "DEFAULT", "Office Laser", "Office Laser", "PDF File", "", false},
        {"a PDF printer no longer installed: printer box, and on", "Old PDF", "DEFAULT", "", "Old PDF", "", "", true},
    };
    for (const AcrobatChoiceCase& c : cases) {
        // Hides the fixture's world on purpose: a fresh one for each row starts with no dialogs
        // and no messages, so the counts below belong to this row alone.
        support::ScriptedWorld world;
        m.ACROBAT = c.acrobat;
        m.PRINTERNAME = c.printerName;
        makePrinterCurrent(c.printerName);
        // The fixture lives through all the rows, so the count from the row before has to be
        // cleared.
        rewrites = 0;
        world.printers.answer(c.answer);
        if (c.printerBox)
            world.messages.answer(platform::Answer::Ok);

        EXPECT_TRUE(SETACROBATPRINTER()) << c.name;

        EXPECT_EQ(m.ACROBAT, c.expectedAcrobat) << c.name;
        EXPECT_EQ(currentPrinter(), c.expectedCurrent) << c.name;
        // A list of exactly one name, so a second dialog fails the row as well as a wrong starting
        // printer.
        EXPECT_EQ(world.printers.dialogs(), std::vector<QString>{c.expectedDialogOn}) << c.name;
        EXPECT_EQ(rewrites, c.answer.isEmpty() ? 0 : 1) << c.name;
        // An ASSERT, because the next check reads element 0 and must not run on an empty list.
        ASSERT_EQ(world.messages.shown().size(), c.printerBox ? 1u : 0u) << c.name;
        if (c.printerBox) {
            EXPECT_EQ(world.messages.shown()[0].title, "Problem") << c.name;
        }
    }
}

// A quotation (record 2) with two lines, another quotation with one, their users, and a layout that
// shows the header, the user copies and the lines.
class Printing : public PrinterTest {
protected:
    // Runs after the base constructor has saved m, so the folders set here are undone by the base
    // destructor.
    void SetUp() override
    {
        QDir(dataSet.path()).mkpath("AcrobatFiles");
        m.DATALOCATION = dataSet.path() + "/";
        m.TEMPDIR = temporary.path();
        report::setLayoutFolder(layouts.path());
        for (const char* layout : {"QUOTATION", "PROFORMA", "RETURNNOTE"}) {
            QFile file(layouts.filePath(QString(layout) + ".html"));
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            // The user fields are read through the aliases TMPRAISEDBY and TMPAPPROVED, the copies
            // printing makes in TEMPDIR, and not from TVKUSER.
            file.write("<h1>{{header.CODE}}</h1>"
                       "<p>Raised by {{header.TMPRAISEDBY_FORENAME}} {{header.TMPRAISEDBY_SURNAME}}</p>"
                       "<p>Approved by {{header.TMPAPPROVED_SURNAME}}</p>"
                       "<table>{{#lines}}<tr><td>{{ITEMNO}}</td><td>{{DESCRIP}}</td><td>{{TOTALCOST}}</td></tr>"
                       "{{/lines}}</table>");
        }

        // The passwords are filled in so that a copy carrying them over would be noticed.
        tables.open("TVKUSER",
                    {
                        {{"NAMEREF", "JB"}, {"PASSWORD", "SECRET"}, {"FORENAME", "Jane"}, {"SURNAME", "Bloggs"}},
                        {{"NAMEREF", "AS"}, {"PASSWORD", "HIDDEN"}, {"FORENAME", "Alan"}, {"SURNAME", "Signer"}},
                    });
        // Quotation 00000001 is record 2 on purpose: a print that went to the first record would
        // show 00000002.
        quotations = &tables.open("TVKQUOT", {
                                                 {{"CODE", "00000002"}, {"RAISEDBY", "AS"}},
                                                 {{"CODE", "00000001"}, {"RAISEDBY", "JB"}, {"APPROVED", "AS"}},
                                             });
        // The rental line comes before the sale line, so printing in record order would fail the
        // order check. Amounts are given in hundredths: 4250 units with 2 decimals is 42.50.
        lines = &tables.open(
            "TVKQSDT",
            {
                {{"QUOTENO", "00000002"}, {"ITEMTYPE", "ASA"}, {"ITEMNO", "001"}, {"DESCRIP", "Wrong quotation"}},
                {{"QUOTENO", "00000001"},
                 {"ITEMTYPE", "BRE"},
                 {"ITEMNO", "001"},
                 {"DESCRIP", "Gauge hire"},
                 {"TOTALCOST", Decimal::fromUnits(4250, 2)}},
                {{"QUOTENO", "00000001"},
                 {"ITEMTYPE", "ASA"},
                 {"ITEMNO", "001"},
                 {"DESCRIP", "Pressure pump"},
                 {"TOTALCOST", Decimal::fromUnits(125000, 2)}},
            });
        // printDocument prints the quotation its header table stands on, here record 2, and the
        // tests check that it still stands there afterwards.
        quotations->setOrder({});
        quotations->go(2);
    }
    // The layout folder is a program-wide setting and the temporary folder goes with the fixture,
    // so the path must not outlast it.
    void TearDown() override { report::setLayoutFolder({}); }

    // Uses the program's own acrobatFile, so the PDF test checks the folder separately.
    QString pdfFile() const { return acrobatFile("QUOTATION", "00000001"); }

    QTemporaryDir dataSet, temporary, layouts;
    OpenTables tables;
    // Both point at tables opened through the member above, which closes them; they are not owned
    // here.
    store::Table* quotations = nullptr;
    store::Table* lines = nullptr;
};

// The quotation's print set-up, as the quotation kind makes it.
const PrintSetup Quotation{.headerTable = "TVKQUOT",
                           .layout = "QUOTATION",
                           .lineTable = "TVKQSDT",
                           .lineTag = "TVKQSDT1",
                           .lineField = "QUOTENO",
                           .raisedBy = true,
                           .approved = true};

TEST_F(Printing, PreviewOpensThePreviewWindow)
{
    support::ModalDriver driver;
    // Set up before printing, since the preview is modal and printDocument returns only once this
    // handler has closed the window.
    driver.expect<QPrintPreviewDialog>("ReportPreview", [](QPrintPreviewDialog* window) {
        EXPECT_TRUE(window->windowState() & Qt::WindowMaximized);
        window->reject();
    });
    // Moved away from the data folder first; otherwise the last check would pass without
    // printDocument doing anything.
    QDir::setCurrent(QDir::tempPath());

    printDocument(Quotation, "PREVIEW");

    EXPECT_EQ(driver.pending(), 0u);
    EXPECT_EQ(quotations->recno(), 2);
    EXPECT_EQ(QDir::current(), QDir(dataSet.path())) << "the data folder is current again";
}

TEST_F(Printing, AcrobatWritesThePdfOfTheDocumentsLines)
{
    if (QStandardPaths::findExecutable("pdftotext").isEmpty())
        GTEST_SKIP() << "pdftotext (poppler-utils) is needed to read the PDF";
    m.ACROBAT = PdfFilePrinter;
    world.messages.answer(platform::Answer::Ok);

    printDocument(Quotation, "ACROBAT");

    ASSERT_TRUE(QFileInfo::exists(pdfFile()));
    ASSERT_EQ(world.messages.shown().size(), 1u);
    EXPECT_EQ(world.messages.shown()[0].title, "PDF Written");
    EXPECT_EQ(world.messages.shown()[0].text, "The PDF has been written to " + QDir::toNativeSeparators(pdfFile()))
        << "the user is told where it went";
    EXPECT_EQ(QFileInfo(pdfFile()).absolutePath(), QDir(dataSet.filePath("AcrobatFiles")).absolutePath());
    const QString text = support::pdfText(pdfFile());
    // 1250.00 is 125000 hundredths. "Jane Bloggs" joins two fields of the raiser's copy, and
    // "Signer" comes from the approver's.
    for (const char* expected :
         {"00000001", "Pressure pump", "1250.00", "Gauge hire", "42.50", "Jane Bloggs", "Approved by Signer"})
        EXPECT_TRUE(text.contains(expected)) << expected << " in:\n" << text.toStdString();
    EXPECT_FALSE(text.contains("Wrong quotation"));
    EXPECT_LT(text.indexOf("Pressure pump"), text.indexOf("Gauge hire")) << "sale items before rental items";
    EXPECT_EQ(currentPrinter(), "") << "m.PRINTERNAME \"DEFAULT\": the default printer current again";
    EXPECT_EQ(quotations->recno(), 2);
    // Unlike the header's record, the line table's order is not put back: it stays on the print
    // set-up's tag.
    EXPECT_EQ(lines->order(), "TVKQSDT1");
}

TEST_F(Printing, AcrobatPutsTheWorkstationsPrinterBack)
{
    m.ACROBAT = PdfFilePrinter;
    m.PRINTERNAME = "Office Laser";
    makePrinterCurrent("Office Laser");
    world.messages.answer(platform::Answer::Ok);
    printDocument(Quotation, "ACROBAT");
    EXPECT_TRUE(QFileInfo::exists(pdfFile()));
    EXPECT_EQ(currentPrinter(), "Office Laser");
}

TEST_F(Printing, AcrobatWithoutAPdfPrinterAsksForOne)
{
    // ACROBAT is empty from the fixture, so printing has to ask; the empty answer cancels.
    world.printers.answer("");
    world.messages.answer(platform::Answer::Ok);
    printDocument(Quotation, "ACROBAT");
    EXPECT_FALSE(QFileInfo::exists(pdfFile())) << "cancelled: nothing printed";
    EXPECT_EQ(m.ACROBAT, "");
    ASSERT_EQ(world.messages.shown().size(), 1u);
    EXPECT_EQ(world.messages.shown()[0].text, "No PDF printer chosen - nothing printed") << "said, not silent";

    world.printers.answer(PdfFilePrinter);
    world.messages.answer(platform::Answer::Ok);
    printDocument(Quotation, "ACROBAT");
    EXPECT_EQ(m.ACROBAT, "PDF File");
    // The cancelled round wrote no settings, so the one rewrite belongs to the choice just made.
    EXPECT_EQ(rewrites, 1);
    EXPECT_TRUE(QFileInfo::exists(pdfFile()));
}

TEST_F(Printing, PrinterNotReachableShowsThePrinterBoxAndCarriesOn)
{
    // Notes attempts to end the program; the empty list below shows the printing failure did not
    // stop it.
    support::ProgramEnds ends;
    m.PRINTERNAME = "Office Laser";
    makePrinterCurrent("Office Laser");  // listed, but no such printer can be reached
    world.messages.answer(platform::Answer::Ok);
    QDir::setCurrent(QDir::tempPath());

    printDocument(Quotation, "PRINTER");

    ASSERT_EQ(world.messages.shown().size(), 1u);
    EXPECT_EQ(world.messages.shown()[0].title, "Problem");
    EXPECT_TRUE(world.messages.shown()[0].text.startsWith("Tarvik is unable to print"));
    EXPECT_TRUE(ends.codes.empty());
    EXPECT_EQ(quotations->recno(), 2);
    EXPECT_EQ(QDir::current(), QDir(dataSet.path()));
}

TEST_F(Printing, PrinterModeOnTheBuiltInPdfPrinter)
{
    // PRINTERNAME stays "DEFAULT" and ACROBAT empty: the current printer alone sends the output to
    // the PDF file, under the same name as in ACROBAT mode.
    makePrinterCurrent(PdfFilePrinter);
    world.messages.answer(platform::Answer::Ok);
    printDocument(Quotation, "PRINTER");
    EXPECT_TRUE(QFileInfo::exists(pdfFile()));
}

struct UserCopy {
    int records;
    QString nameRef;
};

// Opens the copy straight from TEMPDIR, not through the registry, and lets go of it on return so
// the next print can make it again.
UserCopy userCopy(const QString& table)
{
    store::Table copy = store::Table::open(m.TEMPDIR, table);
    copy.top();
    return {static_cast<int>(copy.recordCount()), copy.text("NAMEREF").trimmed()};
}

TEST_F(Printing, UserCopiesForTheLayoutWithoutThePassword)
{
    m.ACROBAT = PdfFilePrinter;
    world.messages.answer(platform::Answer::Ok);
    printDocument(Quotation, "ACROBAT");

    {
        store::Table raised = store::Table::open(m.TEMPDIR, "TMPRAISEDBY");
        ASSERT_EQ(raised.recordCount(), 1);
        raised.top();
        EXPECT_EQ(raised.text("NAMEREF"), padded("JB", 8));
        EXPECT_EQ(raised.text("FORENAME").trimmed(), "Jane");
        // The field is still in the copy's layout, but holds ten blanks instead of "SECRET".
        EXPECT_EQ(raised.text("PASSWORD"), QString(10, u' '));
    }
    EXPECT_EQ(userCopy("TMPAPPROVED").nameRef, "AS");

    struct Case {
        const char* name;
        QString raisedBy;
        QString approved;
        int raisedRecords;
        int approvedRecords;
    };
    // The print above left one record in each copy, so a count of 0 also shows the copies are made
    // anew and not added to.
    const std::vector<Case> cases = {
        {"raiser not in TVKUSER: no record", "XX", "AS", 0, 1},
        {"no approver yet: no record", "JB", "        ", 1, 0},
    };
    for (const Case& c : cases) {
        // Written to record 2, where the fixture put the table and where each print leaves it.
        quotations->put("RAISEDBY", c.raisedBy);
        quotations->put("APPROVED", c.approved);
        world.messages.answer(platform::Answer::Ok);
        printDocument(Quotation, "ACROBAT");
        EXPECT_EQ(userCopy("TMPRAISEDBY").records, c.raisedRecords) << c.name;
        EXPECT_EQ(userCopy("TMPAPPROVED").records, c.approvedRecords) << c.name;
    }
}

TEST_F(Printing, ProformaPrintsTheTickedLinesOnly)
{
    if (QStandardPaths::findExecutable("pdftotext").isEmpty())
        GTEST_SKIP() << "pdftotext (poppler-utils) is needed to read the PDF";
    tables.open("TVKDESP", {{{"CODE", "00000009"}, {"RAISEDBY", "JB"}}});
    // The second line gives no PROFORMA value at all, so a tick left at its default has to count
    // as unticked.
    tables.open("TVKDDT",
                {
                    {{"DESPNO", "00000009"},
                     {"ITEMTYPE", "ASA"},
                     {"ITEMNO", "001"},
                     {"DESCRIP", "Ticked line"},
                     {"PROFORMA", true}},
                    {{"DESPNO", "00000009"}, {"ITEMTYPE", "ASA"}, {"ITEMNO", "002"}, {"DESCRIP", "Unticked line"}},
                });
    m.ACROBAT = PdfFilePrinter;
    world.messages.answer(platform::Answer::Ok);
    printDocument({.headerTable = "TVKDESP",
                   .layout = "PROFORMA",
                   .lineTable = "TVKDDT",
                   .lineTag = "TVKDDT1",
                   .lineField = "DESPNO",
                   .lineTick = "PROFORMA"},
                  "ACROBAT");
    const QString text = support::pdfText(acrobatFile("PROFORMA", "00000009"));
    // The comparison heeds case: "Unticked line" holds "ticked line" with a small t, so it cannot
    // satisfy this check by itself.
    EXPECT_TRUE(text.contains("Ticked line")) << text.toStdString();
    EXPECT_FALSE(text.contains("Unticked line"));
}

}  // namespace
