#pragma once

#include <QString>
#include <QStringList>
#include <cstdint>

// The growth arithmetic: pure functions over numbers and fixed texts, no
// window. Floating-point failures raise platform::Error with the messages
// "Floating point division by zero", "Invalid floating point operation" and
// "Floating point overflow".
namespace growth {

// The four grade thresholds, ascending. The main window owns one of these and
// assigns its values in its show sequence; ClassifyGrowth reads them.
struct GradeThresholds {
    double first = 0.0;
    double second = 0.0;
    double third = 0.0;
    double fourth = 0.0;
};

inline constexpr GradeThresholds kStandardThresholds{1.05, 1.125, 1.18, 1.335};

// x rounded to four decimal places: x / 0.0001 rounded half to even to a
// 64-bit integer n, then n × 0.0001. "Invalid floating point operation" when
// n does not fit in 64 bits.
double RoundToFourPlaces(double x);

// ((attack − (aptitude × 0.011 × strength + 50)) / level), rounded to four
// places. Level 0 raises "Floating point division by zero" (or "Invalid
// floating point operation" when the surplus is 0 too); a step beyond the
// range of a double raises "Floating point overflow".
double ComputeGrowthValue(double aptitude, std::int32_t attack, double strength, std::int32_t level);

// The grade of a growth value in carry-level category 1..10 (divisor
// 12 + 3 × category): the scaled growth above 2.0 gives DataErrorText(),
// otherwise one of GradeLabels(). The empty text for any other category.
QString ClassifyGrowth(const GradeThresholds &thresholds, int category, double growthValue);

// The data-error text returned for a scaled growth above 2.0.
QString DataErrorText();
// The five grade labels, ascending.
QStringList GradeLabels();

} // namespace growth
