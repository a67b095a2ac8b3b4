#include "quotations/quoteprint.h"

#include "common/documentrules.h"
#include "common/globals.h"
#include "common/opentables.h"
#include "common/text.h"
#include "datasets/password.h"
#include "platform/services.h"
#include "quotations/quotations.h"
#include "report/report.h"
#include "store/decimal.h"
#include "store/keepplace.h"
#include "store/registry.h"
#include "store/transaction.h"

namespace quotations {

namespace {

const QString Problem = QStringLiteral("Problem");

void refuse(const QString& text) { platform::tell(Problem, text, platform::Icon::Exclamation); }

// A text field of the row that `tag` finds by `key`, without its padding; empty when none.
QString lookedUp(const QString& table, const QString& tag, const QString& key, const QString& field)
{
    store::Table* open = store::tables().find(table);
    if (!open)
        return {};
    store::KeepPlace keep(*open);
    open->setOrder(tag);
    return open->seek(key) ? withoutTrailingBlanks(open->text(field)) : QString();
}

// A right of the logged-in user as it stands now: granted at log-in and still on the user's record.
bool stillHas(bool grantedAtLogIn, const QString& right)
{
    store::Table* users = store::tables().find("TVKUSER");
    if (!grantedAtLogIn || !users)
        return false;
    store::KeepPlace keep(*users);
    users->setOrder("TVKUSER1");
    return users->seek(fieldKey(m.USERNAME, 8)) && users->logical(right);
}

store::Decimal amount(const QVariant& shown)
{
    return store::Decimal::parse(shown.toString()).value_or(store::Decimal());
}

}  // namespace

bool approveQuotation(QWidget* parent)
{
    store::Table& quotes = opened(quotationDocument().headers);
    if (quotes.eof())
        return false;
    const std::int64_t record = quotes.recno();
    quotes.go(record);  // what stands there now, not what the register read last
    const QString code = quotes.text("CODE");
    const QString approved = quotes.text("APPROVED");
    const bool giving = approved.trimmed().isEmpty();
    if (giving && !stillHas(m.SIGNATORY, "SIGNATORY")) {
        refuse("Sorry only a Signatory can approve a quotation");
        return false;
    }
    if (!giving && !stillHas(m.SUPERUSER, "SUPERUSER")) {
        refuse("Sorry only an Admin user can 'unapprove' a quotation");
        return false;
    }
    m.OKFLG = false;
    datasets::APPROVALSIGNATORY(parent).exec();
    if (!m.OKFLG)
        return false;

    QString problem;
    {
        store::Transaction transaction(quotes);
        if (record > quotes.recordCount()) {
            problem = "This Quotation has been deleted at another workstation - nothing was saved";
        } else {
            quotes.go(record);
            if (quotes.isDeleted() || quotes.text("CODE") != code)
                problem = "This Quotation has been deleted at another workstation - nothing was saved";
            else if (quotes.text("APPROVED") != approved)
                problem =
                    withoutTrailingBlanks(quotes.text("APPROVED")).isEmpty()
                        ? "This Quotation's approval has been withdrawn at another workstation - nothing was saved"
                        : "This Quotation has been approved by " + withoutTrailingBlanks(quotes.text("APPROVED"))
                              + " at another workstation - nothing was saved";
        }
        if (problem.isEmpty()) {
            quotes.put("APPROVED", giving ? m.USERNAME : QString());
            transaction.commit();
        }
    }
    if (!problem.isEmpty()) {
        refuse(problem);
        return false;
    }
    return true;
}

void completeQuotation(report::Document& document)
{
    QVariantMap& header = document.header;
    header.insert("CURRENCYNAME", lookedUp("TVKCURR", "TVKCURR1", header.value("CURRENCY").toString(), "DESCRIP"));

    store::Decimal sale, rentPerDay, otherCharges;
    bool hasSale = false, hasRental = false;
    for (QVariantMap& line : document.lines) {
        const bool rental = line.value("ITEMTYPE").toString() == "BRE";
        const store::Decimal rate = amount(line.value("RATE"));
        const store::Decimal total = currencyAmount(amount(line.value("TOTALCOST")), rate);
        line.insert("SALE", !rental);
        line.insert("HASCOMMENTS", !line.value("COMMENTS").toString().isEmpty());
        line.insert("HASRENTNOTES", !line.value("RENTNOTES").toString().isEmpty());
        line.insert("RENTAL", rental);
        line.insert("CURRUNIT", currencyAmount(amount(line.value("UNITCOST")), rate).toString(2));
        line.insert("CURRTOTAL", total.toString(2));
        if (rental) {
            const store::Decimal other = currencyAmount(amount(line.value("MOBCOST")), rate);
            line.insert("CURRMOBCOST", other.toString(2));
            line.insert("HASMOBCOST", other.sign() != 0 || !line.value("MOBNOTES").toString().isEmpty());
            rentPerDay += total;
            otherCharges += other;
            hasRental = true;
        } else {
            sale += total;
            hasSale = true;
        }
    }
    header.insert("HASCOMMENTS", !header.value("COMMENTS").toString().isEmpty());
    header.insert("HASSALE", hasSale);
    header.insert("HASRENTAL", hasRental);
    header.insert("SALETOTAL", sale.toString(2));
    header.insert("RENTTOTAL", rentPerDay.toString(2));
    header.insert("OTHERTOTAL", otherCharges.toString(2));
    header.insert("ISAPPROVED", !header.value("TMPAPPROVED_NAMEREF").toString().isEmpty());
}

}  // namespace quotations
