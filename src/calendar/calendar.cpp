/*
 * Builds and runs the two-month date picker. Events on the day cells enter through DayCell and are
 * handed to CALENDAR, which records the choice in date_, date1_ and secondActive_ and then calls
 * Refresh to redraw the form from that state. date1_ must stay in the month after date_, because
 * the dates of the cells are worked out from the two. Days off are read again from TVKHOL on each
 * Refresh. The form ends through finish or reject, which put the result in chosen_ and m.DATE
 * before the dialog closes.
 */
#include "calendar/calendar.h"

#include "common/datebox.h"
#include "common/dates.h"
#include "common/files.h"
#include "common/globals.h"
#include "platform/qt_services.h"
#include "platform/services.h"
#include "store/keepplace.h"
#include "store/registry.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QVBoxLayout>

namespace {

const char* const MonthNames[] = {"January", "February", "March",     "April",   "May",      "June",
                                  "July",    "August",   "September", "October", "November", "December"};
// By QDate::dayOfWeek(), Monday 1 to Sunday 7.
const char* const WeekdayNames[] = {"MON", "TUE", "WED", "THU", "FRI", "SAT", "SUN"};
const char* const ColumnHeadings[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};

// Refresh tries these four in the order they stand here, so today is red when it is also a day
// off, and green only on a working day.
const QColor DayOffColour(255, 0, 0);
const QColor NonWorkingColour(0, 0, 255);
const QColor TodayColour(0, 128, 0);
const QColor OrdinaryColour(0, 0, 0);

// M01 to M12 stand for these months counted from the month of Date.
constexpr int FirstMonthButtonOffset = -3;

// Needs a valid date: March is month 3 and takes index 2, while an invalid date has month 0 and
// would index before the array.
QString monthName(const QDate& date) { return QLatin1String(MonthNames[date.month() - 1]); }

void setCaptionColour(QWidget* widget, const QColor& colour)
{
    QPalette palette = widget->palette();
    palette.setColor(QPalette::ButtonText, colour);
    palette.setColor(QPalette::WindowText, colour);
    widget->setPalette(palette);
}

QLineEdit* readOnlyBox(QWidget* parent, const QString& name, int width)
{
    auto* box = new QLineEdit(parent);
    box->setObjectName(name);
    box->setReadOnly(true);
    box->setFocusPolicy(Qt::NoFocus);
    box->setAlignment(Qt::AlignCenter);
    box->setFixedWidth(width);
    return box;
}

}  // namespace

// --- day cells -----------------------------------------------------------------------------------

DayCell::DayCell(CALENDAR* calendar, int number) : QPushButton(calendar), calendar_(calendar), number_(number)
{
    setObjectName(QStringLiteral("D%1").arg(number));
    setFixedSize(34, 26);
    setAutoDefault(false);
    connect(this, &QPushButton::clicked, this, [this] { calendar_->cellClicked(*this); });
}

void DayCell::setDay(int day)
{
    day_ = day;
    setText(QStringLiteral("%1").arg(day, 2));
}

void DayCell::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::RightButton) {
        event->accept();
        calendar_->cellRightClicked(*this);
        return;
    }
    QPushButton::mousePressEvent(event);
}

void DayCell::keyPressEvent(QKeyEvent* event)
{
    // The keypad modifier is left out of the mask, so Enter on the numeric pad still counts as
    // plain.
    const bool plain = (event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier)) == 0;
    if (plain && (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)) {
        click();
        return;
    }
    if (plain && event->key() == Qt::Key_Home) {
        calendar_->todayButton_->setFocus(Qt::OtherFocusReason);
        calendar_->todayButton_->click();
        return;
    }
    QPushButton::keyPressEvent(event);
}

void DayCell::focusInEvent(QFocusEvent* event)
{
    QPushButton::focusInEvent(event);
    // The Sunday cell of the first row takes no part when it gets the focus.
    if (number_ != 1 && number_ != CALENDAR::CellsPerPanel + 1)
        calendar_->cellFocused(*this);
}

// --- the form ------------------------------------------------------------------------------------

