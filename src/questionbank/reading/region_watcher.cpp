#include "questionbank/reading/region_watcher.h"

#include <algorithm>
#include <cstdlib>

namespace questionbank {

namespace {

// At most this share of the cells is left out of comparisons; beyond it the
// region changes all over without changing its text, and readings are spaced
// out instead.
constexpr int kMostIgnoredShare = 3; // one cell in three

// Two readings give the same question when, blanks left out, they share a
// start and an end covering nine tenths of the longer: a character read
// differently on a busier ground is the same question.
bool SameQuestion(const QString &a, const QString &b)
{
    QString x = a;
    QString y = b;
    x.remove(u' ');
    y.remove(u' ');
    if (x == y)
        return true;
    const qsizetype longer = std::max(x.size(), y.size());
    const qsizetype shorter = std::min(x.size(), y.size());
    qsizetype start = 0;
    while (start < shorter && x.at(start) == y.at(start))
        ++start;
    qsizetype end = 0;
    while (end < shorter - start && x.at(x.size() - 1 - end) == y.at(y.size() - 1 - end))
        ++end;
    return (start + end) * 10 >= longer * 9;
}

} // namespace

RegionWatcher::RegionWatcher(const Timing &timing) : timing_(timing) {}

RegionWatcher::Signature RegionWatcher::SignatureOf(const QImage &picture)
{
    Signature signature;
    if (picture.isNull())
        return signature;
    const QImage pixels = picture.format() == QImage::Format_RGB32 || picture.format() == QImage::Format_ARGB32
                              ? picture
                              : picture.convertToFormat(QImage::Format_RGB32);
    const int width = pixels.width();
    const int height = pixels.height();
    signature.columns = (width + kCellSize - 1) / kCellSize;
    signature.rows = (height + kCellSize - 1) / kCellSize;
    std::vector<quint32> sums(size_t(signature.columns) * size_t(signature.rows), 0);
    for (int y = 0; y < height; ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(pixels.constScanLine(y));
        quint32 *cellRow = sums.data() + size_t(y / kCellSize) * size_t(signature.columns);
        for (int x = 0; x < width; ++x) {
            const QRgb pixel = line[x];
            // Grey as the eye weighs the colours, in whole numbers.
            cellRow[x / kCellSize] += (qRed(pixel) * 77 + qGreen(pixel) * 150 + qBlue(pixel) * 29) >> 8;
        }
    }
    signature.cells.resize(sums.size());
    for (int row = 0; row < signature.rows; ++row) {
        const int cellHeight = std::min(kCellSize, height - row * kCellSize);
        for (int column = 0; column < signature.columns; ++column) {
            const int cellWidth = std::min(kCellSize, width - column * kCellSize);
            const size_t i = size_t(row) * size_t(signature.columns) + size_t(column);
            signature.cells[i] = quint8(sums[i] / quint32(cellWidth * cellHeight));
        }
    }
    return signature;
}

bool RegionWatcher::Differ(const Signature &a, const Signature &b, std::vector<int> *changed) const
{
    if (a.columns != b.columns || a.rows != b.rows)
        return true;
    bool differ = false;
    for (size_t i = 0; i < a.cells.size(); ++i) {
        if (i < ignored_.size() && ignored_[i])
            continue;
        if (std::abs(int(a.cells[i]) - int(b.cells[i])) > kCellTolerance) {
            differ = true;
            if (changed == nullptr)
                return true;
            changed->push_back(int(i));
        }
    }
    return differ;
}

bool RegionWatcher::Look(const QImage &picture, qint64 nowMs)
{
    Signature look = SignatureOf(picture);
    if (ignored_.size() != look.cells.size())
        ignored_.assign(look.cells.size(), false);
    const bool moved = previousLook_.cells.empty() || Differ(look, previousLook_);
    const bool newSinceRead = lastRead_.cells.empty() || Differ(look, lastRead_);
    previousLook_ = std::move(look);
    // A change is looked at again soon, to read it as soon as it holds still.
    nextLookAt_ = nowMs + (moved && newSinceRead ? timing_.settleIntervalMs : timing_.lookIntervalMs);
    if (reading_ || moved || !newSinceRead || picture.isNull())
        return false;
    if (repeatGapMs_ > 0 && lastReadAt_ >= 0 && nowMs - lastReadAt_ < repeatGapMs_) {
        nextLookAt_ = std::max(nextLookAt_, lastReadAt_ + repeatGapMs_);
        return false;
    }
    reading_ = true;
    pendingRead_ = previousLook_;
    lastReadAt_ = nowMs;
    return true;
}

void RegionWatcher::ReadingGave(const QString &text, qint64 nowMs)
{
    if (!reading_)
        return;
    reading_ = false;
    if (!lastRead_.cells.empty() && SameQuestion(text, lastText_)) {
        // What changed is not the question.
        std::vector<int> changed;
        Differ(pendingRead_, lastRead_, &changed);
        const auto ignoredNow = std::count(ignored_.begin(), ignored_.end(), true);
        if (!changed.empty() && ignored_.size() == pendingRead_.cells.size()
            && (ignoredNow + qint64(changed.size())) * kMostIgnoredShare <= qint64(ignored_.size())) {
            for (int cell : changed)
                ignored_[size_t(cell)] = true;
        } else {
            repeatGapMs_ = repeatGapMs_ == 0 ? timing_.firstRepeatGapMs
                                             : std::min(repeatGapMs_ * 2, timing_.longestRepeatGapMs);
        }
    } else {
        repeatGapMs_ = 0;
    }
    lastText_ = text;
    lastRead_ = pendingRead_;
    lastReadAt_ = nowMs;
}

void RegionWatcher::AlreadyRead(const QImage &picture)
{
    lastRead_ = SignatureOf(picture);
}

void RegionWatcher::Reset()
{
    previousLook_ = {};
    lastRead_ = {};
    lastText_.clear();
    ignored_.clear();
    repeatGapMs_ = 0;
    lastReadAt_ = -1;
}

int RegionWatcher::IgnoredCells() const
{
    return int(std::count(ignored_.begin(), ignored_.end(), true));
}

} // namespace questionbank
