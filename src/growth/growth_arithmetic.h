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

double RoundToFourPlaces(double x);
double ComputeGrowthValue(double aptitude, std::int32_t attack, double strength, std::int32_t level);
QString ClassifyGrowth(const GradeThresholds &thresholds, int category, double growthValue);

// The data-error text returned for a scaled growth above 2.0.
QString DataErrorText();
// The five grade labels, ascending.
QStringList GradeLabels();

} // namespace growth
