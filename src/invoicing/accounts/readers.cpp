/*
 * Reads the accounts package's files record by record into the program's own tables and reports
 * how each read ended. Customers and suppliers share readAccounts(), driven by an AccountFile
 * description, while transaction headers have readHeaders(). Both find and open the file, start a
 * transaction, turn the Esc watch on, and let the file reader call back for each record; the
 * verdict then decides whether the transaction is committed. tellProblem() finally shows a message
 * for any outcome but Read and passes the result on. The opener is shared by all the readers.
 */
#include "invoicing/accounts/readers.h"

#include "invoicing/accounts/progress.h"

#include "common/files.h"
#include "common/globals.h"
#include "common/opentables.h"
#include "platform/services.h"
#include "store/failure.h"
#include "store/registry.h"
#include "store/transaction.h"

#include <QFile>

#include <optional>

namespace accounts {

namespace {

// Kept inside a function so that it exists before its first use, whichever code asks first. An
// empty one means the plain opening.
PackageFileOpener& opener()
{
    static PackageFileOpener open;
    return open;
}

std::unique_ptr<QIODevice> openPackageFile(const QString& path)
{
    // The replacement's answer is final: a null from it counts as a locked file, and QFile is not
    // tried after it.
    if (opener())
        return opener()(path);
    auto file = std::make_unique<QFile>(path);
    if (!file->open(QIODevice::ReadOnly))
        return nullptr;
    return file;
}

// Capitals character by character, so a field keeps its length ("ß" stays one character).
QString capitals(const QString& text)
{
    QString upper = text;
    for (QChar& c : upper)
        c = c.toUpper();
    return upper;
}

ReadOutcome outcomeOf(const FileReading& reading)
{
    switch (reading.verdict) {
    case FileVerdict::Read:
        return ReadOutcome::Read;
    case FileVerdict::Stopped:
        return ReadOutcome::Stopped;
    // The other verdicts become one outcome here; the reading keeps the verdict, from which
    // readProblemText() picks its words.
    default:
        return ReadOutcome::Refused;
    }
}

// What differs between the two kinds of account, so that one function reads both. `companyTag`
// must order the companies by their code, because giveReferences() seeks account references in it.
struct AccountFile {
    QString file;
    QString copy;
    QString nameField;
    QString companies;
    QString companyTag;
    QString caption;
    QString status;
};

const AccountFile Customers{SalesFile,
                            "TVKSALES",
                            "CUSNAME",
                            "TVKCUST",
                            "TVKCUST1",
                            " - Please wait, importing Customer Accounts from Sage...",
                            "Processing Customer Account:"};
const AccountFile Suppliers{PurchaseFile,
                            "TVKPURCH",
                            "SUPNAME",
                            "TVKSUPP",
                            "TVKSUPP1",
                            " - Please wait, importing Supplier Accounts from Sage...",
                            "Processing Supplier Account:"};

// A company without an account reference takes the one that equals its code; one with a
// reference keeps it, even when it differs.
void giveReferences(const AccountFile& kind)
{
    store::Table& copy = store::tables().get(kind.copy);
    store::Table& companies = store::tables().get(kind.companies);
    copy.setOrder("SAGEREF");
    companies.setOrder(kind.companyTag);
    // The references are collected first and the companies changed afterwards, in a transaction of
    // their own. A reference that finds no company is passed over.
    QStringList references;
    copy.forEach([&](const store::Row& row) {
        references << row.text("SAGEREF");
        return true;
    });
    store::Transaction write(companies);
    for (const QString& reference : references)
        if (companies.seek(reference) && companies.text("SAGEREF").trimmed().isEmpty())
            companies.put("SAGEREF", reference);
    write.commit();
}

ReadResult readAccounts(const AccountFile& kind)
{
    Progress& shown = progress();
    shown.caption(kind.caption);
    ReadResult result{ReadOutcome::Read, kind.file, {}};
    // An empty path, whether from a blank location or from the lookup, ends the read as Missing
    // before any table is opened.
    const QString path = m.ACCTLOCATION.trimmed().isEmpty() ? QString() : fileInFolder(m.ACCTLOCATION, kind.file);
    if (path.isEmpty()) {
        shown.caption({});
        result.outcome = ReadOutcome::Missing;
        return result;
    }
    // Must live to the end of the function, because giveReferences() also gets both tables by
    // name.
    const TablesOpenedHere tables({kind.copy, kind.companies}, localPath(m.DATALOCATION));
    if (std::unique_ptr<QIODevice> file = openPackageFile(path)) {
        store::Table& copy = store::tables().get(kind.copy);
        copy.setOrder("SAGEREF");
        store::Transaction write(copy);
        shown.watchEsc(true);
        result.reading = readAccountFile(
            *file, m.SAGEVERSION,
            [&](const AccountRecord& account) {
                // Shown before the test below, so accounts that are passed over still move the
                // status line.
                shown.status(kind.status + account.reference, 1);
                if (account.passedOver)
                    return;
                // Whether found or just appended, the account's row is the one gather() fills. If
                // a reference occurs twice in the file, the later record overwrites the earlier.
                if (!copy.seek(account.reference))
                    copy.append({{"SAGEREF", account.reference}});
                // Capitals keep the length of the text, so the cut falls at the same character as
                // in the package's name: of 34 characters the first 30 are stored.
                store::Values fields{{kind.nameField, capitals(account.name).left(30)}};
                // The five address lines, counted from 0 in the record, go to ADDRESS1 to
                // ADDRESS5.
                for (int line = 0; line < 5; ++line)
                    fields.insert(QStringLiteral("ADDRESS%1").arg(line + 1), capitals(account.address[line]).left(30));
                copy.gather(fields);
            },
            [&] { return shown.escPressed(); });
        // The watch has to be off before tellProblem() speaks, or the filter would swallow the key
        // or click that answers the message.
        shown.watchEsc(false);
        result.outcome = outcomeOf(result.reading);
        // A refused file leaves nothing of itself; a stopped read keeps what it read.
        if (result.outcome != ReadOutcome::Refused)
            write.commit();
    } else {
        result.outcome = ReadOutcome::Locked;
    }
    // Runs after a locked, refused or stopped read too, using the accounts the copy then holds.
    // The read's own transaction has ended with the block above, before this one begins.
    giveReferences(kind);
    shown.caption({});
    return result;
}

// Called once the reader has returned, so the caption is restored and the tables opened for the
// read are released before the user is asked to answer.
ReadResult tellProblem(ReadResult result)
{
    if (result.outcome != ReadOutcome::Read)
        platform::tell(readProblemTitle(result), readProblemText(result), platform::Icon::Exclamation);
    return result;
}

// TVKHEAD as the caller has it, else opened here for exclusive use (nothing when another
// workstation has it).
class HeaderCopy {
public:
    HeaderCopy()
    {
        // A table the caller has open is used as it is, and the destructor leaves it open.
        if (store::tables().find("TVKHEAD"))
            return;
        try {
            store::tables().open(localPath(m.DATALOCATION), "TVKHEAD", {}, store::Access::Exclusive);
            // Set only after a successful open, so the destructor closes nothing that this object
            // did not open.
            openedHere_ = true;
        } catch (const tarvik::Failure&) {
            inUse_ = true;
        }
    }
    ~HeaderCopy()
    {
        if (openedHere_)
            store::tables().close("TVKHEAD");
    }
    HeaderCopy(const HeaderCopy&) = delete;
    HeaderCopy& operator=(const HeaderCopy&) = delete;

