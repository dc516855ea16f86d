#pragma once

// The marked export's text file: its dated name, its bytes, and a write that
// never leaves a half-written or destroyed file behind.

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>

namespace questionbank {

// Ten digits (two each of year, month, day, hour and minute) followed by
// "答案.txt"; for 20 May 2008 14:35:07 "0805201435答案.txt".
QString ExportFileName(const QDateTime &when);

// Every line followed by CR LF, the last one included, in GB18030 (identical
// to GBK for every GBK character), no byte-order mark. No lines give no bytes.
QByteArray ExportFileBytes(const QStringList &lines);

// `directory` joined with `fileName` by one separator.
QString ExportFilePath(const QString &directory, const QString &fileName);

// Writes `bytes` to `path`, creating the file or replacing one of that name.
// The new content replaces the old one in one step, so a failure leaves an
// earlier file as it was. Returns false on any failure.
bool WriteFileReplacing(const QString &path, const QByteArray &bytes);

} // namespace questionbank
