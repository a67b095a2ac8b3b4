// The package's transaction-header file (HEADER.DTA) as its reader reads it: the first byte chooses
// the package version (9 to 21), the rest is the file.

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
    qsizetype taken = 0;
    accounts::readHeaderFile(file, version, [&](const accounts::HeaderRecord& header) {
        if (header.taken())
            taken += header.reference.size() + header.account.size() + header.narrative.size();
    });
    return taken < 0 ? 1 : 0;
}
