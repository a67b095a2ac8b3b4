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

// Memo texts keep CR LF; in the layout's flowing text that pair would be two line breaks.
void oneBreakPerLine(QVariantMap& record, const QStringList& fields)
{
    for (const QString& field : fields)
        if (record.contains(field))
            record.insert(field, record.value(field).toString().replace("\r\n", "\n"));
}

}  // namespace

void addWorkOrderDetails(report::Document& document)
{
    if (store::Table* firm = store::tables().find("TVKPJ")) {
        store::KeepPlace place(*firm);
        firm->top();
        if (!firm->eof()) {
            document.header.insert("FIRM_TITLE", withoutTrailingBlanks(firm->text("PROJTITLE")));
            document.header.insert("FIRM_ADDRESS", withoutTrailingBlanks(firm->text("ADDRESS")));
            const QByteArray logo = firm->bytes("LOGO");
            if (!logo.isEmpty()) {
                document.pictures.insert("logo", logo);
                document.header.insert("LOGO", true);
            }
        }
    }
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

    oneBreakPerLine(document.header, {"ADDRESS", "COMMENTS", "FIRM_ADDRESS"});
    QString previousType;
    for (QVariantMap& line : document.lines) {
        oneBreakPerLine(line, {"DESCRIP", "COMMENTS"});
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
