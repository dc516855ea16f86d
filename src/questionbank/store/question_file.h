#pragma once

#include <QString>

namespace questionbank {

// The text of a question file (question+answer lines) at `path`, UTF-8 or
// GBK as its bytes show (platform::DecodeTextFile). Raises platform::Error
// naming the file when it cannot be read, or naming the first line whose
// bytes neither encoding reads; nothing of such a file is returned.
QString ReadQuestionFile(const QString &path);

} // namespace questionbank
