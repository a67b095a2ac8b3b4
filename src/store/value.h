#pragma once
// What a field holds: text (character and memo), a number, a date (a null QDate is the empty
// date), a logical or bytes (a picture). Fields are never null: each type has its blank value.

#include "store/decimal.h"
#include "store/layout.h"

#include <QByteArray>
#include <QDate>
#include <QMap>
#include <QString>

#include <concepts>
#include <variant>

namespace store {

class Value {
public:
    enum class Kind { Text, Number, Date, Logical, Bytes };

    Value() = default;  // empty text
    Value(const QString& text) : data_(text) {}
    Value(const char* text) : data_(QString::fromUtf8(text)) {}
    Value(const Decimal& number) : data_(number) {}
    template <std::integral T>
    requires(!std::same_as<T, bool>) Value(T number) : data_(Decimal(number)) {}
    Value(const QDate& date) : data_(date) {}
    Value(bool logical) : data_(logical) {}
    Value(const QByteArray& bytes) : data_(bytes) {}
    // A binary double is never a field value: numbers go through Decimal.
    Value(double) = delete;

    // The blank value of a field: blanks to its width, zero at its decimals, the empty date,
    // false, an empty memo, no picture.
    static Value blank(const Field& field);

    Kind kind() const { return static_cast<Kind>(data_.index()); }
    // Each accessor fails (data type mismatch) when the value is of another kind.
    const QString& text() const;
    const Decimal& number() const;
    const QDate& date() const;
    bool logical() const;
    const QByteArray& bytes() const;

    friend bool operator==(const Value&, const Value&) = default;

private:
    std::variant<QString, Decimal, QDate, bool, QByteArray> data_;
};

// A row as field name -> value: scatter reads one, gather writes one.
using Values = QMap<QString, Value>;

// Whether the number, rounded to the field's decimals, fits its width (sign and point included),
// as a write to the field requires.
bool fits(const Field& field, const Decimal& number);

// A date as it stands in a key: yyyymmdd, the empty date eight blanks.
QString dateKey(const QDate& date);

}  // namespace store