CALENDAR::CALENDAR(std::optional<QDate> argument, QWidget* parent)
    : Form(QStringLiteral("CALENDAR"), QStringLiteral("Calendar"), parent)
{
    // Read once, so the Today button, the green cell and the TDAY box agree even if the form stays
    // open past midnight.
    today_ = platform::services().clock->today();
    if (!argument) {
        date_ = oldDate_ = today_;
    } else if (argument->isNull()) {
        date_ = today_;
    } else {
        date_ = oldDate_ = *argument;
    }
    date1_ = FIRST_DAY(date_).addMonths(1);

    // The table may already be open when the form is made; openedDaysOff_ makes the destructor
    // close it only when it was opened here.
    if (!store::tables().find(QStringLiteral("TVKHOL"))) {
        store::tables().open(localPath(m.DATALOCATION), QStringLiteral("TVKHOL"));
        openedDaysOff_ = true;
    }

    day_ = readOnlyBox(this, QStringLiteral("Day"), 40);
    month_ = readOnlyBox(this, QStringLiteral("Month"), 110);
    year_ = readOnlyBox(this, QStringLiteral("Year"), 60);
    auto* choiceRow = new QHBoxLayout;
    choiceRow->addStretch();
    choiceRow->addWidget(day_);
    choiceRow->addWidget(month_);
    choiceRow->addWidget(year_);
    choiceRow->addStretch();

    auto* previousYear = new QPushButton(QStringLiteral("Previous Year"), this);
    previousYear->setObjectName(QStringLiteral("PrevYear"));
    connect(previousYear, &QPushButton::clicked, this, [this] { moveMonths(-12); });
    auto* nextYear = new QPushButton(QStringLiteral("Next Year"), this);
    nextYear->setObjectName(QStringLiteral("NextYear"));
    connect(nextYear, &QPushButton::clicked, this, [this] { moveMonths(12); });
    auto* yearRow = new QHBoxLayout;
    yearRow->addWidget(previousYear);
    yearRow->addStretch();
    yearRow->addWidget(nextYear);

    auto* monthRow = new QHBoxLayout;
    monthRow->setSpacing(2);
    for (int i = 0; i < 12; ++i) {
        auto* button = new QPushButton(this);
        button->setObjectName(QStringLiteral("M%1").arg(i + 1, 2, 10, QLatin1Char('0')));
        button->setAutoDefault(false);
        // Offsets run from -3 for M01 through 0 for M04, the red one, to 8 for M12.
        const int months = i + FirstMonthButtonOffset;
        setCaptionColour(button, months == 0 ? QColor(Qt::red) : QColor(Qt::blue));
        if (months == 0) {
            // Offset 0 only makes the first panel active again; moveMonths(0) would also reset
            // date1_ to the first of its month.
            connect(button, &QPushButton::clicked, this, [this] {
                secondActive_ = false;
                Refresh();
            });
        } else {
            connect(button, &QPushButton::clicked, this, [this, months] { moveMonths(months); });
        }
        monthButtons_[i] = button;
        monthRow->addWidget(button);
    }

    auto* panels = new QHBoxLayout;
    for (int panel = 0; panel < 2; ++panel) {
        auto* grid = new QGridLayout;
        grid->setSpacing(2);
        auto* label = new QLabel(this);
        label->setObjectName(QStringLiteral("Month%1").arg(panel + 1));
        label->setAlignment(Qt::AlignCenter);
        QFont bold = label->font();
        bold.setBold(true);
        label->setFont(bold);
        monthLabels_[panel] = label;
        grid->addWidget(label, 0, 0, 1, 7);
        for (int column = 0; column < 7; ++column) {
            auto* heading = new QLabel(QLatin1String(ColumnHeadings[column]), this);
            heading->setAlignment(Qt::AlignCenter);
            grid->addWidget(heading, 1, column);
        }
        for (int n = 1; n <= CellsPerPanel; ++n) {
            // Numbers run on across the panels, 1 to 35 and 36 to 70, and a cell's index in cells_
            // is its number less 1.
            auto* cell = new DayCell(this, panel * CellsPerPanel + n);
            cells_[panel * CellsPerPanel + n - 1] = cell;
            grid->addWidget(cell, (n - 1) / 7 + 2, (n - 1) % 7);
        }
        panels->addLayout(grid);
        if (panel == 0)
            panels->addSpacing(16);
    }

    todayButton_ = new QPushButton(QStringLiteral("Today"), this);
    todayButton_->setObjectName(QStringLiteral("Today"));
    todayButton_->setAutoDefault(false);
    connect(todayButton_, &QPushButton::clicked, this, &CALENDAR::showToday);
    QLineEdit* todayBox = readOnlyBox(this, QStringLiteral("TDAY"), 90);
    todayBox->setText(dateText(today_));
    auto* todayColumn = new QVBoxLayout;
    todayColumn->addWidget(todayButton_);
    todayColumn->addWidget(todayBox);

    notes_ = new QLabel(QStringLiteral("Use right mouse button to toggle\n'days off'."), this);
    notes_->setObjectName(QStringLiteral("Notes"));
    notes_->setAlignment(Qt::AlignCenter);
    setCaptionColour(notes_, QColor(Qt::red));

    ok_ = new QPushButton(QStringLiteral("&Ok"), this);
    ok_->setObjectName(QStringLiteral("OK"));
    ok_->setAutoDefault(false);
    connect(ok_, &QPushButton::clicked, this, &CALENDAR::takeChoice);
    auto* quit = new QuitButton(this);
    quit->setToolButtonStyle(Qt::ToolButtonIconOnly);

    auto* bottomRow = new QHBoxLayout;
    bottomRow->addLayout(todayColumn);
    bottomRow->addStretch();
    bottomRow->addWidget(notes_);
    bottomRow->addStretch();
    bottomRow->addWidget(ok_);
    bottomRow->addWidget(quit);

    auto* form = new QVBoxLayout(this);
    form->addLayout(choiceRow);
    form->addLayout(yearRow);
    form->addLayout(monthRow);
    form->addLayout(panels);
    form->addLayout(bottomRow);
    form->setSizeConstraint(QLayout::SetFixedSize);

    Refresh();
}

