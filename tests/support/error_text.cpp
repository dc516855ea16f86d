/*
 * Captures the message of a thrown platform::Error, and checks that a message is Chinese advice to
 * the player.
 */
#include "support/error_text.h"

#include "platform/error.h"

#include <QRegularExpression>

QString ErrorText(const std::function<void()> &body)
{
    try {
        body();
    } catch (const platform::Error &error) {
        return error.message();
    }
    return QStringLiteral("<no error>");
}

bool SaidInChinese(const QString &message, const QStringList &allowed)
{
    QString rest = message;
    // Quoted names go first, so their Latin letters don't count as English.
    for (const QString &part : allowed)
        rest.remove(part);
    static const QRegularExpression english(QStringLiteral("[A-Za-z]{3,}"));
    return !rest.contains(english) && rest.contains(QStringLiteral("请"));
}
