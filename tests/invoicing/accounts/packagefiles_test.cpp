// The package's files read from their bytes: record sizes by version, the reference test, the
// fields and the code page, and the files refused or read only in part.

#include "packagebytes.h"

#include <QBuffer>

#include <gtest/gtest.h>

using namespace accounts;
using accountstest::Account;
using accountstest::Header;

namespace {

// Runs readAccountFile over bytes held in memory, so a test can build a file, cut it short or join
// records to it without a disk. Accounts handed over before a refusal or a stop stay in the
// returned list, and the verdict goes to reading when the caller passes one.
QList<AccountRecord> readAccounts(const QByteArray& bytes, int version, FileReading* reading = nullptr,
                                  const std::function<bool()>& stop = {})
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QList<AccountRecord> read;
    const FileReading result = readAccountFile(
        buffer, version, [&](const AccountRecord& a) { read << a; }, stop);
    if (reading)
        *reading = result;
    return read;
}

QList<HeaderRecord> readHeaders(const QByteArray& bytes, int version, FileReading* reading = nullptr)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QList<HeaderRecord> read;
    const FileReading result = readHeaderFile(buffer, version, [&](const HeaderRecord& h) { read << h; });
    if (reading)
        *reading = result;
    return read;
}

// An account record is its gap plus 374 bytes for each version in the table: 3888 + 374 = 4262 for
// 20, 2571 + 374 = 2945 for 0. Header lengths do not simply grow with the version, since 20 has
// 688 bytes and 19 has 698. Versions 21 and 0, outside the run of 9 to 20, share one set of sizes.
TEST(PackageFiles, RecordSizesByVersion)
{
    const struct {
        int version;
        int gap;
        int account;
        int header;
    } cases[] = {
        {20, 3888, 4262, 688}, {19, 3821, 4195, 698}, {18, 3309, 3683, 698}, {17, 3309, 3683, 669},
        {16, 3309, 3683, 635}, {15, 3309, 3683, 619}, {14, 3244, 3618, 541}, {13, 3170, 3544, 432},
        {12, 2662, 3036, 432}, {11, 2613, 2987, 370}, {10, 2597, 2971, 370}, {9, 2589, 2963, 354},
        {21, 2571, 2945, 267}, {0, 2571, 2945, 267},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.version);
        EXPECT_EQ(accountGap(c.version), c.gap);
        EXPECT_EQ(accountRecordLength(c.version), c.account);
        EXPECT_EQ(headerRecordLength(c.version), c.header);
    }
    EXPECT_EQ(versionName(12), "12");
    EXPECT_EQ(versionName(16), "2010");
    EXPECT_EQ(versionName(20), "2014");
}

TEST(PackageFiles, ValidCharsFindsTheTwentyFourCharacters)
{
    // VALIDCHARS answers true when one of these characters is in the text, so true means found,
    // not accepted. Each one sits between letters, which makes the search look past the first
    // character.
    for (const QChar c : QStringLiteral("$\u00A3!%^*=_[]{}#'@;:,<>?|()")) {
        SCOPED_TRACE(QString(c).toStdString());
        EXPECT_TRUE(VALIDCHARS(QStringLiteral("AB") + c + "C"));
    }
    for (const char* text : {"ABC123  ", "abc 12", "A-B/C.D", "", "\u00C9T\u00C9"}) {
        SCOPED_TRACE(text);
        EXPECT_FALSE(VALIDCHARS(QString::fromUtf8(text)));
    }
}

// Every version's own record length, Windows-1252 decoded exactly, NUL padding read as blanks.
TEST(PackageFiles, AccountsOfEveryVersion)
{
    const QList<Account> accounts = {
        {"abc001", "Caf\u00E9 \u00A3 \u20AC \u0178 \u2013 Drilling", {"1 High St", "", "", "", "Aberdeen"}},
        {"XYZ", QString(60, u'N'), {}},
    };
    for (int version : accountstest::Versions) {
        SCOPED_TRACE(version);
        FileReading reading;
        const QList<AccountRecord> read = readAccounts(accountstest::accountFile(version, accounts), version, &reading);
        EXPECT_EQ(reading.verdict, FileVerdict::Read);
        ASSERT_EQ(read.size(), 2);
        // References keep their case and come back eight characters wide: six characters and two
        // blanks here, three and five for XYZ.
        EXPECT_EQ(read[0].reference, "abc001  ");
        EXPECT_EQ(read[0].name.trimmed(), "Caf\u00E9 \u00A3 \u20AC \u0178 \u2013 Drilling");
        EXPECT_EQ(read[0].name.size(), 60);
        EXPECT_EQ(read[0].address[0].trimmed(), "1 High St");
        EXPECT_EQ(read[0].address[4].trimmed(), "Aberdeen");
        EXPECT_EQ(read[1].reference, "XYZ     ");
        EXPECT_EQ(read[1].name, QString(60, u'N'));
    }
}

