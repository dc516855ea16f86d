#include "platform/conversions.h"

#include "platform/error.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>
#include <string>

namespace platform {
namespace {

bool IsBlank(char16_t c)
{
    return c == u' ' || c == u'\t' || c == u'\u3000';
}

// The ASCII character a Chinese input method's full-width digit, sign,
// decimal point or exponent letter stands for; other characters unchanged.
char16_t ToAscii(char16_t c)
{
    if (c >= u'\uFF10' && c <= u'\uFF19')
        return char16_t(u'0' + (c - u'\uFF10'));
    switch (c) {
    case u'\uFF0B': return u'+';
    case u'\uFF0D': return u'-';
    case u'\uFF0E': return u'.';
    case u'\uFF25': return u'E';
    case u'\uFF45': return u'e';
    default: return c;
    }
}

// The number as plain ASCII: blanks around it dropped, full-width characters
// mapped. Returns false when a character outside ASCII is left, since no
// number syntax uses one.
bool NormalizeNumberText(const QString &text, std::string &ascii)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && IsBlank(text.at(begin).unicode()))
        ++begin;
    while (end > begin && IsBlank(text.at(end - 1).unicode()))
        --end;
    ascii.clear();
    ascii.reserve(std::size_t(end - begin));
    for (qsizetype i = begin; i < end; ++i) {
        const char16_t c = ToAscii(text.at(i).unicode());
        if (c > 0x7F)
            return false;
        ascii.push_back(char(c));
    }
    return true;
}

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

} // namespace

std::optional<std::int32_t> TryStrToInt(const QString &text)
{
    std::string s;
    if (!NormalizeNumberText(text, s))
        return std::nullopt;
    std::size_t i = 0;
    bool negative = false;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) {
        negative = s[i] == '-';
        ++i;
    }
    if (i == s.size())
        return std::nullopt;
    // Accumulate as a magnitude; the negative range is one larger.
    const std::int64_t limit = negative ? std::int64_t(std::numeric_limits<std::int32_t>::max()) + 1
                                        : std::numeric_limits<std::int32_t>::max();
    std::int64_t magnitude = 0;
    for (; i < s.size(); ++i) {
        if (!IsDigit(s[i]))
            return std::nullopt;
        magnitude = magnitude * 10 + (s[i] - '0');
        if (magnitude > limit)
            return std::nullopt;
    }
    return std::int32_t(negative ? -magnitude : magnitude);
}

std::int32_t StrToInt(const QString &text)
{
    if (const auto value = TryStrToInt(text))
        return *value;
    RaiseError(QStringLiteral("'%1' is not a valid integer value").arg(text));
}

std::optional<double> TryStrToFloat(const QString &text)
{
    std::string s;
    if (!NormalizeNumberText(text, s))
        return std::nullopt;

    // Check the syntax, and note the decimal exponent of the first significant
    // digit, which tells overflow from underflow when the value is out of range.
    std::size_t i = 0;
    bool negative = false;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) {
        negative = s[i] == '-';
        ++i;
    }
    const std::size_t mantissaBegin = i;
    std::int64_t leadingExponent = 0; // value is about 0.d × 10^leadingExponent
    bool seenSignificant = false;
    std::size_t digits = 0;
    for (; i < s.size() && IsDigit(s[i]); ++i, ++digits) {
        if (seenSignificant || s[i] != '0') {
            seenSignificant = true;
            ++leadingExponent;
        }
    }
    if (i < s.size() && s[i] == '.') {
        for (++i; i < s.size() && IsDigit(s[i]); ++i, ++digits) {
            if (!seenSignificant) {
                if (s[i] == '0')
                    --leadingExponent;
                else
                    seenSignificant = true;
            }
        }
    }
    if (digits == 0)
        return std::nullopt;
    std::int64_t exponent = 0;
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
        ++i;
        bool negativeExponent = false;
        if (i < s.size() && (s[i] == '+' || s[i] == '-')) {
            negativeExponent = s[i] == '-';
            ++i;
        }
        if (i == s.size() || !IsDigit(s[i]))
            return std::nullopt;
        for (; i < s.size() && IsDigit(s[i]); ++i)
            exponent = std::min<std::int64_t>(exponent * 10 + (s[i] - '0'), 1'000'000'000);
        if (negativeExponent)
            exponent = -exponent;
    }
    if (i != s.size())
        return std::nullopt;
    if (!seenSignificant)
        return negative ? -0.0 : 0.0;

    // from_chars rejects a leading "+", and is independent of the C locale.
    double value = 0.0;
    const char *first = s.data() + mantissaBegin;
    const auto [end, error] = std::from_chars(first, s.data() + s.size(), value);
    if (error == std::errc::result_out_of_range) {
        if (leadingExponent + exponent > 0)
            return std::nullopt; // beyond the range of a double
        value = 0.0;             // too small: underflows to zero
    } else if (error != std::errc() || end != s.data() + s.size()) {
        return std::nullopt;
    }
    return negative ? -value : value;
}

