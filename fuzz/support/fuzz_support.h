#pragma once
// What the harnesses share: the input as a file (the readers take paths), the input cut into parts,
// and the containers (zip, compound file) that parts are packed into, so that the fuzzer's bytes get
// past a container's own checks to the code behind them. A harness is one file defining
// LLVMFuzzerTestOneInput and one line in fuzz/CMakeLists.txt (docs/architecture.md, "Fuzzing").

#include "platform/spreadsheet.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <cstddef>
#include <cstdint>
#include <utility>

namespace fuzzing {

QByteArrayView bytesOf(const uint8_t* data, size_t size);

// A folder of this process's own under the temporary folder, removed when the process ends.
QString workFolder();
// A fresh, empty folder of that name in the work folder.
QString freshFolder(const QString& name);
// Writes the bytes to the file of that name in the work folder; its path.
QString writeFile(const QString& name, QByteArrayView bytes);

// The parts between separator lines (a line holding only "====="); at most `most` parts, the last
// taking the rest.
inline constexpr QByteArrayView partSeparator = "\n=====\n";
QList<QByteArray> splitParts(QByteArrayView input, qsizetype most);

// Writes a zip archive of the entries (name, content), stored without compression; false when
// libzip refuses one.
bool writeZip(const QString& path, const QList<std::pair<QByteArray, QByteArray>>& entries);
// Writes a compound file (as .xls workbooks are) holding one stream.
bool writeCompoundFile(const QString& path, QByteArrayView stream, const char* streamName = "Workbook");

// Reads the text of every cell in the sheet's top left corner, as a caller of the reader would.
void readCorner(const platform::SheetResult& result);

// An .xlsx workbook's parts (name, content): the sheet, the shared strings, the styles, the
// workbook and its relations, in that order taken from `given`; those it lacks are a minimal
// workbook's.
QList<std::pair<QByteArray, QByteArray>> workbookParts(const QList<QByteArray>& given);

}  // namespace fuzzing
