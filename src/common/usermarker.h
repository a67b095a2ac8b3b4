#pragma once
// The user marker: an empty file named after the login user in the data folder's "Users" folder,
// held for as long as the program runs, so that the logged-in users listing can tell running
// programs (their markers are held) from ended ones. Closing tables never releases it.

#include <QString>

// Makes "Users" when missing and creates (empties) and holds the marker. Failures are ignored: a
// folder without write access, an empty user name or a marker held by another program of the
// same user leave this run without a marker, and the answer is false.
bool holdUserMarker(const QString& dataFolder);

// Lets the marker go (the data-set number change does, before it moves the folder).
void releaseUserMarker();

// The marker's path while one is held, else empty.
QString heldUserMarker();

// Whether another program runs in the data set: a held marker in its Users folder other than this
// program's own (a program at the main menu holds only its marker).
bool othersMarked(const QString& dataFolder);
