#pragma once

// Where the game shows its exam question: a rectangle of one screen, in that
// screen's device pixels, remembered in the settings for each screen (by its
// name and size, so a changed resolution asks for a new rectangle); and the
// window it lay in when it was picked, so that it follows the game's window
// when that moves.

#include <QPoint>
#include <QRect>
#include <QString>
#include <optional>

class QScreen;
class QSettings;

namespace questionbank {

// The settings key part naming `screen`: "name WIDTHxHEIGHT" in pixels.
QString ScreenSettingsKey(const QScreen *screen);

std::optional<QRect> LoadQuestionRegion(QSettings &settings, const QString &screenKey);
void SaveQuestionRegion(QSettings &settings, const QString &screenKey, const QRect &pixels);

// The window a region lies in: its system's id and class (see
// platform/window_tracking.h), and where the region's top left corner lies
// from the top left corner of the window's inside, in pixels.
struct RegionWindow {
    quint64 id = 0;
    QString className;
    QPoint offset;
    bool operator==(const RegionWindow &) const = default;
};

std::optional<RegionWindow> LoadRegionWindow(QSettings &settings, const QString &screenKey);
// Nothing forgets the window (the region was picked where no window was found).
void SaveRegionWindow(QSettings &settings, const QString &screenKey, const std::optional<RegionWindow> &window);

// Where a region picked at `picked` lies now: at the same place of its window
// when that window's inside is at `windowArea` now, else (no window, or it is
// gone) where it was picked. Both in the same pixels.
QRect RegionNow(const QRect &picked, const std::optional<RegionWindow> &window,
                const std::optional<QRect> &windowArea);

} // namespace questionbank
