// The .xls reader on a whole file: libgsf's compound file as well as the BIFF8 records.

#include "support/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString path = fuzzing::writeFile(QStringLiteral("input.xls"), fuzzing::bytesOf(data, size));
    fuzzing::readCorner(platform::readActiveSheet(path));
    return 0;
}
