// The zip reader: the entry list, reading each entry under a bound, and extraction, which must
// never write outside its folder.

#include "platform/zip.h"
#include "support/fuzz_support.h"

#include <QDirIterator>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString path = fuzzing::writeFile(QStringLiteral("input.zip"), fuzzing::bytesOf(data, size));
    for (const bool strict : {false, true}) {
        platform::ZipReader reader(path, strict);
        for (const platform::ZipEntry& entry : reader.entryList())
            reader.read(entry.name, 1 << 20);
        const QString target = fuzzing::freshFolder(QStringLiteral("extracted"));
        reader.extractAll(target);
    }
    // Only the input, the extraction folder and what lies in it: nothing landed beside them.
    QDirIterator beside(fuzzing::workFolder(), QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
    while (beside.hasNext()) {
        const QString name = QFileInfo(beside.next()).fileName();
        if (name != u"input.zip" && name != u"extracted")
            qFatal("extraction wrote %s outside its folder", qPrintable(name));
    }
    return 0;
}
