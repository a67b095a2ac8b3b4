#pragma once
// The program-wide variables: declared once, alive until the program ends, read and written by any
// form or procedure as m.NAME. Start values are those in force when the main loop begins; the
// settings file replaces some of them when it is read.

#include <QColor>
#include <QDate>
#include <QString>

#include <array>
#include <utility>

struct ProgramVariables {
    QString SYSTEMNAME = "Tarvik";
    QString VERSION = "1.19      ";
    QString SUBVER = "E";
    QString WHEREAMI;  // folder of the running program, ending in a separator: set at start-up
    QString TEMPDIR;  // WHEREAMI + "TEMP": set at start-up
    QString WINDIR;  // environment variable WINDIR when set: set at start-up
    QString INIFILE;  // WHEREAMI + "Tarvik.INI": set at start-up
    QString DOCLOCATION;  // "$WorkStation" under the home folder, or the -P folder: set at start-up
    bool DOCDEFAULT = true;
    QString FIXDAYS;
    QString DTAFILE = "TVKFiles";
    QString CRLF = "\r\n";
    bool MULTIDATA = false;
    QString DATALOCATION = "MULTIPLE";
    QString BASE_PATH;  // WHEREAMI + "TVKDATA": set at start-up
    QString EXPORT_PATH;  // "A" under the home folder: set at start-up
    QString PRINTERNAME = "DEFAULT";
    QString LASTPROJECT;
    QString USERNAME = "        ";
    QString UPDATELOCATION;
    bool INSERTMODE = false;
    QString ACROBAT;
    QString ACCTLOCATION;
    // Data-set number and accounts folder, one row per settings line 16 to 115.
    std::array<std::pair<QString, QString>, 100> SAGELIST;
    QString EXPTPATH;
    QString IMPORT_PATH;  // "A" under the home folder: set at start-up
    QString GRAPH_PATH = "C:\\";
    QString LASTLOCATION;
    QString ZIPPATH;
    QString ZIPEXE;
    QString PROJECT;
    QString PROJTITLE;
    QString INHIBITDAYS;
    bool INHIBITHOLS = true;
    bool CALENDARLCK = false;
    bool BACKUPWARNING = true;
    int SAGEVERSION = 12;
    QDate YEAREND;  // 30 September of this or last year, from today: set at start-up
    int COPIESNONSIMPLELAYOUT = 3;
    int COPIESSIMPLELAYOUT = 3;
    int PAYMENTCOPIES = 3;
    int VARIATIONCOPIES = 2;
    QString USERID = "C";
    bool SUPERUSER = false;
    bool SIGNATORY = false;
    bool ACCOUNTS = false;
    QString SIGNPWORD;
    QString CLIENT;
    QString SUPPLIER;
    QString CONTACT;
    QString SERIALNO;
    QString ORDERNO;
    QString CTYPE;
    QString NAMEREF;
    int OPTION = 0;
    QString DESIGNATOR;
    bool WARNING = true;
    bool OKFLG = false;  // the signatory check's answer to the button that asked
    QDate DATE;  // today: set at start-up
    QString CCAPTION;
    QString SRCCLIENT;
    QString SRCSUPPLIER;
    QString SRCJOBNO;
    QString SRCDESPNO;
    QString SRCRETURNNO;
    QString SRCQUOTENO;
    QString SRCORDERNO;
    QString SRCRECEIPTNO;
    QDate SRCDATERAISED;
    QDate SRCDATERAISEDTO;
    QString SEARCHFOR;
    QString ANDSEARCHFOR;
    QString INCOMING;  // "$Incoming" under the home folder: set at start-up
    QString LASTINCOMING;  // "$Incoming" under the home folder: set at start-up
    QColor ACOLOR = QColor(128, 255, 128);
    QColor BCOLOR = QColor(255, 255, 128);
    QColor SCOLOR = QColor(192, 192, 192);
    QColor PCOLOR = QColor(128, 255, 255);
    int LASTCLICKT = 0;  // last DBLCLICK, in the clock's monotonic tenths of a second: set at start-up
};

extern ProgramVariables m;