CALENDAR::~CALENDAR()
{
    if (openedDaysOff_)
        store::tables().close(QStringLiteral("TVKHOL"));
}

QDate CALENDAR::choose(std::optional<QDate> argument)
{
    CALENDAR form(argument, platform::dialogParent());
    form.exec();
    return form.chosen();
}

void CALENDAR::Refresh()
{
    // Hiding cells and setting the focus below can send focus events to day cells. The flag makes
    // cellFocused ignore them; otherwise they could change the choice and call Refresh from inside
    // itself. It is therefore cleared only after setFocus.
    refreshing_ = true;
    const QDate first = FIRST_DAY(date_);
    const QDate second = first.addMonths(1);
    const std::array<QDate, 2> months{first, second};
    const std::array<QDate, 2> selected{date_, date1_};

    for (int panel = 0; panel < 2; ++panel)
        monthLabels_[panel]->setText(monthName(months[panel]) + u' ' + QString::number(months[panel].year()));
    // Enabled afresh each time, before the cell loop may turn it off for the day now selected.
    ok_->setEnabled(true);
    const QDate current = choice();
    day_->setText(QString::number(current.day()));
    month_->setText(monthName(current));
    year_->setText(QString::number(current.year()));
    notes_->setVisible(!m.CALENDARLCK);

    const QSet<QDate> off = daysOff(first, second.addMonths(1).addDays(-1));
    std::array<int, 2 * CellsPerPanel> dayOfCell{};  // 0: hidden
    for (int panel = 0; panel < 2; ++panel) {
        // dayOfWeek() gives Sunday 7, and 7 % 7 + 1 is 1; Saturday's 6 becomes 7.
        const int firstWeekday = months[panel].dayOfWeek() % 7 + 1;  // Sunday 1 to Saturday 7
        for (int d = 1; d <= months[panel].daysInMonth(); ++d) {
            // A 31-day month starting on Saturday has firstWeekday 7: day 29 lands on position 35,
            // and days 30 and 31 on 36 and 37, which become cells 1 and 2. Those are free, since
            // day 1 sits in cell 7.
            const int position = firstWeekday + d - 1;
            // A sixth week wraps into the first row.
            const int cell = position <= CellsPerPanel ? position : position - CellsPerPanel;
            dayOfCell[panel * CellsPerPanel + cell - 1] = d;
        }
    }

    DayCell* focusCell = nullptr;
    for (int i = 0; i < 2 * CellsPerPanel; ++i) {
        DayCell* cell = cells_[i];
        const int d = dayOfCell[i];
        cell->setVisible(d != 0);
        if (d == 0)
            continue;
        const int panel = i / CellsPerPanel;
        cell->setDay(d);
        const QDate date(months[panel].year(), months[panel].month(), d);
        const bool dayOff = off.contains(date);
        const bool nonWorkingWeekday = isNonWorkingWeekday(date);
        setCaptionColour(cell, dayOff              ? DayOffColour
                               : nonWorkingWeekday ? NonWorkingColour
                               : date == today_    ? TodayColour
                                                   : OrdinaryColour);
        // Both panels have a selected day, but only the active panel's is the choice, so it alone
        // takes the focus and can disable OK.
        if (d == selected[panel].day() && panel == (secondActive_ ? 1 : 0)) {
            if (m.INHIBITHOLS && (dayOff || nonWorkingWeekday))
                ok_->setEnabled(false);
            focusCell = cell;
        }
    }

    for (int i = 0; i < 12; ++i) {
        // With March 2025 in the first panel, M01 reads Dec 2024, M04 Mar 2025 and M12 Nov 2025.
        const QDate month = first.addMonths(i + FirstMonthButtonOffset);
        monthButtons_[i]->setText(monthName(month).left(3) + u' ' + QString::number(month.year()));
    }

    if (focusCell)
        focusCell->setFocus(Qt::OtherFocusReason);
    refreshing_ = false;
}

