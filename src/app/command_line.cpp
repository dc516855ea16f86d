/*
 * Reads the command-line options into LaunchOptions and builds the texts the launcher prints:
 * help, version, the --check report and the message for a bank held by another instance. Help and
 * version stop parsing at once. An unknown option also stops it, with exit code 2 on the error
 * stream, when `strict` is set; otherwise it is passed over.
 */
#include "app/command_line.h"

#include "version.h"

namespace {

QString HelpText()
{
    // %1 takes the version; %APPDATA% has no digit after its percent sign, so arg leaves it as it
    // is.
    return QStringLiteral(
               "用法：orvalin [选项]\n"
               "%1：Vexa 玩家的珍兽成长查询、资料收集和科举助手（题库）。\n"
               "\n"
               "选项：\n"
               "  --lookup       打开速查窗口；程序已在运行时，交给正在运行的程序打开\n"
               "  --check        启动并打开题库，打印题库位置和题目数量后退出\n"
               "  -h, --help     显示这段说明后退出\n"
               "  -v, --version  显示版本后退出\n"
               "\n"
               "题库 faq.db 在程序所在的文件夹里（该文件夹可写时），否则在用户的数据文件夹里\n"
               "（Linux：~/.local/share/Orvalin，Windows：%APPDATA%\\Orvalin），第一次启动时从安装的\n"
               "默认题库复制过去。同一个题库只运行一个程序：再次启动会把已经打开的窗口带到前面。\n")
        .arg(VersionText());
}

} // namespace

QString VersionText()
{
    return QStringLiteral("Orvalin ") + QString::fromLatin1(orvalin::kVersion);
}

LaunchOptions ParseCommandLine(const QStringList &arguments, bool strict)
{
    LaunchOptions options;
    // The loop starts at 1 to skip the program's name.
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString &argument = arguments.at(i);
        if (argument == QLatin1String("-h") || argument == QLatin1String("--help")) {
            // Help or version returns at once and drops any flags read before it, so `orvalin
            // --lookup -h` prints only the help.
            return {.printAndExit = true, .output = HelpText()};
        } else if (argument == QLatin1String("-v") || argument == QLatin1String("--version")) {
            return {.printAndExit = true, .output = VersionText() + QLatin1Char('\n')};
        } else if (argument == QLatin1String("--lookup")) {
            options.lookup = true;
        } else if (argument == QLatin1String("--check")) {
            options.check = true;
        } else if (strict) {
            return {.printAndExit = true,
                    .output = QStringLiteral("orvalin：不认识的选项“%1”。\n\n").arg(argument) + HelpText(),
                    .toErrorStream = true,
                    .exitCode = 2};
        }
    }
    return options;
}

QString CheckReport(const QString &bankPath, const QString &countText, bool opened)
{
    // When the bank is not opened, countText is ignored.
    const QString second = opened ? countText : QStringLiteral("题库没有打开，原因见下面的说明。");
    return QStringLiteral("题库：%1\n%2\n").arg(bankPath, second);
}

QString BankInUseMessage(const QString &bankPath, bool check)
{
    // A --check launch never hands its request over, so it asks the user to close the other
    // instance; a plain launch gets here only when the running program did not answer.
    if (check)
        return QStringLiteral("orvalin：另一个 Orvalin 正在使用题库 %1；请先关闭它，再检查题库。\n").arg(bankPath);
    return QStringLiteral("orvalin：另一个 Orvalin 正在使用题库 %1，但没有回应；"
                          "请等它启动完毕后再试，或者关闭它再重新启动。\n")
        .arg(bankPath);
}
