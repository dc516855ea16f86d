// The web view of a build without QtWebEngine: the address as a link.
#include "platform/webview/webview.h"

namespace platform {

void WebView::Navigate(const QUrl &address)
{
    requests_.append(address);
    ShowLink(address);
}

} // namespace platform
