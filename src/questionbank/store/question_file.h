#pragma once

#include <QByteArray>
#include <QString>

namespace questionbank {

// The largest question file read: some 500 000 questions, far more than any
// player's file, and little enough to hold in memory at once.
inline constexpr qint64 kMaxQuestionFileBytes = 64 * 1024 * 1024;

// The text of a question file (question+answer lines) at `path`, in the
// encoding its bytes show (platform::DecodeTextFile). Raises platform::Error
// naming the file when it is not a regular file, is larger than
// kMaxQuestionFileBytes or cannot be read, or naming the first line whose
// bytes no encoding reads; nothing of such a file is returned.
QString ReadQuestionFile(const QString &path);

// The same for a question file's bytes already read from `path`.
QString DecodeQuestionFile(const QString &path, const QByteArray &bytes);

} // namespace questionbank