    bool inUse() const { return inUse_; }
    // To be called only when inUse() is false; otherwise there is no open table to return.
    store::Table& table() const { return store::tables().get("TVKHEAD"); }

private:
    bool openedHere_ = false;
    bool inUse_ = false;
};

// Builds the fixed-width key of 17 characters sought in the TVKHEAD order: "1001" and "ABC01" give
// "1001" with four blanks, "S", then "ABC01" with three blanks. Longer parts are cut to eight, so
// references alike in their first eight characters share a key for the same account. The "S"
// matches the TRNTYPE of the rows added.
QString headerKey(const QString& reference, const QString& account)
{
    return reference.leftJustified(8, u' ', true) + "S" + account.leftJustified(8, u' ', true);
}

ReadResult readHeaders()
{
    Progress& shown = progress();
    shown.caption(" - Please wait, importing Transaction Header Details from Sage...");
    ReadResult result{ReadOutcome::Read, HeaderFile, {}};
    const QString path = m.ACCTLOCATION.trimmed().isEmpty() ? QString() : fileInFolder(m.ACCTLOCATION, HeaderFile);
    // Every return goes through here, so the caption is restored however the read ends.
    const auto finish = [&](ReadOutcome outcome) {
        shown.caption({});
        result.outcome = outcome;
        return result;
    };
    if (path.isEmpty())
        return finish(ReadOutcome::Missing);
    // Declared before the transaction, and so destroyed after it: the table is closed only when
    // the write has ended.
    const HeaderCopy copy;
    if (copy.inUse())
        return finish(ReadOutcome::InUse);
    const std::unique_ptr<QIODevice> file = openPackageFile(path);
    if (!file)
        return finish(ReadOutcome::Locked);

    store::Table& headers = copy.table();
    headers.setOrder("TVKHEAD");
    // The new copy is written in one transaction that commits only after the whole file is read:
    // until then, and after any other ending, the copy is the one of the last complete read.
    store::Transaction write(headers);
    headers.zap();
    // The first row with a key stays and later ones are skipped. The rows of TVKBLOCK go in first,
    // so for the same reference and account their narrative wins over the one in the file.
    const auto add = [&](const QString& reference, const QString& account, const QString& narrative) {
        if (!headers.seek(headerKey(reference, account)))
            headers.append({{"TRNACC", account}, {"TRNREF", reference}, {"TRNNAR", narrative}, {"TRNTYPE", "S"}});
    };
    if (store::tableExists(localPath(m.DATALOCATION), "TVKBLOCK")) {
        store::Table blocked = store::Table::open(localPath(m.DATALOCATION), "TVKBLOCK");
        blocked.forEach([&](const store::Row& row) {
            add(row.text("TRNREF"), row.text("TRNACC"), row.text("TRNNAR"));
            return true;
        });
    }
    shown.watchEsc(true);
    result.reading = readHeaderFile(
        *file, m.SAGEVERSION,
        [&](const HeaderRecord& header) {
            shown.status("Processing Transaction to :" + header.account, 1);
            if (header.taken())
                add(header.reference, header.account, header.narrative);
        },
        [&] { return shown.escPressed(); });
    shown.watchEsc(false);
    // Stricter than for accounts: a stopped read is not committed either, as part of the headers
    // must not replace a complete copy.
    if (result.reading.verdict == FileVerdict::Read)
        write.commit();
    headers.top();
    return finish(outcomeOf(result.reading));
}

}  // namespace

ReadResult GET_SAGE_SALES() { return tellProblem(readAccounts(Customers)); }
ReadResult GET_SAGE_PURCHASES() { return tellProblem(readAccounts(Suppliers)); }
ReadResult GET_SAGE_TRANS() { return tellProblem(readHeaders()); }

// Missing and Refused share the default title; the text tells them apart.
QString readProblemTitle(const ReadResult& result)
{
    switch (result.outcome) {
    case ReadOutcome::Locked:
        return "Accounts File Locked";
    case ReadOutcome::InUse:
        return "Problem";
    case ReadOutcome::Stopped:
        return "Stopped";
    default:
        return "Accounts File Not Read";
    }
}

// The outcome picks the message, except for Refused, which falls through to the second switch,
// where the verdict tells why the file was turned down.
QString readProblemText(const ReadResult& result)
{
    const QString name = result.file;
    const QString version = "Sage version " + versionName(m.SAGEVERSION);
    const QString check = m.CRLF + "Check the Sage A/C Version of the project details.";
    // Added for the header file only, as the account copies may have changed.
    const QString kept = name == HeaderFile ? m.CRLF + "The copy of the Sage transactions is as it was." : QString();
    switch (result.outcome) {
    case ReadOutcome::Read:
        return {};
    case ReadOutcome::Missing:
        return "Unable to find " + name + " in the Sage Accounts folder:" + m.CRLF + m.ACCTLOCATION + kept;
    case ReadOutcome::Locked:
        return "Can't update Accounts just Now" + kept;
    case ReadOutcome::InUse:
        return "Unable to Get Exclusive Access - Check for other users";
    case ReadOutcome::Stopped:
        // The ending differs by file, because a stopped account read was committed and a stopped
        // header read was not.
        return "Reading " + name + " was stopped (Esc) after " + QString::number(result.reading.record) + " records."
               + (name == HeaderFile ? kept : m.CRLF + "The accounts read so far are kept.");
    case ReadOutcome::Refused:
        break;
    }
    switch (result.reading.verdict) {
    case FileVerdict::NotWholeRecords:
        return name + " is not a file of " + version + ": its length is not a whole number of its records." + check
               + kept;
    case FileVerdict::UnprintableReference:
        return name + " is not a file of " + version + ": record " + QString::number(result.reading.record)
               + " holds a reference that is not text." + check + kept;
    default:
        return name + " could not be read to its end." + kept;
    }
}

// Takes effect from the next file opened, since openPackageFile() looks at the opener each time.
void setPackageFileOpener(PackageFileOpener open) { opener() = std::move(open); }

}  // namespace accounts
