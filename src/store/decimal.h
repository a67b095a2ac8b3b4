#pragma once
// An exact decimal number: an integer count of units of 10^-scale. Money and quantities are
// computed with it, never with a binary double, so that 1.15 x 0.50 rounds to 0.58.
// Up to 18 significant digits; a result beyond that is a numeric-overflow failure.

#include <QString>
#include <QStringView>

#include <compare>
#include <concepts>
#include <cstdint>
#include <optional>

namespace store {

class Decimal {
public:
    static constexpr int maxScale = 18;

    constexpr Decimal() = default;
    // Any whole number (int, a record number, a count).
    template <std::integral T>
    requires(!std::same_as<T, bool>) Decimal(T value) : Decimal(fromUnits(static_cast<std::int64_t>(value), 0)) {}

    // units x 10^-scale: fromUnits(-250, 2) is -2.50.
    static Decimal fromUnits(std::int64_t units, int scale);
    // "12.5", "-0.50", " 7 " (blanks around are allowed); nothing when the text is not a number.
    static std::optional<Decimal> parse(QStringView text);
    // As parse, but a text that is not a number is a failure.
    static Decimal fromString(QStringView text);
    // The nearest value with the given decimals (stored numbers read back through this).
    static Decimal fromDouble(double value, int scale);

    std::int64_t units() const { return units_; }
    int scale() const { return scale_; }
    bool isZero() const { return units_ == 0; }
    int sign() const { return units_ > 0 ? 1 : units_ < 0 ? -1 : 0; }

    // Half away from zero: 0.575 -> 0.58, -2.5 -> -3. The result has exactly `decimals` decimals.
    Decimal rounded(int decimals) const;
    // The quotient rounded half away from zero to `decimals` decimals.
    Decimal divided(const Decimal& by, int decimals) const;

    QString toString() const;  // at its own scale: "-0.5750"
    QString toString(int decimals) const;  // rounded to fixed decimals: "0.58"
    double toDouble() const;

    Decimal operator-() const;
    Decimal& operator+=(const Decimal& other) { return *this = *this + other; }
    Decimal& operator-=(const Decimal& other) { return *this = *this - other; }
    Decimal& operator*=(const Decimal& other) { return *this = *this * other; }

    friend Decimal operator+(const Decimal& a, const Decimal& b);
    friend Decimal operator-(const Decimal& a, const Decimal& b);
    friend Decimal operator*(const Decimal& a, const Decimal& b);

    // By value: 1.5 == 1.50.
    friend std::strong_ordering operator<=>(const Decimal& a, const Decimal& b);
    friend bool operator==(const Decimal& a, const Decimal& b) { return (a <=> b) == 0; }

private:
    std::int64_t units_ = 0;
    int scale_ = 0;
};

}  // namespace store
