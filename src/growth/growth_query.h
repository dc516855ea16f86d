#pragma once

#include "growth/growth_arithmetic.h"

#include <QString>

// The growth query without its window: the checks on what the player typed,
// then the growth value and the grade.
namespace growth {

struct GrowthQueryInput {
    int category = 0; // position in the pet list; 0 is the prompt "请选择珍兽"
    QString aptitude;
    QString attack;
    QString strength;
    QString level;
};

struct GrowthQueryOutcome {
    QString message; // what the message box shows
    bool answered;   // true for a grade, false when a check failed
};

// Checks, in order: no text empty, each text a number (aptitude and strength
// decimal, attack and level 32-bit integers), a pet class chosen; the first
// failing check gives its message. Otherwise the message is "你的珍兽成长为："
// followed by the grade (or the data-error text). Floating-point failures of
// the arithmetic raise platform::Error.
GrowthQueryOutcome RunGrowthQuery(const GradeThresholds &thresholds, const GrowthQueryInput &input);

QString QueryEmptyFieldMessage();
QString QueryNotANumberMessage();
QString QueryNoPetMessage();

} // namespace growth
