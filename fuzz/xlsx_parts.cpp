// The .xlsx reader on a sound zip whose parts come from the input (the sheet, the shared strings, the
// styles, the workbook, its relations; fuzzing::workbookParts), so every input reaches the XML.

#include "support/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString path = QStringLiteral("%1/parts.xlsx").arg(fuzzing::workFolder());
    if (!fuzzing::writeZip(path, fuzzing::workbookParts(fuzzing::splitParts(fuzzing::bytesOf(data, size), 5))))
        return -1;
    fuzzing::readCorner(platform::readActiveSheet(path));
    return 0;
}
