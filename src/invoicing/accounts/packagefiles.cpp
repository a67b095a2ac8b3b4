/*
 * Cuts the accounting package's fixed-length records into fields and decides how far a file can be
 * read. The version selects the record length, PackageFile delivers whole records, and readFile
 * loops over them, handing each to a function that either lets it go on or ends it with a verdict.
 * readAccountFile and readHeaderFile supply that function with their own end and validity tests.
 */
#include "invoicing/accounts/packagefiles.h"

#include "common/windows1252.h"

namespace accounts {

namespace {

// gap is what follows an account record's fields, header the full length of a header record.
struct Sizes {
    int version;
    int gap;
    int header;
};

// By m.SAGEVERSION; any other version takes the last row's sizes.
constexpr Sizes sizes[] = {
    {20, 3888, 688}, {19, 3821, 698}, {18, 3309, 698}, {17, 3309, 669}, {16, 3309, 635},
    {15, 3309, 619}, {14, 3244, 541}, {13, 3170, 432}, {12, 2662, 432}, {11, 2613, 370},
    {10, 2597, 370}, {9, 2589, 354},  {0, 2571, 267},
};

// Version 18 gives gap 3309 and header 698. Version 8 matches no row and falls to the last, 2571
// and 267, so that row must stay at the end.
const Sizes& sizesOf(int version)
{
    for (const Sizes& s : sizes)
        if (s.version == version)
            return s;
    return sizes[std::size(sizes) - 1];
}

// sliced() requires offset + length to lie within the record, so callers must pass a full record.
QString field(const QByteArray& record, int offset, int length)
{
    return packageText(QByteArrayView(record).sliced(offset, length));
}

bool isBlankRecord(const QByteArray& record)
{
    return std::all_of(record.begin(), record.end(),
                       [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\0'; });
}

// The record number is the count read so far, including the one that caused the verdict: two
// accounts and then a blank one give Read with 3. A record that could not be read whole is not
// counted.
FileReading readFile(QIODevice& device, int recordLength, const std::function<bool()>& stop,
                     const std::function<std::optional<FileVerdict>(const QByteArray&)>& visit)
{
    PackageFile file(device, recordLength);
    if (!file.wholeRecords())
        return {FileVerdict::NotWholeRecords, 0};
    for (;;) {
        // An empty stop function may be passed, and calling one would throw, so it is tested
        // first.
        if (stop && stop())
            return {FileVerdict::Stopped, file.records()};
        const std::optional<QByteArray> record = file.next();
        if (!record)
            return {file.failed() ? FileVerdict::ReadFailed : FileVerdict::Read, file.records()};
        if (const std::optional<FileVerdict> verdict = visit(*record))
            return {*verdict, file.records()};
    }
}

}  // namespace

int accountGap(int version) { return sizesOf(version).gap; }
// For version 18 this is 374 + 3309 = 3683 bytes.
int accountRecordLength(int version) { return accountFieldsLength + accountGap(version); }
int headerRecordLength(int version) { return sizesOf(version).header; }

QString versionName(int version)
{
    return version >= 16 && version <= 20 ? QString::number(version + 1994) : QString::number(version);
}

bool VALIDCHARS(const QString& text)
{
    static const QString refused = QStringLiteral("$\u00A3!%^*=_[]{}#'@;:,<>?|()");
    return std::any_of(text.begin(), text.end(), [](QChar c) { return refused.contains(c); });
}

QString packageText(QByteArrayView bytes)
{
    QString text = fromWindows1252(bytes);
    text.replace(QChar(u'\0'), QChar(u' '));
    return text;
}

// An empty text counts as blank too, since all_of is true for an empty range.
bool isBlankReference(const QString& reference)
{
    return std::all_of(reference.begin(), reference.end(),
                       [](QChar c) { return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n'; });
}

bool isPrintable(const QString& text)
{
    return std::all_of(text.begin(), text.end(), [](QChar c) { return c.isPrint(); });
}

AccountRecord accountRecord(const QByteArray& record)
{
    AccountRecord account;
    account.reference = field(record, 0, 8);
    // Tested before the other fields are cut out, so a refused account carries its reference and
    // the flag only.
    account.passedOver = VALIDCHARS(account.reference);
    if (account.passedOver)
        return account;
    // Each 60-byte field follows one byte that is not read.
    account.name = field(record, 9, 60);
    // Lines start at 70, 131, 192, 253 and 314; the last ends at byte 373, which fills
    // accountFieldsLength exactly.
    for (int line = 0; line < 5; ++line)
        account.address << field(record, 70 + 61 * line, 60);
    return account;
}

HeaderRecord headerRecord(const QByteArray& record)
{
    // Without the cast a byte above 127 could turn negative where char is signed: 200 would become
    // -56.
    return {static_cast<unsigned char>(record[0]), field(record, 1, 8), field(record, 19, 8), field(record, 50, 60)};
}

PackageFile::PackageFile(QIODevice& device, int recordLength) : device_(device), length_(recordLength) {}

bool PackageFile::wholeRecords() const
{
    const qint64 size = device_.size();
    // With records of 688 bytes, a size of 2064 is three records and passes; 2065 does not.
    return size >= 0 && size % length_ == 0;
}

std::optional<QByteArray> PackageFile::next()
{
    if (failed_ || device_.atEnd())
        return std::nullopt;
    QByteArray record = device_.read(length_);
    // A short read marks the file as failed for good, and later calls return nothing without
    // reading.
    if (record.size() != length_) {
        failed_ = true;
        return std::nullopt;
    }
    ++records_;
    return record;
}

FileReading readAccountFile(QIODevice& device, int version, const std::function<void(const AccountRecord&)>& visit,
                            const std::function<bool()>& stop)
{
    return readFile(device, accountRecordLength(version), stop,
                    [&](const QByteArray& bytes) -> std::optional<FileVerdict> {
                        const AccountRecord account = accountRecord(bytes);
                        // The blank test must come first: a tab counts as blank but is not
                        // printable, and would otherwise end the file as an error.
                        if (isBlankReference(account.reference))
                            return FileVerdict::Read;
                        if (!isPrintable(account.reference))
                            return FileVerdict::UnprintableReference;
                        // Accounts marked passedOver are handed on as well, so visit has to look
                        // at the flag.
                        visit(account);
                        return std::nullopt;
                    });
}

FileReading readHeaderFile(QIODevice& device, int version, const std::function<void(const HeaderRecord&)>& visit,
                           const std::function<bool()>& stop)
{
    return readFile(device, headerRecordLength(version), stop,
                    [&](const QByteArray& bytes) -> std::optional<FileVerdict> {
                        if (isBlankRecord(bytes))
                            return FileVerdict::Read;
                        const HeaderRecord header = headerRecord(bytes);
                        // Headers of other types skip this test and still reach visit, which must
                        // ask taken() itself.
                        if (header.taken() && !(isPrintable(header.account) && isPrintable(header.reference)))
                            return FileVerdict::UnprintableReference;
                        visit(header);
                        return std::nullopt;
                    });
}

}  // namespace accounts
