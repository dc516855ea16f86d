#include "platform/url_label.h"

namespace platform {

UrlLabel::UrlLabel(const QString &address, QWidget *parent) : QLabel(address, parent), address_(address) {}
ImageButton::ImageButton(QWidget *parent) : QLabel(parent) {}

} // namespace platform
