// Colours as the forms give them and the fonts that stand for the forms'
// "MS Sans Serif" and "Tahoma". Each font lists fallbacks that carry Chinese
// glyphs, on Windows and on Linux desktops alike.
#include "platform/skin/skin.h"

namespace platform {
namespace {

QStringList ChineseFallbacks()
{
    return {QStringLiteral("SimSun"), QStringLiteral("Microsoft YaHei"),
            QStringLiteral("WenQuanYi Micro Hei"), QStringLiteral("Noto Sans CJK SC"),
            QStringLiteral("Source Han Sans SC"), QStringLiteral("DejaVu Sans")};
}

} // namespace

QColor BgrColor(int bgr)
{
    return QColor(bgr & 0xFF, (bgr >> 8) & 0xFF, (bgr >> 16) & 0xFF);
}

QFont UiFont(int pixelHeight, bool bold)
{
    QFont font(QStringLiteral("MS Sans Serif"));
    font.setFamilies(QStringList{QStringLiteral("MS Sans Serif"), QStringLiteral("Microsoft Sans Serif"),
                                 QStringLiteral("Tahoma")}
                     + ChineseFallbacks());
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(pixelHeight);
    font.setBold(bold);
    return font;
}

QFont TitleFont()
{
    QFont font(QStringLiteral("Tahoma"));
    font.setFamilies(QStringList{QStringLiteral("Tahoma")} + ChineseFallbacks());
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(11); // 8 pt at 96 pixels per inch
    font.setBold(true);
    return font;
}

} // namespace platform
