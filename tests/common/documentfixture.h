/*
 * Builds the note kinds and registers from functions that return a new value each time, so a test
 * may alter its copy without touching another's. The supply and job variants start from the field
 * note's and change what differs. NotesTest ties them together: its SetUp makes the document set,
 * then the note tables in the set's folder, then the work tables, all before a test opens a
 * register or form. Its helpers write rows under the same padded numbers that the tags are
 * searched by.
 */
#pragma once
// A small document kind of the tests' own, to try the document blocks without a real kind: field
// notes (TVKNOTE, lines TVKNTDT) with sale and rental lines in two grids, a customer's, whose lines
// serve a job's lines and move their DELIVERED; and supply notes on the same tables with one grid
// of sale lines, a supplier's. Their tables are made beside the document set's, with every field a
// line part may bind, and their work tables in m.TEMPDIR.

#include "common/documentheader.h"
#include "common/documentkind.h"
#include "common/documentregister.h"
#include "common/documentrules.h"
#include "common/files.h"
#include "common/lineform.h"
#include "common/opentables.h"
#include "store/keepplace.h"
#include "store/registry.h"
#include "support/documentset.h"

#include <QComboBox>
#include <QDir>

namespace documenttest {

using store::Decimal;

// Serves the stored headers and the results table alike, so both have the same fields. The tags
// are left empty because each caller names its own.
inline store::Layout noteLayout(const QString& name)
{
    using namespace store;
    return {name,
            {character("CODE", 8),   character("CUSTOMER", 8), character("SUPPLIER", 8), character("CONTACT", 8),
             character("TELNO", 30), character("MOBNO", 30),   character("EMAIL", 50),   memo("ADDRESS"),
             character("WELL", 30),  character("CFIELD", 30),  date("DATERAISED"),       character("RAISEDBY", 8),
             character("STATUS", 4), character("CUSTREF", 30), character("CURRENCY", 3), numeric("RATE", 7, 3),
             memo("COMMENTS"),       memo("OUTCOME"),          character("JOBNO", 8),    character("VATBAND", 2),
             date("DATEREQD")},
            {}};
}

// Serves the stored lines and both work tables. NOTENO, ITEMTYPE and ITEMNO have fixed widths, so
// their values written one after another make a key that can be sought.
inline store::Layout noteLineLayout(const QString& name)
{
    using namespace store;
    return {name,
            {character("NOTENO", 8),
             character("ITEMTYPE", 3),
             character("ITEMNO", 3),
             character("JOBNO", 8),
             character("JOBITEMNO", 3),
             character("PRODUCTNO", 30),
             memo("DESCRIP"),
             numeric("QTY", 7, 2),
             memo("SERIALNOS"),
             memo("COMMENTS"),
             numeric("UNITCOST", 12, 2),
             numeric("TOTALCOST", 12, 2),
             logical("FIXEDPRICE"),
             character("CURRENCY", 3),
             numeric("RATE", 7, 3),
             numeric("MOBCOST", 12, 2),
             character("MOBNOTES", 30),
             character("RENTNOTES", 30),
             character("VATBAND", 2),
             numeric("VATRATE", 12, 2),
             date("STARTDT"),
             date("ENDDT"),
             date("DATEREQD"),
             character("DELIVERY", 15)},
            {}};
}

inline QString nextNote() { return nextDocumentNumberIn(store::tables().get("TVKNOTE"), "TVKNOTE1"); }

// Gives the next item number within one type of one note, counted from the highest, so gaps are
// not filled: after 001 and 003 comes 004. The first line of a type gets 001.
inline QString nextNoteItem(const QString& documentNo, const QString& itemType)
{
    store::Table& lines = store::tables().get("TVKNTDT");
    // The table is the one shared by name, and both its order and its row change below, so the
    // caller's place is kept.
    store::KeepPlace place(lines);
    lines.setOrder("TVKNTDT1");
    int highest = 0;
    if (lines.seek(documentNo + itemType))
        lines.scan([&](const store::Row& row) {
            // The key begins with note and type, so the wanted lines stand together and the first
            // other row ends the walk.
            if (row.text("NOTENO") + row.text("ITEMTYPE") != documentNo + itemType)
                return false;
            // No comparison is needed: zero-padded numbers rise in key order, so the last line
            // read has the highest.
            highest = row.text("ITEMNO").toInt();
            return true;
        });
    // ITEMNO has room for three digits, so after 999 there is no next number and the result is
    // empty.
    return highest >= 999 ? QString() : QString::number(highest + 1).rightJustified(3, u'0');
}

// Field notes: a customer's, sale and rental lines.
inline DocumentKind noteDocument()
{
    return {
        .word = "Field Note",
        .headers = "TVKNOTE",
        .headerTag = "TVKNOTE1",
        .numberLabel = "Note No.",
        .lines = "TVKNTDT",
        .lineTag = "TVKNTDT1",
        .documentField = "NOTENO",
        .items = {{SaleItems, "TMPNSDT"}, {RentalItems, "TMPNRDT"}},
        .results = "TMPNOTE",
        .attachmentKind = "NOT",
        .layout = "FIELDNOTE",
        .printsRaiser = true,
        .nextNumber = &nextNote,
        .nextItemNumber = &nextNoteItem,
    };
}

// Supply notes: a supplier's, sale lines only.
inline DocumentKind supplyDocument()
{
    // Copying the field note's kind keeps its tables and its numbering: both kinds of note draw
    // their numbers from one sequence.
    DocumentKind kind = noteDocument();
    kind.word = "Supply Note";
    kind.items = {{SaleItems, "TMPNSDT"}};
    kind.side = CompanySide::Supplier;
    return kind;
}

// A note line serves the job line of its JOBNO, its type and JOBITEMNO, and moves its DELIVERED.
inline LineLink noteLink()
{
    // For example, a rental line ("BRE") with JOBNO 7 and JOBITEMNO 004 leads to the TVKJSDT row
    // keyed by job 7, BRE and 004. The line's own ITEMNO plays no part and may differ.
    return {.table = "TVKJSDT",
            .tag = "TVKJSDT1",
            .servedParent = "JOBNO",
            .parentField = "JOBNO",
            .itemField = "JOBITEMNO",
            .counter = "DELIVERED"};
}

// What the note forms read beside the note tables.
inline QStringList noteTables()
{
    return {"TVKUSER", "TVKCUST", "TVKSUPP", "TVKCONT", "TVKPROD", "TVKPJ",
            "TVKPM",   "TVKASST", "TVKASOW", "TVKCURR", "TVKRATES"};
}

inline QList<GridColumn> noteLineColumns()
{
    return {{"ITEMNO", "Item", 60}, {"PRODUCTNO", "Product No.", 120}, {"QTY", "Quantity", 70}};
}

inline RegisterKind noteRegister()
{
    return {
        .document = noteDocument(),
        .form = "NOTES",
        .caption = "Field Notes",
        .headerColumns = {{"CODE", "Code", 70}, {"CUSTOMER", "Customer", 70}, {"JOBNO", "Job No.", 70}},
        .grids = {{SaleItems, "Grid2", "Sales Items", noteLineColumns()},
                  {RentalItems, "Grid3", "Rental Items", noteLineColumns()}},
        .first = "FirstNote",
        .quickFind = "QuickNote",
        .last = "LastNote",
        .tables = noteTables(),
        .link = noteLink(),
    };
}

// Gives wordings of its own for deleting and renumbering, which noteRegister leaves at their
// defaults, and sets no link, so supply notes serve no job lines.
inline RegisterKind supplyRegister()
{
    return {
        .document = supplyDocument(),
        .form = "SUPPLYNOTES",
        .caption = "Supply Notes",
        .headerColumns = {{"CODE", "Code", 70}, {"SUPPLIER", "Supplier", 70}},
        .grids = {{SaleItems, "Grid2", "Items", noteLineColumns(), "Delete Item No. "}},
        .first = "FirstNote",
        .quickFind = "QuickNote",
        .last = "LastNote",
        .tables = noteTables(),
        .texts = {.linesExist = "Unable to delete - Items Exist", .renumberQuestion = "Renumber all Items"},
    };
}

// The notes of one job: the list TMPNOTE its opener filled.
inline RegisterKind jobNotesRegister()
{
    // Begins as the field notes register and so keeps its grids and its link to the job lines.
    RegisterKind kind = noteRegister();
    kind.form = "JOBNOTES";
    kind.caption = "Job Field Notes";
    kind.headerColumns = {{"CODE", "Note No.", 70}, {"RAISEDBY", "Raised By", 70}};
    kind.first = kind.quickFind = kind.last = {};
    // The same work table that noteDocument names for its results, so makeNoteWorkTables need not
    // make another.
    kind.documentList = "TMPNOTE";
    return kind;
}

// The tables of the notes beside the document set's, and their work tables in m.TEMPDIR.
inline void makeNoteTables(const QString& folder)
{
    store::Layout headers = noteLayout("TVKNOTE");
    // The second tag puts the notes of one job next to each other, in order of their numbers.
    headers.tags = {{"TVKNOTE1", {"CODE"}}, {"TVKNOTE2", {"JOBNO", "CODE"}}};
    store::createTable(folder, headers);
    store::Layout lines = noteLineLayout("TVKNTDT");
    // The order of these fields matters: nextNoteItem seeks by note and type alone, which works
    // only while they lead the key.
    lines.tags = {{"TVKNTDT1", {"NOTENO", "ITEMTYPE", "ITEMNO"}}};
    store::createTable(folder, lines);
}

// Needs m.TEMPDIR to be set already, so it runs after the document set's own SetUp.
inline void makeNoteWorkTables()
{
    const QString temp = localPath(m.TEMPDIR);
    for (const char* name : {"TMPNSDT", "TMPNRDT"}) {
        store::Layout work = noteLineLayout(name);
        // ITEMTYPE is not in this key because each work table holds the lines of a single type.
        work.tags = {{name, {"NOTENO", "ITEMNO"}}};
        store::createWorkTable(temp, work);
    }
    store::Layout results = noteLayout("TMPNOTE");
    results.tags = {{"TMPNOTE", {"CODE"}}};
    store::createWorkTable(temp, results);
}

// A notes register with the standard buttons.
class NotesRegister : public DocumentRegister {
public:
    explicit NotesRegister(RegisterKind kind, QWidget* parent = nullptr) : DocumentRegister(std::move(kind), parent)
    {
        addDeleteButton("DeleteNote", "Delete Note");
        addRenumberButton();
        // The grids are read through this->kind() because the parameter of the same name has been
        // moved from by now; plain kind would name that one.
        for (const ItemGrid& grid : this->kind().grids)
            addItemDeleteButton(grid.type, "Delete" + grid.type, "Delete Item");
        // Starts on the last note by key, and the redraw brings the grids in line with it.
        table().bottom();
        redraw();
    }
};

// A supply note's header form, on the supplier's side.
class SupplyNoteForm : public DocumentHeaderForm {
public:
    // One class serves adding and editing; the mode picks the form's name and caption.
    SupplyNoteForm(FormMode mode, CompanyPickers pickers, ContactRule contactRule, QWidget* parent = nullptr)
        : DocumentHeaderForm({.document = supplyDocument(),
                              .form = mode == FormMode::Adding ? "ADDSUPPLYNOTE" : "EDITSUPPLYNOTE",
                              .caption = mode == FormMode::Adding ? "Add Supply Note" : "Edit Supply Note",
                              .pickers = std::move(pickers),
                              .contactRule = contactRule},
                             mode, parent)
    {
        require(addNumberBox(), "Note No.");
        addCompanyBoxes();
        addWellAndField();
        addDateRaised();
        addRaisedBy();
        QLineEdit* reference = addReference();
        QComboBox* currency = addCurrency();
        addMemo("Comments", "Comments");
        // The boxes must exist before they can be required. The order of the require calls is also
        // the order in which the checks are expected in supplySuite.
        require(header().company(), "Supplier");
        require(header().contact(), "Contact");
        require(reference, "Cust. ref.");
        require(currency, "Currency");
        // Comes last, when every box it may fill has been added.
        startValues();
    }
};

class NotesTest : public support::DocumentSet {
public:
    void SetUp() override
    {
        support::DocumentSet::SetUp();
        makeNoteTables(folder());
        makeNoteWorkTables();
    }

