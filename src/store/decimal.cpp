/*
 * Does decimal arithmetic on 64-bit integers. Multiplying, dividing and rounding work on the
 * unsigned magnitude, and the sign is put back at the end, which makes rounding the same for
 * positive and negative values. Results are held below 10^18 by fitted() and checkedMultiply(),
 * which raise the overflow failure instead of wrapping; the other operations rely on that bound
 * for their own intermediate values. Scales stay between 0 and 18, so each power of ten needed
 * fits as well.
 */
#include "store/decimal.h"

#include "store/failure.h"

#include <algorithm>
#include <cmath>

namespace store {

namespace {

// Units stay below 10^18 in magnitude, so a sum of two never overflows 64 bits and every check
// below is plain integer arithmetic (no compiler-specific 128-bit type).
constexpr std::uint64_t limit = 1'000'000'000'000'000'000ULL;

constexpr std::uint64_t power10(int n)
{
    std::uint64_t p = 1;
    for (int i = 0; i < n; ++i)
        p *= 10;
    return p;
}

// The cast comes before the negation: the lowest 64-bit integer has no positive signed
// counterpart, but unsigned it gives 2^63 correctly.
std::uint64_t magnitude(std::int64_t v)
{
    return v < 0 ? 0 - static_cast<std::uint64_t>(v) : static_cast<std::uint64_t>(v);
}

[[noreturn]] void overflow()
{
    throw tarvik::Failure(tarvik::errors::NumericOverflow, QStringLiteral("Numeric overflow. Data was lost."));
}

std::int64_t fitted(std::int64_t sign, std::uint64_t mag)
{
    if (mag >= limit)
        overflow();
    return sign < 0 ? -static_cast<std::int64_t>(mag) : static_cast<std::int64_t>(mag);
}

std::int64_t checkedMultiply(std::int64_t a, std::uint64_t b)
{
    const std::uint64_t ma = magnitude(a);
    if (ma == 0 || b == 0)
        return 0;
    // Tested by division, before the product could wrap. With b = 100 the bound is 10^16 - 1: that
    // magnitude still passes, 10^16 overflows.
    if (ma > (limit - 1) / b)
        overflow();
    return fitted(a < 0 ? -1 : 1, ma * b);
}

// mag / divisor rounded half away from zero (on the magnitude; the caller puts the sign back).
std::uint64_t roundedQuotient(std::uint64_t mag, std::uint64_t divisor)
{
    const std::uint64_t q = mag / divisor;
    const std::uint64_t r = mag % divisor;
    // Asks whether the remainder is at least half the divisor without doubling it: 575 / 10 gives
    // q = 57, r = 5, and 5 >= 5 makes 58.
    return r >= divisor - r ? q + 1 : q;
}

int clampScale(int scale) { return scale < 0 ? 0 : scale > Decimal::maxScale ? Decimal::maxScale : scale; }

}  // namespace

// Clamping changes the scale but not the units, so the caller must give a scale from 0 to 18 for
// the value to hold.
Decimal Decimal::fromUnits(std::int64_t units, int scale)
{
    Decimal d;
    d.units_ = fitted(units < 0 ? -1 : 1, magnitude(units));
    d.scale_ = clampScale(scale);
    return d;
}

std::optional<Decimal> Decimal::parse(QStringView text)
{
    text = text.trimmed();
    qsizetype i = 0;
    int sign = 1;
    if (i < text.size() && (text[i] == u'-' || text[i] == u'+')) {
        sign = text[i] == u'-' ? -1 : 1;
        ++i;
    }
    std::uint64_t mag = 0;
    int scale = 0;
    int significant = 0;
    bool digits = false;
    bool point = false;
    for (; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == u'.' && !point) {
            point = true;
            continue;
        }
        if (c < u'0' || c > u'9')
            return std::nullopt;
        digits = true;
        // Each digit after the point counts as a decimal, trailing zeros too; a nineteenth makes
        // the text unreadable rather than rounded.
        if (point && ++scale > maxScale)
            return std::nullopt;
        // Leading zeros, also those after the point, do not use up the 18 significant digits: 0.05
        // becomes 5 units at scale 2 with one significant digit.
        if (mag == 0 && c == u'0')
            continue;
        if (++significant > 18)
            return std::nullopt;
        mag = mag * 10 + static_cast<std::uint64_t>(c.unicode() - u'0');
    }
    // A point may stand first or last (".5", "5."), but a sign or point alone, or an empty text,
    // is no number.
    if (!digits)
        return std::nullopt;
    return fromUnits(sign < 0 ? -static_cast<std::int64_t>(mag) : static_cast<std::int64_t>(mag), scale);
}

