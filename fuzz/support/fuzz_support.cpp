/*
 * Turns the fuzzer's raw bytes into views, files and containers that path-based readers can open.
 * Paths lie in one process-wide work folder made at first use, so a harness that reuses a name
 * overwrites its previous input. For a container, splitParts cuts the input, workbookParts pairs
 * the pieces with entry names and writeZip packs them, while writeCompoundFile wraps the bytes as
 * one stream. Failing to make a folder or write a plain file ends the process through qFatal, but
 * a container that cannot be packed returns false, so the harness can reject that input.
 */
#include "support/fuzz_support.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gsf/gsf-outfile-msole.h>
#include <gsf/gsf-outfile.h>
#include <gsf/gsf-output-stdio.h>
#include <zip.h>

#include <memory>

namespace fuzzing {

// The view borrows the fuzzer's buffer and is valid only during that harness call; code that keeps
// the bytes copies them with toByteArray.
QByteArrayView bytesOf(const uint8_t* data, size_t size)
{
    return QByteArrayView(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
}

QString workFolder()
{
    // The static runs its initialiser once, and its destructor removes the folder at normal exit.
    // An abort, as qFatal causes, skips the destructor and leaves the folder behind.
    static const std::unique_ptr<QTemporaryDir> folder = [] {
        auto made =
            std::make_unique<QTemporaryDir>(QDir(QDir::tempPath()).filePath(QStringLiteral("tarvik-fuzz-XXXXXX")));
        if (!made->isValid())
            qFatal("no work folder can be made under %s", qPrintable(QDir::tempPath()));
        return made;
    }();
    return folder->path();
}

QString freshFolder(const QString& name)
{
    QDir folder(QDir(workFolder()).filePath(name));
    // mkpath also succeeds on an existing folder, so without this removal the previous input's
    // files would stay. Asking for a parent removes its children too: "data" has to be made before
    // "data/TEMP".
    folder.removeRecursively();
    if (!QDir().mkpath(folder.path()))
        qFatal("the folder %s cannot be made", qPrintable(folder.path()));
    return folder.path();
}

QString writeFile(const QString& name, QByteArrayView bytes)
{
    const QString path = QDir(workFolder()).filePath(name);
    QFile file(path);
    // Truncating keeps the tail of a longer earlier input out of this one, and a short write
    // counts as a failure.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)
        || file.write(bytes.data(), bytes.size()) != bytes.size())
        qFatal("the file %s cannot be written", qPrintable(path));
    return path;
}

QList<QByteArray> splitParts(QByteArrayView input, qsizetype most)
{
    QList<QByteArray> parts;
    // The loop stops one part early because the remainder is appended after it. With most = 3, a,
    // b, c and d between separators give "a", "b" and "c\n=====\nd". Empty input still gives one
    // empty part. The separator includes its leading newline, so "=====" at the very start of the
    // input does not cut.
    while (parts.size() + 1 < most) {
        const qsizetype at = input.indexOf(partSeparator);
        if (at < 0)
            break;
        parts << input.first(at).toByteArray();
        input = input.sliced(at + partSeparator.size());
    }
    parts << input.toByteArray();
    return parts;
}

bool writeZip(const QString& path, const QList<std::pair<QByteArray, QByteArray>>& entries)
{
    int code = 0;
    zip_t* archive = zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &code);
    if (!archive)
        return false;
    for (const auto& [name, content] : entries) {
        // libzip copies nothing: the buffers outlive the archive, which is written by zip_close.
        zip_source_t* source = zip_source_buffer(archive, content.constData(), zip_uint64_t(content.size()), 0);
        // ZIP_FL_OVERWRITE lets a later entry replace an earlier one of the same name, where
        // libzip would otherwise refuse the duplicate.
        const zip_int64_t index =
            source ? zip_file_add(archive, name.constData(), source, ZIP_FL_OVERWRITE | ZIP_FL_ENC_UTF_8) : -1;
        if (index < 0) {
            // The archive takes over a source only when zip_file_add succeeds, so a refused one is
            // freed here; freeing null does nothing.
            zip_source_free(source);
            zip_discard(archive);
            return false;
        }
        zip_set_file_compression(archive, zip_uint64_t(index), ZIP_CM_STORE, 0);
    }
    // A failed zip_close leaves the archive open, so it has to be discarded to release it.
    if (zip_close(archive) != 0) {
        zip_discard(archive);
        return false;
    }
    return true;
}

bool writeCompoundFile(const QString& path, QByteArrayView stream, const char* streamName)
{
    GError* error = nullptr;
    GsfOutput* file = gsf_output_stdio_new(QFile::encodeName(path).constData(), &error);
    // The null output below is what signals failure; the error object is just freed, and clearing
    // a null one does nothing.
    g_clear_error(&error);
    if (!file)
        return false;
    GsfOutfile* container = gsf_outfile_msole_new(file);
    GsfOutput* child = gsf_outfile_new_child(container, streamName, FALSE);
    const bool written = gsf_output_write(child, size_t(stream.size()), reinterpret_cast<const guint8*>(stream.data()));
    // The stream is closed before its container, which needs the finished stream to complete the
    // compound file's structure.
    gsf_output_close(child);
    g_object_unref(child);
    gsf_output_close(GSF_OUTPUT(container));
    g_object_unref(container);
    g_object_unref(file);
    return written;
}

void readCorner(const platform::SheetResult& result)
{
    // A file the reader refused has no sheet, which is an ordinary outcome for fuzzed input.
    if (!result.sheet)
        return;
    for (int row = 0; row < 16; ++row)
        for (int column = 0; column < 16; ++column)
            result.sheet->text(row, column);
}

QList<std::pair<QByteArray, QByteArray>> workbookParts(const QList<QByteArray>& given)
{
    // The order is part of the contract, since given parts are matched to these names by position.
    // The relation ids tie the workbook to its sheet, so rId1 has to agree in both.
    static const QList<std::pair<QByteArray, QByteArray>> minimal = {
        {"xl/worksheets/sheet1.xml",
         R"(<worksheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"><sheetData/></worksheet>)"},
        {"xl/sharedStrings.xml", R"(<sst xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"/>)"},
        {"xl/styles.xml", R"(<styleSheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"/>)"},
        {"xl/workbook.xml", R"(<workbook xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" )"
                            R"(xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships">)"
                            R"(<sheets><sheet name="Sheet1" sheetId="1" r:id="rId1"/></sheets></workbook>)"},
        {"xl/_rels/workbook.xml.rels",
         R"(<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">)"
         R"(<Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet" Target="worksheets/sheet1.xml"/>)"
         R"(<Relationship Id="rId2" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/sharedStrings" Target="sharedStrings.xml"/>)"
         R"(<Relationship Id="rId3" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/styles" Target="styles.xml"/>)"
         R"(</Relationships>)"},
    };
    QList<std::pair<QByteArray, QByteArray>> parts = minimal;
    // Three given parts replace the sheet, strings and styles and leave the workbook and relations
    // minimal. A given part that is empty still replaces its default, and parts beyond the fifth
    // are ignored.
    for (qsizetype k = 0; k < given.size() && k < parts.size(); ++k)
        parts[k].second = given[k];
    return parts;
}

}  // namespace fuzzing