double StrToFloat(const QString &text)
{
    if (const auto value = TryStrToFloat(text))
        return *value;
    RaiseError(QStringLiteral("'%1' is not a valid floating point value").arg(text));
}

QString FloatToStr(double value)
{
    if (std::isnan(value))
        return QStringLiteral("NAN");
    if (std::isinf(value))
        return value < 0 ? QStringLiteral("-INF") : QStringLiteral("INF");
    if (value == 0.0)
        return QStringLiteral("0"); // also for -0

    // 15 significant digits, then the shortest form of them.
    char buffer[40];
    std::snprintf(buffer, sizeof buffer, "%.14e", value);
    const std::string scientific(buffer);
    const std::size_t ePos = scientific.find('e');
    const bool negative = scientific[0] == '-';
    std::string digits;
    for (std::size_t k = negative ? 1 : 0; k < ePos; ++k)
        if (IsDigit(scientific[k]))
            digits.push_back(scientific[k]);
    while (digits.size() > 1 && digits.back() == '0')
        digits.pop_back();
    const int exponent = std::stoi(scientific.substr(ePos + 1));

    std::string out = negative ? "-" : "";
    // Plain notation from 0.00001 up to 15 integer digits, as in a general
    // format; scientific ("1E20", "1.5E-6") beyond that.
    if (exponent >= -5 && exponent < 15) {
        if (exponent < 0) {
            out += "0.";
            out.append(std::size_t(-exponent - 1), '0');
            out += digits;
        } else {
            const std::size_t integerDigits = std::size_t(exponent) + 1;
            if (digits.size() <= integerDigits) {
                out += digits;
                out.append(integerDigits - digits.size(), '0');
            } else {
                out += digits.substr(0, integerDigits);
                out += '.';
                out += digits.substr(integerDigits);
            }
        }
    } else {
        out += digits.substr(0, 1);
        if (digits.size() > 1) {
            out += '.';
            out += digits.substr(1);
        }
        out += 'E';
        out += std::to_string(exponent);
    }
    return QString::fromLatin1(out.data(), qsizetype(out.size()));
}

QString FormatDateTime(const QString &pattern, const QDateTime &when)
{
    const QDate date = when.date();
    const QTime time = when.time();
    const auto twoDigits = [](int v) { return QStringLiteral("%1").arg(v, 2, 10, QLatin1Char('0')); };

    QString out;
    bool afterHour = false; // "m" right after an hour token means minutes
    qsizetype i = 0;
    while (i < pattern.size()) {
        const QChar c = pattern.at(i);
        const QChar lower = c.toLower();
        if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
            // Quoted text is copied without its quotes.
            const qsizetype close = pattern.indexOf(c, i + 1);
            const qsizetype stop = close < 0 ? pattern.size() : close;
            out += pattern.mid(i + 1, stop - i - 1);
            i = stop + 1;
            continue;
        }
        qsizetype run = 1;
        while (i + run < pattern.size() && pattern.at(i + run).toLower() == lower)
            ++run;

        // The field a letter stands for; one letter writes it as it is, two
        // (or more) with a leading zero. Years take "yy" or "yyyy".
        int field = -1;
        switch (lower.unicode()) {
        case 'm': field = afterHour ? time.minute() : date.month(); break;
        case 'd': field = date.day(); break;
        case 'h': field = time.hour(); break;
        case 'n': field = time.minute(); break;
        case 's': field = time.second(); break;
        default: break;
        }
        if (lower == QLatin1Char('y')) {
            out += run >= 3 ? QStringLiteral("%1").arg(date.year(), 4, 10, QLatin1Char('0'))
                            : twoDigits(date.year() % 100);
        } else if (field >= 0) {
            run = std::min<qsizetype>(run, 2);
            out += run == 2 ? twoDigits(field) : QString::number(field);
        } else {
            run = 1;
            out += c;
        }
        if (lower == QLatin1Char('y') || field >= 0)
            afterHour = lower == QLatin1Char('h');
        i += run;
    }
    return out;
}

} // namespace platform
