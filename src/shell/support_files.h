#pragma once
// The support files the program carries inside itself (the Binaries resources) and writes beside
// itself at every start, and the update check that hands a newer program file to the updater.
//
// Of the support files only the updater has a counterpart here: the zip library, the run-time
// libraries and the spell checker's word lists are the system's own packages, and the report
// engine needs no programs beside it.

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>

#include <functional>

// A support file built into the program, by its key ("UPDATER"); a Failure when there is none.
QByteArray binary(const QString& key);

// Writes the updater beside the program, replacing what is there, and makes the document folder
// when it is missing (failures ignored). An updater that cannot be written raises a Failure.
void writeSupportFiles();

// The update check's two notes: one that passes at once and goes after two seconds, and one that
// stays two seconds or until a key is pressed.
struct UpdateNotes {
    std::function<void(const QString& text)> passing;
    std::function<void(const QString& text)> waiting;
};
UpdateNotes screenNotes();

// Whether an update file's time is later than the program file's: a later date, or the same date
// and a later time of day to the second.
bool isNewer(const QDateTime& update, const QDateTime& program);

// Whether the platform's run-time support is what this program needs: Qt 6.4 or later, and each
// of the files (the spell checker's word lists).
bool runTimeSupportIsCurrent(const QString& qtVersion, const QStringList& neededFiles);

// With an update folder set: when it holds a newer `programName` than the program folder, copies
// it to TEMP, starts the updater and ends the program; then checks the run-time support, which ends
// the program when it is too old. False when the program has ended. An update that was handed over
// before and did not go through is not handed over again.
bool checkUpdateFolder(const QString& programName, const UpdateNotes& notes);

// The file name of the running program.
QString runningProgramName();
