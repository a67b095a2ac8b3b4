#include "store/value.h"

#include "store/failure.h"

namespace store {

namespace {

template <typename T>
const T& held(const std::variant<QString, Decimal, QDate, bool, QByteArray>& data, const char* wanted)
{
    if (const T* v = std::get_if<T>(&data))
        return *v;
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
    return date.isValid() ? date.toString(QStringLiteral("yyyyMMdd")) : QString(8, u' ');
}

}  // namespace store
