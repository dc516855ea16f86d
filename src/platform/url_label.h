#pragma once

#include <QLabel>

namespace platform {

// A link label: the address as its text, blue and underlined, red while the
// mouse is over it, hand pointer; a click opens the address in the desktop's
// default web browser.
class UrlLabel : public QLabel {
    Q_OBJECT
public:
    explicit UrlLabel(const QString &address, QWidget *parent = nullptr);
    QString Address() const { return address_; }

private:
    QString address_;
};

// A small picture button that does nothing when clicked.
class ImageButton : public QLabel {
    Q_OBJECT
public:
    explicit ImageButton(QWidget *parent = nullptr);
};

} // namespace platform
