/*
 * Checks how an attachment's file name is built from kind, key, number and extension, and how the
 * next number of a record is found. The name tests work on plain strings, while the numbering test
 * needs the fixture because it reads table rows and files on disk. The two meet in the file name:
 * a number that is free in the table is still passed over when the name built from it exists in
 * the folder.
 */
#include "fixture.h"

#include "store/transaction.h"

#include <QFileInfo>
#include <QSet>

using namespace attachments;
using attachmentstest::AttachmentsTest;

namespace {

struct NameCase {
    const char* name;
    QString kind;
    QString key;
    QString extension;
    QString stored;
};

// The counts passed in are 30 minus the length of the unescaped key: PUMP-0042 has 9 characters
// and takes 21. Escapes do not shorten the padding, so ../X1 takes 25 although it is written
// longer.
QString blanks(int count) { return QString(count, u' '); }

}  // namespace

// The two dots after the kind mark an escaped key. Without them the key A/B, written A%2FB, would
// share its name with a key that really reads A%2FB, because a percent sign in an unescaped key
// stays.
TEST(StoredNames, KeysThatCannotLeaveTheFolderKeepTheirNamesOthersAreEscaped)
{
    // There is no fixture here to put the settings back, so they are copied and restored at the
    // end. The checks between use EXPECT, which goes on after a failure and so still reaches that
    // line.
    const ProgramVariables saved = m;
    m.DATALOCATION = QDir::toNativeSeparators(QDir::tempPath() + "/DATA/");
    const std::vector<NameCase> cases{
        {"job, padded to 30", "JOB", "00000123", "PDF", "JOB00000123" + blanks(22) + "(Att 00000001).PDF"},
        {"extension in capitals without blanks", "CUS", "ACME01", "p df",
         "CUSACME01" + blanks(24) + "(Att 00000001).PDF"},
        {"trailing blanks of the key dropped first", "ASS", "PUMP-0042   ", "jpeg",
         "ASSPUMP-0042" + blanks(21) + "(Att 00000001).JPEG"},
        {"a single dot and a percent stay", "SUP", "A.B%2F", "pdf", "SUPA.B%2F" + blanks(24) + "(Att 00000001).PDF"},
        {"no extension, no dot", "CUS", "ACME01", "", "CUSACME01" + blanks(24) + "(Att 00000001)"},
        {"climbing key", "ASS", "../X1", "pdf", "ASS..%2E%2E%2FX1" + blanks(25) + "(Att 00000001).PDF"},
        {"slash", "CUS", "A/B", "pdf", "CUS..A%2FB" + blanks(27) + "(Att 00000001).PDF"},
        {"backslash", "CUS", "A\\B", "pdf", "CUS..A%5CB" + blanks(27) + "(Att 00000001).PDF"},
        {"drive colon", "CUS", "C:X", "pdf", "CUS..C%3AX" + blanks(27) + "(Att 00000001).PDF"},
        {"control character", "CUS", "A\tB", "pdf", "CUS..A%09B" + blanks(27) + "(Att 00000001).PDF"},
        {"escaped key also escapes its dots and percents", "CUS", "A/B.%", "pdf",
         "CUS..A%2FB%2E%25" + blanks(25) + "(Att 00000001).PDF"},
        {"climbing extension", "CUS", "ACME01", "../", "CUSACME01" + blanks(24) + "(Att 00000001).%2E%2E%2F"},
    };
    const QString folder = attachmentsFolder();
    QSet<QString> seen;
    for (const NameCase& c : cases) {
        SCOPED_TRACE(c.name);
        const QString stored = storedAttachmentName(c.kind, paddedKey(c.key), "00000001", c.extension);
        EXPECT_EQ(stored, c.stored);
        EXPECT_FALSE(stored.contains(u'/') || stored.contains(u'\\'));
        EXPECT_EQ(QFileInfo(QDir(folder).filePath(stored)).absolutePath() + "/", QDir::fromNativeSeparators(folder));
        EXPECT_FALSE(seen.contains(stored)) << "two keys share one file name";
        seen.insert(stored);
    }
    m = saved;
}

TEST(StoredNames, OriginalNameParts)
{
    struct Case {
        QString origName, name, extension;
    };
    const std::vector<Case> cases{
        {"Scan 12.pdf", "Scan 12.pdf", "pdf"},
        {"archive.tar.gz", "archive.tar.gz", "gz"},
        {"C:\\Docs\\Letter.DOC", "Letter.DOC", "DOC"},
        {"README", "README", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.origName.toStdString());
        EXPECT_EQ(withoutFolder(c.origName), c.name);
        EXPECT_EQ(extensionOf(c.origName), c.extension);
    }
}

TEST_F(AttachmentsTest, NextNumberIsTheHighestOfTheRecordPlusOneWithoutOverwritingAFile)
{
    struct Case {
        const char* name;
        QList<int> numbers;  // the record's rows
        QList<int> deleted;  // of those, marked deleted
        QList<int> otherRecords;  // rows of the same key under another kind, and of another key
        QStringList leftFiles;  // files already in the folder, by number and extension
        QString expected;
    };
    const std::vector<Case> cases{
        {"first attachment", {}, {}, {}, {}, "00000001"},
        {"highest plus one, gaps stay", {1, 3}, {}, {}, {}, "00000004"},
        {"other records do not count", {}, {}, {7}, {}, "00000001"},
        {"a deleted highest number is issued again", {1, 3, 4}, {4}, {}, {}, "00000004"},
        {"a file left in the folder is not overwritten", {1}, {}, {}, {"00000002.PDF"}, "00000003"},
        {"matched without regard to case", {}, {}, {}, {"00000001.pdf"}, "00000002"},
        {"a file of another extension is no obstacle", {1}, {}, {}, {"00000002.DOC"}, "00000002"},
    };
    const QString key = paddedKey("ACME01");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        store::Table& atts = store::tables().get("TVKATTS");
        atts.setOrder({});
        atts.top();
        // Rows left by an earlier case would raise the highest number. remove() only marks the
        // current row, so skip() is needed to move on.
        while (!atts.eof()) {
            atts.remove();
            atts.skip();
        }
        QDir(attachments()).removeRecursively();
        for (int number : c.numbers) {
            addRow("CUS", "ACME01", number, "a.pdf");
            // Relies on addRow() leaving the new row current, so that remove() marks exactly that
            // one.
            if (c.deleted.contains(number))
                atts.remove();
        }
        // One row shares the key with CUS ACME01 and the other the kind, so a result of 1 despite
        // these rows shows that both parts are compared.
        for (int number : c.otherRecords) {
            addRow("SUP", "ACME01", number, "a.pdf");
            addRow("CUS", "ACME02", number, "a.pdf");
        }
        // The first 8 characters are the number and the rest is the extension with its dot:
        // 00000002.PDF ends up as (Att 00000002).PDF after the kind and padded key.
        for (const QString& file : c.leftFiles)
            writeFile(attachments() + "/CUS" + key + "(Att " + file.left(8) + ")" + file.mid(8));

        store::Transaction transaction(atts);
        EXPECT_EQ(nextAttachmentNumber(atts, "CUS", key, "pdf"), c.expected);
    }
}
