/*
 * Gives the despatch tests a base class that prepares the tables before each test, adds rows to
 * them and reads rows back. The adding functions take their key fields from their arguments and
 * fill in a default only where the caller gave no value. They append plain rows and adjust nothing
 * else, so a test that needs a note line and its job line to agree must set both. The reading
 * functions build a key from the same parts and look it up on an index tag, or walk a whole table
 * in key order.
 */
#pragma once
// The document set with the despatch register's work tables built as the main menu builds them;
// jobs, their lines, notes and note lines added through handles of the test's own.

#include "common/globals.h"
#include "datasets/worktables.h"
#include "despatch/despatches.h"
#include "report/report.h"
#include "store/decimal.h"
#include "store/registry.h"
#include "store/table.h"
#include "support/documentset.h"
#include "support/printing.h"
#include "support/widgets.h"

#include <gtest/gtest.h>

namespace despatchtest {

using store::Decimal;
using support::documentNumber;

inline Decimal n(int value) { return Decimal(value); }
// Taken from text so that an amount such as 1.250 is never held as a double on the way.
inline Decimal money(const char* text) { return Decimal::fromString(QString(text)); }

class DespatchTest : public support::DocumentSet {
public:
    void SetUp() override
    {
        // The base goes first, because the work tables are made within the document set it
        // prepares.
        support::DocumentSet::SetUp();
        datasets::makeWorkTables(despatch::DESPATCHES::workTables());
        report::setLayoutFolder(TARVIK_SOURCE_DIR "/layouts");
    }
    void TearDown() override
    {
        // The folder is set through a free function and would outlive this test, so it is cleared
        // before the base takes the set down.
        report::setLayoutFolder({});
        support::DocumentSet::TearDown();
    }

    void addJob(int number, store::Values more = {}) const
    {
        more.insert("CODE", documentNumber(number));
        if (!more.contains("CUSTOMER"))
            more.insert("CUSTOMER", "ACME");
        append("TVKJOBS", more);
    }
    void addJobLine(int job, const QString& type, const QString& itemNo, const Decimal& quantity,
                    const Decimal& delivered, store::Values more = {}) const
    {
        more.insert("JOBNO", documentNumber(job));
        more.insert("ITEMTYPE", type);
        more.insert("ITEMNO", itemNo);
        more.insert("QTY", quantity);
        more.insert("DELIVERED", delivered);
        // Without a description the line gets its type and number, such as ASA001, which a test
        // can recognise again on the note line taken from it.
        if (!more.contains("DESCRIP"))
            more.insert("DESCRIP", type + itemNo);
        append("TVKJSDT", more);
    }
    void addNote(int number, store::Values more = {}) const
    {
        more.insert("CODE", documentNumber(number));
        if (!more.contains("CUSTOMER"))
            more.insert("CUSTOMER", "ACME");
        append("TVKDESP", more);
    }
    // No job is set here, so the line belongs to none unless the caller passes JOBNO and
    // JOBITEMNO.
    void addNoteLine(int note, const QString& type, const QString& itemNo, store::Values more = {}) const
    {
        more.insert("DESPNO", documentNumber(note));
        more.insert("ITEMTYPE", type);
        more.insert("ITEMNO", itemNo);
        if (!more.contains("QTY"))
            more.insert("QTY", n(1));
        append("TVKDDT", more);
    }

    // A stored row found by its key on the tag; the blank row when none.
    store::Values stored(const QString& table, const QString& tag, const QString& key) const
    {
        store::Table rows = open(table);
        // The order must be chosen before the seek, which looks the key up in the current order.
        rows.setOrder(tag);
        if (!rows.seek(key)) {
            // After a miss, going to the last row and one further leaves the table past its end,
            // where there is no row to read values from.
            rows.bottom();
            rows.skip();
        }
        return rows.scatter();
    }
    Decimal delivered(int job, const QString& type, const QString& itemNo) const
    {
        // The key is number, type and item number run together, as in 00000007ASA001. A wrong key
        // gives the blank row's value rather than a failure.
        return stored("TVKJSDT", "TVKJSDT1", documentNumber(job) + type + itemNo).value("DELIVERED").number();
    }
    store::Values noteLine(int note, const QString& type, const QString& itemNo) const
    {
        return stored("TVKDDT", "TVKDDT1", documentNumber(note) + type + itemNo);
    }
    store::Values note(int number) const { return stored("TVKDESP", "TVKDESP1", documentNumber(number)); }
    // "TYPE ITEMNO QTY JOBITEMNO" of a note's lines in key order.
    QStringList noteLines(int number) const
    {
        QStringList found;
        store::Table rows = open("TVKDDT");
        rows.setOrder("TVKDDT1");
        rows.forEach([&](const store::Row& row) {
            if (row.text("DESPNO") == documentNumber(number))
                found << (row.text("ITEMTYPE") + " " + row.text("ITEMNO") + " " + row.number("QTY").toString(2) + " "
                          + row.text("JOBITEMNO"))
                             .trimmed();
            // True asks for the next row, so the whole table is read. Trimming removes the blank
            // left at the end when a line has no job item, as in "ASA 002 -1.00".
            return true;
        });
        return found;
    }
};

}  // namespace despatchtest
