#include "platform/conversions.h"

namespace platform {

std::optional<std::int32_t> TryStrToInt(const QString &) { return std::nullopt; }
std::int32_t StrToInt(const QString &) { return 0; }
std::optional<double> TryStrToFloat(const QString &) { return std::nullopt; }
double StrToFloat(const QString &) { return 0; }
QString FloatToStr(double) { return {}; }
QString FormatDateTime(const QString &, const QDateTime &) { return {}; }

} // namespace platform
