#pragma once

#include "platform/scoped_stand_in.h"

#include <QLabel>
#include <QList>
#include <QPixmap>
#include <QUrl>
#include <functional>

namespace platform {

// Hands an address to the desktop's default web browser (normally through
// QDesktopServices). Returns whether the desktop accepted it.
bool OpenInDesktopBrowser(const QUrl &address);

// Where OpenInDesktopBrowser sends addresses. Normally the desktop; a test
// installs a UrlOpenRecorder to see the addresses instead.
class UrlOpener {
public:
    virtual ~UrlOpener() = default;
    virtual bool open(const QUrl &address) = 0;
};

// Installs itself for its lifetime (the previous opener comes back when it is
// destroyed) and records every address handed to the desktop, in order.
class UrlOpenRecorder : public ScopedStandIn<UrlOpener> {
public:
    bool open(const QUrl &address) override;
    const QList<QUrl> &opened() const { return opened_; }

private:
    QList<QUrl> opened_;
};

// A link label: the address as its text, blue and underlined, red while the
// mouse is over it, hand pointer; a click opens the address in the desktop's
// default web browser.
class UrlLabel : public QLabel {
    Q_OBJECT
public:
    explicit UrlLabel(const QString &address, QWidget *parent = nullptr);
    QString Address() const { return address_; }

    static QColor NormalColor();
    static QColor HoverColor();

protected:
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    void SetLinkColor(const QColor &color);

    QString address_;
    bool pressed_ = false;
};

// A small picture button that does nothing when clicked: it shows the
// picture it is given, drawn to fit its size.
class ImageButton : public QLabel {
    Q_OBJECT
public:
    explicit ImageButton(QWidget *parent = nullptr);

    void SetPicture(std::function<QPixmap(const QSize &)> drawPicture);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    std::function<QPixmap(const QSize &)> drawPicture_;
};

} // namespace platform
