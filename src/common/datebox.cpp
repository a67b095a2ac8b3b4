/*
 * Turns typed text into dates and back in one program-wide day/month order, and builds the line
 * edit and calendar button that use it. Text passes through readDate(), whose answer has three
 * cases: a date, a null QDate for an empty box, or nothing for a refusal. DateBox keeps the last
 * accepted date in date_ and falls back on it when the text is refused. Leaving the box or
 * pressing Enter runs tidy(), which rewrites the text through dateText(). The order, the start-up
 * date and the calendar function are shared by every box, so they are set before boxes rely on
 * them.
 */
#include "common/datebox.h"
#include "platform/services.h"

#include "common/globals.h"

#include <QAbstractButton>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QStringList>
#include <QToolButton>

namespace {

DateOrder programDateOrder = DateOrder::DayFirst;
QDate startupDate;
CalendarFunction calendarFunction = nullptr;

// Years typed with one or two digits below this are of the 2000s, the others of the 1900s.
constexpr int CenturyRollover = 60;

// Gives nothing for an empty part or one of more than four characters, so a part left blank
// between the slashes refuses the whole date.
std::optional<int> number(const QString& digits)
{
    bool ok = false;
    const int value = digits.toInt(&ok);
    if (!ok || digits.isEmpty() || digits.size() > 4)
        return std::nullopt;
    return value;
}

}  // namespace

DateOrder dateOrder() { return programDateOrder; }

void setDateOrder(DateOrder order) { programDateOrder = order; }

QString dateText(const QDate& date)
{
    if (!date.isValid())
        return {};
    return date.toString(programDateOrder == DateOrder::MonthFirst ? QStringLiteral("MM/dd/yyyy")
                                                                   : QStringLiteral("dd/MM/yyyy"));
}

std::optional<QDate> readDate(const QString& text)
{
    QStringList parts = text.split(u'/');
    for (QString& part : parts)
        part = part.trimmed();
    // An empty masked box reads as "//", whose parts join to nothing. It must answer a null QDate
    // here, before the number checks below would refuse it.
    if (parts.join(QString()).isEmpty())
        return QDate();
    if (parts.size() != 3)
        return std::nullopt;
    const bool monthFirst = programDateOrder == DateOrder::MonthFirst;
    const std::optional<int> day = number(parts[monthFirst ? 1 : 0]);
    const std::optional<int> month = number(parts[monthFirst ? 0 : 1]);
    std::optional<int> year = number(parts[2]);
    // A three-digit year is refused rather than guessed at: 5/3/24 becomes 2024 and 5/3/75 becomes
    // 1975, but 5/3/202 is no date.
    if (!day || !month || !year || parts[2].size() == 3)
        return std::nullopt;
    if (parts[2].size() <= 2)
        *year += *year < CenturyRollover ? 2000 : 1900;
    // QDate itself rejects days the month does not have, such as 31/02/2024.
    const QDate date(*year, *month, *day);
    if (!date.isValid())
        return std::nullopt;
    return date;
}

void setStartupDate(const QDate& date) { startupDate = date; }

QString startupDateText()
{
    return startupDate.isValid() ? startupDate.toString(QStringLiteral("dd/MM/yyyy")) : QString();
}

void setCalendarFunction(CalendarFunction calendar) { calendarFunction = calendar; }

bool pressFirstCalendar(QWidget* from)
{
    QWidget* form = from->window();
    for (auto* button : form->findChildren<QAbstractButton*>(QStringLiteral("SCalendar"))) {
        // findChildren() also reaches into dialogs parented to this form, so buttons of another
        // window are skipped, as are those on hidden pages.
        if (button->window() != form || !button->isEnabled() || !button->isVisible())
            continue;
        // Moving the focus first makes a date box that had it tidy its text before the calendar
        // opens.
        button->setFocus(Qt::OtherFocusReason);
        button->click();
        return true;
    }
    return false;
}

DateBox::DateBox(QWidget* parent) : QLineEdit(parent) { setInputMask(QStringLiteral("99/99/9999; ")); }

// Only refused text falls back on date_; an emptied box gives the null date, because readDate()
// answers that with a value.
QDate DateBox::date() const { return readDate(text()).value_or(date_); }

void DateBox::setDate(const QDate& date)
{
    date_ = date;
    setText(dateText(date));
}

void DateBox::openCalendar()
{
    if (!calendarFunction)
        return;
    // The calendar may change this flag while it is open, so it is kept here and put back last.
    const bool inhibitHolidays = m.INHIBITHOLS;
    setDate(calendarFunction(date()));
    setFocus(Qt::OtherFocusReason);
    m.INHIBITHOLS = inhibitHolidays;
}

void DateBox::keyPressEvent(QKeyEvent* event)
{
    const bool plain = (event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier)) == 0;
    if (plain && event->key() == Qt::Key_F8) {
        // This edits the text only; date_ follows at the next tidy().
        insert(startupDateText());
        return;
    }
    if (plain && event->key() == Qt::Key_F7) {
        pressFirstCalendar(this);
        return;
    }
    // Tidied before the base class handles the key, so whatever runs on returnPressed finds the
    // full form.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
        tidy();
    QLineEdit::keyPressEvent(event);
}

void DateBox::focusOutEvent(QFocusEvent* event)
{
    // The right-click menu takes the focus for a moment: a half-typed date stays as it is.
    if (event->reason() != Qt::PopupFocusReason)
        tidy();
    QLineEdit::focusOutEvent(event);
}

void DateBox::tidy()
{
    // The text and its verdict are taken before setDate() overwrites the box; the message below
    // still needs them.
    const QString typed = text();
    const bool refused = !readDate(typed).has_value();
    setDate(date());
    // Put back first: the message takes the focus, which tidies the box again.
    if (refused)
        platform::tell(QStringLiteral("Problem"),
                       QStringLiteral("%1 is not a date: the box keeps %2.")
                           .arg(typed, date_.isValid() ? dateText(date_) : QStringLiteral("no date")));
}

DateRow dateRow(const QString& name, QWidget* parent)
{
    auto* row = new QWidget(parent);
    auto* box = new DateBox(row);
    box->setObjectName(name);
    box->setMaxLength(10);
    box->setMaximumWidth(box->fontMetrics().horizontalAdvance(QStringLiteral("00/00/00000")) + 16);
    auto* calendar = new QToolButton(row);
    // pressFirstCalendar() finds the button by this object name, so F7 depends on it.
    calendar->setObjectName(QStringLiteral("SCalendar"));
    calendar->setText(QStringLiteral("..."));
    calendar->setToolTip(QStringLiteral("Calendar"));
    QObject::connect(calendar, &QToolButton::clicked, box, &DateBox::openCalendar);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(box);
    layout->addWidget(calendar);
    layout->addStretch();
    return {box, row};
}
