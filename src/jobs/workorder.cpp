/*
 * Adds the values a work order prints beyond its stored fields, going once through the lines in
 * the order given.
 */
#include "jobs/workorder.h"

#include "jobs/jobs.h"
#include "report/report.h"

namespace jobs {

void addWorkOrderDetails(report::Document& document)
{
    const QString status = document.header.value("STATUS").toString();
    // A code missing from the list is printed as it stands.
    QString statusName = status;
    for (const CodeAndName& each : jobStatuses())
        if (each.code.trimmed() == status.trimmed())
            statusName = each.name;
    document.header.insert("STATUSNAME", statusName);

    // A heading starts where the type differs from the line before, so the lines must come grouped
    // by type: sale, sale, rental starts sales on the first and rentals on the third.
    QString previousType;
    for (QVariantMap& line : document.lines) {
        const QString type = line.value("ITEMTYPE").toString();
        line.insert("SALE", type == SaleItems);
        for (const char* field : {"MOBNOTES", "RENTNOTES", "COMMENTS"})
            line.insert(QString("HAS") + field, !line.value(field).toString().trimmed().isEmpty());
        line.insert("STARTSSALES", type == SaleItems && previousType != type);
        line.insert("STARTSRENTALS", type == RentalItems && previousType != type);
        previousType = type;
    }
    document.header.insert("NOLINES", document.lines.isEmpty());
    document.header.insert("HASCOMMENTS", !document.header.value("COMMENTS").toString().trimmed().isEmpty());
}

}  // namespace jobs
