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

void ImageButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.drawPixmap(0, 0, DrawLogo(size()));
}

QPixmap DrawLogo(const QSize &size)
{
    QPixmap pixmap(size.expandedTo(QSize(1, 1)));
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);

    const QRectF badge = QRectF(pixmap.rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    const qreal radius = std::min(badge.height(), badge.width()) * 0.2;
    QLinearGradient fill(badge.topLeft(), badge.bottomLeft());
    fill.setColorAt(0.0, QColor(70, 130, 240));
    fill.setColorAt(1.0, QColor(0, 44, 200));
    p.setPen(QPen(QColor(0, 30, 120), 1.0));
    p.setBrush(fill);
    p.drawRoundedRect(badge, radius, radius);

    // The paw, in a square at the left end.
    const qreal s = std::min(badge.width(), badge.height()) * 0.8;
    const QPointF o(badge.left() + (badge.height() - s) / 2 + 1,
                    badge.top() + (badge.height() - s) / 2);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 236, 170));
    p.drawEllipse(QRectF(o.x() + s * 0.30, o.y() + s * 0.45, s * 0.40, s * 0.34));
    p.drawEllipse(QRectF(o.x() + s * 0.12, o.y() + s * 0.28, s * 0.16, s * 0.19));
    p.drawEllipse(QRectF(o.x() + s * 0.31, o.y() + s * 0.12, s * 0.16, s * 0.19));
    p.drawEllipse(QRectF(o.x() + s * 0.53, o.y() + s * 0.12, s * 0.16, s * 0.19));
    p.drawEllipse(QRectF(o.x() + s * 0.72, o.y() + s * 0.28, s * 0.16, s * 0.19));

    // The name, where the badge is wide enough for it.
    const QRectF textArea(o.x() + s + 2, badge.top(), badge.right() - (o.x() + s + 2) - 2,
                          badge.height());
    if (textArea.width() >= badge.height() * 1.5) {
        QFont font = TitleFont();
        font.setPixelSize(std::max(8, int(badge.height() * 0.42)));
        p.setFont(font);
        p.setPen(Qt::white);
        p.drawText(textArea, Qt::AlignCenter, QStringLiteral("Orvalin"));
    }
    p.end();
    return pixmap;
}

} // namespace platform
