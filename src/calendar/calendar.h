#pragma once
// CALENDAR, the one date picker of the system: two months side by side, moves by month and by
// year, today, and the data set's days off, which a right click on a day turns over in TVKHOL.
//
//     box->setDate(CALENDAR::choose(box->date()));
//
// It gives back the choice on OK, the day clicked on a double click, or the date it was opened
// with on Quit and Esc; the result is also left in m.DATE.

#include "common/forms.h"

#include <QDate>
#include <QPushButton>
#include <QSet>

#include <array>
#include <optional>

class QLabel;
class QLineEdit;

class CALENDAR;

// One of the 70 day cells: D1 to D35 in the first panel, D36 to D70 in the second.
class DayCell : public QPushButton {
    Q_OBJECT

public:
    DayCell(CALENDAR* calendar, int number);

    int number() const { return number_; }
    int day() const { return day_; }
    void setDay(int day);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;

private:
    CALENDAR* calendar_;
    int number_;
    int day_ = 0;
};

class CALENDAR : public Form {
    Q_OBJECT

public:
    // Without an argument (std::nullopt) the calendar opens on today and Quit gives today back;
    // with the empty date it opens on today and Quit gives the empty date back.
    explicit CALENDAR(std::optional<QDate> argument = std::nullopt, QWidget* parent = nullptr);
    ~CALENDAR() override;

    // Opens the calendar modally and gives back its result.
    static QDate choose(std::optional<QDate> argument = std::nullopt);

    // The result once the form has closed.
    QDate chosen() const { return chosen_; }

    // The current choice: Date while the first panel is active, Date1 while the second is.
    QDate choice() const { return secondActive_ ? date1_ : date_; }

    // Quit and Esc.
    void reject() override;

private:
    friend class DayCell;

    static constexpr int CellsPerPanel = 35;

    void Refresh();
    void moveMonths(int months);
    void showToday();
    void takeChoice();
    void finish(const QDate& result);

    QDate cellDate(const DayCell& cell) const;
    void select(const DayCell& cell);
    void cellClicked(DayCell& cell);
    void cellRightClicked(DayCell& cell);
    void cellFocused(DayCell& cell);

    bool isNonWorkingWeekday(const QDate& date) const;
    QSet<QDate> daysOff(const QDate& from, const QDate& to) const;

    QDate date_;  // Date: selected day of the first panel, whose month it shows
    QDate date1_;  // Date1: selected day of the second panel
    bool secondActive_ = false;
    QDate oldDate_;
    QDate today_;  // TDAY
    QDate chosen_;
    bool refreshing_ = false;
    bool openedDaysOff_ = false;

    QLineEdit* day_ = nullptr;
    QLineEdit* month_ = nullptr;
    QLineEdit* year_ = nullptr;
    std::array<QPushButton*, 12> monthButtons_{};
    std::array<QLabel*, 2> monthLabels_{};
    std::array<DayCell*, 2 * CellsPerPanel> cells_{};
    QPushButton* todayButton_ = nullptr;
    QLabel* notes_ = nullptr;
    QPushButton* ok_ = nullptr;
};

// Makes the date boxes' calendar buttons and right-click menu open CALENDAR.
void installCalendar();