    void addNote(int number, store::Values more = {}) const
    {
        more.insert("CODE", support::documentNumber(number));
        append("TVKNOTE", more);
    }
    void addNoteLine(int note, const QString& type, const QString& itemNo, store::Values more = {}) const
    {
        more.insert("NOTENO", support::documentNumber(note));
        more.insert("ITEMTYPE", type);
        more.insert("ITEMNO", itemNo);
        // A quantity given by the caller stays; otherwise the line counts one.
        if (!more.contains("QTY"))
            more.insert("QTY", Decimal(1));
        append("TVKNTDT", more);
    }
    // What remains of the line is quantity less delivered: 5 and 2 leave 3 for a note to take.
    void addJobLine(int job, const QString& type, const QString& itemNo, int quantity, int delivered,
                    store::Values more = {}) const
    {
        more.insert("JOBNO", support::documentNumber(job));
        more.insert("ITEMTYPE", type);
        more.insert("ITEMNO", itemNo);
        more.insert("QTY", Decimal(quantity));
        more.insert("DELIVERED", Decimal(delivered));
        append("TVKJSDT", more);
    }
    // A field of a stored row found by its key on the tag.
    store::Value stored(const QString& table, const QString& tag, const QString& key, const QString& field) const
    {
        // Reads through a table object of its own, so the order and row of a register under test
        // are not disturbed.
        store::Table rows = open(table);
        rows.setOrder(tag);
        // EXPECT rather than ASSERT, because an ASSERT cannot be used in a function that returns a
        // value. A missing key is reported and the test goes on.
        EXPECT_TRUE(rows.seek(key)) << key.toStdString();
        return rows.value(field);
    }
    Decimal delivered(int job, const QString& type, const QString& itemNo) const
    {
        return stored("TVKJSDT", "TVKJSDT1", support::documentNumber(job) + type + itemNo, "DELIVERED").number();
    }
    // "TYPE ITEMNO" of a note's lines in key order.
    QStringList noteLines(int note) const
    {
        QStringList found;
        store::Table rows = open("TVKNTDT");
        rows.setOrder("TVKNTDT1");
        // Walks the whole table and picks out the note's lines; returning true keeps the walk
        // going past the others.
        rows.forEach([&](const store::Row& row) {
            if (row.text("NOTENO") == support::documentNumber(note))
                found << row.text("ITEMTYPE") + " " + row.text("ITEMNO");
            return true;
        });
        return found;
    }
};

}  // namespace documenttest
