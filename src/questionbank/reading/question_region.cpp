/*
 * Remembers two things for each screen: the rectangle the question sits in and the window it was
 * picked in. Both are kept in QSettings under keys built from the screen's name and device-pixel
 * size, and each Save and Load pair goes through the same key helpers. RegionNow moves the saved
 * rectangle by its offset from the window's inside.
 */
#include "questionbank/reading/question_region.h"

#include <QScreen>
#include <QSettings>

namespace questionbank {

namespace {

QString EntryName(const QString &screenKey)
{
    // "/" would open a settings group; the key stays one entry.
    QString key = screenKey;
    // A backslash is replaced as well, so the entry name holds neither separator.
    key.replace(u'/', u'_');
    key.replace(u'\\', u'_');
    return key;
}

QString RegionKey(const QString &screenKey)
{
    return QStringLiteral("questionRegion/") + EntryName(screenKey);
}

// The window as one line: "id x y class" (the class may hold blanks, so it
// comes last).
QString WindowKey(const QString &screenKey)
{
    return QStringLiteral("questionRegionWindow/") + EntryName(screenKey);
}

} // namespace

QString ScreenSettingsKey(const QScreen *screen)
{
    // Logical geometry is scaled to device pixels: 1920×1080 at ratio 1.5 gives "2880x1620" in the
    // key.
    const QSize pixels = (QSizeF(screen->geometry().size()) * screen->devicePixelRatio()).toSize();
    return QStringLiteral("%1 %2x%3").arg(screen->name()).arg(pixels.width()).arg(pixels.height());
}

std::optional<QRect> LoadQuestionRegion(QSettings &settings, const QString &screenKey)
{
    const QRect region = settings.value(RegionKey(screenKey)).toRect();
    // A missing entry converts to a null QRect, which counts as empty, just like a zero-size
    // rectangle.
    if (region.isEmpty())
        return std::nullopt;
    return region;
}

void SaveQuestionRegion(QSettings &settings, const QString &screenKey, const QRect &pixels)
{
    settings.setValue(RegionKey(screenKey), pixels);
}

std::optional<RegionWindow> LoadRegionWindow(QSettings &settings, const QString &screenKey)
{
    const QString line = settings.value(WindowKey(screenKey)).toString();
    const QStringList parts = line.split(u' ');
    if (parts.size() < 4)
        return std::nullopt;
    bool idRead = false;
    bool xRead = false;
    bool yRead = false;
    RegionWindow window;
    window.id = parts.at(0).toULongLong(&idRead);
    window.offset = QPoint(parts.at(1).toInt(&xRead), parts.at(2).toInt(&yRead));
    // section() takes everything from the fourth field on, so a class name containing blanks
    // survives the split.
    window.className = line.section(u' ', 3);
    // An id of 0 is refused, as it is RegionWindow's unset value.
    if (!idRead || !xRead || !yRead || window.id == 0)
        return std::nullopt;
    return window;
}

void SaveRegionWindow(QSettings &settings, const QString &screenKey, const std::optional<RegionWindow> &window)
{
    if (!window) {
        settings.remove(WindowKey(screenKey));
        return;
    }
    // Written in the same "id x y class" order that LoadRegionWindow parses.
    settings.setValue(WindowKey(screenKey), QStringLiteral("%1 %2 %3 %4")
                                                .arg(window->id)
                                                .arg(window->offset.x())
                                                .arg(window->offset.y())
                                                .arg(window->className));
}

QRect RegionNow(const QRect &picked, const std::optional<RegionWindow> &window, const std::optional<QRect> &windowArea)
{
    if (!window || !windowArea)
        return picked;
    // Only the position follows the window; the picked size is kept. For a window inside at
    // (100,50) and an offset of (20,30), the top left lands at (120,80).
    return QRect(windowArea->topLeft() + window->offset, picked.size());
}

} // namespace questionbank
