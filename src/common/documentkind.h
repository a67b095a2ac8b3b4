#pragma once
// One kind of document (quotation, job, despatch note, rental return, invoice, purchase order,
// goods receipt) described once: its tables, tags and fields, its work tables, its word, its
// company side and attachment kind, its item types and layout. The register, header, line,
// finder and print set-ups are made from it, so a kind's folder names each table only here:
//
//     DocumentKind quotationDocument() { return {.word = "Quotation", .headers = "TVKQUOT", ...}; }
//     RegisterKind kind = registerKind(quotationDocument());  // then its columns and grids
//
// Item types: "ASA" sale lines and "BRE" rental lines; a kind lists the types its lines have, each
// with the register's work table of the current document's lines of that type.

#include "common/globals.h"
#include "store/table.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

inline const QString SaleItems = QStringLiteral("ASA");
inline const QString RentalItems = QStringLiteral("BRE");

// Whose document it is: a customer's (TVKCUST, m.CLIENT, contacts "CU") or a supplier's
// (TVKSUPP, m.SUPPLIER, contacts "SU").
enum class CompanySide { Customer, Supplier };

struct CompanyFields {
    QString field;  // CUSTOMER or SUPPLIER, on the document
    QString label;  // Customer or Supplier
    QString table;  // TVKCUST or TVKSUPP, tag 1 on CODE
    QString tag;
    QString nameField;  // CUSTNAME or SUPPNAME
    QString contactType;  // "CU" or "SU"
    QString ProgramVariables::*handOver;  // m.CLIENT or m.SUPPLIER: the company pickers' hand-over
    QString ProgramVariables::*criterion;  // m.SRCCLIENT or m.SRCSUPPLIER: the finders' criterion
};
const CompanyFields& companyFields(CompanySide side);

struct ItemKind {
    QString type;  // "ASA"
    QString work;  // TMPQSDT: the register's copies of the current document's lines of this type
};

struct DocumentKind {
    QString word;  // Quotation: "Delete Quotation No. ", "for the new Quotation"
    QString headers;  // TVKQUOT
    QString headerTag;  // TVKQUOT1, on CODE
    QString numberLabel;  // Quote No.
    QString lines;  // TVKQSDT
    QString lineTag;  // TVKQSDT1, on documentField + ITEMTYPE + ITEMNO
    QString documentField;  // QUOTENO
    QList<ItemKind> items;  // in the register's order: sale, then rental
    QString results;  // TMPQUOT: the finder's results (the register keeps it open)
    QString attachmentKind;  // QUO
    CompanySide side = CompanySide::Customer;
    QString layout;  // QUOTATION
    bool printsRaiser = false;  // the raiser's user record copied to TMPRAISEDBY for the layout
    bool printsApprover = false;  // the approver's to TMPAPPROVED
    // GETNEXTQUOTE and GETNEXTQUOTEITEMNO.
    std::function<QString()> nextNumber;
    std::function<QString(const QString& documentNo, const QString& itemType)> nextItemNumber;

    const CompanyFields& company() const { return companyFields(side); }
    // The item kind of a type; a kind without that type is a fault of the caller.
    const ItemKind& item(const QString& type) const;
    QStringList itemTypes() const;
    // "a Quotation", "an Invoice".
    QString withArticle() const;
};

// The key of the lines a document's lines serve (job lines, order items) and the counter they move
// there: a line serves the row of `table` whose key on `tag` is the line's `parentField` + the
// served type + its `itemField`. The served type is `fixedType` when set ("BRE" on return lines),
// else the line's `typeField` (JOBITEMTYPE on order items) when set, else its own ITEMTYPE.
struct LineLink {
    QString table;  // TVKJSDT
    QString tag;  // TVKJSDT1, on servedParent + ITEMTYPE + ITEMNO
    QString servedParent;  // JOBNO: the served lines' own document field
    QString parentField;  // JOBNO: on the document's lines (and its header)
    QString itemField;  // JOBITEMNO
    QString fixedType = {};
    QString typeField = {};
    QString counter = {};  // DELIVERED, RETURNED, INVOICED, RECEIVED; empty: none moves
    // The item types whose lines move the counter; empty: every type.
    QStringList countedTypes = {};

    QString servedType(const store::Row& line) const;
    // The served line's key; empty when the line names no served line.
    QString servedKey(const store::Row& line) const;
    bool counts(const QString& itemType) const
    {
        return !counter.isEmpty() && (countedTypes.isEmpty() || countedTypes.contains(itemType));
    }
};
