// The workstation settings file (the fixed-line Tarvik.INI) as start-up reads it.

#include "shell/settings_file.h"
#include "common/globals.h"
#include "support/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const ProgramVariables start = m;
    m = start;
    m.INIFILE = fuzzing::writeFile(QStringLiteral("Tarvik.INI"), fuzzing::bytesOf(data, size));
    READ_INIFILE();
    return 0;
}
