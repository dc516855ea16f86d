// The parts of the web view that do not depend on the web engine: the empty
// area shown at first and the link shown where no web page can be.
#include "platform/webview/webview.h"

#include "platform/skin/skin.h"
#include "platform/url_label.h"

#include <QLabel>
#include <QVBoxLayout>

namespace platform {

WebView::WebView(QWidget *parent) : QWidget(parent)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *empty = new QWidget;
    empty->setAutoFillBackground(true);
    QPalette pal = empty->palette();
    pal.setColor(QPalette::Window, Qt::white);
    empty->setPalette(pal);
    SetContent(empty, Display::Empty);
}

WebView::~WebView() = default;

void WebView::SetContent(QWidget *content, Display showing)
{
    if (content_ != nullptr) {
        layout()->removeWidget(content_);
        content_->hide();
        content_->deleteLater();
    }
    content_ = content;
    showing_ = showing;
    layout()->addWidget(content_);
}

void WebView::ShowLink(const QUrl &address)
{
    auto *box = new QWidget;
    box->setAutoFillBackground(true);
    QPalette pal = box->palette();
    pal.setColor(QPalette::Window, Qt::white);
    box->setPalette(pal);

    auto *notice = new QLabel(QStringLiteral("这里无法显示网页，请点击下面的地址用浏览器打开："), box);
    notice->setObjectName(QStringLiteral("WebViewNotice"));
    notice->setFont(UiFont(11));
    auto *link = new UrlLabel(address.toString(), box);
    link->setObjectName(QStringLiteral("WebViewLink"));

    auto *layout = new QVBoxLayout(box);
    layout->addStretch();
    layout->addWidget(notice, 0, Qt::AlignHCenter);
    layout->addSpacing(6);
    layout->addWidget(link, 0, Qt::AlignHCenter);
    layout->addStretch();
    SetContent(box, Display::Link);
}

} // namespace platform
