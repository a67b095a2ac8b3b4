// The .xlsx reader on a whole file: the zip container as well as the parts.

#include "support/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString path = fuzzing::writeFile(QStringLiteral("input.xlsx"), fuzzing::bytesOf(data, size));
    fuzzing::readCorner(platform::readActiveSheet(path));
    return 0;
}
