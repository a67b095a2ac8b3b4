#pragma once
// The date box of every form: a line edit holding dd/mm/yyyy, or mm/dd/yyyy while the open data
// set's date order is "US". F8 types the start-up date, F7 presses the form's SCalendar button,
// and openCalendar() is what a calendar button beside the box does.

#include <QDate>
#include <QLineEdit>
#include <QString>

#include <optional>

class QWidget;

enum class DateOrder { DayFirst, MonthFirst };

// The program's date order: day first until a "US" data set switches it.
DateOrder dateOrder();
void setDateOrder(DateOrder order);

// The date as the program shows it, with a four-digit year; the empty date gives "".
QString dateText(const QDate& date);

// A date typed in the program's order. A one- or two-digit year 60 to 99 is 19xx, 00 to 59 20xx.
// Text without digits is the empty date (a null QDate); text that is no date gives nothing.
std::optional<QDate> readDate(const QString& text);

// The date F8 types, day first whatever the date order; start-up sets it once. Until then F8
// types nothing.
void setStartupDate(const QDate& date);
QString startupDateText();

// The calendar form, which the calendar library installs: opened with a date, it gives back one.
using CalendarFunction = QDate (*)(const QDate& date);
void setCalendarFunction(CalendarFunction calendar);

// What F7 does: gives the focus to the SCalendar button of `from`'s form and presses it. False,
// doing nothing, when the form has no such button or it cannot be pressed.
bool pressFirstCalendar(QWidget* from);

class DateBox : public QLineEdit {
    Q_OBJECT

public:
    explicit DateBox(QWidget* parent = nullptr);

    // The date typed; while the text is no date, the last date the box held.
    QDate date() const;
    void setDate(const QDate& date);

public slots:
    // A calendar button's action: opens the calendar on the box's date, puts the date it gives
    // back into the box and gives the box the focus. m.INHIBITHOLS is as it was afterwards.
    void openCalendar();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    // Rewrites a date typed in full form, or puts back the last date when the text is none.
    void tidy();

    QDate date_;
};

// A date box named `name` and, beside it, the "SCalendar" button that opens its calendar, both in
// `row`, a new child of `parent`.
struct DateRow {
    DateBox* box;
    QWidget* row;
};
DateRow dateRow(const QString& name, QWidget* parent);
