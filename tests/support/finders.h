#pragma once
// Driving a document finder: its criteria, a walk ended part way, and what it found.

#include "common/datebox.h"
#include "store/keepplace.h"
#include "store/registry.h"
#include "store/table.h"
#include "support/widgets.h"

#include <QDate>
#include <QDialog>
#include <QLineEdit>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QTimer>

namespace support {

// The codes in the open results table `results`, in its order; the table keeps its place.
inline QStringList foundCodes(const QString& results)
{
    QStringList codes;
    store::Table& table = store::tables().get(results);
    store::KeepPlace place(table);
    table.forEach([&](const store::Row& row) {
        codes << row.text("CODE");
        return true;
    });
    return codes;
}

// The same without their leading zeros.
inline QStringList foundNumbers(const QString& results)
{
    QStringList numbers;
    for (const QString& code : foundCodes(results))
        numbers << QString::number(code.toInt());
    return numbers;
}

// The criteria every document finder has: number, customer prefix and the dates raised.
inline void finderCriteria(QWidget* form, const QString& number, const QString& customer, const QDate& from,
                           const QDate& to)
{
    child<QLineEdit>(form, "Code")->setText(number);
    child<QLineEdit>(form, "Customer")->setText(customer);
    child<DateBox>(form, "DateRaised")->setDate(from);
    child<DateBox>(form, "DateRaisedTo")->setDate(to);
}

// Walks back from the last document and, once `results` holds `rows` rows (seen when the walk lets
// events run), ends the walk by Quit or by Stop; whether the walk's button was there to press.
inline bool walkBackEndedAt(QDialog& form, const QString& results, int rows, bool quit)
{
    bool acted = false;
    QTimer ticker;
    QObject::connect(&ticker, &QTimer::timeout, &form, [&] {
        if (!acted && store::tables().get(results).count() >= rows) {
            acted = true;
            if (quit)
                form.reject();
            else
                clickButton(&form, "StopBtn");
        }
    });
    ticker.start(0);
    return clickButton(&form, "SrchBack");
}

}  // namespace support
