#include "platform/screen_grab.h"

#include "platform/error.h"

#include <QGuiApplication>
#include <QPixmap>
#include <QScreen>

#ifdef Q_OS_WIN
#include <windows.h>
#else
#include "platform/screen_grab_native.h"
#endif

namespace platform {

namespace {

QString GrabFailedMessage()
{
    return QStringLiteral("无法读取屏幕画面");
}

QSize PixelSize(QScreen *screen)
{
    return (QSizeF(screen->geometry().size()) * screen->devicePixelRatio()).toSize();
}

// Qt's own grab of the screen (X11, and the offscreen platform of the tests
// everywhere) gives the screen in device pixels; the rectangle is cut from it.
QImage GrabThroughQt(QScreen *screen, const QRect &pixelRect)
{
    const QImage whole = screen->grabWindow(0).toImage();
    if (whole.isNull())
        return {};
    QImage part = whole.copy(pixelRect.intersected(whole.rect()));
    part.setDevicePixelRatio(1.0);
    return part;
}

#ifdef Q_OS_WIN
// Windows: a copy of the desktop's pixels through GDI, layered windows
// included (CAPTUREBLT). Qt keeps a screen's top left corner in the desktop's
// physical pixels, so the rectangle is offset by it unscaled. Only the windows
// platform has a desktop to copy; under another (the tests' offscreen
// platform) Qt's own grab gives that platform's screen.
QImage Grab(QScreen *screen, const QRect &pixelRect)
{
    if (QGuiApplication::platformName() != QLatin1String("windows"))
        return GrabThroughQt(screen, pixelRect);
    const QPoint origin = screen->geometry().topLeft() + pixelRect.topLeft();
    HDC screenDc = GetDC(nullptr);
    if (screenDc == nullptr)
        return {};
    HDC memoryDc = CreateCompatibleDC(screenDc);
    HBITMAP bitmap = CreateCompatibleBitmap(screenDc, pixelRect.width(), pixelRect.height());
    HGDIOBJ previous = SelectObject(memoryDc, bitmap);
    const BOOL copied = BitBlt(memoryDc, 0, 0, pixelRect.width(), pixelRect.height(), screenDc, origin.x(),
                               origin.y(), SRCCOPY | CAPTUREBLT);
    SelectObject(memoryDc, previous);
    QImage picture = copied ? QImage::fromHBITMAP(bitmap) : QImage();
    DeleteObject(bitmap);
    DeleteDC(memoryDc);
    ReleaseDC(nullptr, screenDc);
    return picture;
}
#else
// X11: just the rectangle, fetched by the windowing system; elsewhere (the
// offscreen platform of the tests) Qt's own grab.
QImage Grab(QScreen *screen, const QRect &pixelRect)
{
    QImage native = GrabDesktopPixelsNatively(pixelRect.translated(DesktopRect(screen).topLeft()));
    if (!native.isNull())
        return native;
    return GrabThroughQt(screen, pixelRect);
}
#endif

// The screen that shows the centre of `desktopPixels`, or else most of it.
QScreen *ScreenShowing(const QRect &desktopPixels)
{
    QScreen *most = nullptr;
    qint64 mostShown = 0;
    for (QScreen *screen : QGuiApplication::screens()) {
        const QRect desktop = DesktopRect(screen);
        if (desktop.contains(desktopPixels.center()))
            return screen;
        const QRect shown = desktop.intersected(desktopPixels);
        const qint64 area = qint64(shown.width()) * shown.height();
        if (area > mostShown) {
            mostShown = area;
            most = screen;
        }
    }
    return most;
}

QScreen *Checked(QScreen *screen)
{
    const QString reason = ScreenGrabUnavailableReason();
    if (!reason.isEmpty())
        RaiseError(reason);
    if (screen == nullptr)
        RaiseError(GrabFailedMessage());
    return screen;
}

} // namespace

QString ScreenGrabUnavailableReason()
{
    if (QGuiApplication::platformName().startsWith(QLatin1String("wayland")))
        return QStringLiteral("这个桌面（Wayland）不允许程序读取屏幕画面，无法从屏幕读题；"
                              "可以截图后用 orvalin-bank read-screen 读图片里的题目");
    return {};
}

QImage GrabWholeScreen(QScreen *screen)
{
    Checked(screen);
    return GrabScreenRect(screen, QRect(QPoint(0, 0), PixelSize(screen)));
}

QRect DesktopRect(QScreen *screen)
{
    return QRect(screen->geometry().topLeft(), PixelSize(screen));
}

QRect ToDesktopPixels(const QRect &qtRect)
{
    QScreen *screen = QGuiApplication::screenAt(qtRect.center());
    if (screen == nullptr)
        return qtRect;
    const QPoint origin = screen->geometry().topLeft();
    const qreal ratio = screen->devicePixelRatio();
    return QRect(origin + (qtRect.topLeft() - origin) * ratio, (QSizeF(qtRect.size()) * ratio).toSize());
}

QRect FromDesktopPixels(const QRect &desktopPixels)
{
    QScreen *screen = ScreenShowing(desktopPixels);
    if (screen == nullptr)
        return desktopPixels;
    const QPoint origin = screen->geometry().topLeft();
    const qreal ratio = screen->devicePixelRatio();
    return QRect(origin + (desktopPixels.topLeft() - origin) / ratio, (QSizeF(desktopPixels.size()) / ratio).toSize());
}

QImage GrabDesktopRect(const QRect &desktopPixels)
{
    QScreen *screen = ScreenShowing(desktopPixels);
    if (screen == nullptr)
        RaiseError(QStringLiteral("选取的区域不在屏幕上，请重新选取区域"));
    return GrabScreenRect(screen, desktopPixels.translated(-DesktopRect(screen).topLeft()));
}

QImage GrabScreenRect(QScreen *screen, const QRect &pixelRect)
{
    Checked(screen);
    const QRect onScreen = pixelRect.intersected(QRect(QPoint(0, 0), PixelSize(screen)));
    if (onScreen.isEmpty())
        RaiseError(QStringLiteral("选取的区域不在屏幕上，请重新选取区域"));
    QImage picture = Grab(screen, onScreen);
    if (picture.isNull())
        RaiseError(GrabFailedMessage());
    return picture;
}

} // namespace platform
