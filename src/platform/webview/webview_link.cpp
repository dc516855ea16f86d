// The web view of a build without QtWebEngine: the address as a link.
#include "platform/webview/webview.h"

namespace platform {

void WebView::Navigate(const QUrl &address)
{
    requests_.append(address);
    pending_ = address;
    ShowLink(address);
}

void WebView::QueueOpen() {}
void WebView::OpenPending() {}

bool WebView::eventFilter(QObject *watched, QEvent *event)
{
    return QWidget::eventFilter(watched, event);
}

} // namespace platform