Decimal Decimal::fromString(QStringView text)
{
    if (auto d = parse(text))
        return *d;
    throw tarvik::Failure(tarvik::errors::DataTypeMismatch, QStringLiteral("Data type mismatch."),
                          QStringLiteral("Not a number: \"%1\"").arg(text));
}

Decimal Decimal::fromDouble(double value, int scale)
{
    scale = clampScale(scale);
    const double scaled = std::round(value * static_cast<double>(power10(scale)));
    // Must come before the cast, which is undefined for a double outside the integer's range; NaN
    // and infinity end here too.
    if (!std::isfinite(scaled) || std::fabs(scaled) >= static_cast<double>(limit))
        overflow();
    return fromUnits(static_cast<std::int64_t>(scaled), scale);
}

Decimal Decimal::rounded(int decimals) const
{
    decimals = clampScale(decimals);
    // Widening keeps the value but can overflow: 1 at 18 decimals would need 10^18 units.
    if (decimals >= scale_)
        return fromUnits(checkedMultiply(units_, power10(decimals - scale_)), decimals);
    const std::uint64_t mag = roundedQuotient(magnitude(units_), power10(scale_ - decimals));
    Decimal d;
    d.units_ = fitted(sign(), mag);
    d.scale_ = decimals;
    return d;
}

Decimal Decimal::divided(const Decimal& by, int decimals) const
{
    if (by.units_ == 0)
        throw tarvik::Failure(tarvik::errors::NumericOverflow, QStringLiteral("Division by zero."));
    decimals = clampScale(decimals);
    // this / by = (units / byUnits) x 10^(by.scale - scale); the result counts units of 10^-decimals.
    const int shift = decimals + by.scale_ - scale_;
    std::uint64_t numerator = magnitude(units_);
    std::uint64_t divisor = magnitude(by.units_);
    std::uint64_t quotient = 0;
    if (shift >= 0) {
        // Long division, one decimal digit at a time, so no intermediate exceeds 64 bits.
        quotient = numerator / divisor;
        std::uint64_t remainder = numerator % divisor;
        for (int i = 0; i < shift; ++i) {
            // The remainder stays below the divisor, so ten times it is under 10^19 and fits
            // unsigned. 2 / 3 to two decimals has shift 2: quotient 0, then 6, then 66 with
            // remainder 2, which rounds up to 0.67.
            if (quotient > (limit - 1) / 10)
                overflow();
            remainder *= 10;
            quotient = quotient * 10 + remainder / divisor;
            remainder %= divisor;
        }
        if (remainder >= divisor - remainder)
            ++quotient;
    } else {
        // Too many decimals in the dividend are taken off by enlarging the divisor: 1.2345 / 1 to
        // two decimals has shift -2, so 12345 / 100 gives 1.23. Zero serves as the mark for a
        // quotient too small to round up.
        for (int i = 0; i < -shift; ++i) {
            if (divisor > numerator) {  // the quotient already rounds to zero
                divisor = 0;
                break;
            }
            divisor *= 10;
        }
        quotient = divisor == 0 ? 0 : roundedQuotient(numerator, divisor);
    }
    Decimal d;
    d.units_ = fitted(sign() * by.sign(), quotient);
    d.scale_ = decimals;
    return d;
}

