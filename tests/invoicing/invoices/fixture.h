/*
 * Gives the invoice form tests a seeded store to work on and the means to read back what the forms
 * wrote. The shared rows go in at SetUp, a test then adds its own jobs, invoices and lines, and
 * only after that opens the list or form that reads them. The add helpers turn plain numbers into
 * document keys and fill in defaults. Results are read from the stored rows rather than from the
 * form, so a test sees what a save really wrote.
 */
#pragma once
// The document set with the invoice register's work tables built as the main menu builds them, VAT
// bands S (17.5), Z and E (0), a customer ABC with a contact and no band, and two currencies; jobs,
// their lines, despatches, returns and invoices added through handles of the test's own, as another
// workstation (or the despatch and return forms) would write them.

#include "common/globals.h"
#include "common/lineparts.h"
#include "datasets/worktables.h"
#include "invoicing/invoices.h"
#include "jobs/jobrules.h"
#include "store/decimal.h"
#include "store/registry.h"
#include "store/table.h"
#include "support/documentset.h"
#include "support/printing.h"
#include "support/widgets.h"

#include <QComboBox>
#include <QDate>
#include <QLineEdit>

#include <gtest/gtest.h>

namespace invoicestest {

using store::Decimal;
using support::documentNumber;

// Rates and prices come in as text, since one such as 1.2 has no exact binary double.
inline Decimal money(const char* text) { return Decimal::fromString(QString(text)); }

class InvoicesTest : public support::DocumentSet {
public:
    void SetUp() override
    {
        support::DocumentSet::SetUp();
        // The work tables have to exist before a test constructs an INVOICELIST, and the list
        // class itself says which ones it needs.
        datasets::makeWorkTables(invoicing::INVOICELIST::workTables());
        // In the rows with DESIGNATOR V, PARAMCURR1 is the band's percentage: an invoice saved
        // with band S stores 17.5 as its VATRATE.
        append("TVKPM", {{"DESIGNATOR", "V"}, {"CODE", "S"}, {"DESCRIP", "Standard"}, {"PARAMCURR1", money("17.5")}});
        append("TVKPM", {{"DESIGNATOR", "V"}, {"CODE", "Z"}, {"DESCRIP", "Zero"}, {"PARAMCURR1", Decimal(0)}});
        append("TVKPM", {{"DESIGNATOR", "V"}, {"CODE", "E"}, {"DESCRIP", "Exempt"}, {"PARAMCURR1", Decimal(0)}});
        // VAT is left out on purpose: the header tests check that this customer takes the band of
        // the first invoice saved for it.
        append("TVKCUST", {{"CODE", "ABC"}, {"CUSTNAME", "Abc Drilling"}, {"INVADDRESS", "1 Quay Road"}});
        append("TVKCONT", {{"CTYPE", "CU"}, {"REFNO", "ABC"}, {"CODE", "JO"}, {"CONTACT", "Jo Bloggs"}});
        append("TVKCURR", {{"CODE", "GBP"}, {"DESCRIP", "Pound"}, {"CHARCODE1", Decimal(163)}});
        append("TVKCURR", {{"CODE", "NOK"}, {"DESCRIP", "Krone"}});
    }
    void TearDown() override
    {
        // The list is reached through a function and outlives the test object, so it is emptied
        // here to keep one test's entries out of the next.
        jobs::jobDocumentLists() = {};
        support::DocumentSet::TearDown();
    }

    // A field the test passes wins over its default, even when passed empty, because the check is
    // for the key and not for a value. CODE comes from the number in either case.
    void addJob(int number, store::Values more = {}) const
    {
        more.insert("CODE", documentNumber(number));
        if (!more.contains("CUSTOMER"))
            more.insert("CUSTOMER", "ABC");
        if (!more.contains("CONTACT"))
            more.insert("CONTACT", "JO");
        append("TVKJOBS", more);
    }
    // The item number is stored as given, so pass it padded, "001" and not "1", or the seek in
    // invoiced() will miss it. DESCRIP defaults to type and number, such as "BRE002", which tells
    // lines apart in a form.
    void addJobLine(int job, const QString& type, const QString& itemNo, int qty, store::Values more = {}) const
    {
        more.insert("JOBNO", documentNumber(job));
        more.insert("ITEMTYPE", type);
        more.insert("ITEMNO", itemNo);
        more.insert("QTY", Decimal(qty));
        if (!more.contains("DESCRIP"))
            more.insert("DESCRIP", type + itemNo);
        append("TVKJSDT", more);
    }
    void addInvoice(int number, store::Values more = {}) const
    {
        more.insert("CODE", documentNumber(number));
        // The first pair spells out its type so that the loop can deduce the list's element type;
        // the bare braces after it take theirs from there.
        for (const auto& [field, value] : {std::pair<const char*, const char*>{"CUSTOMER", "ABC"},
                                           {"CONTACT", "JO"},
                                           {"INVTYPE", "ASA"},
                                           {"VATBAND", "S"}})
            if (!more.contains(field))
                more.insert(field, value);
        if (!more.contains("RATE"))
            more.insert("RATE", Decimal(1));
        append("TVKINV", more);
    }
    // Writes the line alone: the header's totals and the job line's INVOICED are not touched, so a
    // test that needs them must set them or have the program work them out.
    void addInvoiceLine(int invoice, const QString& type, const QString& itemNo, store::Values more = {}) const
    {
        more.insert("INVOICENO", documentNumber(invoice));
        more.insert("ITEMTYPE", type);
        more.insert("ITEMNO", itemNo);
        if (!more.contains("QTY"))
            more.insert("QTY", Decimal(1));
        append("TVKINDT", more);
    }
    // A despatch (or return) note of the job's rental line: its header on the date and one line.
    void despatch(int note, const QDate& date, int job, const QString& jobItem, int qty) const
    {
        append("TVKDESP", {{"CODE", documentNumber(note)}, {"DATERAISED", date}, {"JOBNO", documentNumber(job)}});
        // DESPNO ties the line to its header and JOBITEMNO to the job line. The note's own item
        // number is fixed at 001, as a note here has one line.
        append("TVKDDT", {{"DESPNO", documentNumber(note)},
                          {"ITEMTYPE", "BRE"},
                          {"ITEMNO", "001"},
                          {"JOBNO", documentNumber(job)},
                          {"JOBITEMNO", jobItem},
                          {"QTY", Decimal(qty)}});
    }
    // The quantity goes in as given, not negated; it is the table that makes it a return.
    void giveBack(int note, const QDate& date, int job, const QString& jobItem, int qty) const
    {
        append("TVKRETN", {{"CODE", documentNumber(note)}, {"DATERAISED", date}, {"JOBNO", documentNumber(job)}});
        append("TVKRTDT", {{"RETURNNO", documentNumber(note)},
                           {"ITEMTYPE", "BRE"},
                           {"ITEMNO", "001"},
                           {"JOBNO", documentNumber(job)},
                           {"JOBITEMNO", jobItem},
                           {"QTY", Decimal(qty)}});
    }

