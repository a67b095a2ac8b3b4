/*
 * Runs the accounts readers and builds the export rows for review. SendSage reads first, then
 * takes the two export tables for itself, opens the shared ones, works out the year end and the
 * earliest date, and hands both to buildExport. The review opens while all those tables are still
 * held, and they are closed when it returns.
 */
#include "invoicing/accounts/accountforms.h"
#include "invoicing/accounts/exportrules.h"
#include "invoicing/accounts/progress.h"
#include "invoicing/accounts/readers.h"

#include "common/datebox.h"
#include "common/dates.h"
#include "common/files.h"
#include "common/globals.h"
#include "common/params.h"
#include "common/text.h"
#include "platform/services.h"
#include "store/failure.h"
#include "store/registry.h"

namespace accounts {

namespace {

void readAndTell(ReadResult (*read)())
{
    if (read().outcome == ReadOutcome::Read)
        platform::tell("Done", "Read Accounts", platform::Icon::Exclamation);
}

// TVKEXPT and TVKHEAD for exclusive use, as long as the build and its review last.
class ExclusiveTables {
public:
    ExclusiveTables()
    {
        // Catching the failure here lets the object be completed, so its destructor still runs. If
        // TVKHEAD is in use elsewhere, TVKEXPT is already listed in opened_ and gets closed, and
        // held_ is false.
        try {
            for (const char* name : {"TVKEXPT", "TVKHEAD"}) {
                store::tables().open(localPath(m.DATALOCATION), name, {}, store::Access::Exclusive);
                opened_ << name;
            }
        } catch (const tarvik::Failure&) {
            held_ = false;
        }
    }
    ~ExclusiveTables()
    {
        for (const QString& name : opened_)
            store::tables().close(name);
    }
    ExclusiveTables(const ExclusiveTables&) = delete;
    ExclusiveTables& operator=(const ExclusiveTables&) = delete;

    bool held() const { return held_; }

private:
    QStringList opened_;
    bool held_ = true;
};

}  // namespace

void ReadSageCustomers() { readAndTell(&GET_SAGE_SALES); }
void ReadSageSuppliers() { readAndTell(&GET_SAGE_PURCHASES); }

QDate earliestExportDate(const QDate& today)
{
    // A blank or unreadable setting falls back to 90 days: on 1 April of a year that is not a leap
    // year, that gives 1 January.
    const std::optional<QDate> stored = readDate(withoutTrailingBlanks(GETDESCBYREF("0", "ES")));
    return stored && stored->isValid() ? *stored : today.addDays(-90);
}

void SendSage(QWidget* parent)
{
    // The readers run in this order and the first that does not end well stops the rest, before
    // any table is held here.
    for (ReadResult (*read)() : {&GET_SAGE_SALES, &GET_SAGE_PURCHASES, &GET_SAGE_TRANS})
        if (read().outcome != ReadOutcome::Read)
            return;
    Progress& shown = progress();
    shown.status("Reading Data... Please wait", 1);
    // Declared before the shared tables, so it is destroyed after them. It must outlive the
    // review, which uses these tables without opening them again.
    const ExclusiveTables exclusive;
    if (!exclusive.held()) {
        shown.clearStatus();
        platform::tell("problem", "Unable to Get Exclusive Access - Check for other users",
                       platform::Icon::Exclamation);
        return;
    }
    TablesOpenedHere shared({"TVKPM", "TVKSALES", "TVKINV", "TVKINDT", "TVKCUST", "TVKPJ"}, localPath(m.DATALOCATION));
    const QDate today = platform::services().clock->today();
    // The year end from the month number alone, so the date order cannot upset it.
    const QString month = GETPARAMTEXT1BYREF("0", "SV").trimmed();
    // A blank month counts as "09". The result is kept in m.YEAREND as well as passed to the
    // build.
    m.YEAREND = YEAREND_DATE(month.isEmpty() ? QStringLiteral("09") : month, today);
    const QDate earliest = earliestExportDate(today);
    shown.statusAndWait("Year End is : " + dateText(m.YEAREND), 20);
    shown.status("Processing Sales Invoices... Please wait", 2);
    buildExport(earliest, m.YEAREND);
    shown.clearStatus();
    REVWEXPT(parent).exec();
}

}  // namespace accounts
