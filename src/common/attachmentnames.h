#pragma once
// The name an attachment's file is stored under in the data set's Attachments folder: kind + owner
// key (padded to 30) + "(Att " + number + ")." + extension in capitals without blanks. A key or
// extension holding "/", "\", "..", ":" or a control character is written with those characters
// escaped, so the name never leaves the folder; other keys give the name exactly.

#include <QString>

QString storedAttachmentName(const QString& kind, const QString& refNo, const QString& attNo, const QString& extension);
