#pragma once

#include <QString>
#include <QStringList>
#include <functional>

// The message of the platform::Error `body` raises, or "<no error>".
QString ErrorText(const std::function<void()> &body);

// Whether `message` is said for the player: Chinese, with no word of three or
// more Latin letters outside the file paths and names it quotes (`allowed`),
// and saying what to do ("请").
bool SaidInChinese(const QString &message, const QStringList &allowed = {});
