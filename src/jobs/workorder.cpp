#include "jobs/workorder.h"

#include "common/opentables.h"
#include "common/text.h"
#include "report/report.h"
#include "store/keepplace.h"
#include "store/registry.h"

namespace jobs {

namespace {

// The named field of the row found by `key` on `tag`; "" when none.
QString lookUp(const QString& table, const QString& tag, const QString& key, const QString& field)
{
    store::Table* rows = store::tables().find(table);
    if (!rows)
        return {};
    store::KeepPlace place(*rows);
    rows->setOrder(tag);
    return rows->seek(key) ? withoutTrailingBlanks(rows->text(field)) : QString();
}

}  // namespace

void addWorkOrderDetails(report::Document& document)
{
    const store::Table& job = opened("TVKJOBS");
    const QString customer = job.text("CUSTOMER");
    document.header.insert("CUSTNAME", lookUp("TVKCUST", "TVKCUST1", customer, "CUSTNAME"));
    document.header.insert("CONTACTNAME",
                           lookUp("TVKCONT", "TVKCONT1", "CU" + customer + job.text("CONTACT"), "CONTACT"));
    const QString raiser = job.text("RAISEDBY");
    const QString raiserName =
        (lookUp("TVKUSER", "TVKUSER1", raiser, "FORENAME") + " " + lookUp("TVKUSER", "TVKUSER1", raiser, "SURNAME"))
            .trimmed();
    document.header.insert("RAISEDBYNAME", raiserName.isEmpty() ? withoutTrailingBlanks(raiser) : raiserName);

    QString previousType;
    for (QVariantMap& line : document.lines) {
        const QString type = line.value("ITEMTYPE").toString();
        line.insert("SALE", type == "ASA");
        for (const char* field : {"MOBNOTES", "RENTNOTES", "COMMENTS"})
            line.insert(QString("HAS") + field, !line.value(field).toString().trimmed().isEmpty());
        line.insert("STARTSSALES", type == "ASA" && previousType != type);
        line.insert("STARTSRENTALS", type == "BRE" && previousType != type);
        previousType = type;
    }
    document.header.insert("NOLINES", document.lines.isEmpty());
    document.header.insert("HASCOMMENTS", !document.header.value("COMMENTS").toString().trimmed().isEmpty());
    document.header.insert("HASCONTACT", !document.header.value("CONTACTNAME").toString().isEmpty());
}

}  // namespace jobs
