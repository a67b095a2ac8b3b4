#pragma once
// The workstation settings file m.INIFILE: 116 lines of text, one setting per fixed line, no keys.
// Read once at start-up into the program-wide variables and rewritten whole from them whenever a
// setting changes.
//
//   1 "MULTIPLE" or the one data folder      9 ZIPEXE             16-115 SAGELIST rows: data-set
//   2 EXPORT_PATH   3 IMPORT_PATH            10 LASTPROJECT               number (10 characters)
//   4 PRINTERNAME   5 GRAPH_PATH             11 USERNAME                  + accounts folder
//   6 DATALOCATION (read as LASTLOCATION)    12 UPDATELOCATION     116 EXPTPATH
//   7 BASE_PATH     8 ZIPPATH                13 INSERTMODE ".T."/".F."  14 ACROBAT  15 ACCTLOCATION

#include <QString>

// Reads the file into the variables; false when there is none, or when it cannot be opened (then
// with the message "Unable to create or read CONFIG file"). Lines are read whole, whatever their
// length; a line the file lacks leaves its variable at the start value.
bool READ_INIFILE();

// Notes the open data set's accounts folder in SAGELIST and rewrites the whole file through a
// temporary file, so the old file stays whole until the new one is. Always true; a file that cannot
// be written raises a Failure.
bool UPDATE_INIFILE();

// A settings file left in the Windows folder m.WINDIR replaces the one beside the program and is
// deleted there. A copy or delete that fails raises a Failure.
void moveSettingsFromWindir();

// The folder under which new data sets are proposed until the settings file names one.
QString defaultBasePath();
