/*
 * Holds the layout history of a data set as one literal list and works out from it a table's
 * layout at a given version and the changes leading from one version to the next. Fields and tags
 * carry the version they arrived at, so layoutOf rebuilds a past layout by leaving out what had
 * not come yet or had gone. The upgrade steps are written as names and resolved against the same
 * list on first use, where a name that does not fit throws. isNeeded then compares a resolved
 * change with the layout a table really has.
 */
#include "datasets/schema.h"

#include "datasets/version.h"

#include <QtGlobal>

#include <stdexcept>

namespace datasets {

using store::character;
using store::date;
using store::logical;
using store::memo;
using store::numeric;
using store::picture;

namespace {

// One field with its history. The defaults describe a field that came with its table and never
// changed, so the list in schema() states a history only where there is one, through the wrappers
// below. For CURRENCY in TVKCUST the field is 3 wide, earlierWidth is 2 and widthSince is "1.05".
struct FieldEntry {
    store::Field field;  // as it stands at the latest version; a removed field as it was when it left
    QString since;  // empty: arrived with its table
    QString removedAt;  // the step that removed it; empty: still there
    int earlierWidth = 0;  // 0: the width never changed
    QString widthSince;  // the step that set the field's present width
    // False where creation makes the present width even at a version before widthSince. layoutOf
    // reads it only when there is an earlier width.
    bool creationMakesEarlierWidth = true;

    // Not explicit, so that a plain character("CODE", 8) can stand in the same list as the entries
    // the wrappers return.
    FieldEntry(store::Field f) : field(std::move(f)) {}
};

FieldEntry since(const char* version, FieldEntry entry)
{
    // The entry comes in by value and goes back changed, so wrappers can be nested. The overload
    // for tags further down works the same way; whether a store::Field or a store::Tag is passed
    // decides which one is called.
    entry.since = QString::fromLatin1(version);
    return entry;
}

FieldEntry removedAt(const char* version, FieldEntry entry)
{
    // The entry has to stay in the list after the field has gone, because the layouts before that
    // version still need it in its old place. The version named is the first without the field:
    // NOMINAL, removed at "1.12", is in TVKCUST's layout at 1.11 and not in the one at 1.12.
    entry.removedAt = QString::fromLatin1(version);
    return entry;
}

// `width` until the step to `version` set the present one.
FieldEntry wasWidth(int width, const char* version, FieldEntry entry)
{
    // The width must not be 0, which layoutOf reads as never changed. entry.field keeps the
    // present width.
    entry.earlierWidth = width;
    entry.widthSince = QString::fromLatin1(version);
    return entry;
}

// As wasWidth, but only data sets made before the present width existed had it: creation already
// makes the present width.
FieldEntry wasWidthInOlderDataSets(int width, const char* version, FieldEntry entry)
{
    entry = wasWidth(width, version, std::move(entry));
    // EMAIL in TVKCONT shows the difference. At 1.00 layoutAt gives it 30 characters, as an older
    // data set has it, while creationLayouts, also at 1.00, gives 50. The first upgrade step
    // widens it only where it finds 30, and so passes over a newly made table.
    entry.creationMakesEarlierWidth = false;
    return entry;
}

// A tag and its arrival. There is no removal for tags: once a tag has arrived, every later layout
// of its table has it.
struct TagEntry {
    store::Tag tag;
    QString since;  // empty: arrived with its table

