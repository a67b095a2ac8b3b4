#pragma once
// The hand-over variables m.CLIENT, m.SUPPLIER and m.CONTACT carry a code between a document form
// and the company lists and contact pickers it opens.
//
//     m.CLIENT = customerBox->text().isEmpty() ? NothingChosenMarker : customerBox->text();
//     CUSTOMERS(this).exec();
//     if (!nothingChosen(m.CLIENT))
//         customerBox->setText(m.CLIENT);

#include <QString>

// No company code: a company list opened with it is a picker standing on its first company.
inline const QString NothingChosenMarker = QString(99, u'-');

// A hand-over variable holds nothing chosen when it is empty or only blanks.
bool nothingChosen(const QString& value);
