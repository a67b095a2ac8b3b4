// The .xls reader on a sound compound file whose workbook stream is the input: every input reaches
// the BIFF8 records.

#include "support/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString path = QStringLiteral("%1/stream.xls").arg(fuzzing::workFolder());
    if (!fuzzing::writeCompoundFile(path, fuzzing::bytesOf(data, size)))
        return -1;
    fuzzing::readCorner(platform::readActiveSheet(path));
    return 0;
}
