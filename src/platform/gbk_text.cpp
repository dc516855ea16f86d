#include "platform/gbk_text.h"

namespace platform {

int GbkByteLength(const QString &text) { return text.size(); }
QByteArray ToGbk(const QString &text) { return text.toUtf8(); }
QString FromGbk(const QByteArray &bytes) { return QString::fromUtf8(bytes); }
QString DecodeTextFile(const QByteArray &bytes) { return QString::fromUtf8(bytes); }

} // namespace platform
