// The installation's settings file (Tarvik.installation.ini, read through QSettings).

#include "common/installation.h"
#include "support/fuzz_support.h"

#include <QFile>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // A new name each time: QSettings keeps what it read of a file while the file seems unchanged.
    static int count = 0;
    const QString path =
        fuzzing::writeFile(QStringLiteral("installation-%1.ini").arg(++count), fuzzing::bytesOf(data, size));
    const Installation installation = Installation::read(path);
    installation.isSignatoryMaster(QStringLiteral("TARVIK"));
    QFile::remove(path);
    return 0;
}
