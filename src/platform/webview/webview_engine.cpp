#include "platform/webview/webview.h"

namespace platform {

WebView::WebView(QWidget *parent) : QWidget(parent) {}
void WebView::Navigate(const QUrl &address) { requests_.append(address); }

} // namespace platform
