#pragma once
// The readers of the accounting package's files into the data set's copies: GET_SAGE_SALES and
// GET_SAGE_PURCHASES keep TVKSALES and TVKPURCH (one row per account reference, added or
// overwritten, never deleted) and give customers or suppliers without an account reference the
// one that equals their code; GET_SAGE_TRANS rebuilds TVKHEAD from the black-list TVKBLOCK and
// HEADER.DTA. Files are found in m.ACCTLOCATION whatever the case of their names, and read with
// the record lengths of m.SAGEVERSION.
//
// A file that is missing, cannot be opened, does not fit the version or gives out part way is
// reported as such (never as read), and so is a read stopped with Esc. The account copies keep
// what a stopped read had read, and nothing of a refused one; the transaction-header copy is
// replaced only by a complete read, so any other ending leaves it as it was.
//
// Each reader uses the tables the caller has open and opens (and closes again) the others;
// TVKHEAD is taken for exclusive use.

#include "invoicing/accounts/packagefiles.h"

#include <QIODevice>
#include <QString>

#include <functional>
#include <memory>

namespace accounts {

enum class ReadOutcome {
    Read,
    Missing,  // no such file in the accounts folder
    Locked,  // the file is there but cannot be opened (the package holds it)
    Refused,  // not a file of the version, or it gave out part way: see the reading's verdict
    Stopped,  // Esc
    InUse,  // TVKHEAD is in use at another workstation
};

struct ReadResult {
    ReadOutcome outcome = ReadOutcome::Read;
    QString file;  // the file's name as the readers know it ("SALES.DTA")
    FileReading reading;
};

// Reads the package's file with the program's progress (caption, a status line for each record,
// Esc), then tells the user when it did not end as Read.
ReadResult GET_SAGE_SALES();
ReadResult GET_SAGE_PURCHASES();
ReadResult GET_SAGE_TRANS();

// What the user is told about a read that did not end as Read.
QString readProblemTitle(const ReadResult& result);
QString readProblemText(const ReadResult& result);

// How the readers open a file: for reading only, or nothing when it cannot be opened. Tests put
// in one that refuses, as a file the package holds would be.
using PackageFileOpener = std::function<std::unique_ptr<QIODevice>(const QString& path)>;
void setPackageFileOpener(PackageFileOpener opener);  // an empty one puts the plain opening back

}  // namespace accounts
