#include "growth/growth_arithmetic.h"

#include "platform/error.h"

#include <array>
#include <cmath>

// Every step below stores its result in a double before the next one uses it;
// the library is compiled without floating-point contraction (no fused
// multiply-add) and with SSE arithmetic on 32-bit x86, so that a stored step
// really is a double and the results are the same on every build.

namespace growth {
namespace {

constexpr double kTenThousandth = 0.0001;
constexpr double kStrengthFactor = 0.011;
constexpr double kBaseAttack = 50.0;
constexpr double kCeiling = 2.0;

// 1/d for the carry-level categories 1..10, d = 12 + 3 × category.
constexpr std::array<double, 10> kReciprocals{
    1.0 / 15, 1.0 / 18, 1.0 / 21, 1.0 / 24, 1.0 / 27,
    1.0 / 30, 1.0 / 33, 1.0 / 36, 1.0 / 39, 1.0 / 42,
};

// 2^63: the first double past the 64-bit integer range.
constexpr double kInt64Bound = 9223372036854775808.0;

[[noreturn]] void RaiseDivisionByZero()
{
    platform::RaiseError(QStringLiteral("Floating point division by zero"));
}

[[noreturn]] void RaiseInvalidOperation()
{
    platform::RaiseError(QStringLiteral("Invalid floating point operation"));
}

[[noreturn]] void RaiseOverflow()
{
    platform::RaiseError(QStringLiteral("Floating point overflow"));
}

// A step's result: finite operands must give a finite result.
double Checked(double result)
{
    if (std::isnan(result))
        RaiseInvalidOperation();
    if (std::isinf(result))
        RaiseOverflow();
    return result;
}

// q rounded to the nearest integer, a half going to the even one. Works from
// floor(), so it does not depend on the current rounding mode.
double RoundHalfToEven(double q)
{
    const double below = std::floor(q);
    const double fraction = q - below; // exact
    if (fraction > 0.5)
        return below + 1.0;
    if (fraction < 0.5)
        return below;
    return std::fmod(below, 2.0) == 0.0 ? below : below + 1.0;
}

} // namespace

double RoundToFourPlaces(double x)
{
    if (!std::isfinite(x))
        RaiseInvalidOperation();
    const double q = x / kTenThousandth;
    // The rounded value must fit in a 64-bit integer.
    if (!(q >= -kInt64Bound && q < kInt64Bound))
        RaiseInvalidOperation();
    const auto n = static_cast<std::int64_t>(RoundHalfToEven(q));
    const double result = static_cast<double>(n) * kTenThousandth;
    return result;
}

double ComputeGrowthValue(double aptitude, std::int32_t attack, double strength, std::int32_t level)
{
    if (!std::isfinite(aptitude) || !std::isfinite(strength))
        RaiseInvalidOperation();
    const double scaledAptitude = Checked(aptitude * kStrengthFactor);
    const double product = Checked(scaledAptitude * strength);
    const double base = Checked(product + kBaseAttack);
    const double surplus = Checked(static_cast<double>(attack) - base);
    if (level == 0) {
        if (surplus == 0.0)
            RaiseInvalidOperation(); // 0 / 0
        RaiseDivisionByZero();
    }
    const double quotient = Checked(surplus / static_cast<double>(level));
    return RoundToFourPlaces(quotient);
}

QString ClassifyGrowth(const GradeThresholds &thresholds, int category, double growthValue)
{
    if (category < 1 || category > 10)
        return {};
    const double product = Checked(growthValue * kReciprocals[std::size_t(category - 1)]);
    const double scaled = RoundToFourPlaces(product);
    if (scaled > kCeiling)
        return DataErrorText();
    const QStringList labels = GradeLabels();
    // A scaled growth equal to a threshold gets the higher grade (1.05 is "优秀").
    if (scaled < thresholds.first)
        return labels[0];
    if (scaled < thresholds.second)
        return labels[1];
    if (scaled < thresholds.third)
        return labels[2];
    if (scaled < thresholds.fourth)
        return labels[3];
    return labels[4];
}

QString DataErrorText()
{
    return QStringLiteral("填写数据有误，请核对后重新填写");
}

QStringList GradeLabels()
{
    return {QStringLiteral("普通"), QStringLiteral("优秀"), QStringLiteral("杰出"),
            QStringLiteral("卓越"), QStringLiteral("完美")};
}

} // namespace growth
