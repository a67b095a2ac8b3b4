/*
 * Turns a field's layout into its blank value, hands out a value's content by type, and measures
 * numbers and dates as text. The accessors share one checked lookup, so a wrong type throws and is
 * never converted. The width test works on the digits a number would print, without building the
 * string.
 */
#include "store/value.h"

#include "store/failure.h"

#include <algorithm>
#include <cstdint>

namespace store {

namespace {

template <typename T>
const T& held(const std::variant<QString, Decimal, QDate, bool, QByteArray>& data, const char* wanted)
{
    if (const T* v = std::get_if<T>(&data))
        return *v;
    // `wanted` only completes the detail text, as in "The value is not a date."
    throw tarvik::Failure(tarvik::errors::DataTypeMismatch, QStringLiteral("Data type mismatch."),
                          QStringLiteral("The value is not %1.").arg(QLatin1StringView(wanted)));
}

}  // namespace

Value Value::blank(const Field& field)
{
    switch (field.type) {
    case FieldType::Character:
        return QString(field.width, u' ');
    case FieldType::Numeric:
        return Decimal::fromUnits(0, field.decimals);
    case FieldType::Date:
        return QDate();
    case FieldType::Logical:
        return false;
    case FieldType::Memo:
        return QString();
    case FieldType::Picture:
        return QByteArray();
    }
    return {};
}

const QString& Value::text() const { return held<QString>(data_, "text"); }
const Decimal& Value::number() const { return held<Decimal>(data_, "a number"); }
const QDate& Value::date() const { return held<QDate>(data_, "a date"); }
bool Value::logical() const { return held<bool>(data_, "a logical"); }
const QByteArray& Value::bytes() const { return held<QByteArray>(data_, "bytes"); }

QString dateKey(const QDate& date)
{
    // Both forms are eight characters, so keys keep one width, and blanks sort before digits.
    return date.isValid() ? date.toString(QStringLiteral("yyyyMMdd")) : QString(8, u' ');
}

namespace {

// The characters of toString(): digits (at least one before the point), point and sign.
int textWidth(const Decimal& d)
{
    int digits = 1;
    // The magnitude is taken unsigned, because negating the lowest signed value would overflow.
    for (std::uint64_t rest = d.units() < 0 ? 0 - std::uint64_t(d.units()) : std::uint64_t(d.units()); rest >= 10;
         rest /= 10)
        ++digits;
    // Units -5 at scale 2 print as -0.05: max(1, 3) digits, point and sign make 5.
    return std::max(digits, d.scale() + 1) + (d.scale() > 0 ? 1 : 0) + (d.units() < 0 ? 1 : 0);
}

}  // namespace

bool fits(const Field& field, const Decimal& number)
{
    // Rounding comes first because it can carry: 9.96 at one decimal becomes 10.0, four wide.
    return textWidth(number.rounded(field.decimals)) <= field.width;
}

}  // namespace store