    TagEntry(store::Tag t) : tag(std::move(t)) {}
};

store::Tag key(const char* name, QStringList fields) { return {QString::fromLatin1(name), std::move(fields)}; }
store::Tag descendingKey(const char* name, QStringList fields)
{
    // The third value makes the order descending, as TVKCERT4 needs for its ASSETNO and DATE.
    return {QString::fromLatin1(name), std::move(fields), true};
}

TagEntry since(const char* version, TagEntry entry)
{
    entry.since = QString::fromLatin1(version);
    return entry;
}

// schema() fills these by position, so the order of the members here is the order of the values
// there. The table's since must be given: it also serves as the arrival of each field and tag that
// states none.
struct TableEntry {
    QString name;
    QString since;
    // False keeps a table out of containerTables and creationLayouts. layoutAt still answers for
    // it.
    bool inContainer = true;
    QList<FieldEntry> fields;  // in stored order, removed fields where they stood
    QList<TagEntry> tags;
};

// Every table of a data set. The container's tables stand in their stored order (see
// containerTables); TVKBLOCK, outside the container, comes last.
const QList<TableEntry>& schema()
{
    // Built once, on the first call, and never changed afterwards, so the pointers findTable
    // returns stay good for the rest of the program.
    static const QList<TableEntry> tables = [] {
        // Shared by TVKHEAD and TVKBLOCK: a change here changes both tables. Without a since of
        // its own, a field added here would count as having been there from 1.12 on.
        const QList<FieldEntry> transactionHeader = {
            character("TRNACC", 8),  character("TRNREF", 8),  character("TRNNOM", 8),
            character("TRNNAR", 60), character("TRNTYPE", 1),
        };
        // TVKSALES and TVKPURCH differ only in the name of their second field. That name is also
        // written out in the table's own tag, so the two have to be changed together.
        const auto accountsCopy = [](const char* nameField) -> QList<FieldEntry> {
            return {
                character("SAGEREF", 8),   character(nameField, 30),
                character("ADDRESS1", 30), character("ADDRESS2", 30),
                character("ADDRESS3", 30), character("ADDRESS4", 30),
                character("ADDRESS5", 30), memo("NOTES"),
                logical("FLAG"),
            };
        };

        // The fields' order here is the order layoutOf puts them in. A field for a new version has
        // to be wrapped in since, or it would also appear in past layouts back to the table's
        // arrival, and an add for it has to stand in stepEntries, because nothing derives the
        // steps from this list. Likewise a new width needs wasWidth here and a setWidth there.
        return QList<TableEntry>{
            {"TVKPJ",
             "1.00",
             true,
             {
                 character("PROJECTNO", 10),
                 character("PROJTITLE", 80),
                 memo("ADDRESS"),
                 picture("LOGO"),
                 picture("BOTLOGO"),
                 logical("FLAG"),
             },
             {key("TVKPJ", {"PROJECTNO"})}},
            {"TVKPM",
             "1.00",
             true,
             {
                 character("DESIGNATOR", 1),
                 character("CODE", 2),
                 character("MAPPEDTO", 2),
                 character("DESCRIP", 30),
                 logical("DEFAULT"),
                 memo("PARAMTEXT1"),
                 numeric("PARAMINT1", 10, 0),
                 numeric("PARAMCURR1", 14, 2),
                 logical("PARAMBOOL1"),
                 memo("PARAMTEXT2"),
                 numeric("PARAMINT2", 10, 0),
                 numeric("PARAMCURR2", 14, 2),
                 logical("PARAMBOOL2"),
                 logical("FLAG"),
             },
             {key("TVKPM", {"DESIGNATOR", "CODE"})}},
            {"TVKCUST",
             "1.00",
             true,
             {
                 character("CODE", 8),
                 character("CUSTNAME", 30),
                 memo("INVADDRESS"),
                 memo("DELADDRESS"),
                 character("VAT", 2),
                 wasWidth(2, "1.05", character("CURRENCY", 3)),
                 removedAt("1.12", character("NOMINAL", 2)),
                 memo("STAMPING"),
                 memo("COMMENTS"),
                 logical("FLAG"),
                 since("1.07", logical("SELF")),
                 since("1.10", character("SAGEREF", 8)),
                 since("1.12", character("SALENOM", 2)),
                 since("1.12", character("RENTNOM", 2)),
             },
             {key("TVKCUST1", {"CODE"})}},
            {"TVKCONT",
             "1.00",
             true,
             {
                 character("CTYPE", 2),
                 character("REFNO", 8),
                 character("CODE", 8),
                 character("CONTACT", 30),
                 character("TELNO", 30),
                 wasWidthInOlderDataSets(30, "1.01", character("EMAIL", 50)),
                 character("MOBNO", 30),
                 memo("ADDRESS"),
                 memo("COMMENTS"),
                 logical("FLAG"),
             },
             {key("TVKCONT1", {"CTYPE", "REFNO", "CODE"})}},
            {"TVKSUPP",
             "1.00",
             true,
             {
                 character("CODE", 8),
                 character("SUPPNAME", 30),
                 memo("INVADDRESS"),
                 memo("DELADDRESS"),
                 character("VAT", 2),
                 character("CURRENCY", 3),
                 character("NOMINAL", 2),
                 memo("COMMENTS"),
                 logical("FLAG"),
                 since("1.07", logical("SELF")),
                 since("1.10", character("SAGEREF", 8)),
             },
             {key("TVKSUPP1", {"CODE"})}},
            {"TVKEMPL",
             "1.00",
             true,
             {
                 character("CODE", 4),
                 character("EMPLNAME", 30),
                 character("TELNO", 30),
                 wasWidthInOlderDataSets(30, "1.01", character("EMAIL", 50)),
                 character("MOBNO", 30),
                 memo("COMMENTS"),
                 logical("FLAG"),
             },
             {key("TVKEMPL1", {"CODE"})}},
            {"TVKROLES",
             "1.00",
             true,
             {
                 character("EMPLNO", 4),
                 character("ROLE", 30),
                 date("STARTDT"),
                 date("ENDDT"),
                 numeric("DAYRATE", 12, 2),
                 memo("COMMENTS"),
                 logical("FLAG"),
             },
             {key("TVKROLES1", {"EMPLNO", "STARTDT", "ROLE"}), key("TVKROLES2", {"EMPLNO", "ROLE", "STARTDT"})}},
            {"TVKCURR",
             "1.00",
             true,
             {
                 character("CODE", 3),
                 character("DESCRIP", 30),
                 numeric("CHARCODE1", 3, 0),
                 numeric("CHARCODE2", 3, 0),
                 numeric("CHARCODE3", 3, 0),
                 numeric("CHARCODE4", 3, 0),
                 logical("FLAG"),
             },
             {key("TVKCURR1", {"CODE"})}},
            {"TVKRATES",
             "1.00",
             true,
             {
                 character("CURRENCY", 3),
                 date("STARTDT"),
                 date("ENDDT"),
                 numeric("RATE", 7, 3),
                 memo("COMMENTS"),
                 logical("FLAG"),
             },
             {key("TVKRATES1", {"CURRENCY", "STARTDT"})}},
            {"TVKPROD",
             "1.00",
             true,
             {
                 character("CODE", 30),
                 memo("DESCRIP"),
                 numeric("BUYPRICE", 12, 2),
                 numeric("SELLPRICE", 12, 2),
                 numeric("RENTPRICE", 12, 2),
                 numeric("MOBCOST", 12, 2),
                 memo("MOBNOTES"),
                 logical("WITHDRAWN"),
                 logical("SENDABLE"),
                 logical("FLAG"),
             },
             {key("TVKPROD1", {"CODE"})}},
            {"TVKQUOT",
             "1.00",
             true,
             {
                 character("CODE", 8),
                 character("CUSTOMER", 8),
                 character("CONTACT", 8),
                 character("CUSTREF", 30),
                 memo("ADDRESS"),
                 character("TELNO", 30),
                 wasWidthInOlderDataSets(30, "1.01", character("EMAIL", 50)),
                 character("MOBNO", 30),
                 character("WELL", 30),
                 character("CFIELD", 30),
                 character("RAISEDBY", 8),
                 date("DATERAISED"),
                 numeric("VALIDDAYS", 3, 0),
                 date("VALIDTO"),
                 wasWidth(4, "1.11", character("CURRENCY", 3)),
                 numeric("RATE", 7, 3),
                 numeric("TOTALSELL", 12, 2),
                 numeric("TOTALRENT", 12, 2),
                 memo("COMMENTS"),
                 character("STATUS", 4),
                 memo("OUTCOME"),
                 character("APPROVED", 8),
                 logical("FLAG"),
                 since("1.17", logical("DEAD")),
                 since("1.19", logical("HIDETOTALS")),
             },
             {key("TVKQUOT1", {"CODE"}), key("TVKQUOT2", {"CUSTOMER", "CODE"})}},
            {"TVKQSDT",
             "1.00",
             true,
             {
                 character("QUOTENO", 8),
                 character("ITEMTYPE", 3),
                 character("ITEMNO", 3),
                 character("PRODUCTNO", 30),
                 memo("DESCRIP"),
                 numeric("QTY", 7, 2),
                 logical("FIXEDPRICE"),
                 wasWidth(4, "1.11", character("CURRENCY", 3)),
                 numeric("RATE", 7, 3),
                 numeric("UNITCOST", 12, 2),
                 numeric("TOTALCOST", 12, 2),
                 memo("COMMENTS"),
                 memo("OUTCOME"),
                 character("MOBNOTES", 30),
                 numeric("MOBCOST", 12, 2),
                 character("RENTNOTES", 30),
                 logical("FLAG"),
                 since("1.04", character("DELIVERY", 15)),
             },
             {key("TVKQSDT1", {"QUOTENO", "ITEMTYPE", "ITEMNO"}),
              key("TVKQSDT2", {"PRODUCTNO", "QUOTENO", "ITEMTYPE", "ITEMNO"})}},
            {"TVKJOBS",
             "1.00",
             true,
             {
                 character("CODE", 8),
                 character("QUOTENO", 8),
                 character("CUSTOMER", 8),
                 character("CONTACT", 8),
                 character("CUSTREF", 30),
                 memo("ADDRESS"),
                 character("TELNO", 30),
                 wasWidthInOlderDataSets(30, "1.01", character("EMAIL", 50)),
                 character("MOBNO", 30),
                 character("WELL", 30),
                 character("CFIELD", 30),
                 character("RAISEDBY", 8),
                 date("DATERAISED"),
                 date("DATEREQD"),
                 wasWidth(4, "1.11", character("CURRENCY", 3)),
                 numeric("RATE", 7, 3),
                 numeric("TOTALSELL", 12, 2),
                 numeric("TOTALRENT", 12, 2),
                 memo("COMMENTS"),
                 character("STATUS", 4),
                 memo("OUTCOME"),
                 character("APPROVED", 8),
                 logical("FLAG"),
                 since("1.19", character("ALTREF", 9)),
             },
             {key("TVKJOBS1", {"CODE"}), key("TVKJOBS2", {"CUSTOMER", "CODE"}),
              since("1.17", key("TVKJOBS3", {"QUOTENO", "CODE"}))}},
            {"TVKJSDT",
             "1.00",
             true,
             {
                 character("JOBNO", 8),
                 character("ITEMTYPE", 3),
                 character("ITEMNO", 3),
                 character("PRODUCTNO", 30),
                 memo("DESCRIP"),
                 numeric("QTY", 7, 2),
                 numeric("DELIVERED", 7, 2),
                 numeric("INVOICED", 7, 2),
                 numeric("RETURNED", 7, 2),
                 date("DATEREQD"),
                 logical("FIXEDPRICE"),
                 wasWidth(4, "1.11", character("CURRENCY", 3)),
                 numeric("RATE", 7, 3),
                 numeric("UNITCOST", 12, 2),
                 numeric("TOTALCOST", 12, 2),
                 memo("COMMENTS"),
                 memo("OUTCOME"),
                 character("MOBNOTES", 30),
                 numeric("MOBCOST", 12, 2),
                 character("RENTNOTES", 30),
                 logical("FLAG"),
             },
             {key("TVKJSDT1", {"JOBNO", "ITEMTYPE", "ITEMNO"}),
              key("TVKJSDT2", {"PRODUCTNO", "JOBNO", "ITEMTYPE", "ITEMNO"})}},
            {"TVKDESP",
             "1.00",
             true,
             {
                 character("CODE", 8),
                 character("JOBNO", 8),
                 character("CARRIER", 8),
                 character("CUSTOMER", 8),
                 character("CONTACT", 8),
                 character("CUSTREF", 30),
                 memo("ADDRESS"),
                 character("TELNO", 30),
                 wasWidthInOlderDataSets(30, "1.01", character("EMAIL", 50)),
                 character("MOBNO", 30),
                 character("WELL", 30),
                 character("CFIELD", 30),
                 character("RAISEDBY", 8),
                 date("DATERAISED"),
                 memo("COMMENTS"),
                 character("APPROVED", 8),
                 logical("FLAG"),
                 since("1.14", logical("PROFORMA")),
                 since("1.14", numeric("NETCOST", 12, 2)),
                 since("1.14", character("CURRENCY", 3)),
                 since("1.14", numeric("RATE", 7, 3)),
                 since("1.17", logical("FREECIRC")),
             },
             {key("TVKDESP1", {"CODE"}), key("TVKDESP2", {"CUSTOMER", "CODE"}), key("TVKDESP3", {"JOBNO", "CODE"})}},
            {"TVKDDT",
             "1.00",
             true,
             {
                 character("DESPNO", 8),
                 character("ITEMTYPE", 3),
                 character("ITEMNO", 3),
                 character("JOBNO", 8),
                 character("JOBITEMNO", 3),
                 character("PRODUCTNO", 30),
                 memo("DESCRIP"),
                 numeric("QTY", 7, 2),
                 memo("SERIALNOS"),
                 memo("COMMENTS"),
                 logical("FLAG"),
                 since("1.14", numeric("TOTALCOST", 12, 2)),
                 since("1.14", numeric("UNITCOST", 12, 2)),
                 since("1.14", logical("FIXEDPRICE")),
                 since("1.14", character("CURRENCY", 3)),
                 since("1.14", numeric("RATE", 7, 3)),
                 since("1.14", logical("PROFORMA")),
             },
             {key("TVKDDT1", {"DESPNO", "ITEMTYPE", "ITEMNO"}),
              key("TVKDDT2", {"PRODUCTNO", "DESPNO", "ITEMTYPE", "ITEMNO"}),
              key("TVKDDT3", {"JOBNO", "JOBITEMNO", "DESPNO", "ITEMTYPE", "ITEMNO"})}},
            {"TVKUSER",
             "1.00",
             true,
             {
                 character("NAMEREF", 8),
                 memo("COMMENTS"),
                 character("PASSWORD", 10),
                 character("TITLE", 6),
                 character("FORENAME", 20),
                 character("SURNAME", 20),
                 character("POSITION", 40),
                 character("TELNO", 20),
                 character("MOBILE", 20),
                 character("FAXNO", 20),
                 character("EMAIL", 50),
                 character("WEB", 50),
                 character("DEPT", 8),
                 logical("SUPERUSER"),
                 logical("SIGNATORY"),
                 logical("ACCOUNTS"),
                 picture("SIGNATURE"),
                 logical("FLAG"),
             },
             {key("TVKUSER1", {"NAMEREF"})}},
            {"TVKHOL", "1.00", true, {date("HDATE")}, {key("TVKHOL", {"HDATE"})}},
            {"TVKATTS",
             "1.00",
             true,
             {
                 character("ATTTYPE", 3),
                 character("REFNO", 30),
                 character("ATTNO", 8),
                 memo("ORIGNAME"),
                 memo("COMMENTS"),
                 logical("FLAG"),
             },
             {key("TVKATTS1", {"ATTTYPE", "REFNO", "ATTNO"})}},
            {"TVKORDR",
             "1.02",
             true,
             {
                 character("CODE", 8),
                 character("JOBNO", 8),
                 character("SUPPLIER", 8),
                 character("CONTACT", 8),
                 character("SUPPREF", 30),
                 memo("ADDRESS"),
                 character("TELNO", 30),
                 character("EMAIL", 50),
                 character("MOBNO", 30),
                 character("CUSTOMER", 8),
                 memo("DELADDRESS"),
                 character("TRANSPORT", 30),
                 character("RAISEDBY", 8),
                 date("DATERAISED"),
                 date("DATEREQD"),
                 memo("COMMENTS"),
                 wasWidth(4, "1.14", character("CURRENCY", 3)),
                 numeric("RATE", 7, 3),
                 character("APPROVED", 8),
                 logical("FLAG"),
                 since("1.16", logical("QACERT")),
                 since("1.16", logical("COCONFORM")),
                 since("1.16", logical("MATLCERT")),
                 since("1.18", logical("PQPREQD")),
             },
             {key("TVKORDR1", {"CODE"}), key("TVKORDR2", {"SUPPLIER", "CODE"}), key("TVKORDR3", {"JOBNO", "CODE"}),
              key("TVKORDR4", {"CUSTOMER", "CODE"})}},
            {"TVKODT",
             "1.02",
             true,
             {
                 character("ORDERNO", 8),
                 character("ITEMTYPE", 3),
                 character("ITEMNO", 3),
                 character("JOBNO", 8),
                 character("JOBITEMNO", 3),
                 character("PRODUCTNO", 30),
                 memo("DESCRIP"),
                 numeric("QTY", 7, 2),
                 logical("FIXEDPRICE"),
                 wasWidth(4, "1.14", character("CURRENCY", 3)),
                 numeric("RATE", 7, 3),
                 numeric("UNITCOST", 12, 2),
                 numeric("TOTALCOST", 12, 2),
                 numeric("RECEIVED", 7, 2),
                 numeric("INVOICED", 7, 2),
                 numeric("RETURNED", 7, 2),
                 date("DATEREQD"),
                 memo("SERIALNOS"),
                 memo("COMMENTS"),
                 logical("FLAG"),
                 since("1.13", character("JOBITEMTYPE", 3)),
             },
             {key("TVKODT1", {"ORDERNO", "ITEMTYPE", "ITEMNO"}),
              key("TVKODT2", {"PRODUCTNO", "ORDERNO", "ITEMTYPE", "ITEMNO"}),
              key("TVKODT3", {"JOBNO", "JOBITEMNO", "ORDERNO", "ITEMTYPE", "ITEMNO"})}},
            {"TVKASST",
             "1.03",
             true,
             {
                 character("CODE", 8),
                 character("SERIALNO", 15),
                 character("PRODUCTNO", 30),
                 character("OWNER", 8),
                 character("LOCATION", 30),
                 memo("DESCRIP"),
                 memo("COMMENTS"),
                 logical("FLAG"),
                 since("1.06", logical("RTG")),
                 since("1.06", logical("RESERVED")),
                 since("1.15", numeric("QTY", 7, 2)),
                 since("1.15", character("STATUS", 10)),
             },
             {key("TVKASST1", {"CODE"}), key("TVKASST2", {"SERIALNO", "CODE"}),
              key("TVKASST3", {"PRODUCTNO", "SERIALNO"}), key("TVKASST4", {"OWNER", "SERIALNO"})}},
            {"TVKASOW",
             "1.03",
             true,
             {
                 character("ASSETNO", 8),
                 character("OWNER", 8),
                 date("STARTDT"),
                 date("ENDDT"),
                 character("WELL", 30),
                 character("CFIELD", 30),
                 character("LOCATION", 30),
                 memo("COMMENTS"),
                 logical("FLAG"),
                 since("1.06", logical("RTG")),
                 since("1.06", logical("RESERVED")),
             },
             {key("TVKASOW1", {"ASSETNO", "STARTDT"})}},
            {"TVKRCPT",
             "1.08",
             true,
             {
                 character("CODE", 8),
                 character("JOBNO", 8),
                 character("ORDERNO", 8),
                 character("SUPPLIER", 8),
                 character("CONTACT", 8),
                 character("SUPPREF", 30),
                 memo("ADDRESS"),
                 character("TELNO", 30),
                 character("EMAIL", 50),
                 character("MOBNO", 30),
                 character("CUSTOMER", 8),
                 character("RAISEDBY", 8),
                 date("DATERAISED"),
                 character("APPROVED", 8),
                 logical("FLAG"),
             },
             {key("TVKRCPT1", {"CODE"}), key("TVKRCPT2", {"ORDERNO", "CODE"}), key("TVKRCPT3", {"JOBNO", "CODE"}),
              key("TVKRCPT4", {"SUPPLIER", "CODE"})}},
            {"TVKRCDT",
             "1.08",
             true,
             {
                 character("RECEIPTNO", 8),
                 character("ITEMTYPE", 3),
                 character("ITEMNO", 3),
                 character("ORDERNO", 8),
                 character("ORDITEMNO", 3),
                 character("PRODUCTNO", 30),
                 memo("DESCRIP"),
                 numeric("QTY", 7, 2),
                 memo("SERIALNOS"),
                 memo("COMMENTS"),
                 logical("FLAG"),
             },
             {key("TVKRCDT1", {"RECEIPTNO", "ITEMTYPE", "ITEMNO"}),
              key("TVKRCDT2", {"PRODUCTNO", "RECEIPTNO", "ITEMTYPE", "ITEMNO"}),
              key("TVKRCDT3", {"ORDERNO", "ORDITEMNO", "RECEIPTNO", "ITEMTYPE", "ITEMNO"})}},
            {"TVKRETN",
             "1.09",
             true,
             {
                 character("CODE", 8),
                 character("JOBNO", 8),
                 character("CUSTOMER", 8),
                 character("CONTACT", 8),
                 character("CUSTREF", 30),
                 memo("ADDRESS"),
                 character("TELNO", 30),
                 character("EMAIL", 50),
                 character("MOBNO", 30),
                 character("RAISEDBY", 8),
                 date("DATERAISED"),
                 memo("COMMENTS"),
                 character("APPROVED", 8),
                 logical("FLAG"),
             },
             {key("TVKRETN1", {"CODE"}), key("TVKRETN2", {"JOBNO", "CODE"}), key("TVKRETN3", {"CUSTOMER", "CODE"})}},
            {"TVKRTDT",
             "1.09",
             true,
             {
                 character("RETURNNO", 8),
                 character("ITEMTYPE", 3),
                 character("ITEMNO", 3),
                 character("JOBNO", 8),
                 character("JOBITEMNO", 3),
                 character("PRODUCTNO", 30),
                 memo("DESCRIP"),
                 numeric("QTY", 7, 2),
                 memo("SERIALNOS"),
                 memo("COMMENTS"),
                 logical("FLAG"),
             },
             {key("TVKRTDT1", {"RETURNNO", "ITEMTYPE", "ITEMNO"}),
              key("TVKRTDT2", {"PRODUCTNO", "RETURNNO", "ITEMTYPE", "ITEMNO"}),
              key("TVKRTDT3", {"JOBNO", "JOBITEMNO", "RETURNNO", "ITEMTYPE", "ITEMNO"})}},
            {"TVKSALES",
             "1.10",
             true,
             accountsCopy("CUSNAME"),
             {key("CUSNAME", {"CUSNAME"}), key("SAGEREF", {"SAGEREF"})}},
            {"TVKPURCH",
             "1.10",
             true,
             accountsCopy("SUPNAME"),
             {key("SUPNAME", {"SUPNAME"}), key("SAGEREF", {"SAGEREF"})}},
            {"TVKINV",
             "1.10",
             true,
             {
                 character("CODE", 8),
                 character("JOBNO", 8),
                 character("INVTYPE", 3),
                 character("CUSTOMER", 8),
                 character("CONTACT", 8),
                 character("CUSTREF", 30),
                 memo("ADDRESS"),
                 character("RAISEDBY", 8),
                 date("DATERAISED"),
                 memo("COMMENTS"),
                 wasWidth(4, "1.11", character("CURRENCY", 3)),
                 numeric("RATE", 7, 3),
                 character("APPROVED", 8),
                 numeric("NETCOST", 12, 2),
                 character("VATBAND", 2),
                 numeric("VATRATE", 12, 2),
                 numeric("VATCOST", 12, 2),
                 numeric("CARRIAGE", 12, 2),
                 numeric("TOTALCOST", 12, 2),
                 logical("FLAG"),
             },
             {key("TVKINV1", {"CODE"}), key("TVKINV2", {"CUSTOMER", "CODE"}), key("TVKINV3", {"JOBNO", "CODE"})}},
            {"TVKINDT",
             "1.10",
             true,
             {
                 character("INVOICENO", 8),
                 character("ITEMTYPE", 3),
                 character("ITEMNO", 3),
                 character("JOBNO", 8),
                 character("JOBITEMNO", 3),
                 character("PRODUCTNO", 30),
                 memo("DESCRIP"),
                 date("STARTDT"),
                 date("ENDDT"),
                 numeric("NODAYS", 7, 0),
                 character("MOBNOTES", 30),
                 numeric("MOBCOST", 12, 2),
                 character("RENTNOTES", 30),
                 numeric("QTY", 7, 2),
                 logical("FIXEDPRICE"),
                 wasWidth(4, "1.11", character("CURRENCY", 3)),
                 numeric("RATE", 7, 3),
                 numeric("UNITCOST", 12, 2),
                 numeric("TOTALCOST", 12, 2),
                 character("VATBAND", 2),
                 numeric("VATRATE", 12, 2),
                 numeric("VATCOST", 12, 2),
                 memo("SERIALNOS"),
                 memo("COMMENTS"),
                 logical("FLAG"),
             },
             {key("TVKINDT1", {"INVOICENO", "ITEMTYPE", "ITEMNO"}),
              key("TVKINDT2", {"PRODUCTNO", "INVOICENO", "ITEMTYPE", "ITEMNO"}),
              key("TVKINDT3", {"JOBNO", "JOBITEMNO", "INVOICENO", "ITEMTYPE", "ITEMNO"})}},
            {"TVKHEAD", "1.12", true, transactionHeader, {key("TVKHEAD", {"TRNREF", "TRNTYPE", "TRNACC", "TRNNOM"})}},
            {"TVKEXPT",
             "1.12",
             true,
             {
                 character("STATUS", 2),    character("TRNTYPE", 2),
                 character("ACCTREF", 8),   character("NOMINAL", 8),
                 character("DEPTNO", 3),    date("TRNDATE"),
                 character("TRNREF", 8),    character("TRNDETL", 60),
                 numeric("NETGDS", 11, 2),  character("TAXCD", 2),
                 numeric("TAXGDS", 11, 2),  character("IMPTNOM", 8),
                 character("IMPTACCT", 8),  character("IMPTTAX", 1),
                 character("IMPTDEPT", 2),  character("IMPTCURR", 3),
                 character("INVTYPE", 3),   numeric("EXCHRATE", 8, 4),
                 numeric("EXCHNET", 11, 2), numeric("EXCHTAX", 11, 2),
                 logical("EXCLUDE"),        memo("NOTES"),
             },
             {key("TVKEXPT", {"STATUS", "TRNTYPE", "ACCTREF", "TRNREF"}), key("TVKEXPT2", {"TRNREF"})}},
            {"TVKCERT",
             "1.18",
             true,
             {
                 character("CODE", 8),
                 character("ASSETNO", 8),
                 character("CTYPE", 2),
                 date("DATE"),
                 date("RENEW"),
                 memo("COMMENTS"),
             },
             {key("TVKCERT1", {"CODE"}), key("TVKCERT2", {"ASSETNO", "CTYPE", "DATE"}),
              key("TVKCERT3", {"CTYPE", "ASSETNO", "DATE"}), descendingKey("TVKCERT4", {"ASSETNO", "DATE"})}},
            {"TVKRUNS",
             "1.19",
             true,
             {
                 character("ASSETNO", 8),
                 character("WELL", 30),
                 character("CFIELD", 30),
                 character("LOCATION", 30),
                 character("TECHNICIAN", 30),
                 date("DATE"),
                 numeric("RUNS", 5, 0),
                 memo("COMMENTS"),
                 logical("FLAG"),
             },
             {key("TVKRUNS1", {"ASSETNO", "DATE"})}},
            // Made by the export review when first needed, never by creation or upgrade; it serves
            // the export tables and so is given their version.
            {"TVKBLOCK", "1.12", false, transactionHeader, {}},
        };
    }();
    return tables;
}

// For contradictions between the list and the steps, which are mistakes in this source and not in
// a user's data. Hence a logic_error with the names in it and no message to the user.
[[noreturn]] void schemaFault(const QString& what) { throw std::logic_error(("schema: " + what).toStdString()); }

// Versions are compared as whole numbers of hundredths, "1.07" being 107. The rounding matters:
// 1.15 times 100 comes out just under 115 in binary floating point, and cutting it off would give
// 114, the number of the version before.
int hundredths(const QString& version) { return qRound(versionValue(version) * 100); }

// True from the arrival version itself onwards: for an arrival at "1.12", 1.11 gives false (111
// against 112), and 1.12 and 1.13 give true.
bool reached(const QString& arrival, const QString& version) { return hundredths(version) >= hundredths(arrival); }

const TableEntry* findTable(const QString& name)
{
    // Capitals in the name asked for make no difference. An unknown name gives a null pointer,
    // which layoutAt turns into "no layout" and resolve into a fault.
    for (const TableEntry& table : schema())
        if (table.name.compare(name, Qt::CaseInsensitive) == 0)
            return &table;
    return nullptr;
}

// Which past a layout is meant to show: that of a data set brought along by the upgrade steps, or
// that of one newly made. They differ only in the fields marked by wasWidthInOlderDataSets.
enum class Made { ByUpgrade, ByCreation };

store::Layout layoutOf(const TableEntry& table, const QString& version, Made made)
{
    store::Layout layout;
    layout.table = table.name;
    for (const FieldEntry& entry : table.fields) {
        // A field without its own arrival takes the table's. The empty text is replaced before the
        // comparison and never read as a version.
        if (!reached(entry.since.isEmpty() ? table.since : entry.since, version))
            continue;
        if (!entry.removedAt.isEmpty() && reached(entry.removedAt, version))
            continue;
        // A copy, because the width may be changed below and the entry in the shared list must
        // keep the present one.
        store::Field field = entry.field;
        const bool earlierApplies = made == Made::ByUpgrade || entry.creationMakesEarlierWidth;
        // The earlier width applies strictly before widthSince. CURRENCY in TVKQUOT is 4 wide up
        // to 1.10 and 3 wide at 1.11, the version whose step narrows it.
        if (entry.earlierWidth != 0 && earlierApplies && !reached(entry.widthSince, version))
            field.width = entry.earlierWidth;
        layout.fields.append(field);
    }
    // Tags follow the same rule of arrival: TVKJOBS gets TVKJOBS3 from 1.17 on, although its
    // QUOTENO field was there from the start.
    for (const TagEntry& entry : table.tags)
        if (reached(entry.since.isEmpty() ? table.since : entry.since, version))
            layout.tags.append(entry.tag);
    return layout;
}

store::Layout layoutOrFault(const QString& table, const QString& version)
{
    // Goes through layoutAt, so steps are resolved against the layouts of upgraded data sets, the
    // earlier widths included.
    const std::optional<store::Layout> layout = layoutAt(table, version);
    if (!layout)
        schemaFault(table + " does not exist at " + version);
    return *layout;
}

// Returns a copy, not the pointer: resolve passes in a layout that exists only for the length of
// the call, and a pointer into it would be left hanging.
store::Field fieldOrFault(const store::Layout& layout, const QString& name)
{
    const store::Field* field = layout.field(name);
    if (!field)
        schemaFault(layout.table + " has no " + name);
    return *field;
}

// A step's change as written below: names only. The fields, widths and layouts come from the schema
// at the step's target version.
struct ChangeEntry {
    ChangeKind kind;
    const char* table;
    const char* name = nullptr;  // AddFields: the guard field; SetWidth, RemoveField: the field; BuildTag: the tag
    // The width test and guardWidth count for SetWidth alone; the other makers pass or leave
    // values that nothing reads.
    WidthTest widthTest = WidthTest::Equals;
    int guardWidth = 0;
    DataRule rule = DataRule::None;
};

// The members left out keep their defaults: no name, no width to test and no rule.
ChangeEntry create(const char* table) { return {ChangeKind::CreateTable, table}; }
// Adds every field of the table that arrives with the step, guarded by the one named.
ChangeEntry add(const char* table, const char* guard, DataRule rule = DataRule::None)
{
    // The rule goes along with the addition, so one entry both adds the fields and names the
    // treatment of the data. Because only a guard is named, a field given the step's version in
    // schema() joins the change with no edit to the step.
    return {ChangeKind::AddFields, table, guard, WidthTest::Equals, 0, rule};
}
ChangeEntry setWidth(const char* table, const char* field, WidthTest test, int width)
{
    // The test and width describe what calls for the change and not what it makes; the new width
    // comes from the schema. For EMAIL the test is "equals 30" and the result 50. For CURRENCY in
    // TVKQUOT it is "differs from 3", which names the new width itself.
    return {ChangeKind::SetWidth, table, field, test, width};
}
ChangeEntry remove(const char* table, const char* field) { return {ChangeKind::RemoveField, table, field}; }
ChangeEntry buildTag(const char* table, const char* tag) { return {ChangeKind::BuildTag, table, tag}; }
ChangeEntry runRule(const char* table, DataRule rule)
{
    // For a rule that comes without new fields. It names its table so that isNeeded can pass over
    // it when the table is absent.
    return {ChangeKind::DataRule, table, nullptr, WidthTest::Equals, 0, rule};
}

// One upgrade as written, from the version given. The target is not written down; steps() gets it
// from nextVersion.
struct StepEntry {
    const char* from;
    QList<ChangeEntry> changes;
};

constexpr WidthTest Equals = WidthTest::Equals;
constexpr WidthTest Differs = WidthTest::Differs;

// The changes that lead from each version to the next. Everything that arrives, goes or changes
// width in schema() after 1.00 needs its change here, in the step that starts from the version
// before. The fields, widths and tags themselves are not repeated, so the two lists can disagree
// only in names and versions.
const QList<StepEntry>& stepEntries()
{
    // The order within a step counts. At 1.11 SALENOM and RENTNOM are added, with their rule,
    // ahead of the removal of NOMINAL, so that whoever takes the changes in turn still has NOMINAL
    // when the addition is reached. TVKINV and TVKINDT are created for 1.10 with CURRENCY 4 wide
    // and narrowed in the step after, which is why their schema entries carry the earlier width.
    static const QList<StepEntry> steps = {
        {"1.00",
         {setWidth("TVKCONT", "EMAIL", Equals, 30), setWidth("TVKEMPL", "EMAIL", Equals, 30),
          setWidth("TVKQUOT", "EMAIL", Equals, 30), setWidth("TVKJOBS", "EMAIL", Equals, 30),
          setWidth("TVKDESP", "EMAIL", Equals, 30)}},
        {"1.01", {create("TVKORDR"), create("TVKODT")}},
        {"1.02", {create("TVKASST"), create("TVKASOW")}},
        {"1.03", {add("TVKQSDT", "DELIVERY")}},
        {"1.04", {setWidth("TVKCUST", "CURRENCY", Differs, 3)}},
        {"1.05", {add("TVKASST", "RTG"), add("TVKASOW", "RTG")}},
        {"1.06", {add("TVKCUST", "SELF"), add("TVKSUPP", "SELF"), runRule("TVKASST", DataRule::AssetSwap)}},
        {"1.07", {create("TVKRCPT"), create("TVKRCDT")}},
        {"1.08", {create("TVKRETN"), create("TVKRTDT")}},
        {"1.09",
         {create("TVKSALES"), create("TVKPURCH"), add("TVKCUST", "SAGEREF"), add("TVKSUPP", "SAGEREF"),
          create("TVKINV"), create("TVKINDT")}},
        // TVKCUST already became 3 wide at 1.05; the step tests it all the same.
        {"1.10",
         {setWidth("TVKCUST", "CURRENCY", Differs, 3), setWidth("TVKJOBS", "CURRENCY", Differs, 3),
          setWidth("TVKJSDT", "CURRENCY", Differs, 3), setWidth("TVKINV", "CURRENCY", Differs, 3),
          setWidth("TVKINDT", "CURRENCY", Differs, 3), setWidth("TVKQUOT", "CURRENCY", Differs, 3),
          setWidth("TVKQSDT", "CURRENCY", Differs, 3)}},
        {"1.11",
         {create("TVKHEAD"), create("TVKEXPT"), add("TVKCUST", "RENTNOM", DataRule::NominalToSalenom),
          remove("TVKCUST", "NOMINAL")}},
        {"1.12", {add("TVKODT", "JOBITEMTYPE", DataRule::JobItemType)}},
        {"1.13",
         {setWidth("TVKORDR", "CURRENCY", Equals, 4), setWidth("TVKODT", "CURRENCY", Equals, 4),
          add("TVKDESP", "NETCOST"), add("TVKDDT", "TOTALCOST")}},
        {"1.14", {add("TVKASST", "QTY", DataRule::AssetQuantity)}},
        {"1.15", {add("TVKORDR", "QACERT")}},
        {"1.16", {add("TVKDESP", "FREECIRC"), add("TVKQUOT", "DEAD"), buildTag("TVKJOBS", "TVKJOBS3")}},
        {"1.17", {add("TVKORDR", "PQPREQD"), runRule("TVKASST", DataRule::RenumberAssetCodeOne), create("TVKCERT")}},
        {"1.18", {create("TVKRUNS"), add("TVKJOBS", "ALTREF"), add("TVKQUOT", "HIDETOTALS")}},
    };
    return steps;
}

// Turns a written change into one that can be carried out, taking its details from the schema.
// Nearly everything is looked up at the target version; only a removal looks at the starting one.
// A name the schema does not know at that version throws.
Change resolve(const ChangeEntry& wanted, const QString& from, const QString& to)
{
    Change change;
    change.kind = wanted.kind;
    change.table = QString::fromLatin1(wanted.table);
    change.rule = wanted.rule;
    // Null for a created table and for a lone rule, the two kinds that do not use it below.
    const QString name = QString::fromLatin1(wanted.name);
    switch (wanted.kind) {
    case ChangeKind::CreateTable:
        // The layout at the step's own target, not the latest one: TVKORDR is created for 1.02
        // with CURRENCY 4 wide and without QACERT, and the later steps do the rest.
        change.layout = layoutOrFault(change.table, to);
        break;
    case ChangeKind::AddFields: {
        const TableEntry* table = findTable(change.table);
        if (!table)
            schemaFault("no table " + change.table);
        // Collects every field of the table that states the target as its arrival. For TVKDESP at
        // 1.14 these are PROFORMA, NETCOST, CURRENCY and RATE, though the step names only NETCOST.
        // They are taken as they stand at the latest version, which works because no field with an
        // arrival of its own also has an earlier width.
        for (const FieldEntry& entry : table->fields)
            if (hundredths(entry.since) == hundredths(to))
                change.fields.append(entry.field);
        change.guard = fieldOrFault(layoutOrFault(change.table, to), name);
        // The guard must be one of the fields being added. One that was there before would make
        // isNeeded answer no, and the new fields would never be added.
        if (!change.fields.contains(change.guard))
            schemaFault(name + " does not arrive in " + change.table + " at " + to);
        break;
    }
    case ChangeKind::SetWidth:
        // Looked up at the target, so the field carries the width to be set; guardWidth is only
        // the width to be tested.
        change.fields = {fieldOrFault(layoutOrFault(change.table, to), name)};
        change.widthTest = wanted.widthTest;
        change.guardWidth = wanted.guardWidth;
        break;
    case ChangeKind::RemoveField:
        // Looked up at the starting version, because at the target the field is no longer in the
        // layout: NOMINAL is found at 1.11 and would be a fault at 1.12.
        change.fields = {fieldOrFault(layoutOrFault(change.table, from), name)};
        break;
    case ChangeKind::BuildTag: {
        // Held in a variable because tag() returns a pointer into the layout, which has to last
        // until the tag is copied.
        const store::Layout layout = layoutOrFault(change.table, to);
        const store::Tag* tag = layout.tag(name);
        if (!tag)
            schemaFault(change.table + " has no tag " + name);
        change.tag = *tag;
        break;
    }
    case ChangeKind::DataRule:
        // The table and the rule, already copied above, are all that such a change consists of.
        break;
    }
    return change;
}

// Resolves every step together on the first call, so a fault in one shows up whichever version is
// asked for. If it throws, the list is not kept and the next call tries again.
const QList<Step>& steps()
{
    static const QList<Step> all = [] {
        QList<Step> result;
        for (const StepEntry& entry : stepEntries()) {
            Step step;
            step.from = QString::fromLatin1(entry.from);
            // nextVersion has to give the version under which the schema lists the step's
            // arrivals, as with 1.09 and 1.10; otherwise the look-ups in resolve fail.
            step.to = nextVersion(step.from);
            for (const ChangeEntry& change : entry.changes) {
                step.changes.append(resolve(change, step.from, step.to));
                // Repeats the rule at the level of the step, whether it came with added fields or
                // alone. There is room for one: a second in the same step would replace the first
                // here, and no step above has two.
                if (change.rule != DataRule::None)
                    step.dataRule = change.rule;
            }
            result.append(step);
        }
        return result;
    }();
    return all;
}

}  // namespace

// Describes an upgraded data set's table. There is no layout for an unknown name, nor for a
// version before the table arrived: TVKINV has none at 1.09 and has one from 1.10 on.
std::optional<store::Layout> layoutAt(const QString& table, const QString& version)
{
    const TableEntry* entry = findTable(table);
    if (!entry || !reached(entry->since, version))
        return std::nullopt;
    return layoutOf(*entry, version, Made::ByUpgrade);
}

// Keeps the order of the list, so a table that arrives later comes after those already there.
// TVKRUNS appears from 1.19 on; TVKBLOCK does not appear at any version, being outside the
// container.
QStringList containerTables(const QString& version)
{
    QStringList names;
    for (const TableEntry& table : schema())
        if (table.inContainer && reached(table.since, version))
            names.append(table.name);
    return names;
}

// Creation starts at the first version and not at the latest: only the tables that arrived with
// 1.00 are given, without any later field. What came afterwards is left to the upgrade steps,
// which a new data set needs just as an old one does.
QList<store::Layout> creationLayouts()
{
    const QString first = QStringLiteral("1.00");
    QList<store::Layout> layouts;
    for (const TableEntry& table : schema())
        if (table.inContainer && hundredths(table.since) == hundredths(first))
            layouts.append(layoutOf(table, first, Made::ByCreation));
    return layouts;
}

// Finds the step by the text of its starting version. The answer is empty for the last version,
// 1.19, from which no step leads on, and equally for a text that is no version in the list, so an
// empty answer alone does not prove that a data set is up to date.
std::optional<Step> upgradeStep(const QString& fromVersion)
{
    QString from = fromVersion;
    // Trailing blanks are cut because the comparison below is exact and "1.07" followed by blanks
    // would find nothing.
    while (from.endsWith(u' '))
        from.chop(1);
    for (const Step& step : steps())
        if (step.from == from)
            return step;
    return std::nullopt;
}

// Decides from the layout a table really has, null standing for no table, whether a change is
// still to be made. Creating, adding, removing and setting a width answer no once they are done,
// so a step that stopped half way can go through its list again. Building a tag and running a rule
// leave no trace in this test and answer yes each time.
bool isNeeded(const Change& change, const store::Layout* current)
{
    // Has to come before the test for a missing table: here a missing table is the reason to act,
    // for every other kind a reason not to.
    if (change.kind == ChangeKind::CreateTable)
        return current == nullptr;
    if (current == nullptr)
        return false;
    switch (change.kind) {
    case ChangeKind::AddFields: {
        const store::Field* guard = current->field(change.guard.name);
        // A field of the guard's name but of another type counts as missing. The other fields that
        // come with the guard are not looked at.
        return guard == nullptr || guard->type != change.guard.type;
    }
    case ChangeKind::SetWidth: {
        const store::Field* field = current->field(change.fields.front().name);
        // Without the field there is nothing to widen or narrow.
        if (field == nullptr)
            return false;
        const bool equal = field->width == change.guardWidth;
        // With "equals 30" an EMAIL of 30 needs the change, and one of 50, or of any other width,
        // is left alone. With "differs from 3" any width but 3 needs it, so the second test of
        // CURRENCY in TVKCUST answers no when the first has already made it 3 wide.
        return change.widthTest == WidthTest::Equals ? equal : !equal;
    }
    case ChangeKind::RemoveField:
        return current->field(change.fields.front().name) != nullptr;
    // Already answered above; it is named here so that the switch lists every kind.
    case ChangeKind::CreateTable:
    case ChangeKind::BuildTag:
    case ChangeKind::DataRule:
        return true;
    }
    return true;
}

}  // namespace datasets
