/*
 * Opens `path` as a regular file and has QImageReader report the picture's size from its header.
 * It refuses the file with a Chinese message when it cannot be read or has too many pixels, and
 * only then decodes it, so an oversized picture is never expanded in memory.
 */
#include "questionbank/reading/picture_file.h"

#include "platform/error.h"
#include "platform/regular_file.h"

#include <QDir>
#include <QImageReader>

namespace questionbank {

namespace {

// Room for the largest picture allowed, in 32-bit pixels, and no more.
constexpr int kAllocationLimitMb = int(kMaxPictureFilePixels * 4 / (1024 * 1024)) + 1;

} // namespace

QImage ReadPictureFile(const QString &path)
{
    const QString shown = QDir::toNativeSeparators(path);
    const std::unique_ptr<QFile> file = platform::OpenRegularFile(path);
    QImageReader reader(file.get());
    // The cap, in megabytes, backs up the pixel check: 4 × 3840 × 2160 pixels × 4 bytes is about
    // 126.6 MB, so the limit is 127.
    reader.setAllocationLimit(kAllocationLimitMb);
    // Read from the header alone; nothing is decoded yet.
    const QSize size = reader.size();
    if (!reader.canRead() || !size.isValid())
        platform::RaiseError(QStringLiteral("“%1”不是能读的图片；请给出 PNG 或 JPEG 图片。").arg(shown));
    // Widened to qint64 so that the product of two large int sides cannot overflow.
    if (qint64(size.width()) * size.height() > kMaxPictureFilePixels)
        platform::RaiseError(QStringLiteral("图片“%1”有 %2×%3 像素，太大了，没有读题；请只截取题目所在的区域。")
                                 .arg(shown)
                                 .arg(size.width())
                                 .arg(size.height()));
    const QImage picture = reader.read();
    if (picture.isNull())
        platform::RaiseError(QStringLiteral("图片“%1”无法解码（可能已经损坏）；请重新截图后再试。").arg(shown));
    return picture;
}

} // namespace questionbank
