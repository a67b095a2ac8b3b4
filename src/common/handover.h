#pragma once
// The hand-over variables (m.CLIENT, m.SUPPLIER, m.CONTACT, a picker's code) carry a code between a
// document form and the lists and pickers it opens; one test says when nothing was chosen.
//
//     m.CLIENT = customerBox->text().isEmpty() ? NothingChosenMarker : customerBox->text();
//     CUSTOMERS(this).exec();
//     if (!nothingChosen(m.CLIENT))
//         customerBox->setText(m.CLIENT);

#include <QString>

// What a form hands a picker for an empty box: a company list opened with it is a picker standing
// on its first company, the product picker opens on the last product.
inline const QString NothingChosenMarker = QString(99, u'-');

// A hand-over variable holds nothing chosen when it is empty or only blanks.
bool nothingChosen(const QString& value);
