// The package's account files (SALES.DTA, PURCHASE.DTA) as the account readers read them: the
// first byte chooses the package version (9 to 21, so every record length and the fallback's), the
// rest is the file.

#include "invoicing/accounts/packagefiles.h"
#include "support/fuzz_support.h"

#include <QBuffer>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return -1;
    const int version = 9 + data[0] % 13;
    QBuffer file;
    file.setData(fuzzing::bytesOf(data + 1, size - 1).toByteArray());
    file.open(QIODevice::ReadOnly);
    qsizetype characters = 0;
    accounts::readAccountFile(file, version, [&](const accounts::AccountRecord& account) {
        // What the reader stores: each field in capitals, its first 30 characters.
        characters += account.reference.size() + account.name.toUpper().left(30).size();
        for (const QString& line : account.address)
            characters += line.toUpper().left(30).size();
    });
    return characters < 0 ? 1 : 0;
}