TEST(PackageFiles, TheEightyToNinetyFiveCodesDecodeExactly)
{
    QByteArray all;
    for (int code = 0x80; code < 0xA0; ++code)
        all += char(code);
    // One byte decodes to one character, so a code's place in the text is the code less 0x80: 0x85
    // is at 5 and 0x9F at 31.
    const QString text = packageText(all);
    EXPECT_EQ(text[0], QChar(0x20AC));
    EXPECT_EQ(text[0x85 - 0x80], QChar(0x2026));
    EXPECT_EQ(text[0x8A - 0x80], QChar(0x0160));
    EXPECT_EQ(text[0x9F - 0x80], QChar(0x0178));
    EXPECT_EQ(text[0x81 - 0x80], QChar(0x0081));  // left out of the code page
    // The length 3 is given because a QByteArray made from the literal alone would end at the NUL.
    EXPECT_EQ(packageText(QByteArray("A\0B", 3)), "A B");
}

// A_1 and B[2] hold characters that VALIDCHARS finds. Their records are still handed over, marked
// passedOver, and reading goes on to C3, whereas a control character refuses the file.
TEST(PackageFiles, AnAccountWithARefusedReferenceIsPassedOverWhole)
{
    const int version = 14;
    const QList<AccountRecord> read = readAccounts(
        accountstest::accountFile(version, {{"A_1", "UNDERSCORE"}, {"B[2]", "BRACKET"}, {"C3", "AFTER THEM"}}),
        version);
    ASSERT_EQ(read.size(), 3);
    EXPECT_TRUE(read[0].passedOver);
    EXPECT_TRUE(read[1].passedOver);
    EXPECT_TRUE(read[0].name.isEmpty());
    EXPECT_FALSE(read[2].passedOver);
    EXPECT_EQ(read[2].reference, "C3      ");
    EXPECT_EQ(read[2].name.trimmed(), "AFTER THEM");
}

TEST(PackageFiles, ReadingEndsAtABlankReference)
{
    const int version = 12;
    // Eight blanks, no text at all and mere white space each end the reading before the record is
    // handed over. The whole record after it is left unread, yet the verdict is Read. The tab does
    // no harm here because nothing else is in the reference; in FilesRefused it stands between
    // letters.
    for (const QString& blank : {QString("        "), QString(), QString(" \t\r\n")}) {
        SCOPED_TRACE(blank.toStdString());
        FileReading reading;
        const QList<AccountRecord> read = readAccounts(
            accountstest::accountFile(version, {{"FIRST", "ONE"}, {blank, "NOBODY"}, {"AFTER", "NEVER READ"}}), version,
            &reading);
        EXPECT_EQ(reading.verdict, FileVerdict::Read);
        ASSERT_EQ(read.size(), 1);
        EXPECT_EQ(read[0].reference.trimmed(), "FIRST");
    }
    EXPECT_TRUE(readAccounts({}, version).isEmpty());
}

