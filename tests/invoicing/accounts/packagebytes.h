#pragma once
// Package files built byte by byte from their record layouts, for any package version: account
// records (reference, name, five address lines, each 60-byte field after one byte not read, then
// the version's gap) and transaction-header records (type, account, reference, narrative). Text
// is written in Windows-1252 and padded with NUL bytes, as the package leaves its fields; the
// bytes the readers pass over hold junk, so a reader that strays shows it.

#include "common/windows1252.h"
#include "invoicing/accounts/packagefiles.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace accountstest {

inline void putText(QByteArray& record, int offset, int length, const QString& text)
{
    const QByteArray bytes = toWindows1252(text).value_or(QByteArray()).left(length);
    record.replace(offset, bytes.size(), bytes);
}

struct Account {
    QString reference;
    QString name;
    QStringList address = {};
};

inline QByteArray accountBytes(int version, const Account& account)
{
    QByteArray record(accounts::accountRecordLength(version), '\xAA');
    record.replace(0, 8, QByteArray(8, '\0'));
    for (int field = 0; field < 6; ++field)
        record.replace(9 + 61 * field, 60, QByteArray(60, '\0'));
    putText(record, 0, 8, account.reference);
    putText(record, 9, 60, account.name);
    for (int line = 0; line < account.address.size() && line < 5; ++line)
        putText(record, 70 + 61 * line, 60, account.address[line]);
    return record;
}

inline QByteArray accountFile(int version, const QList<Account>& accounts)
{
    QByteArray file;
    for (const Account& account : accounts)
        file += accountBytes(version, account);
    return file;
}

struct Header {
    int type;
    QString account;
    QString reference;
    QString narrative = {};
};

inline QByteArray headerBytes(int version, const Header& header)
{
    QByteArray record(accounts::headerRecordLength(version), '\xAA');
    record[0] = char(header.type);
    record.replace(1, 8, QByteArray(8, '\0'));
    record.replace(19, 8, QByteArray(8, '\0'));
    record.replace(50, 60, QByteArray(60, '\0'));
    putText(record, 1, 8, header.account);
    putText(record, 19, 8, header.reference);
    putText(record, 50, 60, header.narrative);
    return record;
}

inline QByteArray headerFile(int version, const QList<Header>& headers)
{
    QByteArray file;
    for (const Header& header : headers)
        file += headerBytes(version, header);
    return file;
}

// The versions the data set's settings offer, the older ones the readers understand, and one
// that falls back to the smallest records.
inline const QList<int> Versions = {9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21};

}  // namespace accountstest
