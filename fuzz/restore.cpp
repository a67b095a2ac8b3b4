// The restore's check of a back-up archive, on a sound zip whose entries come from the input: each
// part is an entry, its first line the entry's name and the rest its content. The archive is
// unpacked into a fresh folder each time.

#include "common/globals.h"
#include "support/fuzz_support.h"
#include "utilities/archiverules.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    QList<std::pair<QByteArray, QByteArray>> entries;
    for (const QByteArray& part : fuzzing::splitParts(fuzzing::bytesOf(data, size), 64)) {
        const qsizetype end = part.indexOf('\n');
        entries.append({part.left(end < 0 ? part.size() : end), end < 0 ? QByteArray() : part.mid(end + 1)});
    }
    const QString archive = QStringLiteral("%1/archive.zip").arg(fuzzing::workFolder());
    if (!fuzzing::writeZip(archive, entries))
        return -1;
    utilities::checkBackUpArchive(archive, fuzzing::freshFolder(QStringLiteral("unpacked")), m.VERSION);
    return 0;
}
