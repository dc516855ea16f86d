#include "questionbank/dialogs/answer_export.h"

#include "platform/conversions.h"
#include "platform/gbk_text.h"

#include <QSaveFile>

namespace questionbank {

QString ExportFileName(const QDateTime &when)
{
    // Year without century, month, day, hour, minute.
    return platform::FormatDateTime(QStringLiteral("yymmddhhnn"), when) + QStringLiteral("答案.txt");
}

QByteArray ExportFileBytes(const QStringList &lines)
{
    QString text;
    for (const QString &line : lines)
        text += line + QStringLiteral("\r\n");
    return platform::ToGbk(text);
}

QString ExportFilePath(const QString &directory, const QString &fileName)
{
    if (directory.endsWith(QLatin1Char('/')) || directory.endsWith(QLatin1Char('\\')))
        return directory + fileName;
    return directory + QLatin1Char('/') + fileName;
}

bool WriteFileReplacing(const QString &path, const QByteArray &bytes)
{
    QSaveFile file(path);
    // Unbuffered, so that a short write (disk full, size limit) shows in the
    // count written: a buffered QSaveFile commits a cut-off file as success.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return false;
    if (file.write(bytes) != bytes.size()) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

} // namespace questionbank
