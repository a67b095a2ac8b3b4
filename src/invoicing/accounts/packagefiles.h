#pragma once
// The accounting package's own data files as far as the readers use them: customer accounts
// SALES.DTA, supplier accounts PURCHASE.DTA and transaction headers HEADER.DTA, each of
// fixed-length records from the first byte on, whose lengths depend on the package version.
// Text is Windows-1252; a NUL byte counts as a blank. Nothing here touches a table or a window:
// the readers (readers.h) store what these give, and the fuzzing harnesses feed them bytes.
//
//     PackageFile file(device, headerRecordLength(m.SAGEVERSION));
//     if (!file.wholeRecords()) ...                       // not a file of that version
//     while (std::optional<QByteArray> record = file.next()) ...

#include <QByteArray>
#include <QIODevice>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace accounts {

inline const QString SalesFile = QStringLiteral("SALES.DTA");
inline const QString PurchaseFile = QStringLiteral("PURCHASE.DTA");
inline const QString HeaderFile = QStringLiteral("HEADER.DTA");

// The fields of an account record take its first 374 bytes; a gap of the version's length follows.
constexpr int accountFieldsLength = 374;
int accountGap(int version);
int accountRecordLength(int version);
int headerRecordLength(int version);
// The version as the data set's settings offer it: 12 to 15 as themselves, 16 to 20 as the years
// "2010" to "2014"; other numbers as themselves.
QString versionName(int version);

// True when the text holds one of the 24 characters an account reference may not hold.
bool VALIDCHARS(const QString& text);

// Windows-1252 text with each NUL as a blank.
QString packageText(QByteArrayView bytes);
// A reference made only of blanks, tabs, carriage returns and line feeds: where reading ends.
bool isBlankReference(const QString& reference);
// Every character printable (a blank counts).
bool isPrintable(const QString& text);

struct AccountRecord {
    QString reference;  // 8 characters as read
    QString name;  // 60 characters as read
    QStringList address;  // five lines of 60
    // VALIDCHARS refuses the reference: the account is passed over (name and address left empty).
    bool passedOver = false;
};
AccountRecord accountRecord(const QByteArray& record);

struct HeaderRecord {
    int type = 0;  // the byte at offset 0; only 1 and 2 are taken
    QString account;  // offset 1, 8 characters
    QString reference;  // offset 19, 8 characters
    QString narrative;  // offset 50, 60 characters

    bool taken() const { return type == 1 || type == 2; }
};
HeaderRecord headerRecord(const QByteArray& record);

// Fixed-length records read one at a time from an open device.
class PackageFile {
public:
    PackageFile(QIODevice& device, int recordLength);

    // The device's size is a whole number of records (an empty file is).
    bool wholeRecords() const;
    // The next whole record; nothing at the end of the file, or when a read fails (failed()).
    std::optional<QByteArray> next();
    bool failed() const { return failed_; }
    // Records read so far.
    qint64 records() const { return records_; }

private:
    QIODevice& device_;
    int length_;
    qint64 records_ = 0;
    bool failed_ = false;
};

// Why a file was refused, or not read to its end.
enum class FileVerdict {
    Read,  // to its end, or to a record with a blank reference
    NotWholeRecords,  // its length is not a whole number of the version's records
    UnprintableReference,  // a reference holding a character that is not text
    ReadFailed,  // the device gave out part way
    Stopped,  // the caller stopped it (Esc)
};

struct FileReading {
    FileVerdict verdict = FileVerdict::Read;
    qint64 record = 0;  // the record the verdict concerns, counted from 1
};

// Reads an account file from its start: `visit` gets each record up to the first with a blank
// reference; `stop` is asked before each record. The length is tested before anything is read.
// The entry point of the account readers and of their fuzzing harness.
FileReading readAccountFile(QIODevice& device, int version, const std::function<void(const AccountRecord&)>& visit,
                            const std::function<bool()>& stop = {});
// Reads a transaction-header file in the same way, up to the first blank record; the references
// of the headers taken (types 1 and 2) must be printable.
FileReading readHeaderFile(QIODevice& device, int version, const std::function<void(const HeaderRecord&)>& visit,
                           const std::function<bool()>& stop = {});

}  // namespace accounts
