#pragma once
// The assets a line's serial-number buttons offer: those of the line's product that belong, on a
// day, to one of the owners given, ready to go and not reserved. The asset picker shows them from
// the work table TMPASST.

#include <QDate>
#include <QString>
#include <QStringList>

// Makes TMPASST in m.TEMPDIR (the layout of the open TVKASST, tag TMPASST on SERIALNO) hold those
// assets, each with its owner, location and flags of the day, and leaves it closed.
void buildAssetChoice(const QString& product, const QStringList& owners, const QDate& day);

// The CODE of every customer marked as the firm itself (SELF), from the open TVKCUST.
QStringList selfCustomers();
