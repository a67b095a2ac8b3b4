#pragma once
// Empty work tables shaped like a data table of the program's own version.

#include "store/layout.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace store {
class Table;
}

namespace datasets {

// Makes `workTable` in `folder` with the fields of `dataTable` as m.VERSION has them and only
// `tags`; fails with FileNotFound when there is no such data table.
void makeWorkTable(const QString& folder, const QString& dataTable, const QString& workTable,
                   const QList<store::Tag>& tags);

// A work table a list form owns: built empty in m.TEMPDIR, with every field of a data table and
// one tag named after itself.
struct WorkTable {
    QString name;
    QString structureOf;
    QStringList key;
};
using WorkTables = QList<WorkTable>;

void makeWorkTables(const WorkTables& tables);

// The asset finder's results, which the main menu makes before the asset register opens and leaves
// open: TMPASST in m.TEMPDIR, empty, with the fields of TVKASST but DESCRIP and COMMENTS as texts of
// 240 characters, tags TMPASST1 (CODE) and TMPASST2 (SERIALNO+CODE), opened for this workstation
// alone in TMPASST2 order.
store::Table& openAssetFinderTable();

// The work tables of the document registers still to come; each moves to its register's folder
// with it. Shared ones (a quotation opens jobs) are listed by each register that uses them.
namespace registers {
inline const WorkTables Jobs = {
    {"TMPJSDT", "TVKJSDT", {"JOBNO", "ITEMNO"}},
    {"TMPJRDT", "TVKJSDT", {"JOBNO", "ITEMNO"}},
    {"TMPJOBS", "TVKJOBS", {"CODE"}},
    {"TMPORDR", "TVKORDR", {"CODE"}},
};
inline const WorkTables Quotations =
    WorkTables{
        {"TMPQSDT", "TVKQSDT", {"QUOTENO", "ITEMNO"}},
        {"TMPQRDT", "TVKQSDT", {"QUOTENO", "ITEMNO"}},
        {"TMPQUOT", "TVKQUOT", {"CODE"}},
    }
    + Jobs;
inline const WorkTables Despatches = {{"TMPDSDT", "TVKDDT", {"DESPNO", "ITEMNO"}},
                                      {"TMPDRDT", "TVKDDT", {"DESPNO", "ITEMNO"}},
                                      {"TMPDESP", "TVKDESP", {"CODE"}}};
inline const WorkTables Orders = {
    {"TMPORDR", "TVKORDR", {"CODE"}}, {"TMPJOBS", "TVKJOBS", {"CODE"}}, {"TMPODT", "TVKODT", {"ORDERNO", "ITEMNO"}}};
inline const WorkTables Assets = {{"TMPASOW", "TVKASOW", {"ASSETNO", "STARTDT"}}};
inline const WorkTables Receipts = {{"TMPRCPT", "TVKRCPT", {"CODE"}}, {"TMPRCDT", "TVKRCDT", {"RECEIPTNO", "ITEMNO"}}};
inline const WorkTables Returns = {{"TMPRTDT", "TVKRTDT", {"RETURNNO", "ITEMNO"}}, {"TMPRETN", "TVKRETN", {"CODE"}}};
inline const WorkTables Invoices = {{"TMPISDT", "TVKINDT", {"INVOICENO", "ITEMNO"}},
                                    {"TMPIRDT", "TVKINDT", {"INVOICENO", "ITEMNO"}},
                                    {"TMPINV", "TVKINV", {"CODE"}}};
}  // namespace registers

}  // namespace datasets
