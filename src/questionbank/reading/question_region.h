#pragma once

// Where the game shows its exam question: a rectangle of one screen, in that
// screen's device pixels, remembered in the settings for each screen (by its
// name and size, so a changed resolution asks for a new rectangle).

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

} // namespace questionbank
