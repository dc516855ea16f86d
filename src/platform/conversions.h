#pragma once

#include <QDateTime>
#include <QString>
#include <cstdint>
#include <optional>

// Number and date conversions with the exact behaviour the pages rely on.
//
// Number input is lenient the way a Chinese player types: blanks around the
// number (ASCII space, tab, ideographic space U+3000) are ignored, and the
// full-width digits, signs, decimal point and exponent letters that a Chinese
// input method produces (U+FF10..U+FF19, U+FF0B, U+FF0D, U+FF0E, U+FF25,
// U+FF45) read as their ASCII counterparts. Everything else follows the strict
// syntax below.
namespace platform {

// An optional sign and decimal digits, within the 32-bit signed range.
std::optional<std::int32_t> TryStrToInt(const QString &text);
// As TryStrToInt; raises Error("'<text>' is not a valid integer value") on failure.
std::int32_t StrToInt(const QString &text);

// An optional sign, digits with an optional fractional part after the decimal
// separator ".", and an optional exponent ("E" or "e", optional sign, digits).
// At least one digit before the exponent (".5" and "5." are numbers). No
// "inf", "nan", hex or thousands separators. A value beyond the range of a
// double is rejected; one too small for it reads as zero.
std::optional<double> TryStrToFloat(const QString &text);
// As TryStrToFloat; raises Error("'<text>' is not a valid floating point value").
double StrToFloat(const QString &text);

// Shortest general notation with at most 15 significant digits: no trailing
// zeros, no decimal point for whole values, "-" for negatives, no thousands
// separators (18.5 -> "18.5", 30 -> "30", -1.6667 -> "-1.6667",
// 0.1 + 0.2 -> "0.3"). Plain notation from 0.00001 up to 15 integer digits,
// scientific beyond ("1E20", "1.5E-6"); "0" for either zero.
QString FloatToStr(double value);

// Formats `when` with the pattern letters yyyy / yy, mm / m (month, or minutes
// when the previous letter group was an hour), dd / d, hh / h, nn / n and
// ss / s, in either case; text in single or double quotes and all other
// characters are copied. Used with "yyyy-mm-dd hh:mm:ss".
QString FormatDateTime(const QString &pattern, const QDateTime &when);

} // namespace platform