TEST(PackageFiles, FilesRefused)
{
    const int version = 13;
    const QByteArray accounts = accountstest::accountFile(version, {{"ONE", "A"}, {"TWO", "B"}});
    const QByteArray headers = accountstest::headerFile(version, {{1, "ONE", "00000001"}, {2, "TWO", "00000002"}});
    const struct {
        const char* name;
        bool accountFile;
        QByteArray bytes;
        int version;
        FileVerdict verdict;
        // Counts from 1 for the record that refused the file, and is 0 when the length already
        // did. Two accounts of version 13 make 2 * 3544 = 7088 bytes, which the 3618 of version 14
        // does not divide.
        qint64 record;
    } cases[] = {
        {"accounts one byte short", true, accounts.chopped(1), version, FileVerdict::NotWholeRecords, 0},
        {"accounts one byte long", true, accounts + 'x', version, FileVerdict::NotWholeRecords, 0},
        {"accounts of another version", true, accounts, 14, FileVerdict::NotWholeRecords, 0},
        {"headers one byte short", false, headers.chopped(1), version, FileVerdict::NotWholeRecords, 0},
        {"headers of another version", false, headers, 20, FileVerdict::NotWholeRecords, 0},
        {"a control character in a reference", true, accounts + accountstest::accountBytes(version, {"BAD\x01", "X"}),
         version, FileVerdict::UnprintableReference, 3},
        {"a tab inside a reference", true, accountstest::accountBytes(version, {"A\tB", "X"}), version,
         FileVerdict::UnprintableReference, 1},
        {"a header taken with a control character", false,
         headers + accountstest::headerBytes(version, {2, "ONE", "0000\x1b"}), version,
         FileVerdict::UnprintableReference, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FileReading reading;
        // Good accounts ahead of the bad one may have been handed over by the time the file is
        // refused, so a caller has to look at the verdict before keeping them.
        if (c.accountFile)
            EXPECT_LE(readAccounts(c.bytes, c.version, &reading).size(), 2);
        else
            readHeaders(c.bytes, c.version, &reading);
        EXPECT_EQ(reading.verdict, c.verdict);
        EXPECT_EQ(reading.record, c.record);
    }
}

TEST(PackageFiles, HeadersOfEveryVersion)
{
    // The control characters in the second reference would refuse the file if it were tested. Type
    // 6 is not taken, so its reference passes, whereas FilesRefused uses type 2, which is.
    const QList<Header> headers = {
        {1, "ABC001", "00000012", "Invoice \u00A3 12"},
        {6, "ABC001", "\x01\x02", "A payment: not taken, not tested"},
        {2, "xyz", "00000013", "Credit"},
    };
    for (int version : accountstest::Versions) {
        SCOPED_TRACE(version);
        FileReading reading;
        const QList<HeaderRecord> read = readHeaders(accountstest::headerFile(version, headers), version, &reading);
        EXPECT_EQ(reading.verdict, FileVerdict::Read);
        ASSERT_EQ(read.size(), 3);
        EXPECT_TRUE(read[0].taken());
        EXPECT_EQ(read[0].account, "ABC001  ");
        EXPECT_EQ(read[0].reference, "00000012");
        EXPECT_EQ(read[0].narrative.trimmed(), "Invoice \u00A3 12");
        EXPECT_FALSE(read[1].taken());
        EXPECT_TRUE(read[2].taken());
        EXPECT_EQ(read[2].account, "xyz     ");
    }
}

TEST(PackageFiles, StoppedBeforeTheNextRecord)
{
    const int version = 12;
    int looks = 0;
    FileReading reading;
    // The stop condition is asked before each record: the first two calls return false and let A
    // and B through, the third returns true before C.
    const QList<AccountRecord> read =
        readAccounts(accountstest::accountFile(version, {{"A", ""}, {"B", ""}, {"C", ""}}), version, &reading,
                     [&] { return ++looks > 2; });
    EXPECT_EQ(reading.verdict, FileVerdict::Stopped);
    EXPECT_EQ(read.size(), 2);
}

// A device that gives out after some bytes, as a network drive can.
class FailingDevice : public QIODevice {
public:
    FailingDevice(QByteArray bytes, qint64 failAt) : bytes_(std::move(bytes)), failAt_(failAt) { open(ReadOnly); }
    // The full size is reported, so the file passes the check for whole records and the failure
    // comes up while reading.
    qint64 size() const override { return bytes_.size(); }
    bool isSequential() const override { return false; }

protected:
    qint64 readData(char* data, qint64 maxSize) override
    {
        // QIODevice takes -1 as an error. Bytes before failAt_ are still given, cut to what was
        // asked for and what is left.
        if (pos() >= failAt_)
            return -1;
        const qint64 n = std::min({maxSize, failAt_ - pos(), qint64(bytes_.size()) - pos()});
        memcpy(data, bytes_.constData() + pos(), size_t(n));
        return n;
    }
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    QByteArray bytes_;
    qint64 failAt_;
};

TEST(PackageFiles, AFileThatGivesOutPartWay)
{
    const int version = 12;
    // 3036 + 100 = 3136 bytes can be read of the 9108: the first record whole and 100 bytes of the
    // second. A is handed over, and the short second record gives ReadFailed.
    FailingDevice device(accountstest::accountFile(version, {{"A", ""}, {"B", ""}, {"C", ""}}),
                         accountRecordLength(version) + 100);
    QList<AccountRecord> read;
    const FileReading reading = readAccountFile(device, version, [&](const AccountRecord& a) { read << a; });
    EXPECT_EQ(reading.verdict, FileVerdict::ReadFailed);
    EXPECT_EQ(read.size(), 1);
}

}  // namespace
