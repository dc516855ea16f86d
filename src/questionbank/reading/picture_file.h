#pragma once

// Pictures read from files (the bank tool's read-screen), refused by their
// size before they are decoded: a small file can hold a picture of billions
// of pixels.

#include <QImage>
#include <QString>

namespace questionbank {

// The most pixels a picture file may have: four 4K screens.
inline constexpr qint64 kMaxPictureFilePixels = 4 * 3840 * 2160;

// The picture in the file `path`. Raises platform::Error with a Chinese
// message when it is not a regular file, is not a picture, is larger than
// kMaxPictureFilePixels, or cannot be decoded.
QImage ReadPictureFile(const QString &path);

} // namespace questionbank
