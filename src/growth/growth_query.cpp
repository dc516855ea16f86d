/*
 * Turns the four typed texts and the chosen pet class into the text of one message box: the checks
 * run first and each returns its fixed message, and only input that passes all three reaches
 * ComputeGrowthValue and ClassifyGrowth.
 */
#include "growth/growth_query.h"

#include "platform/conversions.h"

namespace growth {

QString QueryEmptyFieldMessage()
{
    return QStringLiteral("资质、攻击、属性、等级不能为空，请检查后正确填写。");
}

QString QueryNotANumberMessage()
{
    return QStringLiteral("资质、攻击、属性、等级应为数字，请检查后正确填写。");
}

QString QueryNoPetMessage()
{
    return QStringLiteral("请选择所要查询的珍兽");
}

GrowthQueryOutcome RunGrowthQuery(const GradeThresholds &thresholds, const GrowthQueryInput &input)
{
    if (input.aptitude.isEmpty() || input.attack.isEmpty() || input.strength.isEmpty()
        || input.level.isEmpty())
        return {QueryEmptyFieldMessage(), false};

    const auto aptitude = platform::TryStrToFloat(input.aptitude);
    const auto attack = platform::TryStrToInt(input.attack);
    const auto strength = platform::TryStrToFloat(input.strength);
    const auto level = platform::TryStrToInt(input.level);
    if (!aptitude || !attack || !strength || !level)
        return {QueryNotANumberMessage(), false};

    // Category 0 is the prompt; anything from 1 on passes, and a category past 10 makes
    // ClassifyGrowth return empty text, leaving the bare prefix as the message.
    if (input.category < 1)
        return {QueryNoPetMessage(), false};

    const double growthValue = ComputeGrowthValue(*aptitude, *attack, *strength, *level);
    return {QStringLiteral("你的珍兽成长为：") + ClassifyGrowth(thresholds, input.category, growthValue),
            true};
}

} // namespace growth