// Moves count from date_ even while the second panel is active, and they make the first panel
// active.
void CALENDAR::moveMonths(int months)
{
    // addMonths keeps the day where the target month has it, else takes its last day.
    date_ = date_.addMonths(months);
    date1_ = FIRST_DAY(date_).addMonths(1);
    secondActive_ = false;
    Refresh();
}

void CALENDAR::showToday()
{
    date_ = today_;
    date1_ = FIRST_DAY(date_).addMonths(1);
    secondActive_ = false;
    Refresh();
}

void CALENDAR::takeChoice()
{
    if (ok_->isEnabled())
        finish(choice());
}

// Stores the result before the base call closes the dialog, so both chosen() and m.DATE are set
// when exec() returns.
void CALENDAR::reject()
{
    chosen_ = oldDate_;
    m.DATE = chosen_;
    QDialog::reject();
}

void CALENDAR::finish(const QDate& result)
{
    chosen_ = result;
    m.DATE = chosen_;
    accept();
}

// The cell knows only its day; month and year come from its panel. Cell 40 showing 12 with date1_
// in April gives 12 April.
QDate CALENDAR::cellDate(const DayCell& cell) const
{
    const QDate& panelDate = cell.number() > CellsPerPanel ? date1_ : date_;
    return QDate(panelDate.year(), panelDate.month(), cell.day());
}

// Changes the state only, and within the panel's own month, so date_ and date1_ stay in
// neighbouring months; the callers redraw.
void CALENDAR::select(const DayCell& cell)
{
    secondActive_ = cell.number() > CellsPerPanel;
    (secondActive_ ? date1_ : date_) = cellDate(cell);
}

// A single click selects and redraws; when DBLCLICK() reports a double click, the same day becomes
// the result and the form closes.
void CALENDAR::cellClicked(DayCell& cell)
{
    select(cell);
    Refresh();
    if (DBLCLICK())
        finish(choice());
}

void CALENDAR::cellRightClicked(DayCell& cell)
{
    // Selecting first makes choice() the clicked day, and the Refresh after TOGGLE reads the days
    // off again so that the cell's colour follows.
    select(cell);
    TOGGLE(choice());
    Refresh();
}

void CALENDAR::cellFocused(DayCell& cell)
{
    if (refreshing_)
        return;
    select(cell);
    Refresh();
}

// INHIBITDAYS is searched for the three-letter name: a Saturday has dayOfWeek() 6, index 5, and
// looks for SAT. The date must be valid, as an invalid one gives index -1.
bool CALENDAR::isNonWorkingWeekday(const QDate& date) const
{
    return m.INHIBITDAYS.contains(QLatin1String(WeekdayNames[date.dayOfWeek() - 1]));
}

// Needs TVKHOL open, which the constructor sees to. Rows are read in date order from the seek
// onward until the first date after `to`, so both end days count; a date entered twice appears
// once in the set.
QSet<QDate> CALENDAR::daysOff(const QDate& from, const QDate& to) const
{
    QSet<QDate> days;
    store::Table& table = store::tables().get(QStringLiteral("TVKHOL"));
    store::KeepPlace keep(table);
    table.setOrder(QStringLiteral("TVKHOL"));
    table.seekNear(store::dateKey(from));
    table.scan([&](const store::Row& row) {
        const QDate day = row.date(QStringLiteral("HDATE"));
        if (day > to)
            return false;
        days.insert(day);
        return true;
    });
    return days;
}

void installCalendar()
{
    // The date is passed on even when empty, so choose gets a null date and not std::nullopt, and
    // Quit then gives the empty date back.
    setCalendarFunction([](const QDate& date) { return CALENDAR::choose(date); });
}
