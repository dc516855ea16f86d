/*
 * Sends addresses to the desktop browser unless a test opener is installed, and implements the
 * link label and the picture button. UrlLabel remembers a left press in pressed_ and opens its
 * address only when the left release lands inside its rect; entering and leaving swap the
 * palette's text color. ImageButton asks its picture function for a pixmap of its current size on
 * every paint.
 */
#include "platform/url_label.h"

#include "platform/skin/skin.h"

#include <QDesktopServices>
#include <QEnterEvent>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>

namespace platform {

bool OpenInDesktopBrowser(const QUrl &address)
{
    // When an opener is installed, it gets the address instead of the desktop, so a test sees it
    // without a browser opening.
    if (UrlOpener *opener = UrlOpenRecorder::Installed())
        return opener->open(address);
    return QDesktopServices::openUrl(address);
}

bool UrlOpenRecorder::open(const QUrl &address)
{
    opened_.append(address);
    return true;
}

UrlLabel::UrlLabel(const QString &address, QWidget *parent)
    : QLabel(address, parent), address_(address)
{
    // Plain text keeps the address shown literally, never read as rich text.
    setTextFormat(Qt::PlainText);
    QFont font = UiFont(11);
    font.setUnderline(true);
    setFont(font);
    setCursor(Qt::PointingHandCursor);
    setAccessibleName(address);
    SetLinkColor(NormalColor());
}

QColor UrlLabel::NormalColor()
{
    return colors::Blue;
}

QColor UrlLabel::HoverColor()
{
    return colors::Red;
}

void UrlLabel::SetLinkColor(const QColor &color)
{
    QPalette pal = palette();
    pal.setColor(QPalette::WindowText, color);
    setPalette(pal);
}

void UrlLabel::enterEvent(QEnterEvent *event)
{
    SetLinkColor(HoverColor());
    QLabel::enterEvent(event);
}

void UrlLabel::leaveEvent(QEvent *event)
{
    SetLinkColor(NormalColor());
    // Dropping the press here means a press, leave, re-enter and release opens nothing.
    pressed_ = false;
    QLabel::leaveEvent(event);
}

void UrlLabel::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        pressed_ = true;
    QLabel::mousePressEvent(event);
}

// A click is a left press and release over the label, as with a button.
void UrlLabel::mouseReleaseEvent(QMouseEvent *event)
{
    const bool click = pressed_ && event->button() == Qt::LeftButton
                       && rect().contains(event->position().toPoint());
    if (event->button() == Qt::LeftButton)
        pressed_ = false;
    QLabel::mouseReleaseEvent(event);
    if (click)
        OpenInDesktopBrowser(QUrl(address_));
}

ImageButton::ImageButton(QWidget *parent) : QLabel(parent)
{
    resize(88, 31);
}

void ImageButton::SetPicture(std::function<QPixmap(const QSize &)> drawPicture)
{
    drawPicture_ = std::move(drawPicture);
    update();
}

void ImageButton::paintEvent(QPaintEvent *)
{
    if (!drawPicture_)
        return;
    QPainter painter(this);
    // The pixmap is drawn from the top-left at the current size, which is 88 by 31 until the
    // button is resized.
    painter.drawPixmap(0, 0, drawPicture_(size()));
}

} // namespace platform
