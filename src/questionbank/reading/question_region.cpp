#include "questionbank/reading/question_region.h"

#include <QScreen>
#include <QSettings>

namespace questionbank {

namespace {

QString RegionKey(const QString &screenKey)
{
    // "/" would open a settings group; the key stays one entry.
    QString key = screenKey;
    key.replace(u'/', u'_');
    key.replace(u'\\', u'_');
    return QStringLiteral("questionRegion/") + key;
}

} // namespace

QString ScreenSettingsKey(const QScreen *screen)
{
    const QSize pixels = (QSizeF(screen->geometry().size()) * screen->devicePixelRatio()).toSize();
    return QStringLiteral("%1 %2x%3").arg(screen->name()).arg(pixels.width()).arg(pixels.height());
}

std::optional<QRect> LoadQuestionRegion(QSettings &settings, const QString &screenKey)
{
    const QRect region = settings.value(RegionKey(screenKey)).toRect();
    if (region.isEmpty())
        return std::nullopt;
    return region;
}

void SaveQuestionRegion(QSettings &settings, const QString &screenKey, const QRect &pixels)
{
    settings.setValue(RegionKey(screenKey), pixels);
}

} // namespace questionbank
