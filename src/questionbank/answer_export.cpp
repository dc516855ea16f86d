#include "questionbank/answer_export.h"

#include "platform/conversions.h"
#include "platform/gbk_text.h"

#include <QSaveFile>

namespace questionbank {

QString ExportFileName(const QDateTime &when)
{
    const QString stamp = platform::FormatDateTime(QStringLiteral("yyyy-mm-dd hh:mm:ss"), when);
    // The pieces at character positions 3, 6, 9, 12 and 15 (counting from 1):
    // year without century, month, day, hour, minute.
    return stamp.mid(2, 2) + stamp.mid(5, 2) + stamp.mid(8, 2) + stamp.mid(11, 2) + stamp.mid(14, 2)
        + QStringLiteral("答案.txt");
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
