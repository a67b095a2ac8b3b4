#pragma once
// The hand-over between the program and its updater. Before the program starts the updater it
// leaves a note beside itself naming its program file and the size and modification time of the
// update it has put in TEMP. The updater places only a TEMP copy that matches the note, and
// removes the note once the new file is in place. A note that is still there at the next start
// names an update that did not go through, which the program then does not hand over again.
// Header only: the updater links no more than Qt Core and the store's held files.

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QString>
#include <QStringList>

#include <optional>

namespace handover {

inline const QString updaterName = QStringLiteral("tarvik-updater");
inline const QString noteName = QStringLiteral("Tarvik.UPD");
// The single-instance handle: held by the program until it ends, then by the updater while it works.
inline const QString handleName = QStringLiteral("Tarvik.HDL");
inline const QString tempFolder = QStringLiteral("TEMP");

struct Note {
    QString program;  // file name of the program, in the program folder and in TEMP
    qint64 size = -1;  // -1: no such file
    qint64 modifiedMs = 0;  // modification time, milliseconds since the epoch

    friend bool operator==(const Note&, const Note&) = default;
};

// The note describing `file` as the update of `program`.
inline Note noteFor(const QString& program, const QFileInfo& file)
{
    if (!file.isFile())
        return {program};
    return {program, file.size(), file.lastModified().toMSecsSinceEpoch()};
}

// Lines "program=…", "size=…" and "modified=…"; none when the file is missing or incomplete.
inline std::optional<Note> readNote(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    Note note;
    bool hasSize = false;
    bool hasModified = false;
    for (const QString& line : QString::fromUtf8(file.readAll()).split(u'\n')) {
        const QString key = line.section(u'=', 0, 0);
        const QString value = line.section(u'=', 1).trimmed();
        if (key == u"program")
            note.program = value;
        else if (key == u"size")
            note.size = value.toLongLong(&hasSize);
        else if (key == u"modified")
            note.modifiedMs = value.toLongLong(&hasModified);
    }
    if (note.program.isEmpty() || !hasSize || !hasModified)
        return {};
    return note;
}

inline bool writeNote(const QString& path, const Note& note)
{
    QSaveFile file(path);
    const QString text =
        QStringLiteral("program=%1\nsize=%2\nmodified=%3\n").arg(note.program).arg(note.size).arg(note.modifiedMs);
    return file.open(QIODevice::WriteOnly) && file.write(text.toUtf8()) >= 0 && file.commit();
}

}  // namespace handover
