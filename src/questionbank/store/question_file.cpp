/*
 * Reads a question file from disk and decodes its bytes to text, raising an error that names the
 * file and its first unreadable line rather than returning any part of it.
 */
#include "questionbank/store/question_file.h"

#include "platform/error.h"
#include "platform/gbk_text.h"
#include "platform/regular_file.h"

#include <QDir>

namespace questionbank {

QString ReadQuestionFile(const QString &path)
{
    return DecodeQuestionFile(path, platform::ReadRegularFile(path, kMaxQuestionFileBytes));
}

QString DecodeQuestionFile(const QString &path, const QByteArray &bytes)
{
    const platform::DecodedFile decoded = platform::DecodeTextFile(bytes);
    // A positive badLine raises before the text is returned, so a caller never receives part of
    // such a file.
    if (decoded.badLine > 0)
        platform::RaiseError(QStringLiteral("文件“%1”的第 %2 行不是能读的文字（UTF-8、GB18030 或 UTF-16），"
                                            "什么也没有读入；请确认选对了文件，或把它另存为 UTF-8 编码后再试。")
                                 .arg(QDir::toNativeSeparators(path))
                                 .arg(decoded.badLine));
    return decoded.text;
}

} // namespace questionbank
