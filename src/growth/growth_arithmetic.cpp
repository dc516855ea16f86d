#include "growth/growth_arithmetic.h"

namespace growth {

double RoundToFourPlaces(double x) { return x; }
double ComputeGrowthValue(double, std::int32_t, double, std::int32_t) { return 0; }
QString ClassifyGrowth(const GradeThresholds &, int, double) { return {}; }
QString DataErrorText() { return QStringLiteral("填写数据有误，请核对后重新填写"); }
QStringList GradeLabels() { return {}; }

} // namespace growth
