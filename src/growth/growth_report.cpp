/*
 * Builds the data-collection report from what the player typed: BuildGrowthReport runs three
 * checks, each returning its fixed message with no lines, then computes the growth value and pairs
 * each fixed caption with the input text. The introduction and the three messages are constant
 * texts the report page shows.
 */
#include "growth/growth_report.h"

#include "growth/growth_arithmetic.h"
#include "platform/conversions.h"
#include "version.h"

namespace growth {

QStringList ReportIntroduction()
{
    return {
        QStringLiteral("让我们追求0.001的完美吧："),
        QStringLiteral("　　成长资料收集能帮助你查出宝宝成长率，精确到0.001。即使同样是完美宝宝，"
                       "但是成长上也有优劣哦。来吧，让我们一起追求0.001的完美。没有最完美，只有更完美。"),
    };
}

QString ReportIncompleteMessage()
{
    return QStringLiteral("资料没填写完整！");
}

QString ReportNotANumberMessage()
{
    return QStringLiteral("资质，攻击，能力，等级必须为数字");
}

QString ReportNoPetMessage()
{
    return QStringLiteral("请选择珍兽");
}

GrowthReportOutcome BuildGrowthReport(const GrowthReportInput &input)
{
    if (input.petType.isEmpty() || input.aptitude.isEmpty() || input.attack.isEmpty()
        || input.strength.isEmpty() || input.level.isEmpty())
        return {ReportIncompleteMessage(), {}};

    // Unlike the growth query, aptitude and strength must be integers here too, so a decimal such
    // as 12.5 fails with the not-a-number message.
    const auto aptitude = platform::TryStrToInt(input.aptitude);
    const auto attack = platform::TryStrToInt(input.attack);
    const auto strength = platform::TryStrToInt(input.strength);
    const auto level = platform::TryStrToInt(input.level);
    if (!aptitude || !attack || !strength || !level)
        return {ReportNotANumberMessage(), {}};

    if (input.carryLevelIndex < 1)
        return {ReportNoPetMessage(), {}};

    const double growthValue = ComputeGrowthValue(*aptitude, *attack, *strength, *level);
    return {{},
            {
                QStringLiteral("软件版本：") + QString::fromLatin1(orvalin::kVersion),
                QStringLiteral("珍兽可携带等级：") + input.carryLevel,
                QStringLiteral("珍兽类型：") + input.petType,
                QStringLiteral("珍兽力量/灵力资质：") + input.aptitude,
                QStringLiteral("珍兽外/内功攻击：") + input.attack,
                QStringLiteral("珍兽力量/灵力：") + input.strength,
                QStringLiteral("珍兽等级：") + input.level,
                QStringLiteral("经过计算鉴定珍兽成长为：") + platform::FloatToStr(growthValue),
                QStringLiteral("实际珍兽的成长率为：") + input.grade,
                QStringLiteral("请把以上资料连同珍兽的截图一起发到作者的邮箱（见“更多帮助”页面），谢谢支持！"),
                QStringLiteral("使用中遇到问题，请到作者的博客查看更多帮助。"),
            }};
}

} // namespace growth
