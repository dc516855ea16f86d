#include "questionbank/store/question_file.h"

#include "platform/error.h"
#include "platform/gbk_text.h"

#include <QDir>
#include <QFile>

namespace questionbank {

QString ReadQuestionFile(const QString &path)
{
    const QString shown = QDir::toNativeSeparators(path);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        platform::RaiseError(QStringLiteral("无法打开文件 %1；请确认它存在并且可以读取，然后再试一次。").arg(shown));
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        platform::RaiseError(QStringLiteral("无法读取文件 %1；请确认它存在并且可以读取，然后再试一次。").arg(shown));
    const platform::DecodedFile decoded = platform::DecodeTextFile(bytes);
    if (decoded.badLine > 0)
        platform::RaiseError(QStringLiteral("文件 %1 的第 %2 行既不是 UTF-8 也不是 GBK 文字，什么也没有读入；"
                                            "请把这个文件另存为 UTF-8 编码后再试。")
                                 .arg(shown)
                                 .arg(decoded.badLine));
    return decoded.text;
}

} // namespace questionbank
