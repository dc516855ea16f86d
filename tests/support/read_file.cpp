/*
 * Reads a whole file, giving empty bytes when it cannot be opened.
 */
#include "support/read_file.h"

#include <QFile>

QByteArray ReadAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}
