#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

// GB18030 converted with tables computed from ICU when the program is built,
// for the builds whose Qt has no GB18030 codec (Qt for Windows is built
// without ICU). Gives the bytes and characters ICU gives.
namespace platform::gb18030 {

// `text` in GB18030. A lone surrogate becomes ICU's substitute byte (0x1A).
QByteArray Encode(QStringView text);

// GB18030 `bytes` as text; bytes that are no GB18030 code read as U+FFFD.
QString Decode(QByteArrayView bytes);

} // namespace platform::gb18030