    // The job list's work tables as it builds them for its Invoices button, the job current.
    void prepareJobList(int job) const
    {
        // The registry is shared with the program, so a table that is already open is used as it
        // stands and not opened a second time.
        store::Table& jobs = store::tables().find("TVKJOBS") ? store::tables().get("TVKJOBS")
                                                             : store::tables().open(folder(), "TVKJOBS");
        if (!store::tables().find("TVKINV"))
            store::tables().open(folder(), "TVKINV");
        for (const jobs::JobDocumentKind& kind : jobs::jobDocumentKinds())
            if (kind.button == "Invoices")
                jobs::prepareJobDocuments(kind, documentNumber(job));
        // The seek goes by the tag set here. It comes last so that the shared handle is left
        // standing on the job, which is what makes the job current.
        jobs.setOrder("TVKJOBS1");
        EXPECT_TRUE(jobs.seek(documentNumber(job)));
    }
    // A field of a stored row found by its key on the tag.
    store::Value stored(const QString& table, const QString& tag, const QString& key, const QString& field) const
    {
        // Reading through a separate handle leaves the position of the program's own tables alone.
        store::Table rows = open(table);
        rows.setOrder(tag);
        // The key must have the field's full width, "ABC" with five spaces for a customer. ASSERT
        // cannot be used in a function that returns a value, so a miss is reported and the read
        // goes on.
        EXPECT_TRUE(rows.seek(key)) << key.toStdString();
        return rows.value(field);
    }
    Decimal invoiced(int job, const QString& itemNo, const QString& type = "ASA") const
    {
        return stored("TVKJSDT", "TVKJSDT1", documentNumber(job) + type + itemNo, "INVOICED").number();
    }
    // NETCOST, VATCOST and TOTALCOST stored on an invoice.
    QString totals(int invoice) const
    {
        // One string lets a single comparison show all three figures: lines of 100 at 17.5% and 10
        // at 0% read "110.00 17.50 127.50".
        QStringList three;
        for (const char* field : {"NETCOST", "VATCOST", "TOTALCOST"})
            three << stored("TVKINV", "TVKINV1", documentNumber(invoice), field).number().toString(2);
        return three.join(" ");
    }
    // "TYPE ITEMNO JOBITEMNO QTY TOTALCOST[ STARTDT-ENDDT]" of an invoice's lines in key order.
    QStringList invoiceLines(int invoice) const
    {
        QStringList found;
        store::Table rows = open("TVKINDT");
        rows.setOrder("TVKINDT1");
        rows.forEach([&](const store::Row& row) {
            // Returning true goes on to the next row, so lines of other invoices are passed over
            // without ending the walk.
            if (row.text("INVOICENO") != documentNumber(invoice))
                return true;
            QString line = row.text("ITEMTYPE") + " " + row.text("ITEMNO") + " " + row.text("JOBITEMNO") + " "
                           + row.number("QTY").toString(0) + " " + row.number("TOTALCOST").toString(2);
            // A line without a start date stops at its total, as in "ASA 007 003 1 0.00"; a rental
            // line reads "BRE 001 009 2 180.00 1/3-5/3".
            if (!row.date("STARTDT").isNull())
                line += " " + row.date("STARTDT").toString("d/M") + "-" + row.date("ENDDT").toString("d/M");
            found << line;
            return true;
        });
        return found;
    }
};

inline QComboBox* combo(const QWidget* form, const QString& name) { return support::child<QComboBox>(form, name); }
inline QString text(const QWidget* form, const QString& box) { return support::child<QLineEdit>(form, box)->text(); }

}  // namespace invoicestest