QString Decimal::toString() const
{
    QString digits = QString::number(magnitude(units_));
    if (scale_ > 0) {
        // Pads so that one digit is left before the point: -5 units at scale 2 go from "5" to
        // "005", then "0.05" and "-0.05".
        if (digits.size() <= scale_)
            digits.prepend(QString(scale_ + 1 - digits.size(), u'0'));
        digits.insert(digits.size() - scale_, u'.');
    }
    if (units_ < 0)
        digits.prepend(u'-');
    return digits;
}

QString Decimal::toString(int decimals) const { return rounded(decimals).toString(); }

double Decimal::toDouble() const
{
    // Both operands are exact doubles, so the one division gives the nearest double.
    return static_cast<double>(units_) / static_cast<double>(power10(scale_));
}

Decimal Decimal::operator-() const
{
    Decimal d = *this;
    // Cannot overflow, as the permitted range is the same on both sides of zero.
    d.units_ = -units_;
    return d;
}

Decimal operator+(const Decimal& a, const Decimal& b)
{
    // The coarser operand is brought to the finer scale: 1.5 + 0.25 is 150 + 25 = 175 at scale 2.
    // That step can overflow even when the sum itself is small.
    const int scale = a.scale_ > b.scale_ ? a.scale_ : b.scale_;
    const std::int64_t ua = checkedMultiply(a.units_, power10(scale - a.scale_));
    const std::int64_t ub = checkedMultiply(b.units_, power10(scale - b.scale_));
    const std::int64_t sum = ua + ub;
    return Decimal::fromUnits(sum, scale);
}

Decimal operator-(const Decimal& a, const Decimal& b) { return a + (-b); }

Decimal operator*(const Decimal& a, const Decimal& b)
{
    // Trailing zeros carry no value; dropping them first keeps more products within range.
    auto trimmed = [](Decimal d) {
        while (d.scale_ > 0 && d.units_ % 10 == 0) {
            d.units_ /= 10;
            --d.scale_;
        }
        return d;
    };
    const Decimal x = trimmed(a);
    const Decimal y = trimmed(b);
    std::uint64_t mag = magnitude(checkedMultiply(x.units_, magnitude(y.units_)));
    int scale = x.scale_ + y.scale_;
    // Only a product that already fitted in 18 digits gets here; its surplus decimals are rounded
    // off.
    if (scale > Decimal::maxScale) {
        mag = roundedQuotient(mag, power10(scale - Decimal::maxScale));
        scale = Decimal::maxScale;
    }
    // The product shows the decimals of both factors (1.15 x 0.50 = 0.5750) where they fit.
    const int wanted = std::min(a.scale_ + b.scale_, Decimal::maxScale);
    // For 1.15 x 0.50 the trimmed factors give 115 x 5 = 575 at scale 3, padded to 5750 at scale
    // 4. Padding stops short of an overflow, so a large product may show fewer decimals.
    while (scale < wanted && mag <= (limit - 1) / 10) {
        mag *= 10;
        ++scale;
    }
    return Decimal::fromUnits(fitted(x.sign() * y.sign(), mag), scale);
}

std::strong_ordering operator<=>(const Decimal& a, const Decimal& b)
{
    if (a.scale_ == b.scale_)
        return a.units_ <=> b.units_;
    // Whole parts first, then the fractions brought to one scale (both below 10^18).
    const std::int64_t pa = static_cast<std::int64_t>(power10(a.scale_));
    const std::int64_t pb = static_cast<std::int64_t>(power10(b.scale_));
    // Scaling the full units could overflow, hence the split. Division truncates toward zero and
    // the remainder keeps the sign, so negatives order correctly: -1.5 and -1.25 share the whole
    // part -1, then -50 < -25.
    if (auto whole = (a.units_ / pa) <=> (b.units_ / pb); whole != 0)
        return whole;
    const int scale = a.scale_ > b.scale_ ? a.scale_ : b.scale_;
    const std::int64_t fa = (a.units_ % pa) * static_cast<std::int64_t>(power10(scale - a.scale_));
    const std::int64_t fb = (b.units_ % pb) * static_cast<std::int64_t>(power10(scale - b.scale_));
    return fa <=> fb;
}

}  // namespace store
