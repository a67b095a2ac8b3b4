// The product description import, on an .xlsx workbook whose sheet, shared strings and styles come
// from the input (fuzzing::workbookParts), into a catalogue of one product that is emptied again
// after each input.

#include "common/globals.h"
#include "datasets/schema.h"
#include "reference/catalogue.h"
#include "store/registry.h"
#include "store/table.h"
#include "support/fuzz_support.h"

#include <QDir>

namespace {

void startCatalogue()
{
    store::Table products = store::Table::open(m.DATALOCATION, QStringLiteral("TVKPROD"), store::Access::Exclusive);
    products.zap();
    products.append({{"CODE", "PA1"}, {"DESCRIP", "hammer"}});
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    const QString data = fuzzing::freshFolder(QStringLiteral("data"));
    const QString temp = fuzzing::freshFolder(QStringLiteral("data/TEMP"));
    store::createTable(data, *datasets::layoutAt(QStringLiteral("TVKPROD"), QStringLiteral("1.19")));
    m.DATALOCATION = QDir::toNativeSeparators(data) + QDir::separator();
    m.TEMPDIR = QDir::toNativeSeparators(temp) + QDir::separator();
    startCatalogue();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString path = QStringLiteral("%1/descriptions.xlsx").arg(fuzzing::workFolder());
    if (!fuzzing::writeZip(path, fuzzing::workbookParts(fuzzing::splitParts(fuzzing::bytesOf(data, size), 3))))
        return -1;
    store::tables().open(m.DATALOCATION, QStringLiteral("TVKPROD"));
    importProductDescriptions(path);
    store::tables().closeAll();
    startCatalogue();
    return 0;
}
